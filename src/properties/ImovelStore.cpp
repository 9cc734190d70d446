/*
 * Holds the property register's logic without widgets: the statements that pick the properties a
 * screen browses, the checks on a typed form, the availability rules, and the writing and deleting
 * of a property. `check` runs on its own from the screen and again at the start of `write`. That
 * second run is what lets `write` dereference the parsed rates and money values without testing
 * them. `write` keeps several steps in one transaction: the property row, the day's rent history
 * row, the seasonal row, the owner link and the removal of the lock row. Any failing step cancels
 * the record set's pending edit and returns before the commit. Text boxes pass through `stored`,
 * so repeated saves keep exactly one trailing blank.
 */
#include "properties/ImovelStore.h"

#include "common/Dates.h"
#include "common/Formats.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <cmath>

namespace zorva::ImovelStore {

namespace {

// Quantities are small whole numbers; anything past this is a typing slip.
constexpr double kMaxQuantidade = 32767;

// Whitespace alone counts as blank, so a box of spaces is treated like an empty one.
bool isBlank(const QString& s) { return s.trimmed().isEmpty(); }

// A box read the way the register reads areas and counts: the number at the
// start of the text. A filled box that does not start with a number is bad
// input rather than a silent zero.
bool readsAsNumber(const QString& s)
{
    const QString t = s.trimmed();
    // An empty box reads as zero, so it is accepted here.
    if (t.isEmpty())
        return true;
    // One optional sign, then one optional leading point, then an ASCII digit must follow. So
    // "-.5" and "12,5" pass, "-", "." and "abc" fail, and "3x" passes because only the start is
    // read.
    qsizetype i = 0;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-'))
        ++i;
    if (i < t.size() && t[i] == QLatin1Char('.'))
        ++i;
    // The code-point test rejects digits of other scripts that QChar::isDigit accepts.
    return i < t.size() && t[i].isDigit() && t[i].unicode() < 128;
}

// A blank box is a zero rate rather than a failure; otherwise an empty optional from the display
// parser marks text it cannot read.
std::optional<double> rateValue(const QString& s)
{
    if (isBlank(s))
        return 0.0;
    return parseDisplayNumber(s);
}

// Same rule as rateValue: blank gives a default Money, and unreadable text gives no value.
std::optional<Money> moneyValue(const QString& s)
{
    if (isBlank(s))
        return Money{};
    return parseDisplayMoney(s);
}

// A text is stored followed by one blank and shown as stored; the blanks at
// its end are dropped first, so that saving an unchanged property does not
// add one more blank each time.
QString stored(const QString& box)
{
    // Only spaces are chopped, not tabs. "Rua A  " becomes "Rua A ", and an empty box is stored as
    // a single blank.
    QString t = box;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t + QLatin1Char(' ');
}

} // namespace

namespace {

// The client filters take precedence over cdImovel. An owner is matched through
// PROPRIETARIO_IMOVEL, and a tenant through LOCACAO rows with no dt_Desocup. A cdCliente with any
// other kind, such as kKindMenu, falls through to the cdImovel filter or to the whole table.
// Values are bound as parameters, not spliced into the text.
Sql propertySelect(const QString& head, const QString& order, int kind, int cdCliente, int cdImovel)
{
    if (cdCliente != 0 && kind == kKindOwner)
        return Sql(head + QStringLiteral(" WHERE cd_Imovel IN (SELECT cd_Imovel FROM PROPRIETARIO_IMOVEL"
                                         " WHERE cd_Cliente = ?)") + order,
                   {cdCliente});
    if (cdCliente != 0 && kind == kKindTenant)
        return Sql(head + QStringLiteral(" WHERE cd_Imovel IN (SELECT cd_Imovel FROM LOCACAO"
                                         " WHERE cd_Inquilino = ? AND dt_Desocup IS NULL)") + order,
                   {cdCliente});
    if (cdImovel != 0)
        return Sql(head + QStringLiteral(" WHERE cd_Imovel = ?") + order, {cdImovel});
    return Sql(head + order);
}

} // namespace

Sql propertySet(int kind, int cdCliente, int cdImovel)
{
    return propertySelect(QStringLiteral("SELECT * FROM IMOVEL"), QStringLiteral(" ORDER BY de_Logradouro"), kind,
                          cdCliente, cdImovel);
}

Sql propertyKeys(int kind, int cdCliente, int cdImovel)
{
    // The code breaks ties as the rows' own order did; both come from the
    // index on the street and the code.
    return propertySelect(QStringLiteral("SELECT cd_Imovel FROM IMOVEL"),
                          QStringLiteral(" ORDER BY de_Logradouro, cd_Imovel"), kind, cdCliente, cdImovel);
}

Sql propertyRow(int cdImovel) { return Sql("SELECT * FROM IMOVEL WHERE cd_Imovel = ?", {cdImovel}); }

// MAX gives null on an empty table, which becomes 0, so the first property written gets code 1.
int maxCode(Database& db, bool* ok)
{
    const QVariant v = db.scalar(Sql("SELECT MAX(cd_Imovel) AS qtd FROM IMOVEL"), ok);
    return v.isNull() ? 0 : v.toInt();
}

bool hasRunningLease(Database& db, int cdImovel, bool* ok)
{
    // The not-vacated condition comes from Schema and depends on the engine. LIMIT 1 stops at the
    // first match, and any non-null result means a running lease exists.
    const QVariant v = db.scalar(
        Sql(QStringLiteral("SELECT 1 FROM LOCACAO WHERE cd_Imovel = ? AND ")
                + Schema::notVacatedByKey(QString(), db.isPostgres()) + QStringLiteral(" LIMIT 1"),
            {cdImovel}),
        ok);
    return !v.isNull();
}

bool hasOwner(Database& db, int cdImovel, bool* ok)
{
    // A non-null result means at least one owner link exists.
    const QVariant v =
        db.scalar(Sql("SELECT 1 FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = ? LIMIT 1", {cdImovel}), ok);
    return !v.isNull();
}

QString firstOwnerName(Database& db, int cdImovel)
{
    // With no ORDER BY, "first" is whichever row the engine returns first. An invalid set or one
    // with no rows gives an empty name.
    RecordSet rs = db.query(Sql("SELECT C.nm_Cliente FROM PROPRIETARIO_IMOVEL P, CLIENTE C"
                                " WHERE P.cd_Imovel = ? AND C.cd_Cliente = P.cd_Cliente",
                                {cdImovel}));
    return rs.isValid() && rs.hasCurrent() ? rs.text(QStringLiteral("nm_Cliente")) : QString();
}

SeasonalRates seasonalRates(Database& db, int cdImovel)
{
    SeasonalRates r;
    RecordSet rs = db.query(Sql("SELECT tx_Comissao, vl_DiariaAlta, vl_DiariaMedia, vl_DiariaBaixa"
                                " FROM ITEM_TEMPORADA WHERE cd_Imovel = ?",
                                {cdImovel}));
    // With no seasonal row all four texts stay empty. The daily values also go through rateText,
    // so they are shown without grouping.
    if (!rs.isValid() || !rs.hasCurrent())
        return r;
    r.comis = rateText(rs.value(QStringLiteral("tx_Comissao")));
    r.alta = rateText(rs.value(QStringLiteral("vl_DiariaAlta")));
    r.media = rateText(rs.value(QStringLiteral("vl_DiariaMedia")));
    r.baixa = rateText(rs.value(QStringLiteral("vl_DiariaBaixa")));
    return r;
}

// The trailing blank matches the form in which `stored` keeps texts.
QString moneyBox(const Money& m) { return formatNumber(m, QStringLiteral("##,###0.00")) + QLatin1Char(' '); }

QString rateText(const QVariant& v)
{
    // Null or invalid values give an empty box; a value that is not numeric is shown as its own
    // text.
    if (v.isNull() || !v.isValid())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v.toString();
    // Plain Brazilian form without grouping, so that it reads back as typed.
    return formatNumber(d, QString());
}

QString numberText(const QVariant& v)
{
    // Same null and non-numeric handling as rateText. The 'g' format with 15 digits gives 120 as
    // "120" and 85.5 as "85.5".
    if (v.isNull() || !v.isValid())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return v.toString();
    // The boxes are read back from the start of the text, which stops at a
    // comma: a point keeps the decimals of a stored area on the next save.
    return QString::number(d, 'g', 15);
}

QString contractRent(const QString& rentText, const QString& bonusText)
{
    if (isBlank(rentText) || isBlank(bonusText))
        return {};
    const auto rent = parseDisplayMoney(rentText);
    const auto bonus = parseDisplayNumber(bonusText);
    // A bonus of 100 would divide by zero and one above it would give a negative rent. Example:
    // rent "900,00" with bonus "10" gives 900 / 0.9 = 1000, shown as "1.000,00 ".
    if (!rent || !bonus || *bonus >= 100)
        return {};
    return formatNumber(*rent / (1.0 - *bonus / 100.0), QStringLiteral("###,##0.00 "));
}

// The first failing check wins, and its field names the box that gets the focus. Required choices
// come first: the address only for a new property, and the sale value only when the purpose text
// is "Venda". After them comes readability.
std::optional<ImovelProblem> check(const ImovelForm& f, bool isNew)
{
    if (isNew && isBlank(f.logr))
        return ImovelProblem{kMsgEndereco, QStringLiteral("txtlogr")};
    if (f.isVenda() && isBlank(f.vlVenda))
        return ImovelProblem{kMsgVenda, QStringLiteral("txtvlVenda"), MsgIcon::Information};
    if (f.tipo <= 0)
        return ImovelProblem{kMsgTipo, QStringLiteral("CboTpImovel")};
    if (f.finalidade <= 0)
        return ImovelProblem{kMsgFinalidade, QStringLiteral("CboFinalidade")};
    if (f.uso <= 0)
        return ImovelProblem{kMsgUso, QStringLiteral("cboUso")};

    // Bad input that would otherwise reach the database.
    if (!isDate(f.cadastro))
        return ImovelProblem{kMsgDataInvalida, QStringLiteral("txtCadastro"), MsgIcon::Exclamation};
    const std::pair<const QString*, const char*> areas[] = {{&f.areaUtil, "txtAreaUtil"},
                                                            {&f.areaTotal, "txtAreaTotal"}};
    for (const auto& [text, box] : areas)
        if (!readsAsNumber(*text))
            return ImovelProblem{kMsgArea, QString::fromLatin1(box), MsgIcon::Exclamation};
    const std::pair<const QString*, const char*> counts[] = {{&f.qtSalas, "txtQtSalas"},
                                                             {&f.qtQuartos, "txtQtQuartos"},
                                                             {&f.qtSuites, "txtQtSuites"},
                                                             {&f.qtBanheiros, "txtQtBanheiros"},
                                                             {&f.qtGaragens, "txtQtGaragens"}};
    // Counts are also bounded in size. "32767" passes and "40000" fails, which keeps the later int
    // conversion in range.
    for (const auto& [text, box] : counts)
        if (!readsAsNumber(*text) || std::fabs(valPrefix(*text)) > kMaxQuantidade)
            return ImovelProblem{kMsgQuantidade, QString::fromLatin1(box), MsgIcon::Exclamation};
    // Which value box is checked follows the frame: vlVenda for Venda, valor otherwise. A blank
    // box passes because it reads as zero.
    if (f.frame == ImovelForm::Frame::Venda) {
        if (!moneyValue(f.vlVenda))
            return ImovelProblem{kMsgValorVenda, QStringLiteral("txtvlVenda"), MsgIcon::Exclamation};
    } else if (!moneyValue(f.valor)) {
        return ImovelProblem{kMsgAluguel, QStringLiteral("txtvalorimov"), MsgIcon::Exclamation};
    }
    if (!rateValue(f.bonific))
        return ImovelProblem{kMsgBonific, QStringLiteral("txtBonific"), MsgIcon::Exclamation};
    if (!rateValue(f.comis))
        return ImovelProblem{kMsgComissao, QStringLiteral("txtComis"), MsgIcon::Exclamation};
    // The daily rates and the seasonal commission are checked only for the Diarias frame, the only
    // frame in which write touches ITEM_TEMPORADA.
    if (f.frame == ImovelForm::Frame::Diarias) {
        const std::pair<const QString*, const char*> daily[] = {
            {&f.alta, "txtAltaTemp"}, {&f.media, "txtMediaTemp"}, {&f.baixa, "txtBaixaTemp"}};
        for (const auto& [text, box] : daily)
            if (!moneyValue(*text))
                return ImovelProblem{kMsgDiaria, QString::fromLatin1(box), MsgIcon::Exclamation};
        if (!rateValue(f.comisTemp))
            return ImovelProblem{kMsgComissao, QStringLiteral("txtComisTemp"), MsgIcon::Exclamation};
    }
    return std::nullopt;
}

Availability availability(Database& db, int cdImovel, int cdCliente, bool disponivel)
{
    // The second rule can undo the first. Trace: available, opened from the menu, no owner,
    // running lease. The first rule makes it unavailable, the second makes it available again, and
    // both warnings are shown.
    Availability a;
    a.disponivel = disponivel;
    if (cdCliente == 0 && a.disponivel && !hasOwner(db, cdImovel)) {
        a.warnings << kMsgSemProprietario;
        a.disponivel = false;
    }
    if (!a.disponivel && hasRunningLease(db, cdImovel)) {
        a.warnings << kMsgLocadoIndisponivel;
        a.disponivel = true;
    }
    return a;
}

ImovelWriteResult write(Database& db, RecordSet& rs, const ImovelForm& f, bool isNew, int code, int linkOwner,
                        const QDate& today, int heldLock)
{
    ImovelWriteResult r;
    // Cancels the pending addNew or edit. With no text given it reports the engine's last error.
    // Every early exit is `return fail(...)`, so the result carries whatever code was set so far.
    auto fail = [&](const QString& e) {
        rs.cancelUpdate();
        r.ok = false;
        r.error = e.isEmpty() ? db.lastError() : e;
        return r;
    };
    // Unreadable numbers never reach the statement.
    if (check(f, isNew))
        return fail(QStringLiteral("dados inválidos"));

    Transaction tx(db);
    if (!tx.started())
        return fail(db.lastError());

    Money before;
    if (isNew) {
        // Another workstation may have stored a property under the code this
        // screen counted on (or a cancelled entry left the counter at no
        // usable code); the new property then takes the next free code.
        bool ok = false;
        const QVariant taken = db.scalar(Sql("SELECT 1 FROM IMOVEL WHERE cd_Imovel = ?", {code}), &ok);
        if (!ok)
            return fail({});
        // Example: the screen counted on 41, but 41 now exists and the highest code is 43, so the
        // property is stored as 44.
        if (code <= 0 || !taken.isNull()) {
            code = maxCode(db, &ok) + 1;
            if (!ok)
                return fail({});
        }
        rs.addNew();
        rs.setValue(QStringLiteral("cd_Imovel"), code);
    } else {
        if (!rs.hasCurrent())
            return fail(QStringLiteral("nenhum imóvel atual"));
        // An existing property keeps its code, and its stored rent is kept in `before` to decide
        // whether a history row is due.
        code = rs.intValue(QStringLiteral("cd_Imovel"));
        before = rs.money(QStringLiteral("vl_Imovel"));
        rs.edit();
    }
    r.code = code;

    rs.setValue(QStringLiteral("de_Logradouro"), stored(f.logr));
    rs.setValue(QStringLiteral("nu_Logradouro"), stored(f.nuLogr));
    rs.setValue(QStringLiteral("de_Bairro"), stored(f.bairro));
    rs.setValue(QStringLiteral("de_Cidade"), stored(f.cidade));
    rs.setValue(QStringLiteral("cd_Uf"), stored(f.uf));
    rs.setValue(QStringLiteral("cd_Cep"), stored(f.cep));
    rs.setValue(QStringLiteral("nu_Fone"), stored(f.fone));
    // check already required a valid date; an unparsable text would store a null date.
    rs.setValue(QStringLiteral("dt_Cadastro"), parseTypedDate(f.cadastro).value_or(QDate()));
    rs.setValue(QStringLiteral("tp_Imovel"), f.tipo);
    rs.setValue(QStringLiteral("tp_Finalidade"), f.finalidade);
    rs.setValue(QStringLiteral("tp_uso"), f.uso);
    rs.setValue(QStringLiteral("qt_AreaUtil"), valPrefix(f.areaUtil));
    rs.setValue(QStringLiteral("qt_AreaTotal"), valPrefix(f.areaTotal));
    // int() truncates toward zero, so a count read as 2.9 is stored as 2.
    rs.setValue(QStringLiteral("qt_Sala"), int(valPrefix(f.qtSalas)));
    rs.setValue(QStringLiteral("qt_Quarto"), int(valPrefix(f.qtQuartos)));
    rs.setValue(QStringLiteral("qt_Suite"), int(valPrefix(f.qtSuites)));
    rs.setValue(QStringLiteral("qt_Banheiro"), int(valPrefix(f.qtBanheiros)));
    rs.setValue(QStringLiteral("qt_Garagem"), int(valPrefix(f.qtGaragens)));
    rs.setValue(QStringLiteral("op_Fone"), f.opFone);
    rs.setValue(QStringLiteral("op_Sacada"), f.opVar);
    rs.setValue(QStringLiteral("op_AreaServ"), f.opServ);
    rs.setValue(QStringLiteral("op_ArCond"), f.opAr);
    rs.setValue(QStringLiteral("op_Churrasq"), f.opChur);
    rs.setValue(QStringLiteral("op_Piscina"), f.opPisc);
    rs.setValue(QStringLiteral("de_Observ"), stored(f.observ));
    // The bonus is kept in a variable because the history row stores it too.
    const double bonus = *rateValue(f.bonific);
    rs.setValue(QStringLiteral("tx_Comissao"), *rateValue(f.comis));
    rs.setValue(QStringLiteral("tx_Bonific"), bonus);

    Money value;
    bool history = false;
    // The Venda frame stores the sale value and never writes history. The rent frames write
    // history only for a filled box, and for an existing property only when the value changed:
    // before 1.500,00, a typed "1.600,00" adds history and "1.500,00" does not. A blank rent box
    // stores a default Money.
    if (f.frame == ImovelForm::Frame::Venda) {
        value = *moneyValue(f.vlVenda);
    } else if (!isBlank(f.valor)) {
        value = *moneyValue(f.valor);
        history = isNew || value != before;
    }
    rs.setValue(QStringLiteral("vl_Imovel"), value.toVariant());
    rs.setValue(QStringLiteral("cd_SitImovel"), f.disponivel);

    if (!rs.update())
        return fail(rs.error());

    if (history) {
        // One history row per property and day: a second change that day
        // overwrites it.
        bool ok = false;
        // The day comes from the caller's `today`, not from the database clock.
        const QVariant there = db.scalar(
            Sql("SELECT 1 FROM VALOR_IMOVEL WHERE cd_Imovel = ? AND dt_Atual = ?", {code, today}), &ok);
        if (!ok)
            return fail({});
        const bool done =
            there.isNull()
                ? db.exec(Sql("INSERT INTO VALOR_IMOVEL (cd_Imovel, dt_Atual, vl_Locacao, tx_Bonific)"
                              " VALUES (?, ?, ?, ?)",
                              {code, today, value.toVariant(), bonus}))
                : db.exec(Sql("UPDATE VALOR_IMOVEL SET vl_Locacao = ?, tx_Bonific = ?"
                              " WHERE cd_Imovel = ? AND dt_Atual = ?",
                              {value.toVariant(), bonus, code, today}));
        if (!done)
            return fail({});
        r.historyWritten = true;
    }

    if (f.frame == ImovelForm::Frame::Diarias) {
        bool ok = false;
        const QVariant there =
            db.scalar(Sql("SELECT 1 FROM ITEM_TEMPORADA WHERE cd_Imovel = ?", {code}), &ok);
        if (!ok)
            return fail({});
        // cd_Imovel is last so one list serves both the INSERT and the UPDATE's WHERE.
        const QVariantList vals = {moneyValue(f.alta)->toVariant(), moneyValue(f.media)->toVariant(),
                                   moneyValue(f.baixa)->toVariant(), *rateValue(f.comisTemp), code};
        const bool done =
            there.isNull()
                ? db.exec(Sql("INSERT INTO ITEM_TEMPORADA (vl_DiariaAlta, vl_DiariaMedia, vl_DiariaBaixa,"
                              " tx_Comissao, cd_Imovel) VALUES (?, ?, ?, ?, ?)",
                              vals))
                : db.exec(Sql("UPDATE ITEM_TEMPORADA SET vl_DiariaAlta = ?, vl_DiariaMedia = ?,"
                              " vl_DiariaBaixa = ?, tx_Comissao = ? WHERE cd_Imovel = ?",
                              vals));
        if (!done)
            return fail({});
    }

    if (linkOwner > 0) {
        bool ok = false;
        const QVariant there = db.scalar(
            Sql("SELECT 1 FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = ? AND cd_Cliente = ?", {code, linkOwner}),
            &ok);
        if (!ok)
            return fail({});
        // The link is inserted only when missing, so saving again for the same owner does not
        // duplicate it.
        if (there.isNull()
            && !db.exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)",
                            {linkOwner, code})))
            return fail({});
    }

    // The lock is released by the commit that ends the save.
    if (heldLock > 0 && !db.exec(Sql("DELETE FROM LOG_MOVIMENTO WHERE cd_imovel = ?", {heldLock})))
        return fail({});

    if (!tx.commit())
        return fail({});
    r.ok = true;
    r.historyWritten = history;
    return r;
}

bool remove(Database& db, RecordSet& rs, int cdImovel)
{
    // cdImovel is not compared with the current row's code. The links are deleted before the row,
    // and the first failing step returns false without a commit.
    if (!rs.hasCurrent())
        return false;
    Transaction tx(db);
    if (!tx.started())
        return false;
    if (!db.exec(Sql("DELETE FROM PROPRIETARIO_IMOVEL WHERE cd_Imovel = ?", {cdImovel})))
        return false;
    if (!rs.deleteCurrent())
        return false;
    return tx.commit();
}

} // namespace zorva::ImovelStore
