/*
 * GridModel serves cell texts to a table view in one of two ways: from per-column string lists
 * held in memory, or lazily from a GridRowSource read in pages of kTextRows rows and cached.
 * GridWidget wraps it as a grid with numbered rows, where row 0 can be a title row shown as the
 * horizontal header; grid numbers and model rows are converted through viewRow and gridRow. Each
 * change of shape resets the model and then calls afterReset, which reapplies widths kept in twips
 * and puts back a current row. Changing the column count or the title row while a source is
 * attached first copies its rows into memory and drops the source. SortState remembers a sort
 * direction for one key.
 */
#include "common/GridWidget.h"

#include "common/Formats.h"
#include "common/Seams.h"
#include "data/RecordSet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

namespace zorva {

namespace {

// A field's value as the lists show it: dates day first, nothing for null.
QString fieldText(const QVariant& v)
{
    // Null gives empty text, dates come out day first, and bools come out as "True" or "False";
    // any other value uses QVariant's own text.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// The grid's general alignment: numbers to the right, any other text left.
bool looksNumeric(const QString& s)
{
    // Only the first non-blank character is screened, and it must be a digit or '-', so "+5" stays
    // left-aligned. The full display-number parse then decides, so "1.234,56" is numeric and
    // "12abc" is not.
    for (QChar c : s) {
        if (c == QLatin1Char(' '))
            continue;
        if (!c.isDigit() && c != QLatin1Char('-'))
            return false;
        break;
    }
    return !s.trimmed().isEmpty() && parseDisplayNumber(s).has_value();
}

// Clamps in 64 bits before narrowing, so an oversized count saturates instead of wrapping.
int clampInt(qint64 v, int lo, int hi) { return int(std::clamp<qint64>(v, lo, hi)); }

} // namespace

// ---------------------------------------------------------------- GridModel

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

// The table is flat: no index has children.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_dataRows; }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_titles.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= int(m_cells.size()))
        return {};
    const int r = index.row();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return cellText(r, index.column());
    case Qt::TextAlignmentRole: {
        // An explicit column alignment wins; a zero alignment lets each cell pick by its own text.
        const Qt::Alignment a = m_align.value(index.column());
        if (a)
            return int(a);
        const bool num = looksNumeric(cellText(r, index.column()));
        return int((num ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default: return {};
    }
}

const QStringList* GridModel::sourceRow(int r) const
{
    // Rows held in m_cells never reach the page cache.
    if (!lazyRow(r))
        return nullptr;
    const int page = r / kTextRows;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        std::vector<QStringList> rows;
        const int first = page * kTextRows;
        // The last page asks only for the rows the source has. A failed fetch still caches its
        // (possibly empty) page, so that page is not fetched again. The failure is told once per
        // source, deferred to the event loop so the message box does not open from inside a model
        // query.
        if (!m_source->fetch(first, std::min(kTextRows, m_sourceRows - first), rows) && !m_failureTold) {
            m_failureTold = true;
            const QString why = m_source->error();
            QTimer::singleShot(0, this, [why]() {
                msgBox(QStringLiteral("Problema na base de dados - ") + why, MsgIcon::Critical);
            });
        }
        it = m_pages.insert(page, std::move(rows));
    }
    const size_t i = size_t(r % kTextRows);
    // A page shorter than expected yields nullptr, and the cell then reads as empty.
    return i < it->size() ? &(*it)[i] : nullptr;
}

QStringList* GridModel::sourceRowForWrite(int r)
{
    if (!sourceRow(r))
        return nullptr;
    // sourceRow has just ensured both the page and the index exist, so this lookup succeeds.
    auto it = m_pages.find(r / kTextRows);
    return &(*it)[size_t(r % kTextRows)];
}

QString GridModel::cellText(int r, int c) const
{
    if (c < 0 || c >= int(m_cells.size()) || r < 0)
        return {};
    if (lazyRow(r)) {
        const QStringList* row = sourceRow(r);
        return row ? row->value(c) : QString();
    }
    const QStringList& col = m_cells[size_t(c)];
    // Columns are sparse: a column may be shorter than m_dataRows, and missing cells read as
    // empty.
    return r < col.size() ? col.at(r) : QString();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_titles.at(section);
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment a = m_align.value(section);
        return int(a ? a : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    // Cells can be selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// --------------------------------------------------------------- GridWidget

GridWidget::GridWidget(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    // Uniform rows: the view never measures 100,000 rows one by one.
    verticalHeader()->hide();
    // A fixed row height taken from the font, with 6 pixels added.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setStretchLastSection(false);
    // The initial shape depends on fixedRows, which setFixedRows changes later.
    setRows(1);
    setCols(2);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            emit rowDoubleClicked(gridRow(i.row()));
    });
}

// Only zero versus positive matters, since there is at most one title row. Turning it off moves
// the titles down into a new first data row; turning it on lifts the first data row into the
// titles. For example, titles A,B over 3 data rows become 4 data rows, with A,B in the first.
void GridWidget::setFixedRows(int n)
{
    const bool titleRow = n > 0;
    if (titleRow == m_model->m_titleRow)
        return;
    // Lazy rows are copied into the columns first, because the shift below works only on m_cells.
    materialise();
    const int keep = currentRow();
    m_model->beginResetModel();
    GridModel& m = *m_model;
    // Every grid row keeps its number and its texts.
    if (!titleRow) {
        for (int c = 0; c < int(m.m_cells.size()); ++c) {
            QStringList& col = m.m_cells[size_t(c)];
            // A short column is padded to the full row count before the prepend, so every cell
            // moves down exactly one row.
            if (col.size() < m.m_dataRows)
                col.resize(m.m_dataRows);
            col.prepend(m.m_titles.value(c));
        }
        ++m.m_dataRows;
        for (QString& t : m.m_titles)
            t.clear();
    } else {
        for (int c = 0; c < int(m.m_cells.size()); ++c) {
            QStringList& col = m.m_cells[size_t(c)];
            // An empty column gives an empty title.
            m.m_titles[c] = col.isEmpty() ? QString() : col.takeFirst();
        }
        m.m_dataRows = std::max(0, m.m_dataRows - 1);
    }
    m.m_titleRow = titleRow;
    m_model->endResetModel();
    horizontalHeader()->setVisible(titleRow);
    afterReset(keep);
}

int GridWidget::rows() const { return m_model->m_dataRows + fixedRows(); }

void GridWidget::setRows(int n)
{
    // The total is clamped between the title row count and kMaxRows. Growing only raises
    // m_dataRows, and the new rows read as empty because the columns are sparse.
    const int total = clampInt(n, fixedRows(), kMaxRows);
    const int dataRows = total - fixedRows();
    const int keep = currentRow();
    m_model->beginResetModel();
    for (QStringList& col : m_model->m_cells)
        if (col.size() > dataRows)
            col.resize(dataRows);
    // Source rows past the new end are no longer shown; their cached pages stay.
    m_model->m_sourceRows = std::min(m_model->m_sourceRows, dataRows);
    m_model->m_dataRows = dataRows;
    m_model->endResetModel();
    afterReset(keep);
}

int GridWidget::cols() const { return int(m_model->m_titles.size()); }

void GridWidget::setCols(int n)
{
    // Materialising only when the count changes lets an unchanged count keep its lazy source.
    const int count = clampInt(n, 0, kMaxCols);
    if (count != cols())
        materialise();
    const int keep = currentRow();
    m_model->beginResetModel();
    m_model->m_titles.resize(count);
    m_model->m_cells.resize(size_t(count));
    m_model->m_align.resize(count);
    m_model->endResetModel();
    // Widths and minimums kept for removed columns are dropped, so a later column with the same
    // number does not inherit them.
    forgetColumnsFrom(count);
    afterReset(keep);
}

int GridWidget::rowsFor(int records, int minRows) const
{
    // The result includes the title row and is at least minRows. With a title row, 3 records and
    // minRows 10 give 10, while 20 records give 21.
    const qint64 needed = qint64(std::max(records, 0)) + fixedRows();
    return clampInt(std::max<qint64>(needed, minRows), fixedRows(), kMaxRows);
}

QString GridWidget::text(int row, int col) const
{
    if (row < 0 || col < 0 || col >= cols() || row >= rows())
        return {};
    // The title row reads from the header titles, not from the cells.
    if (row < fixedRows())
        return m_model->m_titles.at(col);
    return m_model->cellText(viewRow(row), col);
}

void GridWidget::setText(int row, int col, const QString& s)
{
    if (row < 0 || col < 0 || col >= cols() || row >= rows())
        return;
    if (row < fixedRows()) {
        m_model->m_titles[col] = s;
        emit m_model->headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    const int r = viewRow(row);
    // The text goes into the cached page, so later reads of that row show it and materialise
    // copies it.
    if (m_model->lazyRow(r)) {
        // A row read from the source keeps the screen's own text.
        if (QStringList* texts = m_model->sourceRowForWrite(r)) {
            if (texts->size() <= col)
                texts->resize(col + 1);
            (*texts)[col] = s;
            const QModelIndex i = m_model->index(r, col);
            emit m_model->dataChanged(i, i, {Qt::DisplayRole});
        }
        return;
    }
    QStringList& c = m_model->m_cells[size_t(col)];
    // Empty text past a column's end is not stored, because missing cells already read as empty.
    if (r >= c.size()) {
        if (s.isEmpty())
            return;
        c.resize(r + 1);
    }
    c[r] = s;
    const QModelIndex i = m_model->index(r, col);
    emit m_model->dataChanged(i, i, {Qt::DisplayRole});
}

void GridWidget::clearData()
{
    const int keep = currentRow();
    m_model->beginResetModel();
    // Titles, the row and column counts, and widths stay; only texts and the source go.
    for (QStringList& col : m_model->m_cells)
        col.clear();
    dropSource();
    m_model->endResetModel();
    afterReset(keep);
}

void GridWidget::setColWidthTwips(int col, int twips)
{
    if (col < 0 || col >= cols())
        return;
    // A negative width drops the explicit width, and applyWidth then shows the column at the
    // default size.
    if (twips < 0)
        m_twips.remove(col);
    else
        m_twips.insert(col, twips);
    applyWidth(col);
    // The keyboard cannot move from a cell of a hidden column.
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && isColumnHidden(cur.column()))
        selectionModel()->setCurrentIndex(m_model->index(cur.row(), firstVisibleCol()), QItemSelectionModel::NoUpdate);
}

int GridWidget::colWidthTwips(int col) const
{
    if (col < 0 || col >= cols())
        return 0;
    if (m_twips.contains(col))
        return m_twips.value(col);
    // Without an explicit width, the current pixel width is converted back to twips.
    return horizontalHeader()->sectionSize(col) * kTwipsPerPixel;
}

bool GridWidget::isColHidden(int col) const { return col >= 0 && col < cols() && isColumnHidden(col); }

void GridWidget::forgetColumnsFrom(int count)
{
    // Both maps are keyed by column; entries at or past count are erased in place.
    for (QHash<int, int>* h : {&m_twips, &m_minPx})
        for (auto it = h->begin(); it != h->end();)
            it = it.key() >= count ? h->erase(it) : std::next(it);
}

void GridWidget::setColMinText(int col, const QString& sample)
{
    if (col < 0 || col >= cols())
        return;
    if (sample.isEmpty())
        m_minPx.remove(col);
    else
        m_minPx.insert(col, fontMetrics().horizontalAdvance(sample) + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 4);
    applyWidth(col);
}

QSize GridWidget::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    // Adds up the frame, the vertical scroll bar and every visible column, capped at the screen's
    // available width and never below the base hint.
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < cols(); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    if (const QScreen* s = screen())
        width = std::min(width, s->availableGeometry().width());
    hint.setWidth(std::max(hint.width(), width));
    return hint;
}

void GridWidget::applyWidth(int col)
{
    auto it = m_twips.constFind(col);
    if (it == m_twips.cend()) {
        setColumnHidden(col, false);
        setColumnWidth(col, horizontalHeader()->defaultSectionSize());
        return;
    }
    // A positive width is raised to the setColMinText minimum; one that rounds to zero pixels
    // hides the column.
    int px = int(std::lround(double(it.value()) / kTwipsPerPixel));
    if (px > 0)
        px = std::max(px, m_minPx.value(col));
    // A key column of 1 twip is kept out of sight but keeps its texts.
    if (px <= 0) {
        setColumnHidden(col, true);
        updateGeometry();
        return;
    }
    setColumnHidden(col, false);
    setColumnWidth(col, px);
    updateGeometry();
}

void GridWidget::setColAlignment(int col, Qt::Alignment a)
{
    if (col < 0 || col >= cols())
        return;
    // A horizontal-only alignment gets vertical centring; zero is kept as the automatic choice.
    if (a && !(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    m_model->m_align[col] = a;
    if (m_model->m_dataRows > 0)
        emit m_model->dataChanged(m_model->index(0, col), m_model->index(m_model->m_dataRows - 1, col),
                                  {Qt::TextAlignmentRole});
    emit m_model->headerDataChanged(Qt::Horizontal, col, col);
}

Qt::Alignment GridWidget::colAlignment(int col) const { return m_model->m_align.value(col); }

int GridWidget::firstVisibleCol() const
{
    for (int c = 0; c < cols(); ++c)
        if (!isColumnHidden(c))
            return c;
    // Returns 0 when there are no columns or all of them are hidden.
    return 0;
}

int GridWidget::currentRow() const
{
    const QModelIndex i = currentIndex();
    // A grid row number, or -1 with no current cell.
    return i.isValid() ? gridRow(i.row()) : -1;
}

void GridWidget::selectWholeRow(int r)
{
    // Takes a model row, not a grid row.
    if (r < 0 || r >= m_model->m_dataRows || cols() == 0)
        return;
    const QModelIndex i = m_model->index(r, firstVisibleCol());
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

void GridWidget::setCurrentRow(int row)
{
    // The title row and rows past the end cannot be selected.
    if (row < fixedRows() || row >= rows())
        return;
    selectWholeRow(viewRow(row));
}

QList<int> GridWidget::selectedRows() const
{
    QList<int> out;
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    // selectedIndexes lists one index per cell, so the row numbers are deduplicated and then
    // sorted ascending.
    for (const QModelIndex& i : sel)
        if (!out.contains(gridRow(i.row())))
            out << gridRow(i.row());
    std::sort(out.begin(), out.end());
    return out;
}

void GridWidget::afterReset(int keepGridRow)
{
    for (int c = 0; c < cols(); ++c)
        applyWidth(c);
    if (m_model->m_dataRows == 0 || cols() == 0)
        return;
    // A keepGridRow of -1, a title row, or a row past the new end falls back to the first data
    // row.
    int r = viewRow(keepGridRow);
    if (keepGridRow < fixedRows() || r >= m_model->m_dataRows)
        r = 0;
    // The first data row is current, as after a fill, but not highlighted
    // until the user or the screen selects it.
    selectionModel()->setCurrentIndex(m_model->index(r, firstVisibleCol()), QItemSelectionModel::NoUpdate);
}

void GridWidget::setData(const QStringList& titles, std::vector<QStringList> columns, int minRows)
{
    // The column count is the larger of the title count and the column count, capped at kMaxCols.
    // Missing columns become empty, and each column is cut to the rows the grid can hold.
    const int count = clampInt(std::max<qint64>(titles.size(), qint64(columns.size())), 0, kMaxCols);
    columns.resize(size_t(count));
    qsizetype records = 0;
    for (QStringList& c : columns) {
        if (c.size() > kMaxRows - fixedRows())
            c.resize(kMaxRows - fixedRows());
        records = std::max(records, c.size());
    }
    m_model->beginResetModel();
    GridModel& m = *m_model;
    // Without a title row the titles are discarded and left empty.
    m.m_titles = fixedRows() ? titles.mid(0, count) : QStringList();
    m.m_titles.resize(count);
    m.m_cells = std::move(columns);
    dropSource();
    m.m_align.resize(count);
    // rowsFor pads up to minRows, and the columns are then cut to the final row count.
    m.m_dataRows = rowsFor(int(records), minRows) - fixedRows();
    for (QStringList& c : m.m_cells)
        if (c.size() > m.m_dataRows)
            c.resize(m.m_dataRows);
    m_model->endResetModel();
    forgetColumnsFrom(count);
    afterReset(-1);
}

void GridWidget::setRowData(const QStringList& titles, const std::vector<QStringList>& rowData, int minRows)
{
    // Transposes rows into columns. A short row pads with empty texts through value(), and cells
    // past kMaxCols are dropped.
    qsizetype width = titles.size();
    for (const QStringList& r : rowData)
        width = std::max(width, r.size());
    width = std::min<qsizetype>(width, kMaxCols);
    std::vector<QStringList> columns(static_cast<size_t>(width));
    for (QStringList& c : columns)
        c.reserve(qsizetype(rowData.size()));
    for (const QStringList& r : rowData)
        for (qsizetype c = 0; c < width; ++c)
            columns[size_t(c)].append(r.value(c));
    setData(titles, std::move(columns), minRows);
}

int GridWidget::fillFromRecordSet(RecordSet& rs, const QVector<GridColumn>& columns, int minRows)
{
    const int count = std::min<int>(int(columns.size()), kMaxCols);
    // An invalid record set fills no rows; otherwise the count is capped at the grid's room.
    const int records = rs.isValid() ? std::min(rs.recordCount(), kMaxRows - fixedRows()) : 0;
    QStringList titles;
    std::vector<QStringList> cells(static_cast<size_t>(count));
    QVector<int> fieldCol(count, -1);
    for (int c = 0; c < count; ++c) {
        titles << columns[c].title;
        cells[size_t(c)].reserve(records);
        // A field index is looked up once per column, and only for columns read by field; a format
        // callback takes precedence over the field.
        if (!columns[c].format && !columns[c].field.isEmpty())
            fieldCol[c] = rs.fieldIndex(columns[c].field);
    }
    // The record set's position is restored after the walk.
    const int saved = rs.absolutePosition();
    rs.moveFirst();
    for (int r = 0; r < records && !rs.eof(); ++r, rs.moveNext()) {
        for (int c = 0; c < count; ++c) {
            const GridColumn& gc = columns[c];
            cells[size_t(c)].append(gc.format ? gc.format(rs) : fieldText(rs.value(fieldCol[c])));
        }
    }
    rs.setAbsolutePosition(saved);

    setCols(count);
    for (int c = 0; c < count; ++c) {
        // Widths go straight into m_twips after setCols and before setData, whose afterReset then
        // applies them. A negative width leaves the column at the default size.
        if (columns[c].widthTwips >= 0)
            m_twips.insert(c, columns[c].widthTwips);
        Qt::Alignment a = columns[c].alignment;
        if (a && !(a & Qt::AlignVertical_Mask))
            a |= Qt::AlignVCenter;
        m_model->m_align[c] = a;
    }
    setData(titles, std::move(cells), minRows);
    // Returns the capped record count, even if the record set reached its end earlier.
    return records;
}

int GridWidget::setSource(const QStringList& titles, std::shared_ptr<GridRowSource> source, int minRows)
{
    m_pendingCount = nullptr;
    const int counted = source ? source->count() : 0;
    // A negative count from the source is treated as no rows; the return value below still reports
    // -1.
    const int records = std::clamp(counted, 0, kMaxRows - fixedRows());
    const int count = clampInt(titles.size(), 0, kMaxCols);
    setCols(count);
    m_model->beginResetModel();
    GridModel& m = *m_model;
    m.m_titles = fixedRows() ? titles.mid(0, count) : QStringList();
    m.m_titles.resize(count);
    m.m_cells.assign(size_t(count), QStringList());
    m.m_align.resize(count);
    m.m_pages.clear();
    // A new source may report its own fetch failure.
    m.m_failureTold = false;
    // A source with no rows is not kept, so every row is an in-memory row.
    m.m_source = records > 0 ? std::move(source) : nullptr;
    m.m_sourceRows = m.m_source ? records : 0;
    m.m_dataRows = rowsFor(records, minRows) - fixedRows();
    m_model->endResetModel();
    afterReset(-1);
    return counted < 0 ? -1 : records;
}

void GridWidget::setPendingCount(std::function<void()> finish)
{
    // Runs once, after the next paint; the update makes sure a paint comes.
    m_pendingCount = std::move(finish);
    if (m_pendingCount)
        viewport()->update();
}

void GridWidget::finishCount()
{
    if (!m_pendingCount)
        return;
    // Moved out and cleared before the call, so the callback can set a new pending count without
    // being run twice.
    const std::function<void()> finish = std::move(m_pendingCount);
    m_pendingCount = nullptr;
    finish();
}

void GridWidget::growSource(int records)
{
    GridModel& m = *m_model;
    // Only growth is handled; a smaller or equal count changes nothing.
    const int n = std::clamp(records, 0, kMaxRows - fixedRows());
    if (!m.m_source || n <= m.m_sourceRows)
        return;
    // A page that ended where the rows known then ended is read again whole.
    for (auto it = m.m_pages.begin(); it != m.m_pages.end();)
        it = int(it->size()) < GridModel::kTextRows ? m.m_pages.erase(it) : std::next(it);
    const int old = m.m_dataRows;
    // With 100 padding rows from minRows, growing a source from 40 to 70 rows takes the else
    // branch and refreshes rows 40 to 69. Growing it to 150 would insert rows 100 to 149 instead.
    if (n > old) {
        m.beginInsertRows(QModelIndex(), old, n - 1);
        m.m_sourceRows = n;
        m.m_dataRows = n;
        m.endInsertRows();
    } else {
        // The padding rows under the list become rows of it.
        const int from = m.m_sourceRows;
        m.m_sourceRows = n;
        emit m.dataChanged(m.index(from, 0), m.index(n - 1, std::max(cols() - 1, 0)));
    }
}

void GridWidget::paintEvent(QPaintEvent* e)
{
    QTableView::paintEvent(e);
    // The first screenful is on the screen: the count comes right after.
    if (m_pendingCount && !m_countScheduled) {
        // The flag keeps a burst of paints from queuing more than one timer.
        m_countScheduled = true;
        QTimer::singleShot(0, this, [this]() {
            m_countScheduled = false;
            finishCount();
        });
    }
}

int GridWidget::rowsRead() const
{
    // Without a source every data row counts as read; with one, only the rows fetched into pages
    // so far count.
    if (!m_model->m_source)
        return m_model->m_dataRows;
    int read = 0;
    for (auto it = m_model->m_pages.cbegin(); it != m_model->m_pages.cend(); ++it)
        read += int(it->size());
    return read;
}

void GridWidget::dropSource()
{
    // Dropping the source also cancels any pending count.
    m_pendingCount = nullptr;
    m_model->m_source.reset();
    m_model->m_sourceRows = 0;
    m_model->m_pages.clear();
}

void GridWidget::materialise()
{
    GridModel& m = *m_model;
    if (!m.m_source)
        return;
    // Every row read into the columns: a change of shape keeps every text.
    const int n = m.m_sourceRows;
    for (int c = 0; c < int(m.m_cells.size()); ++c) {
        QStringList& col = m.m_cells[size_t(c)];
        col.resize(n);
        for (int r = 0; r < n; ++r)
            col[r] = m.cellText(r, c);
    }
    dropSource();
}

void GridWidget::selectFromUser()
{
    const QModelIndex i = currentIndex();
    if (!i.isValid())
        return;
    // Turns the current cell into a whole-row selection and reports its grid row.
    selectWholeRow(i.row());
    emit rowSelected(gridRow(i.row()));
}

void GridWidget::mouseReleaseEvent(QMouseEvent* e)
{
    QTableView::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    // Only a left-button release on a cell selects; a release outside the cells is ignored.
    const QModelIndex i = indexAt(e->position().toPoint());
    if (!i.isValid())
        return;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    selectFromUser();
}

void GridWidget::keyReleaseEvent(QKeyEvent* e)
{
    QTableView::keyReleaseEvent(e);
    // Auto-repeat releases are skipped, so holding an arrow key selects only at the final release.
    if (e->isAutoRepeat())
        return;
    selectFromUser();
}

// ----------------------------------------------------------------- SortState

QString SortState::press(const QString& key)
{
    // The same key alternates between ascending and descending, and any other key starts
    // ascending. Only the last key is remembered.
    const QString next = m_dirs.value(key) == QLatin1String("asc") ? QStringLiteral("desc") : QStringLiteral("asc");
    m_dirs.clear();
    m_dirs.insert(key, next);
    return next;
}

} // namespace zorva
