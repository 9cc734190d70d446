/*
 * Reads and writes seasonal reservations in RES_TEMPORADA for the reservation screen. Rows become
 * Reserva values through fromRow. check validates a form into ReservaValues, whose total is the
 * two-decimal daily rate times the whole number of days. Inside one transaction, save locks the
 * table on PostgreSQL, stops if firstConflict finds an overlap, and then inserts the row with the
 * next sequence number or updates it. contractValues returns the texts for the contract fields in
 * the same order as kContractFields.
 */
#include "seasonal/ReservaStore.h"

#include "common/Dates.h"
#include "common/Extenso.h"
#include "common/Formats.h"
#include "data/Database.h"
#include "leases/LeaseContract.h"
#include "data/RecordSet.h"

#include <cmath>

namespace zorva::ReservaStore {

namespace {

// Bounds that keep a typed day count or rate from overflowing the total.
constexpr int kMaxDias = 36600;
// The largest total the bounds allow is 36600 × 100 000 000 = 3 660 000 000 000.
const Money kMaxDiaria = Money::fromInt(100'000'000);

// Turns any null, whatever type the driver gave it, into a default QVariant, so a Reserva tests
// absence the same way for every field.
QVariant orNull(const QVariant& v) { return v.isNull() ? QVariant() : v; }

// Reads the record at the cursor; callers position rs first.
Reserva fromRow(const RecordSet& rs)
{
    Reserva r;
    r.sq = rs.intValue(QStringLiteral("sq_LocTemp"));
    r.cdImovel = rs.intValue(QStringLiteral("cd_Imovel"));
    r.inicio = rs.date(QStringLiteral("dt_Inicio"));
    r.fim = rs.date(QStringLiteral("dt_Fim"));
    r.st = rs.intValue(QStringLiteral("st_Movto"));
    r.cdCliente = rs.intValue(QStringLiteral("cd_Cliente"));
    r.dtMovto = rs.date(QStringLiteral("dt_Movto"));
    r.tpDiaria = rs.intValue(QStringLiteral("tp_Diaria"));
    r.qtDias = orNull(rs.value(QStringLiteral("qt_Dias")));
    r.vlDiaria = orNull(rs.value(QStringLiteral("vl_Diaria")));
    r.vlTotal = orNull(rs.value(QStringLiteral("vl_Total")));
    return r;
}

} // namespace

QString overlapMessage(const QDate& inicio, const QDate& fim)
{
    return QStringLiteral("Período selecionado já está reservado/confirmado (") + formatDate(inicio)
        + QStringLiteral(" - ") + formatDate(fim) + QLatin1Char(')');
}

std::optional<PropertyInfo> propertyInfo(Database& db, int cdImovel, bool* ok)
{
    RecordSet rs = db.query(
        Sql("SELECT A.de_Logradouro, A.nu_Logradouro, B.nm_Cliente, B.cd_Cliente, D.qt_DiasMin, D.vl_DiariaAlta,"
            " D.vl_DiariaMedia, D.vl_DiariaBaixa"
            " FROM IMOVEL A, CLIENTE B, PROPRIETARIO_IMOVEL C, ITEM_TEMPORADA D"
            " WHERE A.cd_Imovel = ? AND A.cd_Imovel = C.cd_Imovel AND C.cd_Cliente = B.cd_Cliente"
            " AND A.cd_Imovel = D.cd_Imovel",
            {cdImovel}));
    if (ok)
        *ok = rs.isValid();
    // The inner joins need an owner and a seasonal item, so a property lacking either gives no
    // info even though ok is true.
    if (!rs.isValid() || rs.isEmpty())
        return std::nullopt;
    rs.moveFirst();
    PropertyInfo p;
    p.endereco = rs.text(QStringLiteral("de_Logradouro")) + QLatin1Char(' ') + rs.text(QStringLiteral("nu_Logradouro"));
    p.proprietario = rs.text(QStringLiteral("nm_Cliente"));
    p.cdProprietario = rs.intValue(QStringLiteral("cd_Cliente"));
    p.diasMin = rs.text(QStringLiteral("qt_DiasMin"));
    p.alta = rs.money(QStringLiteral("vl_DiariaAlta"));
    p.media = rs.money(QStringLiteral("vl_DiariaMedia"));
    p.baixa = rs.money(QStringLiteral("vl_DiariaBaixa"));
    return p;
}

Sql tenantStatement(int leaveOut)
{
    // A nonzero code is left out of the list; 0 lists every client.
    if (leaveOut != 0)
        return Sql("SELECT cd_Cliente, nm_Cliente FROM CLIENTE WHERE cd_Cliente <> ? ORDER BY nm_Cliente", {leaveOut});
    return Sql("SELECT cd_Cliente, nm_Cliente FROM CLIENTE ORDER BY nm_Cliente");
}

std::optional<Reserva> stayForDay(Database& db, int cdImovel, const QDate& day, bool* ok)
{
    // Candidates are the stays covering the day, with the latest start first.
    RecordSet rs = db.query(Sql("SELECT * FROM RES_TEMPORADA WHERE cd_Imovel = ? AND dt_Inicio <= ? AND dt_Fim >= ?"
                                " ORDER BY dt_Inicio DESC, sq_LocTemp",
                                {cdImovel, day, day}));
    if (ok)
        *ok = rs.isValid();
    if (!rs.isValid())
        return std::nullopt;
    // The stay that begins on the day wins over the one that ends on it.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rs.date(QStringLiteral("dt_Inicio")) == day)
            return fromRow(rs);
    // This second pass only takes a stay that goes on past the day. Example: on day 12, a stay
    // 5–20 is returned; on day 10, a lone stay 1–10 is not returned.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rs.date(QStringLiteral("dt_Fim")) > day)
            return fromRow(rs);
    return std::nullopt;
}

std::optional<Reserva> reservaBySq(Database& db, int sq, bool* ok)
{
    RecordSet rs = db.query(Sql("SELECT * FROM RES_TEMPORADA WHERE sq_LocTemp = ?", {sq}));
    if (ok)
        *ok = rs.isValid();
    if (!rs.isValid() || rs.isEmpty())
        return std::nullopt;
    rs.moveFirst();
    return fromRow(rs);
}

std::optional<Problem> check(const ReservaForm& f, ReservaValues* out)
{
    // Checks run in a fixed order, and the first failure names its box; the day count is not
    // compared with the dates.
    if (f.situacao != kReservado && f.situacao != kConfirmado)
        return Problem{kMsgLivre, QStringLiteral("cboSituacao")};
    if (f.cdCliente == 0)
        return Problem{kMsgLocatario, QStringLiteral("cboCliente")};
    if (f.inicio.trimmed().isEmpty() || f.fim.trimmed().isEmpty())
        return Problem{kMsgDatas, f.inicio.trimmed().isEmpty() ? QStringLiteral("txtDtInicio") : QStringLiteral("txtDtFim")};
    if (f.dias.trimmed().isEmpty())
        return Problem{kMsgDias, QStringLiteral("txtDias")};
    if (f.diaria.trimmed().isEmpty())
        return Problem{kMsgDiaria, QStringLiteral("txtDiaria")};
    const std::optional<QDate> inicio = parseTypedDate(f.inicio);
    if (!inicio)
        return Problem{kMsgInicioInvalido, QStringLiteral("txtDtInicio")};
    const std::optional<QDate> fim = parseTypedDate(f.fim);
    if (!fim)
        return Problem{kMsgFimInvalido, QStringLiteral("txtDtFim")};
    if (*inicio > *fim)
        return Problem{kMsgInicioSuperior, QStringLiteral("txtDtInicio")};
    const std::optional<double> dias = parseDisplayNumber(f.dias);
    // Days must be a whole number from 1 to kMaxDias, so "2.5" or "0" is rejected with the same
    // message as an empty box.
    if (!dias || *dias < 1 || *dias > kMaxDias || std::floor(*dias) != *dias)
        return Problem{kMsgDias, QStringLiteral("txtDias")};
    const std::optional<Money> diaria = parseDisplayMoney(f.diaria);
    // Zero is accepted as a rate; only negative values and values above kMaxDiaria are rejected.
    if (!diaria || *diaria < Money{} || *diaria > kMaxDiaria)
        return Problem{kMsgDiaria, QStringLiteral("txtDiaria")};
    if (out) {
        out->st = f.situacao;
        out->cdCliente = f.cdCliente;
        out->inicio = *inicio;
        out->fim = *fim;
        out->dias = int(*dias);
        out->diaria = diaria->round2();
        // The total is worked in the money's units after rounding the rate. Example: a rate of
        // 150.50 for 3 days gives 451.50.
        out->total = Money::fromUnits(out->diaria.units() * out->dias);
    }
    return std::nullopt;
}

// Counts nights rather than days: the 1st to the 5th gives 4, and the same day gives 0.
int daysBetween(const QDate& inicio, const QDate& fim) { return int(inicio.daysTo(fim)); }

std::optional<Money> total(const QString& dias, const QString& diaria)
{
    const std::optional<double> d = parseDisplayNumber(dias);
    const std::optional<Money> r = parseDisplayMoney(diaria);
    // Either text failing to parse, or lying beyond the bounds, gives no total at all.
    if (!d || !r || std::fabs(*d) > kMaxDias || *r > kMaxDiaria || *r < -kMaxDiaria)
        return std::nullopt;
    return Money::fromDouble(r->toDouble() * *d);
}

QString moneyText(const Money& m) { return formatNumber(m, QStringLiteral("##,###0.00")) + QLatin1Char(' '); }

std::optional<Reserva> firstConflict(Database& db, int cdImovel, const QDate& inicio, const QDate& fim, int ownSq,
                                     bool* ok)
{
    // A stay shares a day with [inicio, fim] when it begins by `fim` and ends
    // from `inicio` on. Whoever only touches the new first day by ending on
    // it, or (for a stay of more than one day) only the new last day by
    // beginning on it, is allowed; so are the reservation's own days.
    Sql sql("SELECT * FROM RES_TEMPORADA WHERE cd_Imovel = ? AND dt_Inicio <= ? AND dt_Fim >= ? AND dt_Fim <> ?",
            {cdImovel, fim, inicio, inicio});
    // Example: for a new stay 10–15, an existing 5–10 or 15–20 passes, while 12–13 conflicts. For
    // a one-day stay 10–10, a stay beginning on the 10th conflicts, but one ending on it still
    // passes.
    if (inicio < fim)
        sql.add(QStringLiteral(" AND dt_Inicio <> ?"), {fim});
    // ownSq 0 is a new reservation, so no row is excluded.
    if (ownSq != 0)
        sql.add(QStringLiteral(" AND sq_LocTemp <> ?"), {ownSq});
    sql.add(QStringLiteral(" ORDER BY dt_Inicio, sq_LocTemp"));
    RecordSet rs = db.query(sql);
    if (ok)
        *ok = rs.isValid();
    // Only the earliest conflicting stay is returned, for overlapMessage to show.
    if (!rs.isValid() || rs.isEmpty())
        return std::nullopt;
    rs.moveFirst();
    return fromRow(rs);
}

SaveResult save(Database& db, int cdImovel, int sq, const ReservaValues& v, int tpDiaria, const QDate& dtMovto,
                const std::function<void()>& afterCheck)
{
    SaveResult r;
    Transaction tx(db);
    // Every early return below leaves without committing.
    if (!tx.started()) {
        r.error = db.lastError();
        return r;
    }
    // SQLite holds the write lock from the start of the transaction; on
    // PostgreSQL the table lock makes a second workstation wait here until
    // the first has committed, so that its check sees the first one's stay.
    if (db.isPostgres() && !db.exec(Sql("LOCK TABLE RES_TEMPORADA IN EXCLUSIVE MODE"))) {
        r.error = db.lastError();
        return r;
    }
    bool ok = false;
    // The check runs inside the same transaction as the write, after the lock, so no other save
    // can slip in between.
    r.conflict = firstConflict(db, cdImovel, v.inicio, v.fim, sq, &ok);
    if (!ok) {
        r.error = db.lastError();
        return r;
    }
    if (r.conflict) {
        r.outcome = SaveResult::Outcome::Overlap;
        return r;
    }
    // Runs only when the check has passed, before the write, still inside the transaction.
    if (afterCheck)
        afterCheck();
    if (sq == 0) {
        // MAX + 1 is read under the same lock; an empty table gives null, and numbering starts at
        // 1.
        const QVariant qt = db.scalar(Sql("SELECT MAX(sq_LocTemp) AS qt FROM RES_TEMPORADA"), &ok);
        if (!ok) {
            r.error = db.lastError();
            return r;
        }
        const int next = qt.isNull() ? 1 : qt.toInt() + 1;
        if (!db.exec(Sql("INSERT INTO RES_TEMPORADA (sq_LocTemp, cd_Imovel, dt_Inicio, dt_Fim, st_Movto, cd_Cliente,"
                         " dt_Movto, tp_Diaria, qt_Dias, vl_Diaria, vl_Total) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                         {next, cdImovel, v.inicio, v.fim, v.st, v.cdCliente,
                          dtMovto.isValid() ? QVariant(dtMovto) : QVariant(QMetaType(QMetaType::QDate)), tpDiaria,
                          v.dias, v.diaria.toVariant(), v.total.toVariant()}))) {
            r.error = db.lastError();
            return r;
        }
        r.sq = next;
    } else {
        int rows = 0;
        if (!db.exec(Sql("UPDATE RES_TEMPORADA SET cd_Imovel = ?, dt_Inicio = ?, dt_Fim = ?, st_Movto = ?, cd_Cliente = ?,"
                         " tp_Diaria = ?, qt_Dias = ?, vl_Diaria = ?, vl_Total = ? WHERE sq_LocTemp = ?",
                         {cdImovel, v.inicio, v.fim, v.st, v.cdCliente, tpDiaria, v.dias, v.diaria.toVariant(),
                          v.total.toVariant(), sq}),
                     &rows)) {
            r.error = db.lastError();
            return r;
        }
        // Zero rows updated means the sequence is gone; the transaction is left uncommitted.
        if (rows != 1) {
            // Another workstation deleted it meanwhile.
            r.error = QStringLiteral("reservation %1 no longer exists").arg(sq);
            return r;
        }
        r.sq = sq;
    }
    if (!tx.commit()) {
        r.error = db.lastError();
        return r;
    }
    r.outcome = SaveResult::Outcome::Saved;
    return r;
}

bool remove(Database& db, int sq)
{
    Transaction tx(db);
    if (!tx.started())
        return false;
    // Any failure returns false without committing.
    if (!db.exec(Sql("DELETE FROM RES_TEMPORADA WHERE sq_LocTemp = ?", {sq})))
        return false;
    return tx.commit();
}

// Each name pairs with the entry at the same position in the list contractValues returns.
const QStringList kContractFields = {
    QStringLiteral("vl_Contrato"),  QStringLiteral("nm_Inq"),          QStringLiteral("de_NacInq"),
    QStringLiteral("de_EstCivInq"), QStringLiteral("de_ProfInq"),      QStringLiteral("de_LogInq"),
    QStringLiteral("nu_LogInq"),    QStringLiteral("de_CidadeResInq"), QStringLiteral("cd_UfResInq"),
    QStringLiteral("nu_FoneResInq"), QStringLiteral("de_RgInq"),       QStringLiteral("de_CgcInq"),
    QStringLiteral("valor_Extenso"), QStringLiteral("de_LogImv"),      QStringLiteral("nu_LogImv"),
    QStringLiteral("nm_Locador"),   QStringLiteral("nu_Dias"),         QStringLiteral("dt_Contrato"),
    QStringLiteral("dt_Termino"),
};

QString estadoCivil(const QVariant& code)
{
    // A null code gives an empty word rather than the word for code 0.
    return code.isNull() ? QString() : maritalStatusWord(code.toInt());
}

std::optional<QStringList> contractValues(Database& db, const ContractScreen& s, bool* ok)
{
    // The owner (B), the ownership row (D) and the seasonal item (E) only have to exist; the
    // values come from tenant C and property A, while the owner's name comes from the screen.
    RecordSet rs = db.query(
        Sql("SELECT A.de_Logradouro, A.nu_Logradouro, C.nm_Cliente AS nm_Inq, C.de_Nacionalidade AS de_NacInq,"
            " C.cd_EstadoCivil AS cd_EstCivInq, C.de_Profissao AS de_ProfInq, C.de_LogRes AS de_LogInq,"
            " C.nu_LogRes AS nu_LogInq, C.de_CidadeRes AS de_CidadeResInq, C.cd_UfRes AS cd_UfResInq,"
            " C.nu_FoneRes AS nu_FoneResInq, C.de_Rg AS de_RgInq, C.de_Cgc AS de_CgcInq"
            " FROM IMOVEL A, CLIENTE B, CLIENTE C, PROPRIETARIO_IMOVEL D, ITEM_TEMPORADA E"
            " WHERE A.cd_Imovel = ? AND D.cd_Imovel = A.cd_Imovel AND B.cd_Cliente = D.cd_Cliente"
            " AND E.cd_Imovel = A.cd_Imovel AND C.cd_Cliente = ?",
            {s.cdImovel, s.cdCliente}));
    if (ok)
        *ok = rs.isValid();
    if (!rs.isValid() || rs.isEmpty())
        return std::nullopt;
    rs.moveFirst();
    // The amount in words is filled only when the screen's total parses; vl_Contrato still gets
    // the typed text either way.
    const std::optional<Money> amount = parseDisplayMoney(s.total);
    auto t = [&rs](const char* name) { return rs.text(QString::fromLatin1(name)); };
    return QStringList{
        s.total,
        t("nm_Inq"),
        t("de_NacInq"),
        estadoCivil(rs.value(QStringLiteral("cd_EstCivInq"))),
        t("de_ProfInq"),
        t("de_LogInq"),
        t("nu_LogInq"),
        t("de_CidadeResInq"),
        t("cd_UfResInq"),
        t("nu_FoneResInq"),
        t("de_RgInq"),
        t("de_CgcInq"),
        amount ? extensoOrEmpty(*amount) : QString(),
        t("de_Logradouro"),
        t("nu_Logradouro"),
        s.proprietario,
        s.dias,
        s.inicio,
        s.fim,
    };
}

} // namespace zorva::ReservaStore
