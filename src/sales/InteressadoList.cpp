#include "sales/InteressadoList.h"

#include "common/Formats.h"
#include "data/Database.h"

namespace zorva::InteressadoList {

Sql listSql()
{
    // The type's description comes with the row instead of one look-up per
    // interest; an interest without a type keeps an empty description.
    return Sql("SELECT A.nm_Cliente, B.*, T.de_TipoImovel FROM CLIENTE A"
               " JOIN INTERESSE_COMPRA B ON A.cd_Cliente = B.cd_interessado"
               " LEFT JOIN TIPO_IMOVEL T ON T.cd_TipoImovel = B.tp_imovel"
               " ORDER BY B.cd_intcompra");
}

RecordSet open(Database& db) { return db.query(listSql()); }

QStringList titles()
{
    return {QString(), QStringLiteral("Cliente"), QStringLiteral("Bairro"), QStringLiteral("Qts."),
            QStringLiteral("Tipo"), QString(), QStringLiteral("Finalidade"), QString(), QStringLiteral("Vl Imovel"),
            QString()};
}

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

std::vector<QStringList> columns(const RecordSet& rs)
{
    std::vector<QStringList> cols(ColCount);
    const int n = rs.isValid() ? rs.recordCount() : 0;
    for (QStringList& c : cols)
        c.reserve(n);
    const int fInteressado = rs.fieldIndex(QStringLiteral("cd_interessado"));
    const int fNome = rs.fieldIndex(QStringLiteral("nm_Cliente"));
    const int fLocal = rs.fieldIndex(QStringLiteral("localidade"));
    const int fQuartos = rs.fieldIndex(QStringLiteral("qd_quartos"));
    const int fTipo = rs.fieldIndex(QStringLiteral("de_TipoImovel"));
    const int fTp = rs.fieldIndex(QStringLiteral("tp_imovel"));
    const int fFin = rs.fieldIndex(QStringLiteral("finalidade"));
    const int fValor = rs.fieldIndex(QStringLiteral("vl_imovel"));
    const int fCode = rs.fieldIndex(QStringLiteral("cd_intcompra"));
    auto number = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15); };
    for (int row = 0; row < n; ++row) {
        cols[ColCliente] << rs.valueAt(row, fInteressado).toString();
        cols[ColNome] << rs.valueAt(row, fNome).toString();
        cols[ColBairro] << rs.valueAt(row, fLocal).toString();
        cols[ColQuartos] << number(rs.valueAt(row, fQuartos));
        cols[ColTipo] << rs.valueAt(row, fTipo).toString();
        const QVariant tp = rs.valueAt(row, fTp);
        cols[ColTpImovel] << (tp.isNull() ? QString() : QString::number(tp.toInt()));
        const QVariant fin = rs.valueAt(row, fFin);
        cols[ColFinalidade] << finalidadeText(fin.toInt());
        cols[ColCdFinalidade] << (fin.isNull() ? QString() : QString::number(fin.toInt()));
        const QVariant valor = rs.valueAt(row, fValor);
        cols[ColValor] << (valor.isNull() ? QString()
                                          : formatNumber(valor.toDouble(), QStringLiteral("##,###0.00")) + QLatin1Char(' '));
        cols[ColIntCompra] << rs.valueAt(row, fCode).toString();
    }
    return cols;
}

QString sortColumn(const QString& key)
{
    if (key == QLatin1String("bairro"))
        return QStringLiteral("localidade");
    if (key == QLatin1String("quartos"))
        return QStringLiteral("qd_quartos");
    return QStringLiteral("vl_imovel");
}

} // namespace zorva::InteressadoList
