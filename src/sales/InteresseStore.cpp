/*
 * Stores a client's purchase interests. The screen reads a row into a Form with fromRow and
 * validates the typed boxes with check; include, alter and remove then write through the caller's
 * record set, each inside its own Transaction. The private parsers amount and rooms serve both
 * check and valorOf/quartosOf, so a value that passed check is stored as the same number. include
 * draws the new number from the table-wide MAX and tries again when the insert is refused.
 */
#include "sales/InteresseStore.h"

#include "common/Formats.h"
#include "data/Database.h"

#include <cmath>

namespace zorva::InteresseStore {

QStringList usos()
{
    return {QStringLiteral("Residencial"), QStringLiteral("Comercial"), QStringLiteral("Com / Res")};
}

Sql clientSql(int cdCliente)
{
    return Sql("SELECT * FROM INTERESSE_COMPRA WHERE cd_interessado = ? ORDER BY cd_interessado, cd_intcompra",
               {cdCliente});
}

Sql oneSql(int cdCliente, int cdIntCompra)
{
    return Sql("SELECT * FROM INTERESSE_COMPRA WHERE cd_interessado = ? AND cd_intcompra = ?", {cdCliente, cdIntCompra});
}

RecordSet openClient(Database& db, int cdCliente)
{
    return db.openTable(QStringLiteral("INTERESSE_COMPRA"), clientSql(cdCliente));
}

RecordSet openOne(Database& db, int cdCliente, int cdIntCompra)
{
    return db.openTable(QStringLiteral("INTERESSE_COMPRA"), oneSql(cdCliente, cdIntCompra));
}

QVector<Tipo> tipos(Database& db, bool* ok)
{
    // ok only reports whether the query ran. Rows are copied in code order as code and name pairs,
    // by column position.
    const RecordSet rs = db.query(Sql("SELECT cd_TipoImovel, de_TipoImovel FROM TIPO_IMOVEL ORDER BY cd_TipoImovel"));
    if (ok)
        *ok = rs.isValid();
    QVector<Tipo> out;
    for (int row = 0; row < rs.recordCount(); ++row)
        out.push_back({rs.valueAt(row, 0).toInt(), rs.valueAt(row, 1).toString()});
    return out;
}

Form fromRow(const RecordSet& rs)
{
    Form f;
    // With no current row the Form keeps its defaults: type and use 0, all boxes empty.
    if (!rs.hasCurrent())
        return f;
    f.tipo = rs.intValue(QStringLiteral("tp_imovel"));
    f.finalidade = rs.intValue(QStringLiteral("finalidade"));
    const double valor = rs.doubleValue(QStringLiteral("vl_imovel"));
    if (valor != 0)
        f.valor = formatNumber(valor, QStringLiteral("#,##0.00"));
    f.local = rs.text(QStringLiteral("localidade"));
    const double quartos = rs.doubleValue(QStringLiteral("qd_quartos"));
    if (quartos != 0)
        f.quartos = QString::number(quartos, 'g', 15);
    f.escPublica = rs.flag(QStringLiteral("esc_publica"));
    f.obs = rs.text(QStringLiteral("obs"));
    return f;
}

namespace {

std::optional<double> amount(const QString& text)
{
    // Blank means nothing was typed and reads as 0. A negative or unreadable text gives no value:
    // "-5" and "abc" both fail.
    if (text.trimmed().isEmpty())
        return 0.0;
    const auto v = parseDisplayNumber(text);
    if (!v || *v < 0)
        return std::nullopt;
    return v;
}

std::optional<double> rooms(const QString& text)
{
    const auto v = amount(text);
    // On top of amount's rules, a room count must be whole and at most 1000: "3" passes, while
    // "2,5" and "1001" do not.
    if (!v || *v != std::floor(*v) || *v > 1000)
        return std::nullopt;
    return v;
}

void write(RecordSet& rs, int cdCliente, const Form& f, const QDate& today)
{
    rs.setValue(QStringLiteral("cd_interessado"), cdCliente);
    rs.setValue(QStringLiteral("tp_imovel"), f.tipo);
    rs.setValue(QStringLiteral("finalidade"), f.finalidade);
    rs.setValue(QStringLiteral("vl_imovel"), valorOf(f.valor));
    rs.setValue(QStringLiteral("localidade"), f.local);
    rs.setValue(QStringLiteral("qd_quartos"), quartosOf(f.quartos));
    rs.setValue(QStringLiteral("esc_publica"), f.escPublica);
    // One blank after the remarks, however often they are stored.
    QString obs = f.obs;
    // For example, "casa  " is stored as "casa ", and an empty remark as a single blank.
    while (obs.endsWith(QLatin1Char(' ')))
        obs.chop(1);
    rs.setValue(QStringLiteral("obs"), obs + QLatin1Char(' '));
    // dt_interesse takes the caller's date on every write, so alter moves it too.
    rs.setValue(QStringLiteral("dt_interesse"), today);
}

} // namespace

std::optional<Problem> check(const Form& f)
{
    // Checks run in the screen's box order and stop at the first problem. The problem's field
    // names the box to focus.
    if (f.tipo <= 0)
        return Problem{kMsgTipo, QStringLiteral("CboTPImovel")};
    if (f.finalidade < 1 || f.finalidade > 3)
        return Problem{kMsgFinalidade, QStringLiteral("CboFinalidade")};
    if (!amount(f.valor))
        return Problem{kMsgValor, QStringLiteral("txtValor")};
    if (!rooms(f.quartos))
        return Problem{kMsgQuartos, QStringLiteral("txtQtQuartos")};
    return std::nullopt;
}

double valorOf(const QString& text) { return amount(text).value_or(0); }
double quartosOf(const QString& text) { return rooms(text).value_or(0); }

int include(Database& db, RecordSet& rs, int cdCliente, const Form& f, const QDate& today)
{
    // An invalid record set or any check problem returns 0 before a transaction is opened.
    if (!rs.isValid() || check(f))
        return 0;
    // Two workstations may count the same number: the key refuses the second
    // insert, which then counts again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Transaction tx(db);
        if (!tx.started())
            return 0;
        bool ok = false;
        const QVariant max = db.scalar(Sql("SELECT MAX(cd_intcompra) AS intcompra FROM INTERESSE_COMPRA"), &ok);
        if (!ok)
            return 0;
        // An empty table gives a NULL maximum, so the first interest gets number 1.
        const int code = (max.isNull() ? 0 : max.toInt()) + 1;
        rs.addNew();
        rs.setValue(QStringLiteral("cd_intcompra"), code);
        write(rs, cdCliente, f, today);
        if (!rs.update()) {
            // The pending new row is dropped. The next attempt opens a fresh transaction and reads
            // the maximum again; after three refusals include returns 0.
            rs.cancelUpdate();
            continue;
        }
        if (tx.commit())
            return code;
        // A failed commit is not retried.
        return 0;
    }
    return 0;
}

bool alter(Database& db, RecordSet& rs, int cdCliente, const Form& f, const QDate& today)
{
    // alter needs a current row. The row is edited in place and its cd_intcompra is not rewritten.
    if (!rs.hasCurrent() || check(f))
        return false;
    Transaction tx(db);
    if (!tx.started())
        return false;
    rs.edit();
    write(rs, cdCliente, f, today);
    if (!rs.update()) {
        rs.cancelUpdate();
        return false;
    }
    return tx.commit();
}

bool remove(Database& db, RecordSet& rs)
{
    if (!rs.hasCurrent())
        return false;
    Transaction tx(db);
    if (!tx.started())
        return false;
    // A refused delete returns false without committing.
    if (!rs.deleteCurrent())
        return false;
    return tx.commit();
}

QList<QPair<QString, QString>> sheetLines(const SheetData& d)
{
    // The lines come in this fixed order. The public-deed flag prints as "Sim" or "Não".
    return {{QStringLiteral("Cliente"), d.cliente},
            {QStringLiteral("Valor"), d.valor},
            {QStringLiteral("Bairro"), d.bairro},
            {QStringLiteral("Finalidade"), d.finalidade},
            {QStringLiteral("Nº quartos"), d.quartos},
            {QStringLiteral("Tipo"), d.tipo},
            {QStringLiteral("Escr. Pública"), d.escPublica ? QStringLiteral("Sim") : QStringLiteral("Não")},
            {QStringLiteral("Observação"), d.obs}};
}

} // namespace zorva::InteresseStore
