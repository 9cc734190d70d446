#pragma once
// The register's write paths as the screens run them, through the stores'
// own functions, for the crash harness and the two-workstation soak. Each
// function is one logical operation in one transaction.
#include "../leases/LeaseFixture.h"

#include "clients/ClienteStore.h"
#include "common/Formats.h"
#include "common/Money.h"
#include "data/Database.h"
#include "data/RecordSet.h"
#include "leases/LocacaoStore.h"
#include "payments/PagamentoCalc.h"
#include "payments/PagamentoStore.h"
#include "properties/ImovelStore.h"
#include "sales/VendaStore.h"
#include "seasonal/ReservaStore.h"

#include <QCryptographicHash>
#include <QDate>
#include <QString>
#include <QStringList>

namespace zorva::reliability {

// Day of the history row of a new property.
inline const QDate kFirstDay(2020, 1, 1);

inline qint64 cents(const QVariant& v) { return qRound64(v.toDouble() * 100.0); }

// What the property screen holds for a property let for a yearly rent (or,
// with `forSale`, offered for sale at that price).
inline ImovelForm rentalForm(const QString& logr, qint64 rentCents, bool disponivel = true, bool forSale = false)
{
    ImovelForm f;
    f.logr = logr;
    f.nuLogr = QStringLiteral("10");
    f.bairro = QStringLiteral("Centro");
    f.cidade = QStringLiteral("Varelo");
    f.uf = QStringLiteral("SC");
    f.tipo = 1;
    f.finalidade = 1;
    f.finalidadeText = QStringLiteral("Locação anual");
    f.uso = 1;
    f.cadastro = QStringLiteral("01/01/2020");
    f.areaUtil = f.areaTotal = QStringLiteral("50");
    f.qtSalas = f.qtQuartos = f.qtBanheiros = QStringLiteral("1");
    f.qtSuites = f.qtGaragens = QStringLiteral("0");
    f.comis = QStringLiteral("10");
    f.bonific = QStringLiteral("0");
    f.valor = ImovelStore::moneyBox(Money::fromUnits(rentCents * (Money::kScale / 100)));
    f.disponivel = disponivel;
    f.frame = ImovelForm::Frame::Aluguel;
    if (forSale) {
        f.finalidade = 4;
        f.finalidadeText = QStringLiteral("Venda");
        f.frame = ImovelForm::Frame::Venda;
        f.vlVenda = f.valor;
        f.valor.clear();
    }
    return f;
}

// A new client who becomes owner of `imovel`, as the client screen stores it
// (the code counted before the transaction, checked again inside it).
// The client's code, 0 on failure with *err.
inline int addClientOwning(Database& db, const QString& name, int imovel, QString* err)
{
    bool ok = false;
    const int counted = ClienteStore::readCounter(db, &ok) + 1;
    if (!ok) {
        *err = db.lastError();
        return 0;
    }
    Transaction tx(db);
    if (!tx.started()) {
        *err = db.lastError();
        return 0;
    }
    const int code = ClienteStore::freeCode(db, counted);
    RecordSet rec = ClienteStore::openNewClient(db);
    rec.addNew();
    rec.setValue(QStringLiteral("nm_Cliente"), name);
    rec.setValue(QStringLiteral("cd_Cliente"), code);
    const bool linked = ClienteStore::makeOwner(db, code, imovel);
    if (!linked || !rec.update() || !tx.commit()) {
        *err = rec.error().isEmpty() ? db.lastError() : rec.error();
        return 0;
    }
    return code;
}

// A new property of `owner` with its first rent (history row on `today`), or
// for sale at that price. The property's code, 0 on failure.
inline int addProperty(Database& db, const QString& logr, int owner, qint64 rentCents, const QDate& today,
                       QString* err, bool forSale = false)
{
    bool ok = false;
    const int counted = ImovelStore::maxCode(db, &ok) + 1;
    RecordSet rs = db.openTable(QStringLiteral("IMOVEL"), Sql("SELECT * FROM IMOVEL WHERE cd_Imovel = ?", {-1}));
    if (!ok || !rs.isValid()) {
        *err = db.lastError();
        return 0;
    }
    const ImovelWriteResult r =
        ImovelStore::write(db, rs, rentalForm(logr, rentCents, true, forSale), true, counted, owner, today);
    if (!r.ok || (!forSale && !r.historyWritten)) {
        *err = r.error.isEmpty() ? QStringLiteral("sem linha de histórico") : r.error;
        return 0;
    }
    return r.code;
}

// A new rent for a property, changed on the screen on `today`: the property
// and its history row. False on failure (also when the property is gone).
inline bool changeRent(Database& db, int imovel, qint64 rentCents, const QDate& today, QString* err)
{
    RecordSet rs = db.openTable(QStringLiteral("IMOVEL"), Sql("SELECT * FROM IMOVEL WHERE cd_Imovel = ?", {imovel}));
    if (!rs.isValid() || rs.isEmpty()) {
        *err = rs.isValid() ? QStringLiteral("imóvel inexistente") : rs.error();
        return false;
    }
    rs.moveFirst();
    // The street as the screen shows it: as stored, with its blank.
    const QString street = rs.value(QStringLiteral("de_Logradouro")).toString();
    const ImovelForm f = rentalForm(street, rentCents,
                                    rs.flag(QStringLiteral("cd_SitImovel")));
    const ImovelWriteResult r = ImovelStore::write(db, rs, f, false, imovel, 0, today);
    if (!r.ok) {
        *err = r.error;
        return false;
    }
    return true;
}

// The register both workstations start from: clients 1 to 4, properties 1
// to 6 to let (rent 500.0p), 7 and 8 for sale, 9 and 10 for seasonal stays,
// each with an owner among the clients. Empty, or what failed.
constexpr int kLetFirst = 1, kForSaleFirst = 7, kSeasonalFirst = 9;
inline qint64 initialRentCents(int imovel) { return 50000 + imovel; }

inline QString seedRegister(Database& db)
{
    for (int c = 1; c <= 4; ++c)
        if (!db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)",
                         {c, QStringLiteral("Cliente %1").arg(c)})))
            return db.lastError();
    for (int p = kLetFirst; p < kSeasonalFirst; ++p) {
        QString err;
        const bool sale = p >= kForSaleFirst;
        if (addProperty(db, QStringLiteral("Rua comum %1").arg(p), 1 + p % 4, sale ? 90000000 : initialRentCents(p),
                        kFirstDay, &err, sale)
            != p)
            return QStringLiteral("property %1: %2").arg(p).arg(err);
    }
    for (int p = kSeasonalFirst; p < kSeasonalFirst + 2; ++p)
        if (!db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, tp_Imovel, tp_Finalidade, vl_Imovel,"
                         " cd_SitImovel) VALUES (?, ?, 1, 2, 0, ?)",
                         {p, QStringLiteral("Praia %1 ").arg(p), true}))
            || !db.exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)", {p % 4 + 1, p})))
            return db.lastError();
    return {};
}

// How an operation ended: done, refused by a rule of the register with the
// screen's message (another workstation got there first, the days are taken,
// the row changed meanwhile), or failed.
struct Outcome {
    enum Kind { Done, Refused, Failed } kind = Failed;
    QString message;
    int code = 0; // what the operation created, when it creates something

    static Outcome done(int code = 0) { return {Done, {}, code}; }
    static Outcome refused(const QString& m) { return {Refused, m, 0}; }
    static Outcome failed(const QString& m)
    {
        return {Failed, m.isEmpty() ? QStringLiteral("falha sem mensagem") : m, 0};
    }
};

// Deletes a client as the client screen does: refused for the tenant or
// guarantor of a running lease; otherwise the ownership links of properties
// not under a running lease go, those properties become unavailable, and the
// client goes unless one of them is let.
inline Outcome deleteClient(Database& db, int code)
{
    switch (ClienteStore::deleteBlock(db, code)) {
    case ClienteStore::DeleteBlock::Tenant: return Outcome::refused(ClienteStore::kMsgInquilino);
    case ClienteStore::DeleteBlock::Guarantor: return Outcome::refused(ClienteStore::kMsgFiador);
    case ClienteStore::DeleteBlock::Failed: return Outcome::failed(db.lastError());
    case ClienteStore::DeleteBlock::None: break;
    }
    RecordSet rec = ClienteStore::openClient(db, code);
    if (!rec.isValid() || rec.isEmpty())
        return Outcome::failed(rec.isValid() ? QStringLiteral("cliente inexistente") : rec.error());
    rec.moveFirst();
    Transaction tx(db);
    bool ok = tx.started() && ClienteStore::removeFreeOwnerships(db, code);
    bool leased = false;
    if (ok)
        leased = ClienteStore::ownsLeasedProperty(db, code, &ok) || !ok;
    ok = ok && (leased || rec.deleteCurrent()) && tx.commit();
    if (!ok)
        return Outcome::failed(rec.error().isEmpty() ? db.lastError() : rec.error());
    return Outcome::done();
}

// The first owner of a property, 0 when none.
inline int ownerOf(Database& db, int imovel)
{
    return db.scalar(Sql("SELECT MIN(cd_Cliente) FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = ?", {imovel})).toInt();
}

// What a lease save tells the screen's user.
inline Outcome leaseSaved(const SaveResult& r)
{
    switch (r.outcome) {
    case SaveOutcome::Saved: return Outcome::done(r.sqLocacao);
    case SaveOutcome::Taken: return Outcome::refused(LocacaoStore::kMsgJaLocado);
    case SaveOutcome::Gone: return Outcome::refused(LocacaoStore::kMsgLocacaoEncerrada);
    case SaveOutcome::Failed: break;
    }
    return Outcome::failed(r.error);
}

// A new lease as the lease screen stores it on `start` (the day it is
// typed): the lease, its first version and its schedule.
// `rentCents` gets the rent the lease carries, which the property takes.
inline Outcome newLease(Database& db, int imovel, int tenant, int guarantor, const QDate& start, int months,
                        qint64* rentCents = nullptr)
{
    const LeaseView v = LocacaoStore::loadNew(db, imovel, start);
    if (!v.propertyFound)
        return Outcome::failed(v.messages.join(QLatin1Char(' ')));
    if (v.owner == 0 || v.leaseFound)
        return Outcome::refused(LocacaoStore::kMsgJaLocado);
    LeaseForm f;
    f.novo = true;
    f.tenant = tenant;
    f.guarantor = guarantor == tenant ? 0 : guarantor;
    f.garantia = QStringLiteral("Fiança");
    f.alugBonif = v.alugBonif;
    f.bonific = v.bonific;
    f.multaAtraso = QStringLiteral("10,00");
    f.multaResc = QStringLiteral("20,00");
    f.dtContrato = start.toString(QStringLiteral("dd/MM/yyyy"));
    f.dtTermino = start.addMonths(months).toString(QStringLiteral("dd/MM/yyyy"));
    f.diaPgto = QString::number(start.day());
    f.compet = true;
    if (const auto problem = LocacaoStore::check(f))
        return Outcome::failed(problem->message);
    if (rentCents)
        *rentCents = cents(parseDisplayMoney(f.alugBonif).value_or(Money()).toVariant());
    return leaseSaved(LocacaoStore::save(db, f, imovel, v.owner, start));
}

// The day of the newest version of the property's active lease; invalid when
// it has no active lease.
inline QDate newestVersionDay(Database& db, int imovel)
{
    return db.scalar(Sql("SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M JOIN LOCACAO L ON L.cd_Imovel = M.cd_Imovel"
                         " AND L.sq_Locacao = M.sq_Locacao WHERE L.cd_Imovel = ? AND L.dt_Desocup IS NULL",
                         {imovel}))
        .toDate();
}

// The active lease saved again on `today` with its end moved by `months`:
// on the day of its newest version a same-day correction of that version,
// on a later day a new version with its own schedule.
inline Outcome reviseLease(Database& db, int imovel, const QDate& today, int months)
{
    const LeaseView v = LocacaoStore::loadActive(db, imovel, today);
    if (!v.leaseFound || !v.versionFound)
        return Outcome::refused(LocacaoStore::kMsgLocacaoEncerrada);
    LeaseForm f = leasetest::activeForm(v);
    const QDate end = QDate::fromString(v.dtTermino, QStringLiteral("dd/MM/yyyy"));
    const QDate start = QDate::fromString(v.dtContrato, QStringLiteral("dd/MM/yyyy"));
    QDate newEnd = end.addMonths(months);
    if (newEnd <= start)
        newEnd = start.addMonths(1);
    f.dtTermino = newEnd.toString(QStringLiteral("dd/MM/yyyy"));
    if (const auto problem = LocacaoStore::check(f))
        return Outcome::failed(problem->message);
    return leaseSaved(LocacaoStore::save(db, f, imovel, v.owner, today));
}

// "E&xclui" on the active lease on `today`: removed when started that day
// with nothing paid, otherwise ended.
inline Outcome endLease(Database& db, int imovel, const QDate& today)
{
    const int sq = db.scalar(Sql("SELECT sq_Locacao FROM LOCACAO WHERE cd_Imovel = ? AND dt_Desocup IS NULL",
                                 {imovel}))
                       .toInt();
    if (sq == 0)
        return Outcome::refused(LocacaoStore::kMsgLocacaoEncerrada);
    QString err;
    switch (LocacaoStore::cancel(db, imovel, sq, today, &err)) {
    case CancelOutcome::Removed:
    case CancelOutcome::Ended: return Outcome::done(sq);
    case CancelOutcome::NoActive: return Outcome::refused(LocacaoStore::kMsgLocacaoEncerrada);
    case CancelOutcome::VersionMissing: return Outcome::failed(LocacaoStore::kMsgMovLocacao);
    case CancelOutcome::Failed: break;
    }
    return Outcome::failed(err);
}

// The property's active lease as the payment screen reads it; nothing, with
// *outcome set, when there is none or it cannot be read.
inline std::optional<Pagamento::Locacao> openActiveLease(Database& db, int imovel, Outcome* outcome)
{
    const int sq = db.scalar(Sql("SELECT sq_Locacao FROM LOCACAO WHERE cd_Imovel = ? AND dt_Desocup IS NULL",
                                 {imovel}))
                       .toInt();
    if (sq == 0) {
        *outcome = Outcome::refused(LocacaoStore::kMsgLocacaoEncerrada);
        return std::nullopt;
    }
    QString err;
    auto lease = Pagamento::Store::loadLease(db, imovel, sq, &err);
    if (!lease)
        *outcome = Outcome::failed(err);
    return lease;
}

// The tenant pays the first unpaid instalment of the active lease on its
// due date, and the owner is paid the rent less the commission, as the
// payment screen stores it. `sqPagto` gets the row paid.
inline Outcome payNextInstalment(Database& db, int imovel, int* sqLocacao = nullptr, int* sqPagto = nullptr,
                                 QDate* paidOn = nullptr)
{
    using namespace Pagamento;
    Outcome none;
    const auto lease = openActiveLease(db, imovel, &none);
    if (!lease)
        return none;
    QString err;
    QVector<PagtoRow> rows;
    if (!Store::listRows(db, *lease, false, &rows, &err))
        return Outcome::failed(err);
    const PagtoRow* row = nullptr;
    for (const PagtoRow& r : rows)
        if (!r.pgtoInq.isValid()) {
            row = &r;
            break;
        }
    if (!row)
        return Outcome::refused(QStringLiteral("nenhuma parcela em aberto"));
    PagtoWrite w;
    w.taxa = lease->taxaComissao;
    w.valorInq = lease->aluguelBonif;
    w.admin = (lease->aluguelBonif * (lease->taxaComissao / 100.0)).round2();
    w.valorProp = w.valorInq - w.admin;
    w.vencimento = row->vencimento;
    w.periodo = true;
    w.fim = row->vencimento;
    w.inicio = row->vencimento.addMonths(-1);
    w.codigo = ComBonif;
    w.mensagem[0] = QStringLiteral("Aluguel");
    w.pgto[0] = row->vencimento;
    w.pgto[1] = row->vencimento;
    switch (Store::saveRow(db, *lease, *row, w)) {
    case Result::Ok:
        if (sqLocacao)
            *sqLocacao = lease->sqLocacao;
        if (sqPagto)
            *sqPagto = row->sqPagto;
        if (paidOn)
            *paidOn = row->vencimento;
        return Outcome::done(row->sqPagto);
    case Result::Changed: return Outcome::refused(kMsgAlterado);
    case Result::Denied: return Outcome::refused(kMsgConsulta);
    case Result::NotNewest: return Outcome::refused(kMsgNaoUltima);
    case Result::Failed: break;
    }
    return Outcome::failed(db.lastError());
}

// An other-charges row (a condominium fee) on the active lease, paid by the
// tenant on `day`.
inline Outcome addOtherCharge(Database& db, int imovel, qint64 amountCents, const QDate& day, int* sqLocacao = nullptr)
{
    using namespace Pagamento;
    Outcome none;
    const auto lease = openActiveLease(db, imovel, &none);
    if (!lease)
        return none;
    PagtoWrite w;
    w.codigo = Diversos;
    w.valorInq = Money::fromUnits(amountCents * (Money::kScale / 100));
    w.valorProp = w.valorInq;
    w.outros[0] = w.valorInq;
    w.outros[1] = w.valorInq;
    w.pgto[0] = day;
    w.mensagem[0] = QStringLiteral("Taxa de condomínio");
    int row = 0;
    switch (Store::insertOther(db, *lease, w, &row)) {
    case Result::Ok:
        if (sqLocacao)
            *sqLocacao = lease->sqLocacao;
        return Outcome::done(row);
    case Result::Denied: return Outcome::refused(kMsgConsulta);
    default: break;
    }
    return Outcome::failed(db.lastError());
}

// A reservation of `days` days from `start` at a daily rate, as the seasonal
// screen stores it (its overlap check and write in one transaction).
inline Outcome reserve(Database& db, int imovel, int tenant, const QDate& start, int days, qint64 rateCents,
                       const QDate& today)
{
    ReservaStore::ReservaValues v;
    v.st = 1;
    v.cdCliente = tenant;
    v.inicio = start;
    v.fim = start.addDays(days);
    v.dias = days;
    v.diaria = Money::fromUnits(rateCents * (Money::kScale / 100));
    v.total = v.diaria * double(days);
    const ReservaStore::SaveResult r = ReservaStore::save(db, imovel, 0, v, 2, today);
    switch (r.outcome) {
    case ReservaStore::SaveResult::Outcome::Saved: return Outcome::done(r.sq);
    case ReservaStore::SaveResult::Outcome::Overlap:
        return Outcome::refused(ReservaStore::overlapMessage(r.conflict ? r.conflict->inicio : QDate(),
                                                             r.conflict ? r.conflict->fim : QDate()));
    case ReservaStore::SaveResult::Outcome::Failed: break;
    }
    return Outcome::failed(r.error);
}

// The sale of a property offered for sale to `buyer` on `day`, as the sale
// screen stores it: the ownership passes and the sale row is added.
inline Outcome sell(Database& db, int imovel, int buyer, const QDate& day, qint64 priceCents)
{
    VendaStore::Venda v;
    v.cdImovel = imovel;
    v.seller = ownerOf(db, imovel);
    v.buyer = buyer;
    v.modelo = QStringLiteral("contvenda.doc");
    v.data = day.toString(QStringLiteral("dd/MM/yyyy"));
    v.valor = ImovelStore::moneyBox(Money::fromUnits(priceCents * (Money::kScale / 100)));
    if (const auto problem = VendaStore::check(v))
        return Outcome::refused(problem->message);
    RecordSet sales = VendaStore::openSales(db);
    if (!sales.isValid())
        return Outcome::failed(sales.error());
    QString err;
    switch (VendaStore::save(db, v, false, sales, &err)) {
    case VendaStore::SaveResult::Ok: return Outcome::done();
    case VendaStore::SaveResult::AlreadySold: return Outcome::refused(VendaStore::kMsgJaVendido);
    case VendaStore::SaveResult::Failed: break;
    }
    return Outcome::failed(err);
}

// The tables the operations write, each as a digest of its rows in a fixed
// order: two registers with the same digests hold the same rows.
inline const char* const kWrittenTables[] = {"CLIENTE",       "IMOVEL",  "PROPRIETARIO_IMOVEL",
                                             "VALOR_IMOVEL",  "LOCACAO", "MOV_LOCACAO",
                                             "ALUGUEL",       "RES_TEMPORADA", "VENDAS"};

inline QStringList tableDigests(Database& db, QString* err)
{
    QStringList out;
    for (const char* table : kWrittenTables) {
        const RecordSet rs = db.query(Sql(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))));
        if (!rs.isValid()) {
            *err = rs.error();
            return {};
        }
        QStringList rows;
        rows.reserve(rs.recordCount());
        for (int i = 0; i < rs.recordCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c) {
                const QVariant v = rs.valueAt(i, c);
                cells << (v.isNull() ? QStringLiteral("\\N") : v.toString());
            }
            rows << cells.join(QLatin1Char('\x1f'));
        }
        rows.sort();
        out << QString::fromLatin1(
            QCryptographicHash::hash(rows.join(QLatin1Char('\x1e')).toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    }
    return out;
}

} // namespace zorva::reliability
