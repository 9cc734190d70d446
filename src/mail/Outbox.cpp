/*
 * Keeps outgoing mail in the EMAIL_SAIDA table and sends it in batches that several senders can
 * share. enqueue checks each message's headers and inserts all of them in one transaction, Queued
 * and due now. claimBatch moves due rows to Sending under a random token, and sendPending builds,
 * prints and sends them. markSent or markFailed (with a growing retry delay) then ends each row,
 * and release puts untried rows back. A Sending row claimed longer than kStaleMinutes ago counts
 * as due again. Times are stored as UTC text that compares in time order.
 */
#include "mail/Outbox.h"

#include "common/PagePrinter.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "mail/MailMessage.h"
#include "mail/SmtpClient.h"

#include <QBuffer>
#include <QFont>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTimeZone>
#include <QUuid>
#include <future>

namespace zorva::Mail {

QString stateName(State s)
{
    switch (s) {
    case State::Queued: return QStringLiteral("Na fila");
    case State::Sending: return QStringLiteral("Enviando");
    case State::Sent: return QStringLiteral("Enviado");
    }
    return {};
}

int backoffMinutes(int attempts)
{
    // attempts counts the tries made, the failing one included. The delay doubles as 1, 2, 4, …
    // minutes; for example, 4 attempts give 1<<3 = 8 minutes. It is capped at 240, and 9 or more
    // attempts go straight to 240, which also keeps the shift small.
    if (attempts <= 1)
        return 1;
    return attempts >= 9 ? 240 : std::min(240, 1 << (attempts - 1));
}

QString timeText(const QDateTime& utc)
{
    // Any time zone is converted to UTC first, so stored texts compare correctly with each other.
    return utc.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QDateTime parseTime(const QString& text)
{
    // The text is read as a local time and then relabelled as UTC without changing its clock
    // digits. An empty or NULL value gives an invalid QDateTime.
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

bool Outbox::enqueue(Database& db, const QVector<Outgoing>& messages, const Settings& settings, QString* error,
                     QVector<int>* ids, int user)
{
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    // Each message is checked as it will be sent, so that a bad address or
    // a header injection is refused here, in front of the user.
    for (const Outgoing& o : messages) {
        Message m;
        m.fromName = settings.fromName;
        m.fromAddress = settings.fromAddress;
        m.replyTo = settings.replyTo;
        m.toName = o.name;
        m.toAddress = o.address;
        m.subject = o.subject;
        m.attachmentName = o.attachmentName;
        // One bad message fails the whole call before the transaction starts, so nothing is
        // queued. The error names the recipient when the name is known.
        if (QString why = check(m); !why.isEmpty())
            return fail(o.name.isEmpty() ? why : o.name + QStringLiteral(": ") + why);
    }
    Transaction tx(db);
    if (!tx.started())
        return fail(db.lastError());
    // The transaction holds the write lock, so the next number is ours.
    int next = db.nextCode(QStringLiteral("EMAIL_SAIDA"), QStringLiteral("cd_Envio"));
    if (next <= 0)
        return fail(db.lastError());
    const QString now = timeText(QDateTime::currentDateTimeUtc());
    const Sql insert("INSERT INTO EMAIL_SAIDA (cd_Envio, tp_Documento, cd_Cliente, nm_Destinatario, de_Email, "
                     "de_Assunto, de_Corpo, nm_Anexo, de_Anexo, de_Documento, de_Referencia, cd_Estado, "
                     "qt_Tentativas, dt_Criacao, dt_Proxima, cd_Usuario) VALUES (?,?,?,?,?,?,?,?,?,?,?,0,0,?,?,?)");
    if (ids)
        ids->clear();
    for (const Outgoing& o : messages) {
        Sql s = insert;
        s.binds = {next,
                   int(o.kind),
                   o.client,
                   o.name,
                   o.address.trimmed(),
                   o.subject,
                   o.body,
                   o.attachmentName,
                   o.pdf.isEmpty() ? QVariant() : QVariant(QString::fromLatin1(o.pdf.toBase64())),
                   o.document.isEmpty() ? QVariant() : QVariant(o.document),
                   o.reference,
                   now,
                   now,
                   user};
        if (!db.exec(s))
            return fail(db.lastError());
        if (ids)
            ids->append(next);
        ++next;
    }
    // Any failed insert returns before this commit, so no part of the batch is committed.
    if (!tx.commit())
        return fail(db.lastError());
    return true;
}

std::optional<QVector<Entry>> Outbox::list(Database& db, bool onlyPending, int limit)
{
    Sql s("SELECT cd_Envio, tp_Documento, cd_Cliente, nm_Destinatario, de_Email, de_Assunto, de_Referencia, "
          "cd_Estado, qt_Tentativas, de_Erro, dt_Criacao, dt_Proxima, dt_Envio FROM EMAIL_SAIDA");
    // Pending means any state but Sent, so Sending rows appear too.
    if (onlyPending)
        s.add(QStringLiteral(" WHERE cd_Estado <> ?"), {int(State::Sent)});
    // Newest first. With onlyPending, the WHERE comes before ORDER BY, matching the order of the
    // binds.
    s.add(QStringLiteral(" ORDER BY cd_Envio DESC LIMIT ?"), {limit});
    const RecordSet rs = db.query(s);
    if (!rs.isValid())
        return std::nullopt;
    QVector<Entry> out;
    out.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        Entry e;
        e.id = rs.valueAt(r, 0).toInt();
        e.kind = DocKind(rs.valueAt(r, 1).toInt());
        e.client = rs.valueAt(r, 2).toInt();
        e.name = rs.valueAt(r, 3).toString();
        e.address = rs.valueAt(r, 4).toString();
        e.subject = rs.valueAt(r, 5).toString();
        e.reference = rs.valueAt(r, 6).toString();
        e.state = State(rs.valueAt(r, 7).toInt());
        e.attempts = rs.valueAt(r, 8).toInt();
        e.error = rs.valueAt(r, 9).toString();
        e.created = parseTime(rs.valueAt(r, 10).toString());
        e.next = parseTime(rs.valueAt(r, 11).toString());
        e.sent = parseTime(rs.valueAt(r, 12).toString());
        out << e;
    }
    return out;
}

bool Outbox::resend(Database& db, int id, QString* error, int* newId)
{
    auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    Transaction tx(db);
    if (!tx.started())
        return fail(db.lastError());
    bool ok = false;
    // A NULL result with ok set means there is no such row.
    const QVariant state = db.scalar(Sql("SELECT cd_Estado FROM EMAIL_SAIDA WHERE cd_Envio = ?", {id}), &ok);
    if (!ok)
        return fail(db.lastError());
    if (state.isNull())
        return fail(QStringLiteral("A mensagem n. %1 não existe mais.").arg(id));
    const QString now = timeText(QDateTime::currentDateTimeUtc());
    // A sent message is never changed. A copy is added with a new number, state Queued and zero
    // attempts, and the old row stays as history.
    if (State(state.toInt()) == State::Sent) {
        const int next = db.nextCode(QStringLiteral("EMAIL_SAIDA"), QStringLiteral("cd_Envio"));
        if (!db.exec(Sql("INSERT INTO EMAIL_SAIDA (cd_Envio, tp_Documento, cd_Cliente, nm_Destinatario, de_Email, "
                         "de_Assunto, de_Corpo, nm_Anexo, de_Anexo, de_Documento, de_Referencia, cd_Estado, "
                         "qt_Tentativas, dt_Criacao, dt_Proxima, cd_Usuario) "
                         "SELECT ?, tp_Documento, cd_Cliente, nm_Destinatario, de_Email, de_Assunto, de_Corpo, "
                         "nm_Anexo, de_Anexo, de_Documento, de_Referencia, 0, 0, ?, ?, cd_Usuario "
                         "FROM EMAIL_SAIDA WHERE cd_Envio = ?",
                         {next, now, now, id})))
            return fail(db.lastError());
        if (newId)
            *newId = next;
    } else {
        // Queued (or taken by a sender that may have died): due now.
        if (!db.exec(Sql("UPDATE EMAIL_SAIDA SET dt_Proxima = ? WHERE cd_Envio = ? AND cd_Estado = ?",
                         {now, id, int(State::Queued)})))
            return fail(db.lastError());
        if (newId)
            *newId = id;
    }
    // A failed commit reports the database error and returns false.
    return tx.commit() || fail(db.lastError());
}

bool Outbox::claim(Database& db, int id, const QString& token, const QDateTime& now)
{
    int n = 0;
    const QString t = timeText(now);
    // A claim older than this may be taken over by another sender.
    const QString stale = timeText(now.addSecs(-60 * kStaleMinutes));
    // One statement: of two senders, the engine lets only one change the row.
    if (!db.exec(Sql("UPDATE EMAIL_SAIDA SET cd_Estado = ?, de_Reserva = ?, dt_Reserva = ?, "
                     "qt_Tentativas = COALESCE(qt_Tentativas, 0) + 1 WHERE cd_Envio = ? AND "
                     "((cd_Estado = ? AND dt_Proxima <= ?) OR (cd_Estado = ? AND dt_Reserva < ?))",
                     {int(State::Sending), token, t, id, int(State::Queued), t, int(State::Sending), stale}),
                 &n))
        return false;
    // Exactly one changed row means this call won the message. Zero means it was not due or
    // another sender took it.
    return n == 1;
}

bool Outbox::markSent(Database& db, int id, const QDateTime& now)
{
    // Not limited by token: once the message is out, the Sent mark is written whatever claim holds
    // the row.
    return db.exec(Sql("UPDATE EMAIL_SAIDA SET cd_Estado = ?, dt_Envio = ?, de_Erro = NULL, de_Reserva = NULL "
                       "WHERE cd_Envio = ?",
                       {int(State::Sent), timeText(now), id}));
}

bool Outbox::markFailed(Database& db, int id, const QString& token, const QString& error, const QDateTime& now)
{
    // The claim has already raised the count, so the first failure waits 1 minute and the third
    // waits 4 minutes.
    const int attempts = db.scalar(Sql("SELECT qt_Tentativas FROM EMAIL_SAIDA WHERE cd_Envio = ?", {id})).toInt();
    const QDateTime next = now.addSecs(60LL * backoffMinutes(attempts));
    // Applies only while this sender's token still holds the row, so a sender whose claim was
    // taken over cannot overwrite the new holder's state. The error text is cut to 2000
    // characters.
    return db.exec(Sql("UPDATE EMAIL_SAIDA SET cd_Estado = ?, de_Erro = ?, dt_Proxima = ?, de_Reserva = NULL "
                       "WHERE cd_Envio = ? AND cd_Estado = ? AND de_Reserva = ?",
                       {int(State::Queued), error.left(2000), timeText(next), id, int(State::Sending), token}));
}

std::optional<QVector<int>> Outbox::due(Database& db, const QDateTime& now, int limit)
{
    Sql s("SELECT cd_Envio FROM EMAIL_SAIDA WHERE (cd_Estado = ? AND dt_Proxima <= ?) OR "
          "(cd_Estado = ? AND dt_Reserva < ?) ORDER BY cd_Envio",
          {int(State::Queued), timeText(now), int(State::Sending), timeText(now.addSecs(-60 * kStaleMinutes))});
    // A limit of zero or less returns every due row.
    if (limit > 0)
        s.add(QStringLiteral(" LIMIT ?"), {limit});
    const RecordSet rs = db.query(s);
    if (!rs.isValid())
        return std::nullopt;
    QVector<int> out;
    out.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, 0).toInt();
    return out;
}

std::optional<SenderConfig> SenderConfig::load(Database& db, QString* error)
{
    SenderConfig c;
    bool ok = false;
    c.settings = Settings::load(db, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Problema na base de dados - ") + db.lastError();
        return std::nullopt;
    }
    // Incomplete settings stop loading before any password lookup.
    if (const QStringList p = c.settings.problems(); !p.isEmpty()) {
        if (error)
            *error = QStringLiteral("A configuração de e-mail está incompleta:\n") + p.join(QLatin1Char('\n'));
        return std::nullopt;
    }
    // readPassword fills in error itself.
    if (!readPassword(c.settings.user, &c.password, error))
        return std::nullopt;
    c.caFile = Workstation::caFile();
    return c;
}

QStringList listTitles()
{
    return {QStringLiteral("Nº"),           QStringLiteral("Criada em"), QStringLiteral("Documento"),
            QStringLiteral("Destinatário"), QStringLiteral("E-mail"),    QStringLiteral("Situação"),
            QStringLiteral("Tentativas"),   QStringLiteral("Enviada em"), QStringLiteral("Próxima tentativa"),
            QStringLiteral("Último erro")};
}

QVector<QStringList> listRows(const QVector<Entry>& entries)
{
    // Stored UTC times are shown in local time, and an invalid time shows as blank.
    auto local = [](const QDateTime& t) {
        return t.isValid() ? t.toLocalTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
    };
    QVector<QStringList> rows;
    rows.reserve(entries.size());
    for (const Entry& e : entries) {
        QString state = stateName(e.state);
        // A Queued row with an error is a retry waiting after a failure.
        if (e.state == State::Queued && !e.error.isEmpty())
            state = QStringLiteral("Na fila (falhou)");
        // The ten fields follow listTitles in order.
        rows << QStringList{QString::number(e.id),
                            local(e.created),
                            kindName(e.kind),
                            e.name,
                            e.address,
                            state,
                            QString::number(e.attempts),
                            e.state == State::Sent ? local(e.sent) : QString(),
                            e.state == State::Queued ? local(e.next) : QString(),
                            e.state == State::Sent ? QString() : e.error.simplified()};
    }
    return rows;
}

QByteArray htmlToPdf(const QString& html, const QString& title)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(resolveFontFamily(QStringLiteral("Times New Roman")), 11));
    doc.setHtml(html);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer is scoped so that it finishes the PDF into the buffer when destroyed, before
        // bytes is returned.
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("ZORVA"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        doc.print(&pdf);
    }
    return bytes;
}

namespace {

// A message taken by this sender, with what it needs to go out.
struct Taken {
    int id = 0;
    Message message;
    // Empty when a PDF was stored for the row.
    QString document; // printed into the PDF when no PDF was kept
};

QString dueCondition()
{
    // The same test as due(): Queued and due, or Sending with a stale claim. dueValues supplies
    // its four binds in this order.
    return QStringLiteral("((cd_Estado = ? AND dt_Proxima <= ?) OR (cd_Estado = ? AND dt_Reserva < ?))");
}

QVariantList dueValues(const QDateTime& now)
{
    return {int(State::Queued), timeText(now), int(State::Sending), timeText(now.addSecs(-60 * kStaleMinutes))};
}

} // namespace

QVector<int> Outbox::claimBatch(Database& db, const QString& token, const QDateTime& now, int count, bool* ok)
{
    // One statement (one commit) takes up to `count` due messages; of two
    // senders the engine lets only one change each row. Messages taken but
    // not yet sent go to nobody else until they are stale, and none of them
    // has been sent, so a sender that dies here sends nothing twice.
    Sql s(QStringLiteral("UPDATE EMAIL_SAIDA SET cd_Estado = ?, de_Reserva = ?, dt_Reserva = ?, "
                         "qt_Tentativas = COALESCE(qt_Tentativas, 0) + 1 WHERE cd_Envio IN (SELECT cd_Envio FROM "
                         "EMAIL_SAIDA WHERE %1 ORDER BY cd_Envio LIMIT ?) AND %1")
              .arg(dueCondition()),
          {int(State::Sending), token, timeText(now)});
    // Bind order follows the placeholders: the three SET values, the subquery's four, the LIMIT,
    // then the outer condition's four.
    s.binds += dueValues(now);
    s.binds << count;
    s.binds += dueValues(now);
    QVector<int> out;
    // The condition is tested again on each updated row, not only in the subquery, so only rows
    // still due as the update applies are taken.
    const bool done = db.exec(s);
    if (ok)
        *ok = done;
    if (!done)
        return out;
    // The taken rows are found again by token because the update does not return them.
    const RecordSet rs = db.query(Sql("SELECT cd_Envio FROM EMAIL_SAIDA WHERE de_Reserva = ? AND cd_Estado = ? "
                                      "ORDER BY cd_Envio",
                                      {token, int(State::Sending)}));
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, 0).toInt();
    return out;
}

bool Outbox::release(Database& db, const QString& token)
{
    // Only rows still Sending under this token go back. The attempt counted at claim time is
    // undone because no attempt was made. Rows already marked Sent or failed no longer match.
    return db.exec(Sql("UPDATE EMAIL_SAIDA SET cd_Estado = ?, de_Reserva = NULL, "
                       "qt_Tentativas = qt_Tentativas - 1 WHERE de_Reserva = ? AND cd_Estado = ?",
                       {int(State::Queued), token, int(State::Sending)}));
}

SendReport sendPending(Database& db, const SenderConfig& config, int limit,
                       const std::function<bool(int, int)>& progress)
{
    SendReport report;
    // This list only gives the progress total and catches a database failure early; claimBatch
    // below takes the messages.
    const auto due = Outbox::due(db, QDateTime::currentDateTimeUtc(), limit);
    if (!due) {
        report.fatal = QStringLiteral("Problema na base de dados - ") + db.lastError();
        return report;
    }
    const int total = int(due->size());
    SmtpOptions o;
    o.url = config.settings.url();
    // Tls is carried by the smtps URL, and this flag is set only for StartTls.
    o.startTls = config.settings.security == Security::StartTls;
    o.user = config.settings.user;
    o.password = config.password;
    o.caFile = config.caFile;
    o.timeoutSeconds = config.timeoutSeconds;
    SmtpClient client(o);
    // A batch is sent only while its claim is young: a message taken for
    // kStaleMinutes may be taken by another sender.
    constexpr int kBatch = 20;
    // A batch stops being sent at half the stale time, which leaves a margin before another sender
    // could take the same rows.
    const qint64 kFreshSeconds = 60LL * kStaleMinutes / 2;
    int done = 0;
    bool stop = false;
    // Each round claims a new batch with a new token until nothing is due, the limit is reached or
    // the progress callback cancels.
    while (!stop && (limit <= 0 || done < limit)) {
        const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QDateTime claimed = QDateTime::currentDateTimeUtc();
        bool ok = false;
        const QVector<int> ids =
            Outbox::claimBatch(db, token, claimed, limit > 0 ? std::min(kBatch, limit - done) : kBatch, &ok);
        if (!ok) {
            report.fatal = QStringLiteral("Problema na base de dados - ") + db.lastError();
            break;
        }
        if (ids.isEmpty())
            break;
        const RecordSet rs =
            db.query(Sql("SELECT cd_Envio, nm_Destinatario, de_Email, de_Assunto, de_Corpo, nm_Anexo, de_Anexo, "
                         "de_Documento, dt_Criacao FROM EMAIL_SAIDA WHERE de_Reserva = ? AND cd_Estado = ? "
                         "ORDER BY cd_Envio",
                         {token, int(State::Sending)}));
        QVector<Taken> batch;
        for (int r = 0; r < rs.recordCount(); ++r) {
            Taken t;
            t.id = rs.valueAt(r, 0).toInt();
            Message& m = t.message;
            m.fromName = config.settings.fromName;
            m.fromAddress = config.settings.fromAddress;
            m.replyTo = config.settings.replyTo;
            m.toName = rs.valueAt(r, 1).toString();
            m.toAddress = rs.valueAt(r, 2).toString();
            m.subject = rs.valueAt(r, 3).toString();
            m.body = rs.valueAt(r, 4).toString();
            m.attachmentName = rs.valueAt(r, 5).toString();
            const QString stored = rs.valueAt(r, 6).toString();
            // A stored PDF is decoded; without one, the HTML is kept for printing.
            m.attachment = stored.isEmpty() ? QByteArray() : QByteArray::fromBase64(stored.toLatin1());
            if (m.attachment.isEmpty())
                t.document = rs.valueAt(r, 7).toString();
            // The same message id on every attempt, so that a receiving
            // server can tell a repeat.
            m.messageId = QStringLiteral("zorva-%1-%2@%3")
                              .arg(t.id)
                              .arg(parseTime(rs.valueAt(r, 8).toString()).toSecsSinceEpoch())
                              .arg(m.fromAddress.section(QLatin1Char('@'), 1));
            batch << t;
        }
        // The next message's PDF is printed on another core while this one
        // goes out.
        auto print = [](const Taken& t) {
            return t.document.isEmpty() ? QByteArray() : htmlToPdf(t.document, t.message.subject);
        };
        std::future<QByteArray> next;
        if (!batch.isEmpty())
            next = std::async(std::launch::async, print, batch.first());
        for (int i = 0; i < batch.size(); ++i) {
            Taken& t = batch[i];
            // Waits for this message's PDF, then starts printing the next one.
            const QByteArray pdf = next.get();
            if (i + 1 < batch.size())
                next = std::async(std::launch::async, print, batch.at(i + 1));
            // progress returns false to cancel; with no callback, the run is never cancelled.
            const bool cancelled = progress && !progress(done, total);
            if (cancelled || claimed.secsTo(QDateTime::currentDateTimeUtc()) > kFreshSeconds) {
                // Cancelling ends the whole run. An aged claim only ends this batch, and the loop
                // then claims a fresh one.
                stop = cancelled;
                if (next.valid())
                    next.wait();
                break; // the rest of the batch is released below
            }
            ++done;
            Message& m = t.message;
            if (!t.document.isEmpty())
                m.attachment = pdf;
            QString why = check(m);
            // A document that printed to nothing fails like any other message and is retried
            // later.
            if (why.isEmpty() && !t.document.isEmpty() && m.attachment.isEmpty())
                why = QStringLiteral("Não foi possível gerar o PDF do documento.");
            // build() is reached only after check() has passed, so it does not return empty here.
            const bool sent = why.isEmpty() && client.send(m.fromAddress, m.toAddress, build(m), &why);
            if (sent) {
                // Retried a few times: the message is out, only the mark is left.
                bool marked = false;
                // A message whose mark still fails after five tries is counted as sent, with a
                // note added to errors.
                for (int k = 0; k < 5 && !marked; ++k)
                    marked = Outbox::markSent(db, t.id, QDateTime::currentDateTimeUtc());
                ++report.sent;
                if (!marked)
                    report.errors << QStringLiteral("n. %1: enviada, mas não foi possível marcá-la como enviada - %2")
                                         .arg(t.id)
                                         .arg(db.lastError());
            } else {
                // A row this call does not update stays Sending until its claim is stale.
                Outbox::markFailed(db, t.id, token, why, QDateTime::currentDateTimeUtc());
                ++report.failed;
                report.errors << QStringLiteral("n. %1 %2: %3").arg(t.id).arg(m.toAddress, why);
            }
        }
        // What this batch took and did not try goes back to the queue.
        Outbox::release(db, token);
    }
    // A last call reports the final count, and its return value is not used.
    if (progress)
        progress(done, total);
    return report;
}

} // namespace zorva::Mail
