/*
 * Builds e-mail messages for receipts, owner statements, income-tax statements and charge notices,
 * and puts them on the outbox queue. Each queue function looks up the client's name and address in
 * CLIENTE, lists clients without a usable address in the result's missing list and goes on without
 * them, fills the kind's subject and body templates with the values cliente, imovel, mes, valor
 * and imobiliaria, and attaches a PDF or keeps an HTML document. The messages made are handed to
 * finish, which enqueues them only when the result reports ok; a database error stops the whole
 * batch. queueSummary turns a result into the text shown to the user.
 */
#include "mail/MailDocuments.h"

#include "common/AgencyHeader.h"
#include "common/Formats.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "data/SharedSettings.h"
#include "mail/MailMessage.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace zorva::Mail {

namespace {

QString agencyName(Database& db)
{
    return AgencyHeader::name(db);
}

QString missingEntry(const Recipient& r)
{
    // A client with a trailing space in the name and code 12 gives "name (código 12)", with the
    // name trimmed.
    return QStringLiteral("%1 (código %2)").arg(r.name.trimmed()).arg(r.client);
}

bool usable(const Recipient& r)
{
    // An empty or blank address fails before isValidAddress is asked about the trimmed text.
    return !r.address.trimmed().isEmpty() && isValidAddress(r.address.trimmed());
}

Outgoing message(const Settings& settings, DocKind kind, const Recipient& to, const QMap<QString, QString>& values)
{
    const Template t = settings.templateFor(kind);
    Outgoing o;
    o.kind = kind;
    o.client = to.client;
    o.name = to.name.trimmed();
    o.address = to.address.trimmed();
    // The subject is simplified so line breaks or runs of spaces brought in by the values collapse
    // to single spaces; the body keeps its layout.
    o.subject = fill(t.subject, values).simplified();
    o.body = fill(t.body, values);
    return o;
}

// A plain file name: letters, digits and dashes.
QString fileStem(const QString& text)
{
    QString out;
    // Decomposing splits an accented letter into its base letter and a combining mark; the mark is
    // not a letter and is dropped, as is anything else outside plain ASCII letters and digits.
    // Spaces, dashes and slashes give one dash per run, and only trailing dashes are removed: "São
    // Paulo/ SP" gives "sao-paulo-sp".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c.toLower();
        else if ((c.isSpace() || c == QLatin1Char('-') || c == QLatin1Char('/')) && !out.endsWith(QLatin1Char('-')))
            out += QLatin1Char('-');
    }
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out;
}

// Enqueues what was made, or says why nothing was.
QueueResult finish(Database& db, const Settings& settings, QueueResult r, const QVector<Outgoing>& out, int user)
{
    // An error, or nothing to send, returns the result as it stands, with nothing enqueued.
    if (!r.ok() || out.isEmpty())
        return r;
    QString error;
    // On failure the ids are cleared so no message is reported as queued; on success the count is
    // the number of ids the outbox returned.
    if (!Outbox::enqueue(db, out, settings, &error, &r.ids, user)) {
        r.error = error;
        r.ids.clear();
        return r;
    }
    r.queued = int(r.ids.size());
    return r;
}

} // namespace

QString queueSummary(const QueueResult& r)
{
    QString text;
    // A failed result reports only its error, not the missing list.
    if (!r.ok())
        return QStringLiteral("Nada foi posto na fila de envio: ") + r.error;
    // One message gives the singular text; 0 or more than one the plural.
    text = r.queued == 1 ? QStringLiteral("1 mensagem posta na fila de envio.")
                         : QStringLiteral("%1 mensagens postas na fila de envio.").arg(r.queued);
    if (!r.missing.isEmpty())
        text += QStringLiteral("\n\nSem endereço de e-mail válido no cadastro (não enviados):\n")
              + r.missing.join(QLatin1Char('\n'));
    return text;
}

std::optional<Recipient> recipientOf(Database& db, int client)
{
    // A failed query gives no recipient, which callers report as a database error; a client not in
    // CLIENTE gives a recipient with empty name and address, which usable rejects, so the client
    // lands in the missing list.
    const RecordSet rs =
        db.query(Sql("SELECT nm_Cliente, de_Email FROM CLIENTE WHERE cd_Cliente = ?", {client}));
    if (!rs.isValid())
        return std::nullopt;
    Recipient r;
    r.client = client;
    if (rs.recordCount() > 0) {
        r.name = rs.valueAt(0, 0).toString().trimmed();
        r.address = rs.valueAt(0, 1).toString().trimmed();
    }
    return r;
}

QueueResult queueRecibo(Database& db, const Settings& settings, const Pagamento::Locacao& lease,
                        const Pagamento::ReciboInput& in, int sqPagto, int user)
{
    QueueResult r;
    // Side 0 sends the tenant his receipt; any other side sends the owner his statement.
    const int client = in.side == 0 ? lease.cdInquilino : lease.cdProprietario;
    const auto to = recipientOf(db, client);
    if (!to) {
        r.error = QStringLiteral("Problema na base de dados - ") + db.lastError();
        return r;
    }
    if (!usable(*to)) {
        r.missing << missingEntry(*to);
        return r;
    }
    const Pagamento::ReciboRow row = Pagamento::buildRecibo(in);
    ReportRequest req;
    QString html;
    // renderRecibo writes its reason into r.error, so the result returned already carries it.
    if (!Pagamento::Store::renderRecibo(db, row, &req, &html, &r.error))
        return r;
    const DocKind kind = in.side == 0 ? DocKind::Receipt : DocKind::OwnerStatement;
    // Without a due date the month shown is the current one.
    const QString month = in.vencimento.isValid() ? in.vencimento.toString(QStringLiteral("MM/yyyy"))
                                                  : QDate::currentDate().toString(QStringLiteral("MM/yyyy"));
    Outgoing o = message(settings, kind, *to,
                         {{QStringLiteral("cliente"), to->name},
                          {QStringLiteral("imovel"), in.endereco.simplified()},
                          {QStringLiteral("mes"), month},
                          {QStringLiteral("valor"), in.totalText.trimmed()},
                          {QStringLiteral("imobiliaria"), agencyName(db)}});
    // Side 1, property 15 and no valid due date for payment 4 give
    // "prestacao-de-contas-15-diversos-4.pdf".
    o.attachmentName = QStringLiteral("%1-%2-%3.pdf")
                           .arg(in.side == 0 ? QStringLiteral("recibo") : QStringLiteral("prestacao-de-contas"))
                           .arg(lease.cdImovel)
                           .arg(in.vencimento.isValid() ? in.vencimento.toString(QStringLiteral("yyyy-MM"))
                                                        : QStringLiteral("diversos-%1").arg(sqPagto));
    // This single receipt carries its PDF at once; the stored-receipt batch below keeps the HTML
    // instead.
    o.pdf = htmlToPdf(html, o.subject);
    o.reference = QStringLiteral("%1:%2/%3/%4").arg(kindKey(kind)).arg(lease.cdImovel).arg(lease.sqLocacao).arg(sqPagto);
    return finish(db, settings, r, {o}, user);
}

QueueResult queueStoredRecibos(Database& db, const Settings& settings, const QVector<InstalmentKey>& keys, int side,
                               int user)
{
    QueueResult r;
    const DocKind kind = side == 0 ? DocKind::Receipt : DocKind::OwnerStatement;
    const QString agency = agencyName(db);
    QVector<Outgoing> out;
    out.reserve(keys.size());
    // Each lease and each recipient is read once per batch, keyed by property and lease number and
    // by client code.
    QMap<std::pair<int, int>, Pagamento::Locacao> leases;
    QMap<int, Recipient> recipients;
    // One transaction for the batch: the documents' work-table rows and the
    // queued messages are written together, with one commit.
    Transaction tx(db);
    if (!tx.started()) {
        r.error = QStringLiteral("Problema na base de dados - ") + db.lastError();
        return r;
    }
    for (const InstalmentKey& k : keys) {
        auto lit = leases.find({k.cdImovel, k.sqLocacao});
        if (lit == leases.end()) {
            const auto l = Pagamento::Store::loadLease(db, k.cdImovel, k.sqLocacao, &r.error);
            // loadLease writes its reason into r.error, and the batch stops with nothing enqueued.
            if (!l)
                return r;
            lit = leases.insert({k.cdImovel, k.sqLocacao}, *l);
        }
        const Pagamento::Locacao& lease = lit.value();
        const int client = side == 0 ? lease.cdInquilino : lease.cdProprietario;
        auto rit = recipients.find(client);
        if (rit == recipients.end()) {
            const auto to = recipientOf(db, client);
            if (!to) {
                r.error = QStringLiteral("Problema na base de dados - ") + db.lastError();
                return r;
            }
            rit = recipients.insert(client, *to);
        }
        // A client with several instalments appears once in the missing list.
        if (!usable(rit.value())) {
            const QString m = missingEntry(rit.value());
            if (!r.missing.contains(m))
                r.missing << m;
            continue;
        }
        const auto row = Pagamento::Store::rowByNumber(db, lease, k.sqPagto);
        // An instalment number not found in the lease stops the whole batch.
        if (!row) {
            r.error = QStringLiteral("A parcela %1 do imóvel %2 não pertence ao contrato em vigor.")
                          .arg(k.sqPagto)
                          .arg(k.cdImovel);
            return r;
        }
        const Pagamento::ReciboInput in = Pagamento::Store::storedRecibo(lease, *row, side);
        ReportRequest req;
        QString html;
        if (!Pagamento::Store::renderRecibo(db, Pagamento::buildRecibo(in), &req, &html, &r.error))
            return r;
        Outgoing o = message(settings, kind, rit.value(),
                             {{QStringLiteral("cliente"), rit.value().name},
                              {QStringLiteral("imovel"), lease.endereco.simplified()},
                              {QStringLiteral("mes"), row->vencimento.toString(QStringLiteral("MM/yyyy"))},
                              {QStringLiteral("valor"), in.totalText.trimmed()},
                              {QStringLiteral("imobiliaria"), agency}});
        o.attachmentName = QStringLiteral("%1-%2-%3.pdf")
                               .arg(side == 0 ? QStringLiteral("recibo") : QStringLiteral("prestacao-de-contas"))
                               .arg(lease.cdImovel)
                               .arg(row->vencimento.isValid() ? row->vencimento.toString(QStringLiteral("yyyy-MM"))
                                                              : QStringLiteral("diversos-%1").arg(k.sqPagto));
        // Kept as the document; its PDF is printed when the message goes.
        o.document = html;
        o.reference = QStringLiteral("%1:%2/%3/%4").arg(kindKey(kind)).arg(k.cdImovel).arg(k.sqLocacao).arg(k.sqPagto);
        out << o;
    }
    // The messages are enqueued inside the transaction; it is committed only when that worked, and
    // a failed commit resets ids and count so nothing is reported as queued.
    r = finish(db, settings, r, out, user);
    if (r.ok() && !tx.commit()) {
        r.error = QStringLiteral("Problema na atualização - ") + db.lastError();
        r.ids.clear();
        r.queued = 0;
    }
    return r;
}

QueueResult queueIncomeTax(Database& db, const Settings& settings, ImpRendaStore::Kind kind, const QVector<int>& clients,
                           int year, const QString& agencyEmail, int user)
{
    QueueResult r;
    const QString agency = agencyName(db);
    QVector<Outgoing> out;
    for (const int client : clients) {
        const auto to = recipientOf(db, client);
        if (!to) {
            r.error = QStringLiteral("Problema na base de dados - ") + db.lastError();
            return r;
        }
        if (!usable(*to)) {
            r.missing << missingEntry(*to);
            continue;
        }
        // No property list means a database error; an empty list means the client had nothing in
        // that year.
        const auto props = ImpRendaStore::properties(db, kind, client, year);
        if (!props) {
            r.error = QStringLiteral("Problema na base de dados - ") + db.lastError();
            return r;
        }
        QList<int> codes;
        for (const auto& p : *props)
            codes << p.code;
        if (codes.isEmpty())
            continue; // nothing in that year: no statement
        const ImpRendaStore::Statement st = ImpRendaStore::build(db, kind, client, year, codes, agencyEmail);
        if (!st.ok) {
            r.error = st.error;
            return r;
        }
        // A statement with no rows sends nothing either.
        if (st.rows == 0)
            continue;
        // The statement covers every property of the client, so imovel is empty and mes holds the
        // year.
        Outgoing o = message(settings, DocKind::IncomeTax, *to,
                             {{QStringLiteral("cliente"), to->name},
                              {QStringLiteral("imovel"), QString()},
                              {QStringLiteral("mes"), QString::number(year)},
                              {QStringLiteral("valor"), formatNumber(st.totalPaid, QStringLiteral("#,##0.00"))},
                              {QStringLiteral("imobiliaria"), agency}});
        // The client's name goes through fileStem, so accents, spaces and slashes do not reach the
        // file name.
        o.attachmentName = QStringLiteral("informe-de-rendimentos-%1-%2.pdf").arg(year).arg(fileStem(to->name));
        o.document = st.html;
        o.reference = QStringLiteral("informe:%1/%2/%3").arg(client).arg(year).arg(int(kind));
        out << o;
    }
    return finish(db, settings, r, out, user);
}

QueueResult queueChargeNotices(Database& db, const Settings& settings, const QVector<ChargeNotice>& notices, int user)
{
    QueueResult r;
    // The tenant of each lease, and his notices together in one message.
    QMap<int, QVector<ChargeNotice>> byTenant;
    QList<int> order;
    for (const ChargeNotice& n : notices) {
        bool ok = false;
        const int tenant = db.scalar(Sql("SELECT cd_Inquilino FROM LOCACAO WHERE cd_Imovel = ? AND sq_Locacao = ?",
                                         {n.cdImovel, n.sqLocacao}),
                                     &ok)
                               .toInt();
        // A failed lookup of any notice's tenant stops before anything is printed.
        if (!ok) {
            r.error = QStringLiteral("Problema na base de dados - ") + db.lastError();
            return r;
        }
        if (!byTenant.contains(tenant))
            order << tenant;
        byTenant[tenant] << n;
    }
    // The temporary folder and its PDFs are removed when the function returns, so each PDF is read
    // into its message before that.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        r.error = QStringLiteral("Não foi possível criar uma pasta temporária para os avisos.");
        return r;
    }
    const QString agency = agencyName(db);
    QVector<Outgoing> out;
    for (const int tenant : order) {
        const auto to = recipientOf(db, tenant);
        if (!to) {
            r.error = QStringLiteral("Problema na base de dados - ") + db.lastError();
            return r;
        }
        if (!usable(*to)) {
            r.missing << missingEntry(*to);
            continue;
        }
        const QVector<ChargeNotice>& list = byTenant.value(tenant);
        PrintTarget target;
        target.pdf = true;
        // One PDF per tenant, named by his code, holds all his notices.
        target.pdfPath = dir.filePath(QStringLiteral("aviso-%1.pdf").arg(tenant));
        QString written;
        if (!ChargeNotices::printFor(db, list, target, &written, &r.error))
            return r;
        // printFor may report the path it actually wrote; without one the requested path is read.
        QFile f(written.isEmpty() ? target.pdfPath : written);
        if (!f.open(QIODevice::ReadOnly)) {
            r.error = QStringLiteral("Não foi possível ler o aviso gravado: %1").arg(f.fileName());
            return r;
        }
        Money total;
        QStringList refs;
        for (const ChargeNotice& n : list) {
            // The value is the sum of the on-time amounts of the tenant's notices; two notices of
            // property 15, lease 2, payments 7 and 8 give the reference "aviso:15/2/7,15/2/8".
            total += n.onTime();
            refs << QStringLiteral("%1/%2/%3").arg(n.cdImovel).arg(n.sqLocacao).arg(n.sqPagto);
        }
        // The first notice of the group gives the address, due date and property used in the
        // subject and the attachment name.
        const ChargeNotice& first = list.first();
        Outgoing o = message(settings, DocKind::ChargeNotice, *to,
                             {{QStringLiteral("cliente"), to->name},
                              {QStringLiteral("imovel"), first.address.simplified()},
                              {QStringLiteral("mes"), first.due.toString(QStringLiteral("dd/MM/yyyy"))},
                              {QStringLiteral("valor"), formatNumber(total, QStringLiteral("#,##0.00"))},
                              {QStringLiteral("imobiliaria"), agency}});
        o.attachmentName = QStringLiteral("aviso-de-cobranca-%1-%2.pdf")
                               .arg(first.cdImovel)
                               .arg(first.due.toString(QStringLiteral("yyyy-MM")));
        o.pdf = f.readAll();
        o.reference = QStringLiteral("aviso:") + refs.join(QLatin1Char(','));
        out << o;
    }
    return finish(db, settings, r, out, user);
}

} // namespace zorva::Mail
