#pragma once
// The texts of a list screen's grid, built without widgets: column titles,
// the data rows column by column, widths in twips and alignments. The same
// texts are what the printed list reads, so a list can be built, sorted and
// printed in tests without a screen.
#include "common/ListLayout.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

namespace zorva {

// A date read from a record set value (a date, or ISO text on SQLite).
QDate variantDate(const QVariant& v);
// The current terms of a lease: the row `alias` (of ALUGUEL or MOV_LOCACAO)
// belongs to its lease's latest version.
QString currentVersionCondition(const QString& alias);
// The same test against the set of current versions, built once for the
// statement: for a list that tests many rows (most of them of earlier
// versions) instead of looking each row's lease up.
QString currentVersionIn(const QString& alias);

class ListGrid : public ListSource {
public:
    // Title and 16 data rows, as list grids show before they scroll.
    static constexpr int kMinRows = 17;

    // Column layout; the number of titles fixes the number of columns.
    void setColumns(const QStringList& titles, const QVector<int>& widthsTwips,
                    const QVector<Qt::Alignment>& alignments = {});
    // Drops every data row; titles and layout stay.
    void clearRows();
    // Appends one data row (missing cells are empty).
    void appendRow(const QStringList& cells);
    // Removes data row `row` (1 = the first data row).
    void removeRow(int row);

    QStringList titles() const { return m_titles; }
    int cols() const { return int(m_titles.size()); }
    int widthTwips(int col) const { return m_widths.value(col, -1); }
    Qt::Alignment alignment(int col) const { return m_align.value(col); }
    const std::vector<QStringList>& columns() const { return m_columns; }
    // Data rows filled.
    int records() const { return m_records; }
    // Rows of the grid, the title row included: at least minRows.
    int minRows() const { return m_minRows; }
    void setMinRows(int n) { m_minRows = n; }

    int rows() const override;
    QString cell(int row, int col) const override;

private:
    QStringList m_titles;
    QVector<int> m_widths;
    QVector<Qt::Alignment> m_align;
    std::vector<QStringList> m_columns;
    int m_records = 0;
    int m_minRows = kMinRows;
};

} // namespace zorva
