// zorva-test: both engines
// The yearly adjustment on the published 2023 and 2024 rates: the factor of
// twelve months, the rent kept on a negative rate unless the lease asks for
// the reduction, the lag, a missing month named, a lease without index, one
// adjustment per twelve months, instalments already paid kept, a lease
// changed meanwhile read again, and two workstations applying one month.
#include "AdjustFixture.h"

#include "adjustments/RentAdjustment.h"
#include "leases/LocacaoStore.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::test;
using namespace adjusttest;

namespace {

// Builds a month-to-rate map from a named fixture file, using PriceIndex::parseFile with nullptr
// as its third argument. QMap::insert replaces an existing key, so if a month appears twice the
// later row wins, and months iterate in ascending order.
QMap<QDate, PriceIndex::Rate> fileRates(const char* name)
{
    QVector<PriceIndex::FileRate> rows;
    PriceIndex::parseFile(readFixture(name), &rows, nullptr);
    QMap<QDate, PriceIndex::Rate> m;
    for (const auto& r : rows)
        m.insert(r.month, r.rate);
    return m;
}

// Linear search by property code. The returned pointer points into l.rows, so it stays valid only
// while that list lives unchanged; nullptr means the property is not listed.
const RentAdjustment::Row* rowOf(const RentAdjustment::MonthList& l, int imovel)
{
    for (const auto& r : l.rows)
        if (r.cdImovel == imovel)
            return &r;
    return nullptr;
}

// Months that hold more than one instalment of the lease (other charges aside).
QStringList duplicateMonths(Database& db, int imovel, int sq = 1)
{
    // The IS NULL branch is needed because in SQL `NULL <> 3` is not true, so without it rows with
    // no payment type would drop out of the count.
    RecordSet rs = db.query(Sql("SELECT dt_Vencimento FROM ALUGUEL WHERE cd_Imovel = ? AND sq_Locacao = ?"
                                " AND (cd_Pagtoinq IS NULL OR cd_Pagtoinq <> 3)",
                                {imovel, sq}));
    QMap<QString, int> n;
    // Keys are "yyyy-MM", so two instalments on different days of one month still count twice. For
    // example, 10/06/2024 and 15/06/2024 both give "2024-06".
    for (; rs.hasCurrent(); rs.moveNext())
        ++n[rs.date(QStringLiteral("dt_Vencimento")).toString(QStringLiteral("yyyy-MM"))];
    // QMap keys come out sorted, so months are listed in ascending order. The list is empty when
    // every month holds a single instalment, which is what the tests expect.
    QStringList out;
    for (auto it = n.cbegin(); it != n.cend(); ++it)
        if (it.value() > 1)
            out << it.key();
    return out;
}

// Shared setup for the database tests. ok is true only when the temporary database opened and both
// seeds succeeded; `&&` short-circuits, so nothing is seeded on a failed database. Tests first
// skip on t.unavailable, then require ok.
struct Fixture {
    TempDb t;
    bool ok = false;
    Fixture() { ok = t.ok && seedProperties(t.db) && seedRates(t.db); }
};

} // namespace

// QTest runs each private slot as one test. A slot named x_data supplies the rows for slot x,
// which reads them with QFETCH.
class TstRentAdjustment : public QObject {
    Q_OBJECT
private slots:
    void yearProducts_data();
    void yearProducts();
    void newRentRounding_data();
    void newRentRounding();
    void monthListAndApplyAll();
    void paidInstalmentsStay();
    void lagMovesTheWindow();
    void oncePerTwelveMonths();
    void leaseChangedMeanwhileIsReadAgain();
    void twoWorkstations();
    void endedAndExpiredLeases();
    void letterFields();
};

// Percentages are compared as display text, with a comma decimal and a " %" suffix.
void TstRentAdjustment::yearProducts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QDate>("anniversary");
    QTest::addColumn<QString>("percent");
    // A January anniversary with one month of lag uses January to December.
    QTest::newRow("IGP-M 2023") << QString::fromLatin1(kIgpmCsv) << QDate(2024, 1, 1) << "-3,18 %";
    // The same window a year later, read from the JSON fixtures, so both file formats are
    // exercised.
    QTest::newRow("IGP-M 2024") << QString::fromLatin1(kIgpmJson) << QDate(2025, 1, 1) << "6,54 %";
    QTest::newRow("IPCA 2023") << QString::fromLatin1(kIpcaCsv) << QDate(2024, 1, 1) << "4,62 %";
    QTest::newRow("IPCA 2024") << QString::fromLatin1(kIpcaJson) << QDate(2025, 1, 1) << "4,83 %";
    // With a lag of one the window is the twelve months ending the month before the anniversary
    // month. Here that is 05/2023 to 04/2024, the window lagMovesTheWindow also expects.
    QTest::newRow("IGP-M May 2024") << QString::fromLatin1(kIgpmCsv) << QDate(2024, 5, 1) << "-3,04 %";
}

void TstRentAdjustment::yearProducts()
{
    QFETCH(QString, file);
    QFETCH(QDate, anniversary);
    QFETCH(QString, percent);
    // The file name travels as a QString in the data table and is turned back into Latin-1 bytes
    // because fileRates takes a C string.
    const auto rates = fileRates(file.toLatin1().constData());
    // The second argument is the lag in months.
    const RentAdjustment::Window w = RentAdjustment::window(anniversary, 1);
    const RentAdjustment::Accumulated a = RentAdjustment::accumulate(rates, w);
    // complete() fails when any month of the window has no rate, so percent() is checked only
    // after it.
    QVERIFY(a.complete());
    QCOMPARE(RentAdjustment::percentText(a.percent()), percent);
}

// Amounts are whole cents here, multiplied by 100 into Money units, so one unit is a hundredth of
// a cent. Worked: 100000 × 0.96821716 = 96821.72 cents, rounded to 96822; 150000 × 1.04621114 =
// 156931.67, rounded to 156932.
void TstRentAdjustment::newRentRounding_data()
{
    QTest::addColumn<qlonglong>("rentCents");
    QTest::addColumn<double>("factor");
    QTest::addColumn<bool>("reduce");
    QTest::addColumn<qlonglong>("expectedCents");
    // A factor below one leaves the rent unchanged when reduce is false.
    QTest::newRow("kept on a negative rate") << 100000LL << 0.9682171608622683 << false << 100000LL;
    QTest::newRow("reduced when asked") << 100000LL << 0.9682171608622683 << true << 96822LL;
    QTest::newRow("raised") << 150000LL << 1.046211139305668 << false << 156932LL;
    // 100 × 1.0051 = 100.51 cents rounds up to 101, while 100 × 1.0049 = 100.49 rounds down to
    // 100: the new rent is rounded to the whole cent.
    QTest::newRow("above half a cent") << 100LL << 1.0051 << false << 101LL;
    QTest::newRow("below half a cent") << 100LL << 1.0049 << false << 100LL;
    QTest::newRow("no change") << 123456LL << 1.0 << true << 123456LL;
}

void TstRentAdjustment::newRentRounding()
{
    QFETCH(qlonglong, rentCents);
    QFETCH(double, factor);
    QFETCH(bool, reduce);
    QFETCH(qlonglong, expectedCents);
    const Money got = RentAdjustment::newRent(Money::fromUnits(rentCents * 100), factor, reduce);
    // Comparing in units against the expectation times 100 also requires the result to carry no
    // fraction of a cent.
    QCOMPARE(qlonglong(got.units()), expectedCents * 100);
}

void TstRentAdjustment::monthListAndApplyAll()
{
    Fixture f;
    // Without a configured PostgreSQL server the test is skipped rather than failed; f.ok is
    // checked only afterwards.
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    Database& db = f.t.db;
    // The first lease takes the spec's defaults, and the trailing comments give each property
    // number. Later leases change only the fields set before their makeLease, so settings carry
    // over: 14 keeps 13's bonus, 15 keeps it and IPCA, and 16 keeps IPCA.
    LeaseSpec s;
    s.start = d("10/01/2023");
    s.end = d("10/01/2026");
    QVERIFY(makeLease(db, s)); // 11: IGP-M, rent kept
    s.imovel = 12;
    s.reduce = true;
    QVERIFY(makeLease(db, s)); // 12: IGP-M with the reduction
    s.imovel = 13;
    s.reduce = false;
    s.indice = QStringLiteral("IPCA");
    // 1.350,00 with a 10 % bonus means a contractual rent of 1.500,00 (1.350 / 0.9), and the
    // adjustment is computed on the contractual figure.
    s.rentWithBonus = QStringLiteral("1.350,00");
    s.bonus = QStringLiteral("10");
    QVERIFY(makeLease(db, s)); // 13: IPCA, contractual 1.500,00
    s.imovel = 14;
    s.indice = PriceIndex::kNenhum;
    QVERIFY(makeLease(db, s)); // 14: no index
    s.imovel = 15;
    s.indice = QStringLiteral("IPCA");
    s.lag = 2;
    QVERIFY(makeLease(db, s)); // 15: two months of lag: December 2022 is missing
    s.imovel = 16;
    s.lag = 1;
    // A February start moves this lease's anniversary out of the January list.
    s.start = d("15/02/2023");
    s.payDay = 15;
    QVERIFY(makeLease(db, s)); // 16: February

    // Five rows: every lease with a January anniversary, adjustable or not. Lease 16 is absent
    // because its anniversary falls in February.
    RentAdjustment::MonthList l = RentAdjustment::monthList(db, QDate(2024, 1, 1));
    QVERIFY2(l.ok, qPrintable(l.error));
    QCOMPARE(l.rows.size(), 5);
    QCOMPARE(l.rows.first().cdImovel, 11);
    // Only 11, 12 and 13 can be adjusted; 14 has no index and 15 lacks a rate.
    QCOMPARE(l.adjustableCount(), 3);
    QCOMPARE(RentAdjustment::countAdjustable(db, QDate(2024, 1, 1)), 3);
    QCOMPARE(RentAdjustment::countAdjustable(db, QDate(2024, 2, 1)), 1);
    QCOMPARE(RentAdjustment::countAdjustable(db, QDate(2023, 1, 1)), 0); // the year of the start

    const auto* a = rowOf(l, 11);
    QVERIFY(a && a->adjustable);
    QCOMPARE(a->anniversary, d("10/01/2024"));
    QCOMPARE(RentAdjustment::windowText(a->months), QStringLiteral("01/2023 a 12/2023"));
    QCOMPARE(RentAdjustment::percentText(a->acc.percent()), QStringLiteral("-3,18 %"));
    // The 2023 IGP-M rate is negative and this lease does not ask for the reduction, so current
    // and proposed are both 1.000,00.
    QCOMPARE(a->current, Money::fromInt(1000));
    QCOMPARE(a->proposed, Money::fromInt(1000));
    QCOMPARE(a->firstDue, d("10/01/2024"));
    // 1.000,00 × 0.96821716 = 968,22, which is 9682200 units.
    QCOMPARE(rowOf(l, 12)->proposed, Money::fromUnits(9682200));
    QCOMPARE(rowOf(l, 13)->current, Money::fromInt(1500));
    // 1.500,00 × 1.04621114 = 1.569,32. It is computed from the contractual rent, not the 1.350,00
    // paid with the bonus.
    QCOMPARE(rowOf(l, 13)->proposed, Money::fromUnits(15693200));
    QVERIFY(!rowOf(l, 14)->adjustable);
    QCOMPARE(rowOf(l, 14)->reason, RentAdjustment::kMsgNenhum);
    QVERIFY(!rowOf(l, 15)->adjustable);
    // The two-month lag puts 12/2022 in the window, and the reason names both the index and that
    // month.
    QCOMPARE(rowOf(l, 15)->reason, QStringLiteral("falta a taxa do IPCA de 12/2022"));

    // The grid shows what the list holds.
    const ListGrid g = RentAdjustment::grid(l);
    // Records start at grid row 1, so row 5 is the fifth listed lease (15). Column 0 is the
    // property code, 7 the percentage, 9 the proposed rent (trimmed since the cell may carry
    // padding) and 11 the reason.
    QCOMPARE(g.records(), 5);
    QCOMPARE(g.cell(1, 0), QStringLiteral("11"));
    QCOMPARE(g.cell(1, 7), QStringLiteral("-3,18 %"));
    QCOMPARE(g.cell(2, 9).trimmed(), QStringLiteral("968,22"));
    QCOMPARE(g.cell(5, 11), QStringLiteral("falta a taxa do IPCA de 12/2022"));
    // The selection holds list indices: index 1 is lease 12, shown on grid row 2, whose column 2
    // then holds "X". Without a selection that cell is empty.
    QCOMPARE(RentAdjustment::grid(l, {1}).cell(2, 2), QStringLiteral("X"));
    QCOMPARE(g.cell(2, 2), QString());

    // Without a selection applyMany applies every adjustable lease of the month. That gives three
    // results for the five listed leases, none for 14 or 15.
    const QVector<RentAdjustment::Result> done = RentAdjustment::applyMany(db, QDate(2024, 1, 1));
    QCOMPARE(done.size(), 3);
    for (const auto& r : done)
        QVERIFY2(r.outcome == RentAdjustment::Outcome::Applied, qPrintable(r.message));
    // Lease 11 gets a new version at the unchanged 1.000,00; lease 14 stays at its contractual
    // 1.500,00.
    QCOMPARE(rentInForce(db, 11, 1), Money::fromInt(1000));
    QCOMPARE(rentInForce(db, 12, 1), Money::fromUnits(9682200));
    QCOMPARE(rentInForce(db, 13, 1), Money::fromUnits(15693200));
    QCOMPARE(rentInForce(db, 14, 1), Money::fromInt(1500));
    // The new version is dated the anniversary, keeps the other terms and
    // records the index and rate; the property and its bonus follow.
    RecordSet v = db.query(Sql("SELECT * FROM MOV_LOCACAO WHERE cd_Imovel = 13 AND dt_Movto = ?", {d("10/01/2024")}));
    QVERIFY(v.hasCurrent());
    QCOMPARE(v.text(QStringLiteral("cd_IndiceReajuste")), QStringLiteral("IPCA"));
    // QString::number ignores the locale, so the rate is checked with a point decimal; 4.62 is the
    // IPCA 2023 percentage.
    QCOMPARE(QString::number(v.doubleValue(QStringLiteral("tx_Reajuste")), 'f', 2), QStringLiteral("4.62"));
    QCOMPARE(v.doubleValue(QStringLiteral("tx_Bonificacao")), 10.0);
    QCOMPARE(v.money(QStringLiteral("vl_Imovel")), Money::fromUnits(14123900)); // 1.569,32 less 10 %
    QCOMPARE(v.date(QStringLiteral("dt_Termino")), d("10/01/2026"));
    // The guarantor is carried over from the previous version.
    QCOMPARE(v.intValue(QStringLiteral("cd_Fiador")), 9);
    QCOMPARE(Money::fromVariant(db.scalar(Sql("SELECT vl_Imovel FROM IMOVEL WHERE cd_Imovel = 13"))), Money::fromUnits(14123900));
    // The new version holds the open instalments before the anniversary (the
    // payment screen shows the version in force) and new ones from it to the
    // end, one a month.
    QCOMPARE(leasetest::dues(db, 13, 1, d("10/01/2024")), leasetest::monthly(d("10/01/2023"), 36, 10));
    // The lease still has 36 instalments in all: the adjustment reassigns and rewrites them rather
    // than adding new ones.
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL"), Sql("cd_Imovel = 13")), 36);
    QCOMPARE(duplicateMonths(db, 13), QStringList());

    // Afterwards every one of them is adjusted, and stays so.
    l = RentAdjustment::monthList(db, QDate(2024, 1, 1));
    QCOMPARE(l.adjustableCount(), 0);
    QCOMPARE(rowOf(l, 12)->reason, QStringLiteral("já reajustada em 10/01/2024"));
    // A second application is refused and the rent stays at 968,22.
    const auto again = RentAdjustment::applyOne(db, 12, 1, QDate(2024, 1, 1));
    QCOMPARE(again.outcome, RentAdjustment::Outcome::NotAdjustable);
    QCOMPARE(rentInForce(db, 12, 1), Money::fromUnits(9682200));
}

void TstRentAdjustment::paidInstalmentsStay()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    Database& db = f.t.db;
    LeaseSpec s;
    s.imovel = 12;
    s.start = d("10/01/2023");
    s.end = d("10/01/2026");
    s.reduce = true;
    QVERIFY(makeLease(db, s));
    // 2023 paid, and February 2024 paid in advance; January 2024 still open.
    QVERIFY(db.exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealInq = ?, vl_aluguelInq = 1000 WHERE cd_Imovel = 12"
                        " AND (dt_Vencimento < ? OR dt_Vencimento = ?)",
                        {d("05/01/2024"), d("01/01/2024"), d("10/02/2024")})));
    // The owner side of January to May 2023 is also marked paid, so the snapshot covers a filled
    // owner payment date too.
    QVERIFY(db.exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealProp = ? WHERE cd_Imovel = 12 AND dt_Vencimento < ?",
                        {d("06/01/2024"), d("01/06/2023")})));
    // Takes a snapshot of each instalment the tenant paid: number, movement date, due date, amount
    // and owner payment date. Equal snapshots before and after show the paid rows were neither
    // rewritten nor moved to the new version.
    auto paidRows = [&db] {
        RecordSet rs = db.query(Sql("SELECT sq_Pagto, dt_Movto, dt_Vencimento, vl_aluguelInq, dt_DataPgtoRealProp FROM ALUGUEL"
                                    " WHERE cd_Imovel = 12 AND dt_DataPgtoRealInq IS NOT NULL ORDER BY sq_Pagto"));
        QStringList out;
        for (; rs.hasCurrent(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(rs.intValue(QStringLiteral("sq_Pagto")))
                       .arg(rs.date(QStringLiteral("dt_Movto")).toString(Qt::ISODate),
                            rs.date(QStringLiteral("dt_Vencimento")).toString(Qt::ISODate),
                            rs.money(QStringLiteral("vl_aluguelInq")).toPlainText(),
                            rs.date(QStringLiteral("dt_DataPgtoRealProp")).toString(Qt::ISODate));
        return out;
    };
    const QStringList before = paidRows();
    // The twelve instalments of 2023 plus February 2024.
    QCOMPARE(before.size(), 13);

    // A month that lost its instalment (removed by hand) is made again.
    QVERIFY(db.exec(Sql("DELETE FROM ALUGUEL WHERE cd_Imovel = 12 AND dt_Vencimento = ?", {d("10/06/2024")})));

    const auto r = RentAdjustment::applyOne(db, 12, 1, QDate(2024, 1, 1));
    QVERIFY2(r.outcome == RentAdjustment::Outcome::Applied, qPrintable(r.message));
    QCOMPARE(paidRows(), before);
    // January at the new rent under the new version, February not again,
    // then March 2024 to December 2025, June made anew with the next number.
    QList<QDate> expected{d("10/01/2024")};
    expected += leasetest::monthly(d("10/03/2024"), 3, 10);
    expected += leasetest::monthly(d("10/07/2024"), 18, 10);
    expected << d("10/06/2024");
    // 1 + 3 + 18 + 1 = 23 open instalments under the new version; with the 13 paid rows that makes
    // 36.
    QCOMPARE(leasetest::dues(db, 12, 1, d("10/01/2024")), expected);
    QCOMPARE(duplicateMonths(db, 12), QStringList());
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL"), Sql("cd_Imovel = 12")), 36);
    // The open instalments keep their numbers; the new one takes the next.
    const QList<int> seqs = leasetest::seqs(db, 12, 1, d("10/01/2024"));
    // January 2024 keeps number 13, after the twelve of 2023. Number 14 is February, paid and
    // excluded, so March is 15.
    QCOMPARE(seqs.mid(0, 2), (QList<int>{13, 15}));
    // Numbers 1 to 36 already existed, June's 18 having been deleted, so the remade June takes 37,
    // one above the highest.
    QCOMPARE(seqs.last(), 37);
}

void TstRentAdjustment::lagMovesTheWindow()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    Database& db = f.t.db;
    LeaseSpec s;
    s.start = d("20/05/2023");
    s.end = d("20/05/2026");
    s.payDay = 20;
    s.rentWithBonus = QStringLiteral("1.500,00");
    // With the reduction asked for, the negative IGP-M rate lowers the rent.
    s.reduce = true;
    QVERIFY(makeLease(db, s));
    s.imovel = 12;
    s.lag = 2;
    QVERIFY(makeLease(db, s));
    // Both leases share the May anniversary, but each row's window follows its own lag.
    const RentAdjustment::MonthList l = RentAdjustment::monthList(db, QDate(2024, 5, 1));
    QVERIFY(l.ok);
    QCOMPARE(l.rows.size(), 2);
    const auto* one = rowOf(l, 11);
    const auto* two = rowOf(l, 12);
    QCOMPARE(RentAdjustment::windowText(one->months), QStringLiteral("05/2023 a 04/2024"));
    QCOMPARE(RentAdjustment::windowText(two->months), QStringLiteral("04/2023 a 03/2024"));
    // 1.500,00 × (1 − 3,04 %) ≈ 1.454,39, matching the May row of yearProducts. Lease 12's window,
    // one month earlier, gives 1.436,12.
    QCOMPARE(one->proposed, Money::fromUnits(14543900));
    QCOMPARE(two->proposed, Money::fromUnits(14361200));
    // The lag reaches a month without a rate: named.
    QVERIFY(PriceIndex::removeRate(db, QStringLiteral("IGPM"), QDate(2023, 4, 1), nullptr));
    const RentAdjustment::MonthList m = RentAdjustment::monthList(db, QDate(2024, 5, 1));
    QVERIFY(rowOf(m, 11)->adjustable);
    QVERIFY(!rowOf(m, 12)->adjustable);
    QCOMPARE(rowOf(m, 12)->reason, QStringLiteral("falta a taxa do IGP-M de 04/2023"));
    // applyOne also refuses a row that is not adjustable, so the rent stays at 1.500,00.
    QCOMPARE(RentAdjustment::applyOne(db, 12, 1, QDate(2024, 5, 1)).outcome, RentAdjustment::Outcome::NotAdjustable);
    QCOMPARE(rentInForce(db, 12, 1), Money::fromInt(1500));
}

void TstRentAdjustment::oncePerTwelveMonths()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    Database& db = f.t.db;
    LeaseSpec s;
    s.start = d("10/01/2023");
    // A four-year lease, so the second anniversary falls before its end.
    s.end = d("10/01/2027");
    QVERIFY(makeLease(db, s));
    QCOMPARE(RentAdjustment::applyOne(db, 11, 1, QDate(2024, 1, 1)).outcome, RentAdjustment::Outcome::Applied);
    // Twelve months later the next one is due, on the 2024 rates.
    const auto r = RentAdjustment::applyOne(db, 11, 1, QDate(2025, 1, 1));
    QVERIFY2(r.outcome == RentAdjustment::Outcome::Applied, qPrintable(r.message));
    // The 2023 rate was negative and not applied, so the rent was still 1.000,00; 1.000,00 ×
    // 1,0654 = 1.065,36.
    QCOMPARE(rentInForce(db, 11, 1), Money::fromUnits(10653600));
    QCOMPARE(duplicateMonths(db, 11), QStringList());
    // Four years give 48 instalments; the two adjustments added none.
    QCOMPARE(f.t.count(QStringLiteral("ALUGUEL"), Sql("cd_Imovel = 11")), 48);
    // An adjustment dated less than twelve months before the anniversary blocks it.
    QVERIFY(db.exec(Sql("UPDATE MOV_LOCACAO SET dt_Movto = ? WHERE cd_Imovel = 11 AND dt_Movto = ?",
                        {d("20/01/2025"), d("10/01/2025")})));
    const RentAdjustment::MonthList l = RentAdjustment::monthList(db, QDate(2026, 1, 1));
    QCOMPARE(rowOf(l, 11)->reason, QStringLiteral("já reajustada em 20/01/2025"));
}

void TstRentAdjustment::leaseChangedMeanwhileIsReadAgain()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    Database& db = f.t.db;
    LeaseSpec s;
    s.indice = QStringLiteral("IPCA");
    s.start = d("10/01/2023");
    s.end = d("10/01/2026");
    QVERIFY(makeLease(db, s));
    const RentAdjustment::MonthList l = RentAdjustment::monthList(db, QDate(2024, 1, 1));
    // 1.000,00 × 1,0462 = 1.046,21 on the IPCA 2023 rate.
    QCOMPARE(rowOf(l, 11)->proposed, Money::fromUnits(10462100));
    // Meanwhile the lease screen makes a new version at 1.100,00.
    LeaseForm form = leasetest::activeForm(LocacaoStore::loadActive(db, 11, d("05/01/2024")));
    form.alugBonif = QStringLiteral("1.100,00");
    QCOMPARE(LocacaoStore::save(db, form, 11, 7, d("05/01/2024")).outcome, SaveOutcome::Saved);
    // applyOne reads the lease again rather than using the list's row, so it starts from 1.100,00:
    // 1.100,00 × 1,04621114 = 1.150,83.
    const auto r = RentAdjustment::applyOne(db, 11, 1, QDate(2024, 1, 1));
    QCOMPARE(r.outcome, RentAdjustment::Outcome::Applied);
    QCOMPARE(r.row.current, Money::fromInt(1100));
    QCOMPARE(rentInForce(db, 11, 1), Money::fromUnits(11508300));
}

void TstRentAdjustment::twoWorkstations()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    LeaseSpec s;
    s.start = d("10/01/2023");
    s.end = d("10/01/2026");
    s.reduce = true;
    QVERIFY(makeLease(f.t.db, s));
    // A second connection to the same database plays the other workstation.
    Database other;
    QVERIFY(other.open(f.t.path).ok());
    // Both list the month; the other applies first.
    const auto mine = RentAdjustment::monthList(f.t.db, QDate(2024, 1, 1));
    const auto theirs = RentAdjustment::monthList(other, QDate(2024, 1, 1));
    QVERIFY(rowOf(mine, 11)->adjustable && rowOf(theirs, 11)->adjustable);
    // Each pair in the selection is the property and the lease sequence.
    QCOMPARE(RentAdjustment::applyMany(other, QDate(2024, 1, 1), {{11, 1}}).first().outcome, RentAdjustment::Outcome::Applied);
    const auto second = RentAdjustment::applyMany(f.t.db, QDate(2024, 1, 1), {{11, 1}});
    // The refusal comes from the database's current state, not from the list read earlier, which
    // still showed the lease as adjustable.
    QCOMPARE(second.first().outcome, RentAdjustment::Outcome::NotAdjustable);
    QCOMPARE(second.first().message, QStringLiteral("já reajustada em 10/01/2024"));
    // Adjustment versions are the MOV_LOCACAO rows with an index set, and exactly one exists.
    QCOMPARE(f.t.count(QStringLiteral("MOV_LOCACAO"), Sql("cd_Imovel = 11 AND cd_IndiceReajuste IS NOT NULL")), 1);
    QCOMPARE(rentInForce(f.t.db, 11, 1), Money::fromUnits(9682200));
    QCOMPARE(duplicateMonths(f.t.db, 11), QStringList());
}

void TstRentAdjustment::endedAndExpiredLeases()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    Database& db = f.t.db;
    LeaseSpec s;
    s.start = d("10/01/2023");
    s.end = d("10/01/2026");
    QVERIFY(makeLease(db, s));
    s.imovel = 12;
    s.end = d("10/01/2024"); // a twelve-month contract: nothing to adjust at its end
    QVERIFY(makeLease(db, s));
    RentAdjustment::MonthList l = RentAdjustment::monthList(db, QDate(2024, 1, 1));
    // Both leases are listed, and the one ending on its anniversary carries a reason.
    QCOMPARE(l.rows.size(), 2);
    QVERIFY(rowOf(l, 12)->reason.startsWith(QStringLiteral("o contrato termina em 10/01/2024")));
    // Ended after the list was read: not adjusted.
    QCOMPARE(LocacaoStore::cancel(db, 11, 1, d("02/01/2024")), CancelOutcome::Ended);
    const auto r = RentAdjustment::applyOne(db, 11, 1, QDate(2024, 1, 1));
    QCOMPARE(r.outcome, RentAdjustment::Outcome::NotAdjustable);
    // No adjustment version was written for either lease.
    QCOMPARE(f.t.count(QStringLiteral("MOV_LOCACAO"), Sql("cd_IndiceReajuste IS NOT NULL")), 0);
    l = RentAdjustment::monthList(db, QDate(2024, 1, 1));
    // The ended lease drops out of the list, while the expiring one is still shown.
    QCOMPARE(l.rows.size(), 1);
}

void TstRentAdjustment::letterFields()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    LeaseSpec s;
    s.indice = QStringLiteral("IPCA");
    s.start = d("10/01/2023");
    s.end = d("10/01/2026");
    QVERIFY(makeLease(f.t.db, s));
    const auto l = RentAdjustment::monthList(f.t.db, QDate(2024, 1, 1));
    // The letter date is passed separately and appears spelled out in dt_Carta.
    const ContractRecord rec = RentAdjustment::letterRecord(f.t.db, l.rows.first(), d("20/12/2023"));
    QMap<QString, QString> m;
    // Field names become map keys, so a repeated name would keep only its last value.
    for (const auto& field : rec)
        m.insert(field.name, field.value);
    QCOMPARE(m.value(QStringLiteral("nm_inq")), QStringLiteral("Bruno Lima"));
    QCOMPARE(m.value(QStringLiteral("nm_locador")), QStringLiteral("Ana Souza"));
    QCOMPARE(m.value(QStringLiteral("de_Indice")), QStringLiteral("IPCA (IBGE)"));
    QCOMPARE(m.value(QStringLiteral("de_Meses")), QStringLiteral("01/2023 a 12/2023"));
    QCOMPARE(m.value(QStringLiteral("tx_Acumulada")), QStringLiteral("4,62 %"));
    QCOMPARE(m.value(QStringLiteral("vl_Anterior")), QStringLiteral("1.000,00"));
    QCOMPARE(m.value(QStringLiteral("vl_Novo")), QStringLiteral("1.046,21"));
    QCOMPARE(m.value(QStringLiteral("dt_PrimeiroVencimento")), QStringLiteral("10/01/2024"));
    QCOMPARE(m.value(QStringLiteral("dt_Carta")), QStringLiteral("20 de dezembro de 2023"));
    // Only a fragment of the amount in words is checked; the full text is printed on failure.
    QVERIFY2(m.value(QStringLiteral("Valor_Extenso")).contains(QStringLiteral("quarenta e seis")),
             qPrintable(m.value(QStringLiteral("Valor_Extenso"))));
    // The shipped template names every field of the record.
    const QString path = findContractTemplate(RentAdjustment::kLetterTemplate, QStringLiteral(ZORVA_SOURCE_DIR "/resources/contracts"));
    QVERIFY(!path.isEmpty());
    QFile t(path);
    QVERIFY(t.open(QIODevice::ReadOnly));
    const QByteArray body = t.readAll();
    QVERIFY(isFillableTemplate(body));
    // Each field must appear as «name», either in Windows-1252 bytes or with the guillemets
    // written as the RTF hex escapes \'ab and \'bb.
    for (const auto& field : rec)
        QVERIFY2(body.contains(toWindows1252(QStringLiteral("«%1»").arg(field.name)))
                     || body.contains("\\'ab" + field.name.toLatin1() + "\\'bb"),
                 qPrintable(field.name));
}

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TstRentAdjustment)
#include "tst_rentadjustment.moc"
