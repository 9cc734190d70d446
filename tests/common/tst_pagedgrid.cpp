// zorva-test: both engines
// A grid showing rows read a page at a time: only what is shown is read, the
// rest as asked for; every row comes in the order of the statement; a sort
// asked of the engine keeps the rows that tie in the order shown, as a
// re-sort in memory did; the print interface reads every row.
#include "TestSupport.h"

#include "common/GridWidget.h"
#include "data/PagedQuery.h"
#include "data/RecordSet.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

constexpr int kRows = 1000;

// A table of kRows rows: key, a name that repeats in varying case (and is
// null now and then), a group of ten.
bool fill(Database& db)
{
    if (!db.exec(Sql("CREATE TABLE PAGED_T (cd_Chave INTEGER PRIMARY KEY, nm_Nome VARCHAR(40), nu_Grupo INTEGER)")))
        return false;
    // The groups, looked up by a list that reads them for a page's rows only.
    if (!db.exec(Sql("CREATE TABLE PAGED_G (cd_Grupo INTEGER PRIMARY KEY, nu_Grupo INTEGER)")))
        return false;
    Transaction tx(db);
    for (int g = 0; g < 10; ++g)
        if (!db.exec(Sql("INSERT INTO PAGED_G (cd_Grupo, nu_Grupo) VALUES (?, ?)", {g, g})))
            return false;
    const QStringList names = {QStringLiteral("beatriz"), QStringLiteral("Ana"), QStringLiteral("carlos"),
                               QStringLiteral("ANA"), QStringLiteral("Bruno")};
    for (int i = 1; i <= kRows; ++i) {
        const QVariant name = i % 7 == 0 ? QVariant() : QVariant(names[i % names.size()]);
        if (!db.exec(Sql("INSERT INTO PAGED_T (cd_Chave, nm_Nome, nu_Grupo) VALUES (?, ?, ?)", {(i * 37) % 1009, name, i % 10})))
            return false;
    }
    return tx.commit();
}

PagedQuery query(bool lookups = false)
{
    PagedQuery q(Sql("SELECT T.cd_Chave AS cd_Chave, T.nm_Nome AS nm_Nome, T.nu_Grupo AS nu_Grupo FROM PAGED_T T"
                     " WHERE T.nu_Grupo <> ?",
                     {9}),
                 {{QStringLiteral("T.cd_Chave"), false, false, false}});
    if (lookups)
        q.setLookups(QStringLiteral("K.cd_Chave AS cd_Chave, K.nm_Nome AS nm_Nome, G.nu_Grupo AS nu_Grupo"),
                     QStringLiteral("JOIN PAGED_G G ON G.cd_Grupo = K.nu_Grupo"));
    return q;
}

QStringList texts(const RecordSet& rs)
{
    return {rs.value(QStringLiteral("cd_Chave")).toString(), rs.value(QStringLiteral("nm_Nome")).toString(),
            rs.value(QStringLiteral("nu_Grupo")).toString()};
}

const QStringList kTitles = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Grupo")};

// The grid shows `q` over the table a page at a time; returns its rows.
int showPaged(GridWidget& g, Database& db, const PagedQuery& q = query())
{
    return g.setSource(kTitles, std::make_shared<PagedRows>(&db, q, texts));
}

// The rows a grid shows, read through its print interface.
QStringList shown(const ListSource& g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out << g.cell(r, 0) + QLatin1Char('|') + g.cell(r, 1) + QLatin1Char('|') + g.cell(r, 2);
    return out;
}

QStringList allInMemory(Database& db, const QStringList& sorts)
{
    RecordSet rs = db.query(Sql("SELECT cd_Chave, nm_Nome, nu_Grupo FROM PAGED_T WHERE nu_Grupo <> 9 ORDER BY cd_Chave"));
    for (const QString& s : sorts)
        rs.sort(s);
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << texts(rs).join(QLatin1Char('|'));
    return out;
}

} // namespace

class TstPagedGrid : public QObject {
    Q_OBJECT

private slots:
    void showsFirstScreenReadingOnePage();
    void sortsAskedOfTheEngineKeepTiesAsShown_data();
    void sortsAskedOfTheEngineKeepTiesAsShown();
    void readingOnToTheEndTakesFewStatements();
    void screenTextsAndShapeChangesKeepRows();
    void countComesAfterFirstScreenful();
    void pageThatCannotBeReadIsTold();
};

void TstPagedGrid::showsFirstScreenReadingOnePage()
{
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(fill(t.db));
    GridWidget g;
    g.resize(400, 300);
    // Rows turned into texts, counted.
    int formatted = 0;
    auto rows = std::make_shared<PagedRows>(&t.db, query(), [&formatted](const RecordSet& rs) {
        ++formatted;
        return texts(rs);
    });
    QCOMPARE(g.setSource(kTitles, rows), 900);
    QCOMPARE(g.rows(), 901);
    QCOMPARE(g.text(0, 1), QStringLiteral("Nome"));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QCoreApplication::processEvents();
    // What is drawn is read with its page (after the count), and only the
    // rows drawn, a block of them, become texts.
    QCOMPARE(rows->statementsRun(), 2);
    QCOMPARE(g.rowsRead(), GridModel::kTextRows);
    QCOMPARE(formatted, GridModel::kTextRows);
    QVERIFY(!g.text(1, 0).isEmpty());
    QCOMPARE(g.currentRow(), 1);
    // The last row, asked for, is read with its page alone (the last 100
    // rows) and becomes texts with its block (900 rows end a block).
    const QStringList expected = allInMemory(t.db, {});
    QCOMPARE(g.text(900, 0) + QLatin1Char('|') + g.text(900, 1) + QLatin1Char('|') + g.text(900, 2), expected.last());
    QCOMPARE(rows->statementsRun(), 3);
    QCOMPARE(g.rowsRead(), 2 * GridModel::kTextRows);
    QCOMPARE(formatted, 2 * GridModel::kTextRows);
    QCOMPARE(g.text(901, 0), QString());
    // The print interface reads every row, in order, each turned into texts
    // once, in three more statements: the first page again (the grid holds
    // its first block), then onward twice as far each time.
    QCOMPARE(shown(g), expected);
    QCOMPARE(g.rowsRead(), 900);
    QCOMPARE(formatted, 900);
    QCOMPARE(rows->statementsRun(), 6);
    g.setCurrentRow(450);
    QCOMPARE(g.currentRow(), 450);
    QCOMPARE(g.selectedRows(), QList<int>{450});
}

void TstPagedGrid::sortsAskedOfTheEngineKeepTiesAsShown_data()
{
    QTest::addColumn<QStringList>("sorts"); // "column direction", pressed in turn
    // With lookups, a column is read for the rows of a page once it is cut.
    QTest::addColumn<bool>("lookups");
    QTest::newRow("as read") << QStringList{} << true;
    QTest::newRow("name ascending") << QStringList{"nm_Nome asc"} << false;
    QTest::newRow("name descending") << QStringList{"nm_Nome desc"} << false;
    QTest::newRow("name descending, looked up") << QStringList{"nm_Nome desc"} << true;
    QTest::newRow("group then name") << QStringList{"nu_Grupo asc", "nm_Nome asc"} << false;
    QTest::newRow("name, group, name again") << QStringList{"nm_Nome desc", "nu_Grupo desc", "nm_Nome asc"} << false;
    QTest::newRow("name, group, name again, looked up") << QStringList{"nm_Nome desc", "nu_Grupo desc", "nm_Nome asc"}
                                                         << true;
}

void TstPagedGrid::sortsAskedOfTheEngineKeepTiesAsShown()
{
    QFETCH(QStringList, sorts);
    QFETCH(bool, lookups);
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(fill(t.db));
    PagedQuery q = query(lookups);
    for (const QString& s : sorts) {
        const QStringList w = s.split(QLatin1Char(' '));
        const bool name = w[0] == QLatin1String("nm_Nome");
        q.sortBy({QStringLiteral("T.") + w[0], w[1] == QLatin1String("desc"), name, name});
    }
    GridWidget g;
    showPaged(g, t.db, q);
    const QStringList expected = allInMemory(t.db, sorts);
    QCOMPARE(shown(g), expected);
    // Read from the end first (the order turned round, then put back): the
    // same rows in the same places, nulls and ties included.
    GridWidget back;
    showPaged(back, t.db, q);
    QStringList tail;
    for (int r = 900; r > 650; --r)
        tail.prepend(back.text(r, 0) + QLatin1Char('|') + back.text(r, 1) + QLatin1Char('|') + back.text(r, 2));
    QCOMPARE(tail, expected.mid(650));
    QCOMPARE(shown(back), expected);
}

void TstPagedGrid::readingOnToTheEndTakesFewStatements()
{
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(fill(t.db));
    auto rows = std::make_shared<PagedRows>(&t.db, query(), texts);
    QCOMPARE(rows->count(), 900);
    std::vector<QStringList> page;
    QStringList all;
    for (int first = 0; first < 900; first += 100) {
        QVERIFY(rows->fetch(first, std::min(100, 900 - first), page));
        QCOMPARE(int(page.size()), std::min(100, 900 - first));
        for (const QStringList& r : page)
            all << r.join(QLatin1Char('|'));
    }
    QCOMPARE(all, allInMemory(t.db, {}));
    // The count, then the first page, then reads that double: 200, 400,
    // 300 (the rest).
    QCOMPARE(rows->statementsRun(), 4);
    // Rows asked for again, out of turn, are read again.
    QVERIFY(rows->fetch(10, 2, page));
    QCOMPARE(page[0].join(QLatin1Char('|')), all[10]);
    QCOMPARE(page[1].join(QLatin1Char('|')), all[11]);
    QVERIFY(!rows->fetch(899, 2, page));
    QCOMPARE(int(page.size()), 1);
}

void TstPagedGrid::screenTextsAndShapeChangesKeepRows()
{
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(fill(t.db));
    GridWidget g;
    showPaged(g, t.db);
    const QStringList expected = allInMemory(t.db, {});
    g.setText(5, 1, QStringLiteral("pago"));
    QCOMPARE(g.text(5, 1), QStringLiteral("pago"));
    QCOMPARE(g.text(5, 0), expected[4].section(QLatin1Char('|'), 0, 0));
    // A fourth column: every row is read into the grid and keeps its texts.
    g.setCols(4);
    QCOMPARE(g.rows(), 901);
    QCOMPARE(g.text(5, 1), QStringLiteral("pago"));
    QCOMPARE(g.text(900, 0), expected.last().section(QLatin1Char('|'), 0, 0));
    g.clearData();
    QCOMPARE(g.text(900, 0), QString());
    QCOMPARE(g.rows(), 901);
}

// A page that cannot be read (the server gone, the table locked away) leaves
// its rows empty and says so once, after the drawing that asked for it.
void TstPagedGrid::pageThatCannotBeReadIsTold()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(fill(t.db));
    GridWidget g;
    showPaged(g, t.db);
    QCOMPARE(g.rows(), 901);
    QVERIFY(!g.text(1, 0).isEmpty());
    QVERIFY(t.db.exec(Sql("DROP TABLE PAGED_T")));
    QVERIFY(g.text(700, 0).isEmpty());
    QVERIFY(g.text(450, 0).isEmpty());
    QVERIFY(seams.messages.shown.empty()); // not inside the reading
    QTRY_COMPARE(int(seams.messages.shown.size()), 1);
    QVERIFY(seams.messages.last().startsWith(QStringLiteral("Problema na base de dados - ")));
    QCoreApplication::processEvents();
    QCOMPARE(int(seams.messages.shown.size()), 1);
}

void TstPagedGrid::countComesAfterFirstScreenful()
{
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(fill(t.db));
    const QStringList& titles = kTitles;
    // A list that ends inside its first page is counted by reading it.
    auto few = std::make_shared<PagedRows>(
        &t.db,
        PagedQuery(Sql("SELECT cd_Chave, nm_Nome, nu_Grupo FROM PAGED_T WHERE nu_Grupo = ?", {3}),
                   {{QStringLiteral("cd_Chave"), false, false, false}}),
        texts);
    QCOMPARE(few->readFirst(GridModel::kPageRows), 100);
    QCOMPARE(few->count(), 100);
    QCOMPARE(few->statementsRun(), 1);

    // A longer one shows its first page; the count comes after it is drawn.
    auto rows = std::make_shared<PagedRows>(&t.db, query(), texts);
    QCOMPARE(rows->readFirst(GridModel::kPageRows), GridModel::kPageRows);
    rows->setCount(GridModel::kPageRows);
    GridWidget g;
    g.resize(400, 300);
    QCOMPARE(g.setSource(titles, rows), GridModel::kPageRows);
    int counted = 0;
    g.setPendingCount([&]() {
        ++counted;
        bool ok = false;
        const int n = t.db.scalar(query().countStatement(), &ok).toInt();
        QVERIFY(ok);
        rows->setCount(n);
        g.growSource(n);
    });
    QVERIFY(g.countPending());
    QCOMPARE(g.rows(), GridModel::kPageRows + 1);
    g.setCurrentRow(3);
    QCOMPARE(counted, 0);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QTRY_COMPARE(counted, 1);
    QVERIFY(!g.countPending());
    QCOMPARE(g.rows(), 901);
    // The current row and its selection stay; the first page was read once.
    QCOMPARE(g.currentRow(), 3);
    QCOMPARE(g.selectedRows(), QList<int>{3});
    QCOMPARE(rows->statementsRun(), 1);
    QCOMPARE(shown(g), allInMemory(t.db, {}));
    QCoreApplication::processEvents();
    QCOMPARE(counted, 1);

    // Asked for before it is drawn (a printout): the count is read at once;
    // a new fill drops a count still to come.
    GridWidget h;
    auto again = std::make_shared<PagedRows>(&t.db, query(), texts);
    QCOMPARE(again->readFirst(GridModel::kPageRows), GridModel::kPageRows);
    again->setCount(GridModel::kPageRows);
    h.setSource(titles, again);
    int hCounted = 0;
    h.setPendingCount([&]() {
        ++hCounted;
        again->setCount(900);
        h.growSource(900);
    });
    h.finishCount();
    QCOMPARE(hCounted, 1);
    QCOMPARE(shown(h), allInMemory(t.db, {}));
    h.setPendingCount([&]() { ++hCounted; });
    showPaged(h, t.db);
    QVERIFY(!h.countPending());
    h.finishCount();
    QCOMPARE(hCounted, 1);
    QCOMPARE(h.rows(), 901);
}

QTEST_MAIN(TstPagedGrid)
#include "tst_pagedgrid.moc"
