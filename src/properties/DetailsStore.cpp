/*
 * Reads and writes the one sale row and the one seasonal row of a property. A caller opens the row
 * set with openVenda or openTemporada, calls the matching ensure function so a row exists, fills
 * its form from the current row, and later passes the edited form to storeVenda or storeTemporada,
 * which write every column inside one transaction. Two helpers turn box text into whole numbers:
 * the sale numbers are cut from the start of the text, while the seasonal counts must be whole
 * numbers or empty.
 */
#include "properties/DetailsStore.h"

#include "common/Formats.h"
#include "data/Database.h"

#include <cmath>
#include <limits>
#include <optional>

namespace zorva::DetailsStore {

namespace {

// A whole number read from the start of a box, refused when it does not fit
// the column (the database would reject it).
std::optional<int> wholePrefix(const QString& text)
{
    // Truncates toward zero, so a prefix value of 12.7 gives 12 and -3.9 gives -3. The range test
    // runs on the double, before the cast, so a value too large for int is refused rather than
    // wrapped.
    const double v = std::trunc(valPrefix(text));
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(v);
}

// A seasonal box: empty stores 0, anything else must be a whole number.
std::optional<int> countValue(const QString& text)
{
    // Trimming first lets " 4 " read as 4 and a box of spaces count as empty.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // toInt fails on "3.5", on "3x" and on values outside int, and each of these refuses the box.
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Returns true when the set already has a row or when the new row is stored. A set that is not
// valid fails at once. Only the key column is set, so every other column starts as the table's
// default.
bool ensureRow(Database& db, RecordSet& rs, const QString& keyColumn, int cdImovel)
{
    if (!rs.isValid())
        return false;
    if (!rs.isEmpty())
        return true;
    rs.addNew();
    rs.setValue(keyColumn, cdImovel);
    // On failure the pending new row is dropped so the set is not left in add mode.
    if (!rs.update()) {
        rs.cancelUpdate();
        return false;
    }
    Q_UNUSED(db);
    return true;
}

} // namespace

// With 0 the set holds every sale row in code order, so the current row is the lowest code, not a
// new one.
RecordSet openVenda(Database& db, int cdImovel)
{
    if (cdImovel != 0)
        return db.openTable(QStringLiteral("IMOVEL_VENDA"),
                            Sql("SELECT * FROM IMOVEL_VENDA WHERE cd_imovel = ? ORDER BY cd_imovel", {cdImovel}));
    return db.openTable(QStringLiteral("IMOVEL_VENDA"), Sql("SELECT * FROM IMOVEL_VENDA ORDER BY cd_imovel"));
}

bool ensureVendaRow(Database& db, RecordSet& rs, int cdImovel)
{
    return ensureRow(db, rs, QStringLiteral("cd_imovel"), cdImovel);
}

VendaForm vendaFromRow(const RecordSet& rs)
{
    VendaForm f;
    f.exclusivo = rs.flag(QStringLiteral("exclusivo"));
    f.sacada = rs.flag(QStringLiteral("sacada"));
    f.depEmpreg = rs.flag(QStringLiteral("dep_empreg"));
    f.mobiliado = rs.flag(QStringLiteral("mobiliado"));
    f.elevador = rs.flag(QStringLiteral("elevador"));
    f.habiteSe = rs.flag(QStringLiteral("habite_se"));
    f.vMar = rs.flag(QStringLiteral("v_mar"));
    f.sFestas = rs.flag(QStringLiteral("s_festas"));
    f.pGround = rs.flag(QStringLiteral("p_ground"));
    // Numbers as the stored value's text; areas keep a decimal point so that
    // they read back whole.
    auto num = [&](const char* c) {
        const QVariant v = rs.value(QString::fromLatin1(c));
        // Precision 15 prints stored 120.0 as "120" and 12.5 as "12.5"; a null column gives an
        // empty box rather than "0".
        return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15);
    };
    f.tempo = num("tempo_exclusivo");
    f.copa = num("copa");
    f.cozinha = num("cozinha");
    f.areaTerreno = num("area_terreno");
    f.ocupacao = rs.text(QStringLiteral("ocupacao"));
    f.entrega = rs.text(QStringLiteral("entrega"));
    f.titProp = rs.text(QStringLiteral("tit_prop"));
    f.viaConst = rs.text(QStringLiteral("via_const"));
    f.chaves = rs.text(QStringLiteral("chaves"));
    f.hrVisita = rs.text(QStringLiteral("hr_visita"));
    return f;
}

bool storeVenda(Database& db, RecordSet& rs, const VendaForm& f)
{
    if (!rs.hasCurrent())
        return false;
    // The three counts are checked before any transaction opens, so a box out of int range returns
    // false without touching the row.
    const auto tempo = wholePrefix(f.tempo), copa = wholePrefix(f.copa), cozinha = wholePrefix(f.cozinha);
    if (!tempo || !copa || !cozinha)
        return false;
    Transaction tx(db);
    if (!tx.started())
        return false;
    rs.edit();
    rs.setValue(QStringLiteral("exclusivo"), f.exclusivo);
    rs.setValue(QStringLiteral("sacada"), f.sacada);
    rs.setValue(QStringLiteral("dep_empreg"), f.depEmpreg);
    rs.setValue(QStringLiteral("mobiliado"), f.mobiliado);
    rs.setValue(QStringLiteral("elevador"), f.elevador);
    rs.setValue(QStringLiteral("habite_se"), f.habiteSe);
    rs.setValue(QStringLiteral("v_mar"), f.vMar);
    rs.setValue(QStringLiteral("s_festas"), f.sFestas);
    rs.setValue(QStringLiteral("p_ground"), f.pGround);
    rs.setValue(QStringLiteral("tempo_exclusivo"), *tempo);
    rs.setValue(QStringLiteral("copa"), *copa);
    rs.setValue(QStringLiteral("cozinha"), *cozinha);
    // The land area is stored as the double valPrefix reads, with no range check.
    rs.setValue(QStringLiteral("area_terreno"), valPrefix(f.areaTerreno));
    rs.setValue(QStringLiteral("ocupacao"), f.ocupacao);
    rs.setValue(QStringLiteral("entrega"), f.entrega);
    rs.setValue(QStringLiteral("tit_prop"), f.titProp);
    rs.setValue(QStringLiteral("via_const"), f.viaConst);
    rs.setValue(QStringLiteral("chaves"), f.chaves);
    rs.setValue(QStringLiteral("hr_visita"), f.hrVisita);
    // On a failed update the edit is cancelled and the function returns before commit.
    if (!rs.update()) {
        rs.cancelUpdate();
        return false;
    }
    return tx.commit();
}

bool removeVenda(Database& db, int cdImovel)
{
    return db.exec(Sql("DELETE FROM IMOVEL_VENDA WHERE cd_imovel = ?", {cdImovel}));
}

RecordSet openTemporada(Database& db, int cdImovel)
{
    return db.openTable(QStringLiteral("ITEM_TEMPORADA"),
                        Sql("SELECT * FROM ITEM_TEMPORADA WHERE cd_Imovel = ?", {cdImovel}));
}

bool ensureTemporadaRow(Database& db, RecordSet& rs, int cdImovel)
{
    return ensureRow(db, rs, QStringLiteral("cd_Imovel"), cdImovel);
}

TemporadaForm temporadaFromRow(const RecordSet& rs)
{
    TemporadaForm f;
    f.capacidade = rs.text(QStringLiteral("qt_Capacidade"));
    f.periodo = rs.text(QStringLiteral("qt_DiasMin"));
    f.cadastro = rs.text(QStringLiteral("nu_Cadastro"));
    f.tv = rs.text(QStringLiteral("qt_Televisao"));
    f.vent = rs.text(QStringLiteral("qt_Ventilador"));
    f.camaCasal = rs.text(QStringLiteral("qt_Camacasal"));
    f.camaSolteiro = rs.text(QStringLiteral("qt_Camasolteiro"));
    f.beliche = rs.text(QStringLiteral("qt_Beliche"));
    f.sofaCama = rs.text(QStringLiteral("qt_Sofacama"));
    f.bicama = rs.text(QStringLiteral("qt_Bicama"));
    f.distancia = rs.text(QStringLiteral("qt_Distancia"));
    return f;
}

// An empty box or text that does not start with a number reads as 0 and counts as missing.
bool capacidadeMissing(const TemporadaForm& f) { return valPrefix(f.capacidade) == 0; }

bool storeTemporada(Database& db, RecordSet& rs, const TemporadaForm& f)
{
    if (!rs.hasCurrent())
        return false;
    // Pairs of column name and form box; the loop writes them in this order and uses the same
    // check for each.
    const std::pair<const char*, const QString*> cols[] = {
        {"qt_Capacidade", &f.capacidade}, {"qt_DiasMin", &f.periodo},        {"nu_Cadastro", &f.cadastro},
        {"qt_Televisao", &f.tv},          {"qt_Ventilador", &f.vent},        {"qt_Camacasal", &f.camaCasal},
        {"qt_Camasolteiro", &f.camaSolteiro}, {"qt_Beliche", &f.beliche},    {"qt_Sofacama", &f.sofaCama},
        {"qt_Bicama", &f.bicama},         {"qt_Distancia", &f.distancia}};
    Transaction tx(db);
    if (!tx.started())
        return false;
    // The row is put in edit mode before the boxes are checked, so a bad box cancels the edit,
    // discarding columns already set in the loop.
    rs.edit();
    for (const auto& [col, text] : cols) {
        const auto v = countValue(*text);
        if (!v) {
            rs.cancelUpdate();
            return false;
        }
        rs.setValue(QString::fromLatin1(col), *v);
    }
    if (!rs.update()) {
        rs.cancelUpdate();
        return false;
    }
    return tx.commit();
}

} // namespace zorva::DetailsStore
