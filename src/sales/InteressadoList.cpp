/*
 * Builds the interested-buyers list. One statement joins each purchase interest to its client and
 * its type's description and is paged through PagedRows, with rowTexts turning the row under the
 * cursor into the ten grid texts. columns() applies the same rowTexts to a whole record set, and
 * sortTerm maps a sort button's key to the order term the paged query puts in front. The Field
 * positions must follow the SELECT's column order, and rowTexts' ten texts must follow the
 * header's Col order.
 */
#include "sales/InteressadoList.h"

#include "common/Formats.h"
#include "data/Database.h"

namespace zorva::InteressadoList {

namespace {

// The statement's columns, by place: a row's texts are read by position, not
// by looking each name up again on every row.
enum Field { FInteressado, FNome, FLocal, FQuartos, FTipo, FTp, FFin, FValor, FCode };

// The join is inner and countSql uses the same FROM, so an interest whose client row is missing is
// neither listed nor counted.
const QString kFrom = QStringLiteral(" FROM CLIENTE A JOIN INTERESSE_COMPRA B ON A.cd_Cliente = B.cd_interessado");

} // namespace

PagedQuery pagedQuery()
{
    // The type's description comes with the row instead of one look-up per
    // interest; an interest without a type keeps an empty description.
    return PagedQuery(Sql(QStringLiteral("SELECT B.cd_interessado AS cd_interessado, A.nm_Cliente AS nm_Cliente,"
                                         " B.localidade AS localidade, B.qd_quartos AS qd_quartos,"
                                         " T.de_TipoImovel AS de_TipoImovel, B.tp_imovel AS tp_imovel,"
                                         " B.finalidade AS finalidade, B.vl_imovel AS vl_imovel,"
                                         " B.cd_intcompra AS cd_intcompra")
                          + kFrom + QStringLiteral(" LEFT JOIN TIPO_IMOVEL T ON T.cd_TipoImovel = B.tp_imovel")),
                      {{QStringLiteral("B.cd_intcompra"), false, false, false}});
}

Sql countSql() { return Sql(QStringLiteral("SELECT COUNT(*)") + kFrom); }

RecordSet open(Database& db) { return db.query(pagedQuery().statement(db.isPostgres())); }

std::shared_ptr<PagedRows> pagedRows(Database& db, const PagedQuery& query)
{
    // The grid's rows come from the paged statement, while the total comes from countSql, which
    // leaves out the type join.
    return std::make_shared<PagedRows>(&db, query, &rowTexts, countSql());
}

QStringList titles()
{
    return {QString(), QStringLiteral("Cliente"), QStringLiteral("Bairro"), QStringLiteral("Qts."),
            QStringLiteral("Tipo"), QString(), QStringLiteral("Finalidade"), QString(), QStringLiteral("Vl Imovel"),
            QString()};
}

// Hidden columns get 1 twip, so nearly all the width goes to the visible ones.
QVector<int> widthsTwips() { return {1, 4000, 1852, 400, 1200, 1, 1200, 1, 1055, 1}; }

QVector<Qt::Alignment> alignments()
{
    const Qt::Alignment general;
    return {general, Qt::AlignLeft | Qt::AlignVCenter, general, Qt::AlignCenter, general, general,
            Qt::AlignRight | Qt::AlignVCenter, general, general, general};
}

QString finalidadeText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("Residencial");
    case 2: return QStringLiteral("Comercial");
    default: return QStringLiteral("Res / Com");
    }
}

QStringList rowTexts(const RecordSet& rs)
{
    const QVariant quartos = rs.value(FQuartos);
    const QVariant tp = rs.value(FTp);
    const QVariant fin = rs.value(FFin);
    const QVariant valor = rs.value(FValor);
    // Null numbers become empty texts. A room count of 3.0 prints as "3" through 'g' with 15
    // digits. The formatted price gets a trailing blank, the display form InterestMatch::fromTexts
    // reads back from the grid.
    return {rs.value(FInteressado).toString(),
            rs.value(FNome).toString(),
            rs.value(FLocal).toString(),
            quartos.isNull() ? QString() : QString::number(quartos.toDouble(), 'g', 15),
            rs.value(FTipo).toString(),
            tp.isNull() ? QString() : QString::number(tp.toInt()),
            finalidadeText(fin.toInt()),
            fin.isNull() ? QString() : QString::number(fin.toInt()),
            valor.isNull() ? QString() : formatNumber(valor.toDouble(), QStringLiteral("##,###0.00")) + QLatin1Char(' '),
            rs.value(FCode).toString()};
}

std::vector<QStringList> columns(const RecordSet& rs)
{
    std::vector<QStringList> cols(ColCount);
    if (!rs.isValid())
        return cols;
    RecordSet r = rs;
    for (QStringList& c : cols)
        c.reserve(r.recordCount());
    // The walk starts at moveFirst, so every row is read whatever row rs stood on. Each column was
    // given room for recordCount texts before the loop.
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        const QStringList texts = rowTexts(r);
        for (int c = 0; c < ColCount; ++c)
            cols[size_t(c)] << texts.at(c);
    }
    return cols;
}

OrderTerm sortTerm(const QString& key, bool desc)
{
    if (key == QLatin1String("bairro"))
        return {QStringLiteral("B.localidade"), desc, true, true};
    if (key == QLatin1String("quartos"))
        return {QStringLiteral("B.qd_quartos"), desc, false, true};
    // Any other key, "valor" included, sorts by price.
    return {QStringLiteral("B.vl_imovel"), desc, false, true};
}

} // namespace zorva::InteressadoList
