// zorva-test: both engines
// The panel's blocks without widgets, against a small register whose figures
// are known (PanelFixture.h).
#include "PanelFixture.h"
#include "TestSupport.h"

#include "data/RecordSet.h"
#include "panel/PanelData.h"
#include "panel/PanelReader.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Finds a counter definition by key with a linear scan of Panel::counters(). Returns nullptr when
// no key matches, which the callers check with QVERIFY.
const Panel::CounterDef* counter(const QString& key)
{
    for (const Panel::CounterDef& d : Panel::counters())
        if (d.key == key)
            return &d;
    return nullptr;
}

// Expected amounts are written as doubles and turned into Money here, so comparisons use Money's
// own equality rather than floating point.
Money m(double v) { return Money::fromDouble(v); }

// Keeps the order of the list, so twelve figures line up with the month order of the block under
// test.
QVector<Money> money(std::initializer_list<double> values)
{
    QVector<Money> out;
    for (double v : values)
        out << m(v);
    return out;
}

} // namespace

// Each private slot is one test case, and a slot ending in _data feeds the slot of the same name.
// Every database case builds its own TempDb, so no rows carry over between cases.
class TstPanelData : public QObject {
    Q_OBJECT
private slots:
    void counters_data();
    void counters();
    void countersOpenTheirLists();
    void adjustmentsDue();
    void receivedVsDue();
    void arrearsByAge();
    void occupancy();
    void commission();
    void emptyRegister();
    void failingBlockReportsItsError();
    void statementsBindTheirValues();
    void openAtLoginPerUser();
    void readerKeepsItsConnection();
    void readerReportsAConnectionThatFails();
    void monthLabels();
};

// Each row names one counter by key and the figures it must give on the fixture register at
// panelToday(): count, a second count, an amount, a date and the detail text. Amount and date are
// zero or invalid where a counter has none.
void TstPanelData::counters_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("second");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("detail");
    // 20/12 (2.100) and 27/12 (1.000); 15/12 belongs to a lease that ended,
    // 10/01 is past the 15 days.
    QTest::newRow("due soon") << "cntAVencer" << 2 << 0 << 3100.0 << QDate() << "R$ 3.100,00";
    // 10/08 (1.000), 25/09 (IPTU 70 only), 10/11 (1.000 + 50), 20/10
    // (2.100), 20/11 (2.100 + 30); 20/08 belongs to a replaced version.
    QTest::newRow("arrears") << "cntAtraso" << 5 << 0 << 6350.0 << QDate(2026, 8, 10)
                             << "R$ 6.350,00 sem encargos\nmais antigo: 10/08/2026";
    // One payment of 1.000,00 received in the reference month, so the count is 1 and the detail
    // repeats the amount.
    QTest::newRow("received this month") << "cntRecebidos" << 1 << 0 << 1000.0 << QDate() << "R$ 1.000,00";
    // 10/12 of lease 10; 20/07 of lease 11 belongs to its replaced version.
    QTest::newRow("not passed on") << "cntNaoRepassados" << 1 << 0 << 1000.0 << QDate() << "R$ 1.000,00";
    // The only row with a second figure: one lease ends within 30 days and two within 90, and the
    // detail text shows both numbers.
    QTest::newRow("ending") << "cntTerminando" << 1 << 2 << 0.0 << QDate() << "em 30 dias; 2 em 90 dias";
    // Zero on the bare fixture register. adjustmentsDue adds leases of its own to give this
    // counter something to count.
    QTest::newRow("adjustments due") << "cntReajustes" << 0 << 0 << 0.0 << QDate() << "contratos a reajustar";
    QTest::newRow("seasonal this week") << "cntTemporada" << 2 << 0 << 0.0 << QDate() << "reservas";
    QTest::newRow("free to rent") << "cntLivres" << 2 << 0 << 0.0 << QDate() << "imóveis";
}

// Seeds a fresh register, loads the one counter named by the row and checks every field. For every
// row the figure must be the count written as a plain number, whatever the amount.
void TstPanelData::counters()
{
    QFETCH(QString, key);
    QFETCH(int, count);
    QFETCH(int, second);
    QFETCH(double, amount);
    QFETCH(QDate, date);
    QFETCH(QString, detail);
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(addPanelRegister(t.db));
    const Panel::CounterDef* def = counter(key);
    QVERIFY(def);
    // The reference day is passed in rather than read from the clock. Windows such as 15 days or
    // this month are measured from panelToday(), so the expected figures stay fixed.
    const Panel::CounterResult r = Panel::loadCounter(t.db, *def, panelToday());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.value.count, count);
    QCOMPARE(r.value.second, second);
    QCOMPARE(r.value.amount, m(amount));
    QCOMPARE(r.value.date, date);
    QCOMPARE(r.value.figure, QString::number(count));
    QCOMPARE(r.value.detail, detail);
}

// Pins the number of counters and their order: eight entries, the same order as the rows of
// counters_data. Adding or moving a counter means updating both lists.
void TstPanelData::countersOpenTheirLists()
{
    QStringList entries;
    for (const Panel::CounterDef& d : Panel::counters())
        entries << d.menuEntry;
    QCOMPARE(entries, (QStringList{QStringLiteral("mnuRelAReceber"), QStringLiteral("mnuRelAtraso"),
                                   QStringLiteral("mnuRelPagtosRecebidos"), QStringLiteral("mnuRelNaoRepassados"),
                                   QStringLiteral("mnuRelRenovar"), QStringLiteral("mnuConsReajustes"),
                                   QStringLiteral("mnuConsTemporada"),
                                   QStringLiteral("mnuConsImovLocar")}));
}

// Adds seven leases of its own, on properties 20 to 26, to the fixture register. Checks that only
// leases with the anniversary in the reference month, still open, and not yet adjusted since, are
// counted.
void TstPanelData::adjustmentsDue()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(addPanelRegister(t.db));
    auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    // One seeded lease. An empty index keeps whatever addLease wrote. An invalid adjusted date
    // means no second version, and an invalid vacated date means the lease has not ended.
    struct Lease {
        int property;
        QDate start;
        QString index;
        QDate adjusted; // a version written by an adjustment
        QDate vacated;
    };
    // December is the anniversary month of all but the lease of March.
    const QVector<Lease> leases = {
        {20, d(2024, 12, 5), QString(), QDate(), QDate()},                 // due
        {21, d(2025, 12, 1), QStringLiteral("NENHUM"), QDate(), QDate()},  // no index
        {22, d(2023, 12, 10), QString(), d(2026, 12, 10), QDate()},       // already adjusted this month
        {23, d(2026, 12, 1), QString(), QDate(), QDate()},                 // began this year
        {24, d(2022, 12, 1), QStringLiteral("IPCA"), d(2025, 12, 1), QDate()}, // adjusted a year ago: due
        {25, d(2024, 12, 1), QString(), QDate(), d(2026, 6, 30)},          // ended
        {26, d(2024, 3, 1), QString(), QDate(), QDate()},                  // another month
    };
    // Every lease gets its property, lease number 1 and a first version dated at its start, so the
    // start date is the anniversary the counter reads.
    for (const Lease& l : leases) {
        QVERIFY(addProperty(t.db, l.property, QStringLiteral("Rua %1").arg(l.property), QStringLiteral("1"), 1));
        QVERIFY(addLease(t.db, l.property, 1, l.start, 2, 1, l.vacated));
        QVERIFY(addVersion(t.db, l.property, 1, l.start, 5));
        if (!l.index.isEmpty())
            QVERIFY(run(t.db, Sql("UPDATE LOCACAO SET cd_Indice = ? WHERE cd_Imovel = ?", {l.index, l.property})));
        // An adjustment is modelled as a second version whose movement row carries an adjustment
        // index and rate. That version's date is what the counter compares with the reference
        // month.
        if (l.adjusted.isValid()) {
            QVERIFY(addVersion(t.db, l.property, 1, l.adjusted, 5));
            QVERIFY(run(t.db, Sql("UPDATE MOV_LOCACAO SET cd_IndiceReajuste = 'IGPM', tx_Reajuste = 4.5"
                                  " WHERE cd_Imovel = ? AND dt_Movto = ?",
                                  {l.property, l.adjusted})));
        }
    }
    const Panel::CounterDef* def = counter(QStringLiteral("cntReajustes"));
    QVERIFY(def);
    // counters_data gives 0 for this key on the fixture register alone, so the 2 counted here come
    // only from the leases added above.
    const Panel::CounterResult r = Panel::loadCounter(t.db, *def, panelToday());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.value.count, 2);
    QCOMPARE(r.value.detail, QStringLiteral("contratos a reajustar"));
    // A month without anniversaries but the one of March.
    const Panel::CounterResult march = Panel::loadCounter(t.db, *def, d(2027, 3, 15));
    // A later reference day moves the anniversary month, so the same register is counted again
    // against March.
    QVERIFY2(march.ok, qPrintable(march.error));
    QCOMPARE(march.value.count, 2); // the lease of March 2026 and the one of March 2024
    QCOMPARE(march.value.detail, QStringLiteral("contratos a reajustar"));
}

// Checks the twelve-month chart of what fell due against what was received. Then checks that an
// amount typed on an unpaid instalment replaces the lease's rent in the due figure.
void TstPanelData::receivedVsDue()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(addPanelRegister(t.db));
    const Panel::ReceivedVsDue r = Panel::loadReceivedVsDue(t.db, panelToday());
    QVERIFY2(r.ok, qPrintable(r.error));
    // The month list ends with the reference month and starts eleven months earlier; each entry is
    // the first day of its month.
    QCOMPARE(r.months.first(), QDate(2026, 1, 1));
    QCOMPARE(r.months.last(), QDate(2026, 12, 1));
    // Jul: 2.000 paid; Aug: 1.000 + 2.000 (the replaced version's rent);
    // Sep: 2.100 paid + 70; Oct: 1.000 paid + 2.100; Nov: 1.050 + 2.130;
    // Dec: 1.000 paid + 2.100 + 800 + 1.000.
    QCOMPARE(r.due, money({0, 0, 0, 0, 0, 0, 2000, 3000, 2170, 3100, 3180, 4900}));
    // Received figures come only from paid instalments, so August and November, with nothing paid,
    // are zero.
    QCOMPARE(r.received, money({0, 0, 0, 0, 0, 0, 2000, 0, 2100, 1000, 0, 1000}));

    // An amount typed on an instalment not yet paid is what falls due for it,
    // in place of the lease's rent (November: 900 instead of 1.050).
    QVERIFY(t.db.exec(Sql("UPDATE ALUGUEL SET vl_aluguelInq = ? WHERE dt_DataPgtoRealInq IS NULL AND dt_Vencimento = ?",
                          {900, QDate(2026, 11, 10)})));
    // The update touched only the unpaid row due on the 10th of November. November drops by 150,
    // from 3.180 to 3.030, because 900 replaces the 1.050; every other month is unchanged.
    const Panel::ReceivedVsDue typed = Panel::loadReceivedVsDue(t.db, panelToday());
    QVERIFY2(typed.ok, qPrintable(typed.error));
    QCOMPARE(typed.due, money({0, 0, 0, 0, 0, 0, 2000, 3000, 2170, 3100, 3030, 4900}));
    QCOMPARE(typed.received, r.received);
}

// Splits the arrears into four age bands. The counts add up to the 5 of the arrears counter, and
// the amounts, 2.130 + 3.150 + 70 + 1.000, add up to its 6.350.
void TstPanelData::arrearsByAge()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(addPanelRegister(t.db));
    const Panel::ArrearsByAge r = Panel::loadArrearsByAge(t.db, panelToday());
    QVERIFY2(r.ok, qPrintable(r.error));
    // 22 days: 20/11; 32 and 53: 10/11 and 20/10; 78: 25/09; 124: 10/08.
    QCOMPARE((QVector<int>{r.count[0], r.count[1], r.count[2], r.count[3]}), (QVector<int>{1, 2, 1, 1}));
    // The second band's 3.150 is the 1.050 and the 2.100 of the two instalments it holds.
    QCOMPARE((QVector<Money>{r.amount[0], r.amount[1], r.amount[2], r.amount[3]}), money({2130, 3150, 70, 1000}));
}

void TstPanelData::occupancy()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(addPanelRegister(t.db));
    const Panel::Occupancy r = Panel::loadOccupancy(t.db, panelToday());
    QVERIFY2(r.ok, qPrintable(r.error));
    // Properties for rent, or rent and sale: 10, 11, 12, 13, 16.
    QCOMPARE(r.portfolio, 5);
    // 10 and 16 from January; 11 from March; 16 vacated on 31/08.
    QCOMPARE(r.leased, (QVector<int>{2, 2, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2}));
    // Index 2 is the third month, with 3 of the 5 properties leased, which is 60 percent.
    QCOMPARE(r.percent(2), 60.0);
}

// Each non-zero month of rents is one tenth of that month's received figure in receivedVsDue:
// 2.000, 2.100, 1.000 and 1.000 give 200, 210, 100 and 100.
void TstPanelData::commission()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(addPanelRegister(t.db));
    const Panel::Commission r = Panel::loadCommission(t.db, panelToday());
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rents, money({0, 0, 0, 0, 0, 0, 200, 0, 210, 100, 0, 100}));
    // 10% of 300.000,00 in November; the sale of October 2025 is too old.
    QCOMPARE(r.sales, money({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30000, 0}));
}

// A register with no rows. Every counter must still succeed with count 0, no amount and figure
// "0". Occupancy must report 0.0 percent for an empty portfolio rather than fail on the zero.
void TstPanelData::emptyRegister()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    for (const Panel::CounterDef& d : Panel::counters()) {
        const Panel::CounterResult r = Panel::loadCounter(t.db, d, panelToday());
        QVERIFY2(r.ok, qPrintable(d.key + r.error));
        QCOMPARE(r.value.count, 0);
        QCOMPARE(r.value.amount, Money{});
        QCOMPARE(r.value.figure, QStringLiteral("0"));
    }
    const Panel::Occupancy o = Panel::loadOccupancy(t.db, panelToday());
    QVERIFY(o.ok);
    QCOMPARE(o.percent(0), 0.0);
    QVERIFY(Panel::loadCommission(t.db, panelToday()).ok);
}

// Breaks only the commission block by dropping the sales table, then checks its error and that the
// other blocks still read.
void TstPanelData::failingBlockReportsItsError()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(addPanelRegister(t.db));
    QVERIFY(t.db.exec(Sql("DROP TABLE VENDAS")));
    const Panel::Commission c = Panel::loadCommission(t.db, panelToday());
    QVERIFY(!c.ok);
    // The fixed prefix is 36 characters long, so a length above 40 needs at least five characters
    // of the engine's message after it.
    QVERIFY(c.error.startsWith(QStringLiteral("Não foi possível ler estes números: ")));
    QVERIFY(c.error.size() > 40); // the engine's own reason follows
    // The other blocks are not touched by it.
    QVERIFY(Panel::loadReceivedVsDue(t.db, panelToday()).ok);
    const Panel::CounterResult a = Panel::loadCounter(t.db, *counter(QStringLiteral("cntAtraso")), panelToday());
    QVERIFY(a.ok);
    // The same 5 as in counters_data: the arrears counter does not read the dropped table.
    QCOMPARE(a.value.count, 5);
}

void TstPanelData::statementsBindTheirValues()
{
    // Dates travel as bound values, never in the text.
    const QDate today = panelToday();
    QVector<Sql> all = {Panel::receivedVsDueSql(today), Panel::arrearsByAgeSql(today), Panel::occupancySql(today),
                        Panel::commissionSql(today)};
    for (const Panel::CounterDef& d : Panel::counters())
        all << d.statement(false, today) << d.statement(true, today);
    for (const Sql& s : all) {
        // Each '?' in the text must have exactly one bound value. The count assumes no '?' appears
        // inside a literal.
        QCOMPARE(int(s.text.count(QLatin1Char('?'))), int(s.binds.size()));
        // The fixture's reference day falls in 2026, so that year appearing in the text would mean
        // a date was written into the SQL.
        QVERIFY2(!s.text.contains(QStringLiteral("2026")), qPrintable(s.text));
    }
}

// The open-at-login flag is kept per user code. Unset reads as false, setting it for user 7 leaves
// user 8 false, and clearing it reads false again.
void TstPanelData::openAtLoginPerUser()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(!Panel::openAtLogin(t.db, 7));
    QString why;
    QVERIFY2(Panel::setOpenAtLogin(t.db, 7, true, &why), qPrintable(why));
    QVERIFY(Panel::openAtLogin(t.db, 7));
    QVERIFY(!Panel::openAtLogin(t.db, 8));
    QVERIFY(Panel::setOpenAtLogin(t.db, 7, false, &why));
    QVERIFY(!Panel::openAtLogin(t.db, 7));
}

// monthStarts gives kMonths first-of-month dates ending with the reference day's month, here from
// April of the year before to March. monthLabel gives a short month name and a two-digit year.
void TstPanelData::monthLabels()
{
    const QVector<QDate> months = Panel::monthStarts(QDate(2026, 3, 31));
    QCOMPARE(months.size(), Panel::kMonths);
    QCOMPARE(months.first(), QDate(2025, 4, 1));
    QCOMPARE(Panel::monthLabel(months.first()), QStringLiteral("abr/25"));
    QCOMPARE(Panel::monthLabel(months.last()), QStringLiteral("mar/26"));
}

namespace {

// Runs one job on the reader and waits for its report.
bool runOn(PanelReader& reader, const QString& path, const std::function<bool(Database*, const QString&)>& job)
{
    // Set only by the completion callback, so it tells a real report apart from the timeout.
    bool reported = false;
    QEventLoop loop;
    // The callback quits the local loop. The loop must be running for the reader's report to reach
    // this thread.
    reader.run(path, job, [&]() {
        reported = true;
        loop.quit();
    });
    // A 20-second guard: a reader that never reports ends the wait, and runOn returns false.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    return reported;
}

} // namespace

void TstPanelData::readerKeepsItsConnection()
{
    // A temporary table lives as long as its connection: the second job sees
    // the first one's, the job after a failed one starts on a new connection.
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(addPanelRegister(t.db));
    const QString path = t.db.path();
    PanelReader reader;
    // seenAfterFailure starts true, so the last check proves the third job really set it to false.
    bool created = false, seen = false, seenAfterFailure = true;
    QThread* jobThread = nullptr;
    QString openError;
    // The job gets the reader's Database, null when opening failed, and the reason in why.
    // openError keeps that reason so it shows in the check below.
    QVERIFY(runOn(reader, path, [&](Database* db, const QString& why) {
        jobThread = QThread::currentThread();
        openError = why;
        created = db && db->exec(Sql("CREATE TEMP TABLE painel_marca (n INTEGER)"));
        return true;
    }));
    QVERIFY2(created, qPrintable(openError));
    // The job ran on a thread other than the test's own.
    QVERIFY(jobThread && jobThread != QThread::currentThread());
    QVERIFY(runOn(reader, path, [&](Database* db, const QString&) {
        // The temporary table is still there, so the second job ran on the first job's connection.
        seen = db && db->query(Sql("SELECT COUNT(*) FROM painel_marca")).isValid();
        return false; // as a block whose statement failed
    }));
    QVERIFY(seen);
    QVERIFY(runOn(reader, path, [&](Database* db, const QString&) {
        // The query on the temporary table must now fail: the previous job returned false and this
        // job runs on a new connection.
        seenAfterFailure = db && db->query(Sql("SELECT COUNT(*) FROM painel_marca")).isValid();
        // What the panel reads still comes from the register.
        return db && Panel::loadReceivedVsDue(*db, panelToday()).ok;
    }));
    QVERIFY(!seenAfterFailure);
}

// Points the reader at a file under a directory that does not exist, so opening fails. The reader
// must still run the job, with a null database and a reason.
void TstPanelData::readerReportsAConnectionThatFails()
{
    SeamGuard seams;
    QTemporaryDir dir;
    PanelReader reader;
    // Starts non-null, so the check below proves the reader passed a null pointer rather than the
    // job never running.
    Database* given = reinterpret_cast<Database*>(1);
    QString reason;
    QVERIFY(runOn(reader, dir.filePath(QStringLiteral("nao-existe/painel.mdb")), [&](Database* db, const QString& why) {
        given = db;
        reason = why;
        return false;
    }));
    QVERIFY(!given);
    QVERIFY(!reason.isEmpty());
}

// The panel's blocks need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstPanelData)
#include "tst_paneldata.moc"
