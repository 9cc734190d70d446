#pragma once
// The grid of every list screen: rows and columns of texts addressed as
// (row, col), row 0 holding the column titles, widths in twips, whole-row
// selection. The cells live in a light columnar model (one QStringList per
// column), so that a list of 100,000 records fills in one pass.
//
// Rows are counted the way the screens count them: with one title row (the
// default) row 0 is shown as the horizontal header and grid rows 1..rows()-1
// are the view's rows 0..rows()-2. A grid without a title row
// (setFixedRows(0)) has no header and grid row r is view row r.
//
// In a .ui form the grid is a QTableView promoted to zorva::GridWidget:
//   <widget class="zorva::GridWidget" name="grdImovel"/>
//   <customwidgets><customwidget><class>zorva::GridWidget</class>
//     <extends>QTableView</extends><header>common/GridWidget.h</header>
//   </customwidget></customwidgets>
// A button that needs a row reads its key from a hidden column and does
// nothing when that cell is empty: grid->text(grid->currentRow(), 0).
#include "common/ListLayout.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

namespace zorva {

class RecordSet;

// Rows a grid reads when it needs them: a list too long to read at once
// shows its first screenful and fetches the rest a page at a time as the
// user scrolls, prints or reads a row (see data/PagedQuery.h).
class GridRowSource {
public:
    virtual ~GridRowSource() = default;
    // Rows in all; -1 when they could not be counted.
    virtual int count() = 0;
    // The texts of rows [first, first + n), row by row, one text a column;
    // false when the rows could not be read (`out` then holds what was).
    virtual bool fetch(int first, int n, std::vector<QStringList>& out) = 0;
    // Why the last fetch failed.
    virtual QString error() const { return {}; }
};

// The cells of one grid: column titles and, per column, the texts of the data
// rows. A column may hold fewer texts than there are rows: the rest are empty.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Rows of a page read from a row source.
    static constexpr int kPageRows = 200;
    // Rows of a source turned into texts at a time, about a screenful: a page
    // read is only formatted where it is drawn or read. Divides kPageRows.
    static constexpr int kTextRows = 50;
    static_assert(kPageRows % kTextRows == 0);

private:
    friend class GridWidget;
    // The text of data row r, column c, reading its page when the row comes
    // from a source and has not been read yet.
    QString cellText(int r, int c) const;
    bool lazyRow(int r) const { return m_source && r < m_sourceRows; }
    const QStringList* sourceRow(int r) const;
    QStringList* sourceRowForWrite(int r);
    QStringList m_titles;              // one per column
    std::vector<QStringList> m_cells;  // one per column, index = data row
    QVector<Qt::Alignment> m_align;    // empty alignment: general
    int m_dataRows = 0;
    bool m_titleRow = true;
    // Rows fetched on demand: the source, its row count and the pages read.
    std::shared_ptr<GridRowSource> m_source;
    int m_sourceRows = 0;
    mutable QHash<int, std::vector<QStringList>> m_pages;
    // A page that could not be read is told once per fill, after the
    // drawing that asked for it (a message box inside a paint would be
    // drawn into it).
    mutable bool m_failureTold = false;
};

// One column of a fill from a record set: its title, width and alignment, and
// either a field shown as text or a formatter of the current record.
struct GridColumn {
    QString title;
    QString field;
    std::function<QString(const RecordSet&)> format;
    int widthTwips = -1;            // negative: leave the width as it is
    Qt::Alignment alignment = {};   // empty: general (numbers right, text left)

    // A hidden key column (width 1 twip) holding the field's value.
    static GridColumn key(const QString& field, const QString& title = QString());
    static GridColumn text(const QString& title, const QString& field, int widthTwips,
                           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // An amount shown with a display pattern ("##,###0.00"); empty when null.
    static GridColumn number(const QString& title, const QString& field, const QString& pattern, int widthTwips,
                             Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
    static GridColumn formatted(const QString& title, std::function<QString(const RecordSet&)> format,
                                int widthTwips, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
};

class GridWidget : public QTableView, public ListSource {
    Q_OBJECT
public:
    // Title and 16 data rows: what a list shows before it scrolls.
    static constexpr int kMinRows = 17;
    // Bounds that keep absurd sizes from exhausting memory.
    static constexpr int kMaxRows = 5'000'000;
    static constexpr int kMaxCols = 500;
    static constexpr int kTwipsPerPixel = 15;

    explicit GridWidget(QWidget* parent = nullptr);

    GridModel* gridModel() const { return m_model; }

    // Number of title rows: 1 (default) or 0.
    void setFixedRows(int n);
    int fixedRows() const { return m_model->m_titleRow ? 1 : 0; }

    // Rows including the title row; clamped to [fixedRows(), kMaxRows].
    void setRows(int n);
    int rows() const override;
    // Columns; clamped to [0, kMaxCols].
    void setCols(int n);
    int cols() const;
    // Rows for `records` records: at least `minRows`, or one per record plus
    // the title row.
    int rowsFor(int records, int minRows = kMinRows) const;

    // Cell text; row 0 is the title row when there is one. Cells outside the
    // grid read as empty and writes to them are ignored.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& s);
    QString cell(int row, int col) const override { return text(row, col); }
    // Empties every data cell; titles, sizes and widths stay.
    void clearData();

    // Width in twips (15 a pixel). Under one pixel (0 or 1 twip) the column
    // is hidden but keeps its texts; a negative width restores the default.
    void setColWidthTwips(int col, int twips);
    int colWidthTwips(int col) const;
    bool isColHidden(int col) const;
    // The column is never narrower than `sample` in the grid's font (an
    // amount of the largest size the list shows), whatever its width in
    // twips: the twips were laid out for a narrower font. Empty: no minimum.
    void setColMinText(int col, const QString& sample);
    // Samples for setColMinText: a property's value, a month's rent.
    static inline const QString kValueSample = QStringLiteral("0.000.000,00 ");
    static inline const QString kRentSample = QStringLiteral("00.000,00 ");
    // As wide as the columns shown (within the screen), so that a window
    // sized to its contents shows them without a sideways scroll.
    QSize sizeHint() const override;
    void setColAlignment(int col, Qt::Alignment a);
    Qt::Alignment colAlignment(int col) const;

    // Grid row of the current row (>= fixedRows()), or -1 when the grid has
    // no data row. After a fill the current row is the first data row.
    int currentRow() const;
    // Makes a row current and selects it whole; rows outside are ignored.
    void setCurrentRow(int row);
    // Grid rows whose cells are selected.
    QList<int> selectedRows() const;

    // Bulk fills, one pass, the model reset once. Titles name the columns
    // (their count sets cols()); `columns` holds the data texts column by
    // column, `rowData` row by row (missing cells are empty). The grid gets
    // rowsFor(records, minRows) rows.
    void setData(const QStringList& titles, std::vector<QStringList> columns, int minRows = kMinRows);
    void setRowData(const QStringList& titles, const std::vector<QStringList>& rowData, int minRows = kMinRows);
    // Fills from every record of `rs` in its current order (the position of
    // `rs` is kept). Returns the number of records shown.
    int fillFromRecordSet(RecordSet& rs, const QVector<GridColumn>& columns, int minRows = kMinRows);
    // Shows the rows of `source` without reading them: the grid gets
    // rowsFor(source->count(), minRows) rows, and a row's texts are read
    // (a page at a time) when the view draws it, or text()/cell() asks for
    // it. Printing through the grid reads every row, in the order shown.
    // Returns the number of rows, -1 when they could not be counted.
    int setSource(const QStringList& titles, std::shared_ptr<GridRowSource> source, int minRows = kMinRows);
    // Data rows read from the source and turned into texts so far (every row
    // when there is none).
    int rowsRead() const;
    // A list whose count comes after its first screenful: setSource() was
    // given the rows known so far, and `finish` brings the rest (it calls
    // growSource()). It runs once, right after the grid is next drawn, or
    // earlier when finishCount() is called (printing, exporting). A new
    // fill drops it.
    void setPendingCount(std::function<void()> finish);
    bool countPending() const { return bool(m_pendingCount); }
    void finishCount();
    // The source has `records` rows now, more than the grid shows: the rows
    // after are added; the current row, the selection and the scroll stay.
    void growSource(int records);

signals:
    // A click on a row, or a key released while the grid has focus, selected
    // this grid row.
    void rowSelected(int row);
    // A double click on a row (after it was selected).
    void rowDoubleClicked(int row);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int viewRow(int gridRow) const { return gridRow - fixedRows(); }
    int gridRow(int viewRow) const { return viewRow + fixedRows(); }
    int firstVisibleCol() const;
    void selectWholeRow(int viewRow);
    void afterReset(int keepGridRow);
    void applyWidth(int col);
    void selectFromUser();
    void dropSource();
    void materialise();

    GridModel* m_model;
    QHash<int, int> m_twips; // column -> width in twips, when set
    QHash<int, int> m_minPx; // column -> least width in pixels, when set
    // Drops the widths set for columns `count` and beyond.
    void forgetColumnsFrom(int count);
    std::function<void()> m_pendingCount;
    bool m_countScheduled = false;
};

// The direction texts of a list's sort buttons. A press makes the button's
// direction "asc" unless it was "asc", then "desc", and empties every other
// direction, so the first press sorts ascending, the next descending, and
// using another button starts this one again at ascending. Buttons that share
// one direction use the same key.
class SortState {
public:
    // The direction text of a button: "asc", "desc" or empty before its use.
    QString direction(const QString& key) const { return m_dirs.value(key); }
    // A press; returns the new direction.
    QString press(const QString& key);
    // A press; returns the sort text "column direction" for RecordSet::sort.
    QString sortSpec(const QString& key, const QString& column) { return column + QLatin1Char(' ') + press(key); }
    void reset() { m_dirs.clear(); }

private:
    QHash<QString, QString> m_dirs;
};

} // namespace zorva
