// zorva-test: both engines
// The shared list grid: cells addressed as (row, col) with row 0 the titles,
// widths in twips, whole-row selection, bulk fills and the sort directions.
#include "TestSupport.h"

#include "common/GridWidget.h"
#include "data/Database.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>
#include <climits>

using namespace zorva;

namespace {

// Columns of `rows` data rows: cell (r, c) holds "r:c".
std::vector<QStringList> numberedColumns(int cols, int rows)
{
    // Builds the data column by column: out[c] is the whole of column c. Rows are counted from 1,
    // so data row r lands on grid row r once row 0 holds the titles. For example, cols = 2 and
    // rows = 3 give out[1] = {"1:1", "2:1", "3:1"}.
    std::vector<QStringList> out(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        // Reserving up front keeps the 100000-row fills from growing each list step by step.
        out[size_t(c)].reserve(rows);
        for (int r = 1; r <= rows; ++r)
            out[size_t(c)].append(QString::number(r) + QLatin1Char(':') + QString::number(c));
    }
    return out;
}

// Turns a grid row into a view row by taking off fixedRows(), so with a title row grid row 3 is
// view row 2. It scrolls to the cell first so that its visualRect lies inside the viewport and the
// click lands on that cell.
void clickRow(GridWidget& g, int gridRow, int col)
{
    const QModelIndex i = g.model()->index(gridRow - g.fixedRows(), col);
    g.scrollTo(i);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(i).center());
}

} // namespace

// Each private slot is one QtTest case, and a slot ending in _data supplies the rows that the slot
// of the same name fetches with QFETCH.
class TstGrid : public QObject {
    Q_OBJECT

private slots:
    void lightModel();
    void fill100kRows();
    void fillFromLargeRecordSet();
    void cellRoundTrip_data();
    void cellRoundTrip();
    void titlesAreTheHeader();
    void widthsInTwips_data();
    void widthsInTwips();
    void hiddenKeyColumnKeepsText();
    void sizedToItsColumns();
    void amountColumnsFitTheirText();
    void rowsFor_data();
    void rowsFor();
    void fillFromRecordSet();
    void fillKeepsRecordPosition();
    void rowData();
    void gridWithoutTitleRow();
    void alignment();
    void clickSelectsWholeRow();
    void keyReleaseSelectsWholeRow();
    void setCurrentRowSelects();
    void firstDataRowCurrentAfterFill();
    void printsAsListSource();
    void oddInputsNeverBreak_data();
    void oddInputsNeverBreak();
    void sortDirections_data();
    void sortDirections();
    void sortSpecFeedsRecordSet();
};

// The grid must sit on its own GridModel and not on a QStandardItemModel. It must select whole
// rows and never start an edit.
void TstGrid::lightModel()
{
    GridWidget g;
    QVERIFY(qobject_cast<GridModel*>(g.model()) != nullptr);
    QVERIFY(qobject_cast<QStandardItemModel*>(g.model()) == nullptr);
    QCOMPARE(g.selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(g.editTriggers(), QAbstractItemView::NoEditTriggers);
}

// rows() counts the title row, so n data rows give n + 1, while the model sees only the n data
// rows. A row one past the last returns empty text. Grid row n is view row n - 1, which is what
// the final model check reads.
void TstGrid::fill100kRows()
{
    GridWidget g;
    const int n = 100000;
    g.setData({QStringLiteral("cod"), QStringLiteral("Endereço"), QStringLiteral("Bairro"), QStringLiteral("Valor"),
               QStringLiteral("Quartos")},
              numberedColumns(5, n));
    QCOMPARE(g.rows(), n + 1);
    QCOMPARE(g.cols(), 5);
    QCOMPARE(g.model()->rowCount(), n);
    QCOMPARE(g.text(0, 1), QStringLiteral("Endereço"));
    QCOMPARE(g.text(1, 0), QStringLiteral("1:0"));
    QCOMPARE(g.text(50000, 3), QStringLiteral("50000:3"));
    QCOMPARE(g.text(n, 4), QStringLiteral("100000:4"));
    QCOMPARE(g.text(n + 1, 4), QString());
    g.show();
    g.setCurrentRow(n);
    QCOMPARE(g.currentRow(), n);
    QCOMPARE(g.model()->index(n - 1, 4).data().toString(), QStringLiteral("100000:4"));
}

void TstGrid::fillFromLargeRecordSet()
{
    test::SeamGuard seams;
    test::TempDb db;
    QVERIFY(db.ok);
    const int n = 100000;
    // The recursive WITH clause counts from 1 up to the bound parameter n, so a single statement
    // inserts every client.
    QVERIFY(db.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) "
                           "WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < ?) "
                           "SELECT i, 'Cliente ' || i FROM seq",
                           {n})));
    RecordSet rs = db.db.query(Sql("SELECT cd_Cliente, nm_Cliente FROM CLIENTE ORDER BY cd_Cliente"));
    QVERIFY(rs.isValid());
    GridWidget g;
    // The column spec names the field as NM_CLIENTE while the query selects nm_Cliente, and the
    // test expects the text to be found all the same. The key column is expected to end up hidden.
    const int shown = g.fillFromRecordSet(
        rs, {GridColumn::key(QStringLiteral("cd_Cliente")),
             GridColumn::text(QStringLiteral("Nome"), QStringLiteral("NM_CLIENTE"), 4000)});
    QCOMPARE(shown, n);
    QCOMPARE(g.rows(), n + 1);
    QCOMPARE(g.text(1, 0), QStringLiteral("1"));
    QCOMPARE(g.text(n, 0), QString::number(n));
    QCOMPARE(g.text(n, 1), QStringLiteral("Cliente %1").arg(n));
    QVERIFY(g.isColHidden(0));
}

void TstGrid::cellRoundTrip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    // Each row is (grid row, column, text). Row 0 is the title row, and trailing or inner blanks,
    // accents, empty text and 5000 characters must all come back unchanged.
    QTest::newRow("title") << 0 << 2 << QStringLiteral("Endereço");
    QTest::newRow("first data row") << 1 << 0 << QStringLiteral("42");
    QTest::newRow("last row, last col") << 16 << 3 << QStringLiteral("R$ 1.500,00 ");
    QTest::newRow("blanks kept") << 5 << 1 << QStringLiteral("  a  b  ");
    QTest::newRow("accents") << 7 << 2 << QStringLiteral("Florianópolis - Açores");
    QTest::newRow("empty") << 3 << 3 << QString();
    QTest::newRow("marker x") << 9 << 1 << QStringLiteral("x");
    QTest::newRow("long text") << 2 << 0 << QString(5000, QLatin1Char('z'));
}

void TstGrid::cellRoundTrip()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, text);
    GridWidget g;
    // Columns are set before rows, giving a 4 x 17 grid: the title row plus 16 data rows, so row
    // 16 is the last one.
    g.setCols(4);
    g.setRows(17);
    // Writing "old" first proves that setText replaces earlier text rather than keeping it when
    // the new text is empty.
    g.setText(row, col, QStringLiteral("old"));
    g.setText(row, col, text);
    QCOMPARE(g.text(row, col), text);
    // Nothing else changed.
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            if (r != row || c != col)
                QVERIFY2(g.text(r, c).isEmpty(), qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
    // For data rows the model must hold the same text at view row row - 1. Row 0 has no view row.
    if (row > 0)
        QCOMPARE(g.model()->index(row - 1, col).data().toString(), text);
}

// Row 0 is the source of the horizontal header. Changing its text through setText must change the
// header too, and the view starts at grid row 1.
void TstGrid::titlesAreTheHeader()
{
    GridWidget g;
    g.setData({QStringLiteral(""), QStringLiteral("Inquilino"), QStringLiteral("Vencimento")}, numberedColumns(3, 2));
    QVERIFY(!g.horizontalHeader()->isHidden());
    for (int c = 0; c < 3; ++c)
        QCOMPARE(g.model()->headerData(c, Qt::Horizontal).toString(), g.text(0, c));
    g.setText(0, 2, QStringLiteral("Data"));
    QCOMPARE(g.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Data"));
    // Row 0 is not one of the view's rows: the first view row is grid row 1.
    QCOMPARE(g.model()->index(0, 1).data().toString(), QStringLiteral("1:1"));
    QCOMPARE(g.model()->rowCount(), g.rows() - 1);
}

void TstGrid::widthsInTwips_data()
{
    // The rows show the conversion at 15 twips per pixel, rounded down: 180 gives 12, 1500 gives
    // 100, and 4205 gives 280 (4205 / 15 = 280.3). Any width that comes to under one pixel (0, 1
    // or 7 twips) hides the column instead.
    QTest::addColumn<int>("twips");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<int>("pixels");
    QTest::newRow("key column, 1 twip") << 1 << true << 0;
    QTest::newRow("zero") << 0 << true << 0;
    QTest::newRow("under a pixel") << 7 << true << 0;
    QTest::newRow("one pixel") << 15 << false << 1;
    QTest::newRow("180 twips") << 180 << false << 12;
    QTest::newRow("4205 twips") << 4205 << false << 280;
    QTest::newRow("1500 twips") << 1500 << false << 100;
}

void TstGrid::widthsInTwips()
{
    QFETCH(int, twips);
    QFETCH(bool, hidden);
    QFETCH(int, pixels);
    GridWidget g;
    g.setCols(3);
    // Only column 1 is changed, and colWidthTwips must give back the exact twips even when the
    // column is hidden.
    g.setColWidthTwips(1, twips);
    QCOMPARE(g.isColHidden(1), hidden);
    QCOMPARE(g.isColumnHidden(1), hidden);
    QCOMPARE(g.colWidthTwips(1), twips);
    if (!hidden)
        QCOMPARE(g.columnWidth(1), pixels);
    // Widths survive a refill.
    g.setData({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, numberedColumns(3, 20));
    QCOMPARE(g.isColHidden(1), hidden);
    if (!hidden)
        QCOMPARE(g.columnWidth(1), pixels);
    // A negative width gives the default back, visible.
    g.setColWidthTwips(1, -1);
    QVERIFY(!g.isColHidden(1));
    QCOMPARE(g.columnWidth(1), g.horizontalHeader()->defaultSectionSize());
}

void TstGrid::sizedToItsColumns()
{
    // A window sized to its contents shows every column without a sideways scroll.
    QWidget window;
    auto* lay = new QVBoxLayout(&window);
    // The grid is laid out inside a plain window so the layout can size it from the grid's
    // sizeHint.
    auto* g = new GridWidget(&window);
    lay->addWidget(g);
    // At 15 twips per pixel, 4500 twips is 300 px and 2250 is 150 px. The 1-twip key column is
    // hidden, so the hint must be at least 450 px wide.
    g->setData({QString(), QStringLiteral("Endereço"), QStringLiteral("Valor")}, numberedColumns(3, 40));
    g->setColWidthTwips(0, 1);
    g->setColWidthTwips(1, 4500);
    g->setColWidthTwips(2, 2250);
    const int before = g->sizeHint().width();
    QVERIFY(before >= 300 + 150);
    // Resizing the window to its own hint gives the grid its hinted width, so once the window is
    // shown no horizontal scrolling is possible.
    window.resize(window.sizeHint());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
    // A wider column widens the hint by as much; the hidden key column counts for nothing.
    g->setColWidthTwips(2, 3750);
    QCOMPARE(g->sizeHint().width(), before + 100);
    g->setColWidthTwips(0, 1500);
    QCOMPARE(g->sizeHint().width(), before + 200);
}

void TstGrid::amountColumnsFitTheirText()
{
    GridWidget g;
    g.setCols(3);
    g.setColWidthTwips(0, 1);
    // 1055 twips comes to 70 px (1055 / 15 = 70.3), and the sample value text is wider than that.
    g.setColWidthTwips(1, 1055);
    g.setColWidthTwips(2, 1055);
    QCOMPARE(g.columnWidth(1), 70);
    const int text = g.fontMetrics().horizontalAdvance(GridWidget::kValueSample);
    QVERIFY(text > 70);
    // A minimum text on a hidden key column does not show it. On column 1 it widens the on-screen
    // width past the text while leaving the stored twips alone. Column 2 has no minimum and stays
    // at 70 px.
    g.setColMinText(0, GridWidget::kValueSample);
    g.setColMinText(1, GridWidget::kValueSample);
    QVERIFY(g.columnWidth(1) > text);
    QCOMPARE(g.colWidthTwips(1), 1055); // the layout's width is kept, for printing
    QVERIFY(g.isColHidden(0));          // a key column stays out of sight
    QCOMPARE(g.columnWidth(2), 70);
    // A new width and a refill keep the minimum; an empty sample drops it.
    g.setColWidthTwips(1, 900);
    g.setData({QString(), QStringLiteral("Valor"), QString()}, numberedColumns(3, 5));
    QVERIFY(g.columnWidth(1) > text);
    g.setColWidthTwips(1, 9000);
    QCOMPARE(g.columnWidth(1), 600);
    g.setColMinText(1, QString());
    g.setColWidthTwips(1, 1055);
    QCOMPARE(g.columnWidth(1), 70);
}

void TstGrid::hiddenKeyColumnKeepsText()
{
    GridWidget g;
    // setData takes columns, so the first list is column 0 ("17", "18") and grid row 2 holds "18",
    // "1" and "Rua B, 20".
    g.setData({QString(), QString(), QStringLiteral("Endereço")},
              {QStringList{QStringLiteral("17"), QStringLiteral("18")}, QStringList{QStringLiteral("3"), QStringLiteral("1")},
               QStringList{QStringLiteral("Rua A, 10"), QStringLiteral("Rua B, 20")}});
    // Both key columns are hidden at 1 twip, yet their text can still be read and written, and
    // writing does not show them again.
    g.setColWidthTwips(0, 1);
    g.setColWidthTwips(1, 1);
    g.setColWidthTwips(2, 4205);
    QVERIFY(g.isColHidden(0));
    QVERIFY(g.isColHidden(1));
    QVERIFY(!g.isColHidden(2));
    QCOMPARE(g.text(2, 0), QStringLiteral("18"));
    QCOMPARE(g.text(2, 1), QStringLiteral("1"));
    g.setText(2, 0, QStringLiteral("99"));
    QCOMPARE(g.text(2, 0), QStringLiteral("99"));
    QVERIFY(g.isColHidden(0));
    // The current row is placed on a visible column.
    g.setCurrentRow(2);
    QCOMPARE(g.currentIndex().column(), 2);
    QCOMPARE(g.text(g.currentRow(), 0), QStringLiteral("99"));
}

void TstGrid::rowsFor_data()
{
    // rowsFor never returns fewer than 17 rows (the title plus 16 data rows). Above 16 records it
    // is records + 1, negatives give 17, and INT_MAX is held at kMaxRows, where records + 1 would
    // not fit in an int.
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("rows");
    QTest::newRow("none") << 0 << 17;
    QTest::newRow("one") << 1 << 17;
    QTest::newRow("sixteen") << 16 << 17;
    QTest::newRow("seventeen") << 17 << 18;
    QTest::newRow("many") << 500 << 501;
    QTest::newRow("negative") << -4 << 17;
    QTest::newRow("beyond the bound") << INT_MAX << GridWidget::kMaxRows;
}

void TstGrid::rowsFor()
{
    QFETCH(int, records);
    QFETCH(int, rows);
    GridWidget g;
    QCOMPARE(g.rowsFor(records), rows);
    // Only small non-negative counts are also filled for real, which checks that setData pads to
    // the same size as rowsFor.
    if (records >= 0 && records <= 500) {
        g.setData({QStringLiteral("a")}, numberedColumns(1, records));
        QCOMPARE(g.rows(), rows);
        // Rows past the records are blank.
        QCOMPARE(g.text(records + 1, 0), QString());
    }
}

void TstGrid::fillFromRecordSet()
{
    test::SeamGuard seams;
    test::TempDb db;
    QVERIFY(db.ok);
    // The 29 February date checks that a leap-day date survives the round trip through the
    // database. The second client's null date checks that an empty cell results.
    QVERIFY(db.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, dt_Nascimento) VALUES (?, ?, ?)",
                           {7, QStringLiteral("Ana Souza"), QDate(1980, 2, 29)})));
    QVERIFY(db.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, dt_Nascimento) VALUES (?, ?, ?)",
                           {3, QStringLiteral("Bruno Lima"), QVariant()})));
    // Ordering by name puts Ana (code 7) in grid row 1 and Bruno (code 3) in grid row 2.
    RecordSet rs = db.db.query(Sql("SELECT cd_Cliente, nm_Cliente, dt_Nascimento FROM CLIENTE ORDER BY nm_Cliente"));
    QVERIFY(rs.isValid());

    GridWidget g;
    // The specs cover a key, plain text, a centred date, a value computed by a lambda for each
    // record, a number format and a field the query lacks. The lambda reads the record set at the
    // position being filled.
    const int shown = g.fillFromRecordSet(
        rs, {GridColumn::key(QStringLiteral("cd_cliente")),
             GridColumn::text(QStringLiteral("Nome"), QStringLiteral("nm_Cliente"), 3000),
             GridColumn::text(QStringLiteral("Nascimento"), QStringLiteral("dt_Nascimento"), 1200, Qt::AlignHCenter),
             GridColumn::formatted(QStringLiteral("Inicial"),
                                   [](const RecordSet& r) { return r.text(QStringLiteral("nm_Cliente")).left(1); },
                                   600),
             GridColumn::number(QStringLiteral("Código"), QStringLiteral("cd_Cliente"), QStringLiteral("##,###0.00"),
                                1000),
             GridColumn::text(QStringLiteral("Nada"), QStringLiteral("no_such_field"), 500)});
    // The return value is the number of records shown (2), while the grid is padded to the usual
    // 17 rows. The missing field gives empty cells, the date shows as day/month/year, and the
    // format ##,###0.00 renders 7 as "7,00".
    QCOMPARE(shown, 2);
    QCOMPARE(g.rows(), 17);
    QCOMPARE(g.cols(), 6);
    const QStringList titles = {QString(), QStringLiteral("Nome"), QStringLiteral("Nascimento"),
                                QStringLiteral("Inicial"), QStringLiteral("Código"), QStringLiteral("Nada")};
    for (int c = 0; c < 6; ++c)
        QCOMPARE(g.text(0, c), titles[c]);
    QCOMPARE(g.text(1, 0), QStringLiteral("7"));
    QCOMPARE(g.text(1, 1), QStringLiteral("Ana Souza"));
    QCOMPARE(g.text(1, 2), QStringLiteral("29/02/1980"));
    QCOMPARE(g.text(1, 3), QStringLiteral("A"));
    QCOMPARE(g.text(1, 4), QStringLiteral("7,00"));
    QCOMPARE(g.text(1, 5), QString());
    QCOMPARE(g.text(2, 0), QStringLiteral("3"));
    QCOMPARE(g.text(2, 2), QString()); // a null date shows nothing
    QCOMPARE(g.text(3, 1), QString());
    QVERIFY(g.isColHidden(0));
    QCOMPARE(g.colWidthTwips(1), 3000);
    QCOMPARE(g.colAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // A number column is right-aligned by default. The text column keeps the AlignHCenter it was
    // given.
    QCOMPARE(g.colAlignment(4) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // A re-sort and a refill replace every row.
    QVERIFY(rs.sort(QStringLiteral("cd_Cliente asc")));
    g.fillFromRecordSet(rs, {GridColumn::key(QStringLiteral("cd_Cliente")),
                             GridColumn::text(QStringLiteral("Nome"), QStringLiteral("nm_Cliente"), 3000)});
    QCOMPARE(g.cols(), 2);
    QCOMPARE(g.text(1, 1), QStringLiteral("Bruno Lima"));
    QCOMPARE(g.text(2, 1), QStringLiteral("Ana Souza"));
    QCOMPARE(g.text(1, 4), QString());

    // An invalid record set gives an empty list of the usual size.
    RecordSet bad = db.db.query(Sql("SELECT nothing FROM nowhere"));
    QVERIFY(!bad.isValid());
    QCOMPARE(g.fillFromRecordSet(bad, {GridColumn::key(QStringLiteral("x"))}), 0);
    QCOMPARE(g.rows(), 17);
    QCOMPARE(g.text(1, 0), QString());
}

void TstGrid::fillKeepsRecordPosition()
{
    test::SeamGuard seams;
    test::TempDb db;
    QVERIFY(db.ok);
    for (int i = 1; i <= 5; ++i)
        QVERIFY(db.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)",
                               {i, QStringLiteral("C%1").arg(i)})));
    RecordSet rs = db.db.query(Sql("SELECT * FROM CLIENTE ORDER BY cd_Cliente"));
    // Two moves from the first record leave the cursor on code 3. The fill must read every record
    // and then put the cursor back there.
    rs.moveNext();
    rs.moveNext();
    GridWidget g;
    g.fillFromRecordSet(rs, {GridColumn::key(QStringLiteral("cd_Cliente"))});
    QCOMPARE(rs.intValue(QStringLiteral("cd_Cliente")), 3);
    rs.moveLast();
    // Moving past the last record reaches eof. A fill from eof still shows all 5 records and
    // leaves the set at eof.
    rs.moveNext();
    QVERIFY(rs.eof());
    g.fillFromRecordSet(rs, {GridColumn::key(QStringLiteral("cd_Cliente"))});
    QVERIFY(rs.eof());
    QCOMPARE(g.text(5, 0), QStringLiteral("5"));
}

void TstGrid::rowData()
{
    GridWidget g;
    // setRowData takes rows, not columns. A short row leaves its missing cells blank, and the
    // three-cell row widens the grid to 3 columns, whose third title is empty.
    g.setRowData({QStringLiteral("cod"), QStringLiteral("Nome")},
                 {{QStringLiteral("1"), QStringLiteral("Ana")},
                  {QStringLiteral("2")},
                  {QStringLiteral("3"), QStringLiteral("Caio"), QStringLiteral("extra")}});
    QCOMPARE(g.cols(), 3);
    QCOMPARE(g.rows(), 17);
    QCOMPARE(g.text(1, 1), QStringLiteral("Ana"));
    QCOMPARE(g.text(2, 1), QString());
    QCOMPARE(g.text(3, 2), QStringLiteral("extra"));
    QCOMPARE(g.text(0, 2), QString());
    // An exact size when the screen asks for one row per record.
    g.setRowData({QStringLiteral("cod")}, {{QStringLiteral("1")}, {QStringLiteral("2")}}, 0);
    QCOMPARE(g.rows(), 3);
}

void TstGrid::gridWithoutTitleRow()
{
    GridWidget g;
    g.setCols(3);
    g.setRows(4);
    g.setText(0, 2, QStringLiteral("Título"));
    g.setText(1, 2, QStringLiteral("Um"));
    // Without a title row the header is hidden, and row 0 becomes the first view row. The row
    // count and every row's text stay as they were.
    g.setFixedRows(0);
    QCOMPARE(g.fixedRows(), 0);
    QVERIFY(g.horizontalHeader()->isHidden());
    // Every row keeps its number and its text.
    QCOMPARE(g.rows(), 4);
    QCOMPARE(g.text(0, 2), QStringLiteral("Título"));
    QCOMPARE(g.text(1, 2), QStringLiteral("Um"));
    QCOMPARE(g.model()->rowCount(), 4);
    QCOMPARE(g.model()->index(0, 2).data().toString(), QStringLiteral("Título"));

    // With no titles and 16 rows asked for, data starts at grid row 0: column 0 holds "9" and "8",
    // and "Rua B" is grid row 1 of column 2.
    g.setData({}, {QStringList{QStringLiteral("9"), QStringLiteral("8")}, QStringList{QStringLiteral("x")},
                   QStringList{QStringLiteral("Rua A"), QStringLiteral("Rua B")}},
              16);
    QCOMPARE(g.rows(), 16);
    QCOMPARE(g.text(0, 0), QStringLiteral("9"));
    QCOMPARE(g.text(1, 2), QStringLiteral("Rua B"));
    QCOMPARE(g.text(0, 1), QStringLiteral("x"));
    g.setText(0, 1, QString());
    QCOMPARE(g.text(0, 1), QString());
    // With no title row, row 0 is a data row, so it can be made current.
    g.setCurrentRow(0);
    QCOMPARE(g.currentRow(), 0);

    // Setting one fixed row again turns row 0, "9" in column 0, back into the header without
    // moving any text.
    g.setFixedRows(1);
    QCOMPARE(g.rows(), 16);
    QCOMPARE(g.text(0, 0), QStringLiteral("9"));
    QCOMPARE(g.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("9"));
    QCOMPARE(g.text(1, 2), QStringLiteral("Rua B"));
}

void TstGrid::alignment()
{
    GridWidget g;
    // Columns again: view row 0 is "1.500,00" and "Rua A", and view row 1 is "texto" and "12".
    g.setData({QStringLiteral("a"), QStringLiteral("b")},
              {QStringList{QStringLiteral("1.500,00"), QStringLiteral("Rua A")},
               QStringList{QStringLiteral("texto"), QStringLiteral("12")}});
    // Reads the horizontal part of the alignment the model reports for one view cell.
    auto horiz = [&g](int viewRow, int col) {
        return Qt::Alignment(g.model()->index(viewRow, col).data(Qt::TextAlignmentRole).toInt())
            & Qt::AlignHorizontal_Mask;
    };
    // General alignment: numbers right, texts left.
    QCOMPARE(horiz(0, 0), Qt::AlignRight);
    QCOMPARE(horiz(1, 0), Qt::AlignLeft);
    QCOMPARE(horiz(1, 1), Qt::AlignRight);
    // A column alignment overrides that choice for every row of the column, and a vertical centre
    // is added to it.
    g.setColAlignment(0, Qt::AlignHCenter);
    QCOMPARE(horiz(0, 0), Qt::AlignHCenter);
    QCOMPARE(horiz(1, 0), Qt::AlignHCenter);
    QCOMPARE(g.colAlignment(0) & Qt::AlignVertical_Mask, Qt::AlignVCenter);
    g.setColAlignment(1, Qt::AlignLeft);
    QCOMPARE(horiz(1, 1), Qt::AlignLeft);
}

void TstGrid::clickSelectsWholeRow()
{
    GridWidget g;
    g.resize(600, 400);
    g.setData({QString(), QStringLiteral("Nome"), QStringLiteral("Bairro"), QStringLiteral("Valor")},
              numberedColumns(4, 30));
    // The key column is hidden, so the clicks below land on visible columns.
    g.setColWidthTwips(0, 1);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy spy(&g, &GridWidget::rowSelected);

    // Clicking grid row 3 (view row 2) emits rowSelected once with the grid row number, and
    // selects every column of that row.
    clickRow(g, 3, 2);
    QCOMPARE(g.currentRow(), 3);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 3);
    QVERIFY(g.selectionModel()->isRowSelected(2, QModelIndex()));
    QCOMPARE(g.selectedRows(), QList<int>{3});
    // Every column of the row, the hidden key too.
    for (int c = 0; c < 4; ++c)
        QVERIFY(g.selectionModel()->isSelected(g.model()->index(2, c)));
    QCOMPARE(g.text(g.currentRow(), 0), QStringLiteral("3:0"));

    QSignalSpy doubles(&g, &GridWidget::rowDoubleClicked);
    const QModelIndex five = g.model()->index(4, 1);
    // The single click and the double click on view row 4 emit one rowDoubleClicked for grid row
    // 5. The rowSelected signals from those clicks are then cleared.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(five).center());
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(five).center());
    QCOMPARE(doubles.count(), 1);
    QCOMPARE(doubles.first().at(0).toInt(), 5);
    spy.clear();

    clickRow(g, 5, 1);
    QCOMPARE(g.currentRow(), 5);
    QCOMPARE(g.selectedRows(), QList<int>{5});
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 5);

    // A click beside the rows selects nothing new.
    g.setData({QStringLiteral("a")}, numberedColumns(1, 2), 0);
    g.setColWidthTwips(0, 300);
    spy.clear();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(g.viewport()->width() - 2,
                                                                           g.viewport()->height() - 2));
    QCOMPARE(spy.count(), 0);
}

void TstGrid::keyReleaseSelectsWholeRow()
{
    GridWidget g;
    g.resize(600, 300);
    g.setData({QString(), QStringLiteral("Nome"), QStringLiteral("Bairro")}, numberedColumns(3, 40));
    g.setColWidthTwips(0, 1);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
    QSignalSpy spy(&g, &GridWidget::rowSelected);

    // After a fill the current row is 1, so Down moves to row 2, and Ctrl+End moves to the last
    // row, 40.
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.currentRow(), 2);
    QCOMPARE(g.selectedRows(), QList<int>{2});
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).toInt(), 2);

    QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(g.currentRow(), 40);
    QCOMPARE(g.selectedRows(), QList<int>{40});
    QCOMPARE(spy.last().at(0).toInt(), 40);

    // Any key: the release selects the current row even when it did not move.
    const int before = int(spy.count());
    // A key that does not move the cursor still selects the current row on release and emits
    // rowSelected again.
    QTest::keyClick(&g, Qt::Key_A);
    QCOMPARE(g.selectedRows(), QList<int>{40});
    QCOMPARE(spy.count(), before + 1);
    for (int c = 0; c < 3; ++c)
        QVERIFY(g.selectionModel()->isSelected(g.model()->index(39, c)));

    // Only the release selects: a press alone leaves the selection as it was.
    g.selectionModel()->clearSelection();
    // The press of Shift alone leaves the cleared selection empty, and only its release selects
    // row 40.
    QTest::keyPress(&g, Qt::Key_Shift);
    QVERIFY(g.selectedRows().isEmpty());
    QTest::keyRelease(&g, Qt::Key_Shift);
    QCOMPARE(g.selectedRows(), QList<int>{40});
}

void TstGrid::setCurrentRowSelects()
{
    GridWidget g;
    g.setData({QStringLiteral("a"), QStringLiteral("b")}, numberedColumns(2, 20));
    QSignalSpy spy(&g, &GridWidget::rowSelected);
    // setCurrentRow selects the row but emits no rowSelected.
    g.setCurrentRow(7);
    QCOMPARE(g.currentRow(), 7);
    QCOMPARE(g.selectedRows(), QList<int>{7});
    // Set by the screen, not by the user: no signal.
    QCOMPARE(spy.count(), 0);
    // The title row, negatives, rows past the 20 data rows and the int extremes are all ignored,
    // and the current row stays at 7.
    for (int bad : {0, -1, 21, 1000, INT_MIN, INT_MAX}) {
        g.setCurrentRow(bad);
        QCOMPARE(g.currentRow(), 7);
    }
}

void TstGrid::firstDataRowCurrentAfterFill()
{
    GridWidget g;
    // A fill makes row 1 current without selecting it.
    g.setData({QStringLiteral("a")}, numberedColumns(1, 5));
    QCOMPARE(g.currentRow(), 1);
    QVERIFY(g.selectedRows().isEmpty());
    g.setCurrentRow(4);
    // Shrinking the grid below the current row moves the cursor back to row 1. With no columns
    // there is no current row (-1), and reading text at -1 gives empty text.
    g.setRows(3); // the current row is gone: back to the first
    QCOMPARE(g.currentRow(), 1);
    g.setCols(0);
    QCOMPARE(g.currentRow(), -1);
    QCOMPARE(g.text(g.currentRow(), 0), QString());
}

void TstGrid::printsAsListSource()
{
    GridWidget g;
    g.setData({QString(), QStringLiteral("Nome")}, numberedColumns(2, 3));
    // Read through the ListSource interface, the grid gives the same padded rows, title row and
    // blank cells past the data.
    const ListSource& src = g;
    QCOMPARE(src.rows(), 17);
    QCOMPARE(src.cell(0, 1), QStringLiteral("Nome"));
    QCOMPARE(src.cell(3, 0), QStringLiteral("3:0"));
    QCOMPARE(src.cell(4, 0), QString());
}

void TstGrid::oddInputsNeverBreak_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("fixed");
    // Each row gives grid size, a target cell, a width and the fixed-row count, including both int
    // extremes and cells outside the grid.
    QTest::newRow("all zero") << 0 << 0 << 0 << 0 << 0 << 1;
    QTest::newRow("negative sizes") << -5 << -3 << -1 << -1 << -100 << 1;
    QTest::newRow("int min") << INT_MIN << INT_MIN << INT_MIN << INT_MIN << INT_MIN << INT_MIN;
    QTest::newRow("int max") << INT_MAX << INT_MAX << INT_MAX << INT_MAX << INT_MAX << INT_MAX;
    QTest::newRow("cell past the end") << 17 << 4 << 17 << 4 << 1 << 1;
    QTest::newRow("huge cell on small grid") << 2 << 2 << 1000000 << 3 << 1500 << 1;
    QTest::newRow("no title row, negative") << 3 << 3 << -2 << 1 << 1 << 0;
    QTest::newRow("no title row, zero rows") << 0 << 3 << 0 << 0 << 15 << 0;
    QTest::newRow("titles only") << 1 << 5 << 0 << 4 << 2000 << 1;
    QTest::newRow("many cols") << 3 << 100000 << 2 << 499 << 60 << 1;
}

void TstGrid::oddInputsNeverBreak()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, twips);
    QFETCH(int, fixed);
    GridWidget g;
    // The fixed rows are set before the size, so the clamped row count must still cover them.
    g.setFixedRows(fixed);
    g.setCols(cols);
    g.setRows(rows);
    // These are the limits that hold after any clamping: rows between fixedRows and kMaxRows,
    // columns between 0 and kMaxCols, and a model holding only the non-fixed rows.
    QVERIFY(g.rows() >= g.fixedRows());
    QVERIFY(g.rows() <= GridWidget::kMaxRows);
    QVERIFY(g.cols() >= 0 && g.cols() <= GridWidget::kMaxCols);
    QCOMPARE(g.model()->rowCount(), g.rows() - g.fixedRows());
    QCOMPARE(g.model()->columnCount(), g.cols());

    // Text is stored only for cells inside the clamped grid. Elsewhere setText does nothing and
    // text returns empty.
    const bool inside = row >= 0 && col >= 0 && row < g.rows() && col < g.cols();
    g.setText(row, col, QStringLiteral("v"));
    QCOMPARE(g.text(row, col), inside ? QStringLiteral("v") : QString());
    g.setColWidthTwips(col, twips);
    g.setColAlignment(col, Qt::AlignRight);
    g.setCurrentRow(row);
    g.colWidthTwips(col);
    g.isColHidden(col);
    QVERIFY(g.currentRow() >= -1 && g.currentRow() < g.rows());
    // clearData empties the data rows. After shrinking to one row, only text in the title row
    // survives.
    g.clearData();
    if (row >= g.fixedRows())
        QCOMPARE(g.text(row, col), QString());
    g.rowsFor(rows);
    g.setRows(1);
    QCOMPARE(g.text(row, col), row < g.fixedRows() && inside ? QStringLiteral("v") : QString());

    // Bulk fills with ragged, empty and oversized inputs.
    g.setData({}, {});
    QCOMPARE(g.cols(), 0);
    QCOMPARE(g.text(1, 0), QString());
    g.setData({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
              {QStringList{QStringLiteral("1")}, QStringList{}, QStringList{}, QStringList{QStringLiteral("4"), QStringLiteral("5")}},
              rows);
    QCOMPARE(g.cols(), 4);
    QCOMPARE(g.text(g.fixedRows() + 1, 3), QStringLiteral("5"));
    // A row-based fill whose first row is empty still puts "x" in column 0 of the second data row.
    g.setRowData({}, {{}, {QStringLiteral("x")}}, cols);
    QCOMPARE(g.text(g.fixedRows() + 1, 0), QStringLiteral("x"));
    // The grid is shown and events are processed to check that it also lays out and paints at
    // these odd sizes.
    g.show();
    QCoreApplication::processEvents();
}

void TstGrid::sortDirections_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("directions");
    // Each press returns the new direction of its key. The same key flips between asc and desc,
    // and any other key starts at asc and clears the previous one.
    QTest::newRow("first press ascends") << QStringList{"end"} << QStringList{"asc"};
    QTest::newRow("flips") << QStringList{"end", "end", "end"} << QStringList{"asc", "desc", "asc"};
    QTest::newRow("another button resets")
        << QStringList{"end", "end", "quartos", "end"} << QStringList{"asc", "desc", "asc", "asc"};
    QTest::newRow("each after the other") << QStringList{"end", "quartos", "valor", "end", "end"}
                                          << QStringList{"asc", "asc", "asc", "asc", "desc"};
    // Two buttons sharing one direction text use one key.
    QTest::newRow("shared direction") << QStringList{"diaria", "diaria", "diaria"}
                                      << QStringList{"asc", "desc", "asc"};
}

void TstGrid::sortDirections()
{
    QFETCH(QStringList, presses);
    QFETCH(QStringList, directions);
    SortState s;
    // A key that has never been pressed has an empty direction.
    QVERIFY(s.direction(QStringLiteral("end")).isEmpty());
    for (int i = 0; i < presses.size(); ++i) {
        QCOMPARE(s.press(presses[i]), directions[i]);
        QCOMPARE(s.direction(presses[i]), directions[i]);
        // After each press only the pressed key keeps a direction, and every other key reads
        // empty.
        for (const QString& other : {QStringLiteral("end"), QStringLiteral("quartos"), QStringLiteral("valor")})
            if (other != presses[i])
                QVERIFY(s.direction(other).isEmpty());
    }
    // reset clears all directions, so the next press on any key ascends again.
    s.reset();
    QCOMPARE(s.press(presses.last()), QStringLiteral("asc"));
}

void TstGrid::sortSpecFeedsRecordSet()
{
    test::SeamGuard seams;
    test::TempDb db;
    QVERIFY(db.ok);
    const QStringList names = {QStringLiteral("Bia"), QStringLiteral("Ana"), QStringLiteral("Caio")};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(db.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)", {i + 1, names[i]})));
    RecordSet rs = db.db.query(Sql("SELECT cd_Cliente, nm_Cliente FROM CLIENTE ORDER BY cd_Cliente"));
    SortState s;
    GridWidget g;
    const QVector<GridColumn> cols = {GridColumn::key(QStringLiteral("cd_Cliente")),
                                      GridColumn::text(QStringLiteral("Nome"), QStringLiteral("nm_Cliente"), 2000)};
    // sortSpec presses the button key and joins the field with the resulting direction. The first
    // call gives "nm_Cliente asc", and the second call on the same key gives desc, so the names
    // come out in reverse.
    const QString order = s.sortSpec(QStringLiteral("nome"), QStringLiteral("nm_Cliente"));
    QCOMPARE(order, QStringLiteral("nm_Cliente asc"));
    QVERIFY(rs.sort(order));
    g.fillFromRecordSet(rs, cols);
    QCOMPARE((QStringList{g.text(1, 1), g.text(2, 1), g.text(3, 1)}),
             (QStringList{QStringLiteral("Ana"), QStringLiteral("Bia"), QStringLiteral("Caio")}));
    QVERIFY(rs.sort(s.sortSpec(QStringLiteral("nome"), QStringLiteral("nm_Cliente"))));
    g.fillFromRecordSet(rs, cols);
    QCOMPARE((QStringList{g.text(1, 1), g.text(2, 1), g.text(3, 1)}),
             (QStringList{QStringLiteral("Caio"), QStringLiteral("Bia"), QStringLiteral("Ana")}));
}

QTEST_MAIN(TstGrid)
#include "tst_grid.moc"
