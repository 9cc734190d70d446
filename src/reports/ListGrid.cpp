/*
 * Holds the helpers that turn a record set value into a date and build the SQL tests for a lease's
 * current version, and the storage of ListGrid. The grid keeps one string list per column and a
 * separate count of data rows; row 0 is the title row and data rows are numbered from 1, so cell()
 * and removeRow() both shift by one when they index a column.
 */
#include "reports/ListGrid.h"

#include <algorithm>

namespace zorva {

QDate variantDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Text is cut to its first ten characters, so a value with a time after the date still reads
    // as its date; text that does not parse gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString currentVersionCondition(const QString& a)
{
    // The alias replaces every %1, so the subquery compares the version date with the latest
    // version of that row's own property and lease.
    return QStringLiteral("%1.dt_Movto = (SELECT MAX(M.dt_Movto) FROM MOV_LOCACAO M"
                          " WHERE M.cd_Imovel = %1.cd_Imovel AND M.sq_Locacao = %1.sq_Locacao)")
        .arg(a);
}

QString currentVersionIn(const QString& a)
{
    return QStringLiteral("(%1.cd_Imovel, %1.sq_Locacao, %1.dt_Movto) IN (SELECT M.cd_Imovel, M.sq_Locacao, MAX(M.dt_Movto)"
                          " FROM MOV_LOCACAO M GROUP BY M.cd_Imovel, M.sq_Locacao)")
        .arg(a);
}

void ListGrid::setColumns(const QStringList& titles, const QVector<int>& widthsTwips,
                          const QVector<Qt::Alignment>& alignments)
{
    m_titles = titles;
    m_widths = widthsTwips;
    m_align = alignments;
    clearRows();
}

void ListGrid::clearRows()
{
    // One empty list per title; a column count change through setColumns() always passes here.
    m_columns.assign(size_t(m_titles.size()), QStringList());
    m_records = 0;
}

void ListGrid::appendRow(const QStringList& cells)
{
    // Cells beyond the column count are dropped, and missing ones become empty through
    // QStringList::value.
    for (qsizetype c = 0; c < m_titles.size(); ++c)
        m_columns[size_t(c)].append(cells.value(c));
    ++m_records;
}

void ListGrid::removeRow(int row)
{
    // A row outside 1 to records() is ignored.
    if (row < 1 || row > m_records)
        return;
    for (QStringList& col : m_columns)
        col.removeAt(row - 1);
    --m_records;
}

// The title row is counted, and the minimum applies: with 3 records and the default of 17 the grid
// has 17 rows, with a minimum of 1 it has 4.
int ListGrid::rows() const { return std::max(m_records + 1, m_minRows); }

QString ListGrid::cell(int row, int col) const
{
    if (col < 0 || col >= cols())
        return {};
    if (row == 0)
        return m_titles.value(col);
    // Rows past the data but within rows() read as empty.
    if (row < 1 || row > m_records)
        return {};
    return m_columns[size_t(col)].value(row - 1);
}

} // namespace zorva
