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
    if (attempts <= 1)
        return 1;
    return attempts >= 9 ? 240 : std::min(240, 1 << (attempts - 1));
}

QString timeText(const QDateTime& utc)
{
    return utc.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QDateTime parseTime(const QString& text)
{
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
    if (!tx.commit())
        return fail(db.lastError());
    return true;
}

std::optional<QVector<Entry>> Outbox::list(Database& db, bool onlyPending, int limit)
{
    Sql s("SELECT cd_Envio, tp_Documento, cd_Cliente, nm_Destinatario, de_Email, de_Assunto, de_Referencia, "
          "cd_Estado, qt_Tentativas, de_Erro, dt_Criacao, dt_Proxima, dt_Envio FROM EMAIL_SAIDA");
    if (onlyPending)
        s.add(QStringLiteral(" WHERE cd_Estado <> ?"), {int(State::Sent)});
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
    const QVariant state = db.scalar(Sql("SELECT cd_Estado FROM EMAIL_SAIDA WHERE cd_Envio = ?", {id}), &ok);
    if (!ok)
        return fail(db.lastError());
    if (state.isNull())
        return fail(QStringLiteral("A mensagem n. %1 não existe mais.").arg(id));
    const QString now = timeText(QDateTime::currentDateTimeUtc());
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
    return tx.commit() || fail(db.lastError());
}

bool Outbox::claim(Database& db, int id, const QString& token, const QDateTime& now)
{
    int n = 0;
    const QString t = timeText(now);
    const QString stale = timeText(now.addSecs(-60 * kStaleMinutes));
    // One statement: of two senders, the engine lets only one change the row.
    if (!db.exec(Sql("UPDATE EMAIL_SAIDA SET cd_Estado = ?, de_Reserva = ?, dt_Reserva = ?, "
                     "qt_Tentativas = COALESCE(qt_Tentativas, 0) + 1 WHERE cd_Envio = ? AND "
                     "((cd_Estado = ? AND dt_Proxima <= ?) OR (cd_Estado = ? AND dt_Reserva < ?))",
                     {int(State::Sending), token, t, id, int(State::Queued), t, int(State::Sending), stale}),
                 &n))
        return false;
    return n == 1;
}

bool Outbox::markSent(Database& db, int id, const QDateTime& now)
{
    return db.exec(Sql("UPDATE EMAIL_SAIDA SET cd_Estado = ?, dt_Envio = ?, de_Erro = NULL, de_Reserva = NULL "
                       "WHERE cd_Envio = ?",
                       {int(State::Sent), timeText(now), id}));
}

bool Outbox::markFailed(Database& db, int id, const QString& token, const QString& error, const QDateTime& now)
{
    const int attempts = db.scalar(Sql("SELECT qt_Tentativas FROM EMAIL_SAIDA WHERE cd_Envio = ?", {id})).toInt();
    const QDateTime next = now.addSecs(60LL * backoffMinutes(attempts));
    return db.exec(Sql("UPDATE EMAIL_SAIDA SET cd_Estado = ?, de_Erro = ?, dt_Proxima = ?, de_Reserva = NULL "
                       "WHERE cd_Envio = ? AND cd_Estado = ? AND de_Reserva = ?",
                       {int(State::Queued), error.left(2000), timeText(next), id, int(State::Sending), token}));
}

std::optional<QVector<int>> Outbox::due(Database& db, const QDateTime& now, int limit)
{
    Sql s("SELECT cd_Envio FROM EMAIL_SAIDA WHERE (cd_Estado = ? AND dt_Proxima <= ?) OR "
          "(cd_Estado = ? AND dt_Reserva < ?) ORDER BY cd_Envio",
          {int(State::Queued), timeText(now), int(State::Sending), timeText(now.addSecs(-60 * kStaleMinutes))});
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
    if (const QStringList p = c.settings.problems(); !p.isEmpty()) {
        if (error)
            *error = QStringLiteral("A configuração de e-mail está incompleta:\n") + p.join(QLatin1Char('\n'));
        return std::nullopt;
    }
    if (!readPassword(c.settings.user, &c.password, error))
        return std::nullopt;
    c.caFile = Workstation::caFile();
    return c;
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
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("ZORVA"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        doc.print(&pdf);
    }
    return bytes;
}

SendReport sendPending(Database& db, const SenderConfig& config, int limit,
                       const std::function<bool(int, int)>& progress)
{
    SendReport report;
    const auto ids = Outbox::due(db, QDateTime::currentDateTimeUtc(), limit);
    if (!ids) {
        report.fatal = QStringLiteral("Problema na base de dados - ") + db.lastError();
        return report;
    }
    SmtpOptions o;
    o.url = config.settings.url();
    o.startTls = config.settings.security == Security::StartTls;
    o.user = config.settings.user;
    o.password = config.password;
    o.caFile = config.caFile;
    o.timeoutSeconds = config.timeoutSeconds;
    SmtpClient client(o);
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    int done = 0;
    for (const int id : *ids) {
        if (progress && !progress(done, int(ids->size())))
            break;
        ++done;
        if (!Outbox::claim(db, id, token, QDateTime::currentDateTimeUtc()))
            continue; // another sender has it, or it was sent meanwhile
        const RecordSet rs = db.query(Sql("SELECT nm_Destinatario, de_Email, de_Assunto, de_Corpo, nm_Anexo, de_Anexo, "
                                          "de_Documento, dt_Criacao FROM EMAIL_SAIDA WHERE cd_Envio = ?",
                                          {id}));
        QString why;
        bool sent = false;
        if (!rs.isValid() || rs.recordCount() != 1) {
            why = QStringLiteral("Problema na base de dados - ") + db.lastError();
        } else {
            Message m;
            m.fromName = config.settings.fromName;
            m.fromAddress = config.settings.fromAddress;
            m.replyTo = config.settings.replyTo;
            m.toName = rs.valueAt(0, 0).toString();
            m.toAddress = rs.valueAt(0, 1).toString();
            m.subject = rs.valueAt(0, 2).toString();
            m.body = rs.valueAt(0, 3).toString();
            m.attachmentName = rs.valueAt(0, 4).toString();
            const QString stored = rs.valueAt(0, 5).toString();
            m.attachment = stored.isEmpty() ? QByteArray() : QByteArray::fromBase64(stored.toLatin1());
            if (m.attachment.isEmpty() && !rs.valueAt(0, 6).toString().isEmpty())
                m.attachment = htmlToPdf(rs.valueAt(0, 6).toString(), m.subject);
            // The same message id on every attempt, so that a receiving
            // server can tell a repeat.
            m.messageId = QStringLiteral("zorva-%1-%2@%3")
                              .arg(id)
                              .arg(parseTime(rs.valueAt(0, 7).toString()).toSecsSinceEpoch())
                              .arg(m.fromAddress.section(QLatin1Char('@'), 1));
            why = check(m);
            if (why.isEmpty())
                sent = client.send(m.fromAddress, m.toAddress, build(m), &why);
        }
        if (sent) {
            // Retried a few times: the message is out, only the mark is left.
            bool marked = false;
            for (int i = 0; i < 5 && !marked; ++i)
                marked = Outbox::markSent(db, id, QDateTime::currentDateTimeUtc());
            ++report.sent;
            if (!marked)
                report.errors << QStringLiteral("n. %1: enviada, mas não foi possível marcá-la como enviada - %2")
                                     .arg(id)
                                     .arg(db.lastError());
        } else {
            Outbox::markFailed(db, id, token, why, QDateTime::currentDateTimeUtc());
            ++report.failed;
            report.errors << QStringLiteral("n. %1 %2: %3").arg(id).arg(rs.valueAt(0, 1).toString(), why);
        }
    }
    if (progress)
        progress(done, int(ids->size()));
    return report;
}

} // namespace zorva::Mail
