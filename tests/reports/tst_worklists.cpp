// zorva-test: both engines
// The working lists without their screens: due dates, what each list takes
// and leaves, sorts, totals and the printed lists.
#include "TestSupport.h"
#include "WorkListFixture.h"

#include "common/Formats.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "data/SharedSettings.h"
#include "reports/AtrasoStore.h"
#include "reports/PgtoNaoRepasStore.h"
#include "reports/PgtoPeriodoStore.h"
#include "reports/VencLocStore.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Column `col` of every data row of a list.
QStringList column(const ListGrid& g, int col)
{
    QStringList out;
    // Row 0 is the title row (cell(0, 1) reads "Vencto." below), so data rows run from 1 to
    // records() inclusive.
    for (int r = 1; r <= g.records(); ++r)
        out << g.cell(r, col);
    return out;
}

QDate d(int y, int m, int day) { return QDate(y, m, day); }

} // namespace

// Each slot builds its own temporary register and fills it itself, so no test depends on rows
// another test wrote.
class TstWorkLists : public QObject {
    Q_OBJECT

private slots:
    void nextDueDate_data();
    void nextDueDate();
    void receivableListsDueWithinFifteenDays();
    void receivableTiesInPropertyOrder();
    void receivablePaidOnDue();
    void arrearsTakesUnpaidRowsOfCurrentTerms();
    void arrearsSorts();
    void arrearsPrintsWithoutFooter();
    void arrearsAmountsDueToday();
    void periodCheck_data();
    void periodCheck();
    void paymentsReceivedByKind_data();
    void paymentsReceivedByKind();
    void paymentsReceivedPrintsPeriodAndTotal();
    void notPassedOnListAndTotal();
    void notPassedOnEmptyPrintsBlankTotal();
};

// Each row gives a lease's due day, the day it is seen and the next due date expected; a due day
// the month lacks falls on the 1st of the month after.
void TstWorkLists::nextDueDate_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("due");
    QTest::newRow("today") << 12 << d(2026, 12, 12) << d(2026, 12, 12);
    // The 11th has already passed on 12 December, so the next due date is in January of the next
    // year.
    QTest::newRow("yesterday: next month") << 11 << d(2026, 12, 12) << d(2027, 1, 11);
    // April has no 31st, so the due date is 1 May whether today is the 20th or the 10th.
    QTest::newRow("31st in April, on the 20th") << 31 << d(2026, 4, 20) << d(2026, 5, 1);
    QTest::newRow("31st in April, on the 10th") << 31 << d(2026, 4, 10) << d(2026, 5, 1);
    QTest::newRow("30th in February") << 30 << d(2026, 2, 10) << d(2026, 3, 1);
    // 2028 is a leap year, so the 29th stays in February.
    QTest::newRow("29th of a leap February") << 29 << d(2028, 2, 1) << d(2028, 2, 29);
    QTest::newRow("passed on the 31st of January") << 5 << d(2026, 1, 31) << d(2026, 2, 5);
    // Seen on 31 January the 30th has passed; February has no 30th, so the next due date is 1
    // March, not a day of February.
    QTest::newRow("next month lacks the day") << 30 << d(2026, 1, 31) << d(2026, 3, 1);
    QTest::newRow("December to January") << 3 << d(2026, 12, 31) << d(2027, 1, 3);
    // A day outside 1 to 31 gives an invalid QDate rather than any date.
    QTest::newRow("no day") << 0 << d(2026, 4, 20) << QDate();
    QTest::newRow("day 32") << 32 << d(2026, 4, 20) << QDate();
}

void TstWorkLists::nextDueDate()
{
    QFETCH(int, day);
    QFETCH(QDate, today);
    QFETCH(QDate, due);
    QCOMPARE(VencLocStore::nextDueDate(day, today), due);
}

// Seen on 20 April only leases due in the next fifteen days are listed: lease 2 (the 19th) next
// falls on 19 May, 29 days ahead, lease 4 was paid on its due date and lease 6 ended on 31 March,
// so those three are left out.
void TstWorkLists::receivableListsDueWithinFifteenDays()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    Database& db = t.db;
    const QDate today = d(2026, 4, 20);
    QVERIFY(addClient(db, 1, "Ana Souza"));
    struct L { int im; int day; const char* tenant; };
    const L leases[] = {{1, 20, "Tiago Hoje"}, {2, 19, "Ulisses Ontem"}, {3, 31, "Vera Trinta"},
                        {4, 25, "Wagner Pago"}, {5, 25, "Xênia Outro Dia"}, {6, 22, "Yara Encerrada"},
                        {7, 22, "Zeca Versões"}, {8, 21, "Bia Depois"}, {9, 21, "Caio Encargos"}};
    for (const L& l : leases) {
        QVERIFY(addClient(db, 100 + l.im, QString::fromUtf8(l.tenant)));
        QVERIFY(addProperty(db, l.im, QStringLiteral("Rua %1").arg(l.im), QString::number(l.im * 10), 1));
        // Only property 6's lease gets an end date, 31 March, which is before today.
        QVERIFY(addLease(db, l.im, 1, d(2026, 1, 1), 100 + l.im, 1, l.im == 6 ? d(2026, 3, 31) : QDate()));
        // Lease 7 starts with the 5th as its day; the later version added below sets its current
        // day.
        QVERIFY(addVersion(db, l.im, 1, d(2026, 1, 1), l.im == 7 ? 5 : l.day));
    }
    // The current terms of lease 7 move its day from the 5th to the 22nd.
    QVERIFY(addVersion(db, 7, 1, d(2026, 3, 1), 22));
    // Paid exactly on the due date, and on another day.
    QVERIFY(addRow(db, 4, 1, 1, d(2026, 1, 1), d(2026, 4, 25), tenantPaid(d(2026, 4, 25), 900)));
    // Paid on the 24th for a due date of the 25th, so lease 5 stays on the list.
    QVERIFY(addRow(db, 5, 1, 1, d(2026, 1, 1), d(2026, 4, 25), tenantPaid(d(2026, 4, 24), 900)));
    // Paid on the due date and again later: the latest payment is another
    // day, so the row stays; other charges paid on the due date do not count.
    QVERIFY(addRow(db, 8, 1, 1, d(2026, 1, 1), d(2026, 4, 21), tenantPaid(d(2026, 4, 21), 900)));
    QVERIFY(addRow(db, 8, 1, 2, d(2026, 1, 1), d(2026, 5, 21), tenantPaid(d(2026, 4, 23), 900)));
    QVERIFY(addRow(db, 9, 1, 1, d(2026, 1, 1), d(2026, 4, 21), tenantPaid(d(2026, 4, 21), 50, 3)));
    // An unpaid instalment and an older payment do not matter.
    QVERIFY(addRow(db, 1, 1, 1, d(2026, 1, 1), d(2026, 3, 20), tenantPaid(d(2026, 3, 20), 900)));
    QVERIFY(addRow(db, 1, 1, 2, d(2026, 1, 1), d(2026, 4, 20)));

    VencLocStore s;
    QVERIFY(s.load(db, today));
    const ListGrid g = s.grid();
    // Rows come by due date; the 31st of lease 3 becomes 1 May, 11 days ahead, so it is listed
    // last.
    QCOMPARE(column(g, 2), (QStringList{"Tiago Hoje", "Bia Depois", "Caio Encargos", "Zeca Versões", "Xênia Outro Dia",
                                        "Vera Trinta"}));
    QCOMPARE(column(g, 1), (QStringList{"20/04/2026", "21/04/2026", "21/04/2026", "22/04/2026", "25/04/2026", "01/05/2026"}));
    QCOMPARE(column(g, 0), (QStringList{"1", "8", "9", "7", "5", "3"}));
    QCOMPARE(column(g, 4), (QStringList{"1", "1", "1", "1", "1", "1"}));
    // The address is the street, two spaces, the number and a trailing space.
    QCOMPARE(g.cell(1, 3), QStringLiteral("Rua 1  10 "));
    QCOMPARE(g.cell(0, 1), QStringLiteral("Vencto."));
    // This grid keeps 17 rows for six records and the title row, so its row count is not one per
    // record as in the arrears grid.
    QCOMPARE(g.rows(), 17);
    QCOMPARE(g.widthTwips(2), 3340);
    // Seen on the 10th, the 31st is 21 days ahead.
    QVERIFY(s.load(db, d(2026, 4, 10)));
    // On the 10th, 1 May is 21 days ahead, past the fifteen-day window.
    QVERIFY(!column(s.grid(), 2).contains(QStringLiteral("Vera Trinta")));
}

void TstWorkLists::receivableTiesInPropertyOrder()
{
    // Leases written in the reverse order of their properties: same-day rows
    // still come by property, so that a page always ends in the same place.
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    Database& db = t.db;
    QVERIFY(addClient(db, 1, "Ana Souza"));
    // Odd properties fall due on the 25th and even ones on the 22nd, and they are written from
    // property 4 down to 1.
    for (int im = 4; im >= 1; --im) {
        QVERIFY(addClient(db, 10 + im, QStringLiteral("Inquilino %1").arg(im)));
        QVERIFY(addProperty(db, im, QStringLiteral("Rua %1").arg(im), QStringLiteral("1"), 1));
        QVERIFY(addLease(db, im, 1, d(2026, 1, 1), 10 + im, 1));
        QVERIFY(addVersion(db, im, 1, d(2026, 1, 1), im % 2 ? 25 : 22));
    }
    VencLocStore s;
    QVERIFY(s.load(db, d(2026, 4, 20)));
    QCOMPARE(column(s.grid(), 2),
             (QStringList{"Inquilino 2", "Inquilino 4", "Inquilino 1", "Inquilino 3"}));
    QCOMPARE(column(s.grid(), 1), (QStringList{"22/04/2026", "22/04/2026", "25/04/2026", "25/04/2026"}));
}

void TstWorkLists::receivablePaidOnDue()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    Database& db = t.db;
    QVERIFY(addClient(db, 1, "Ana Souza"));
    QVERIFY(addClient(db, 2, "Bruno Lima"));
    QVERIFY(addProperty(db, 1, "Rua A", "1", 1));
    QVERIFY(addLease(db, 1, 1, d(2026, 1, 1), 2, 1));
    QVERIFY(addVersion(db, 1, 1, d(2026, 1, 1), 20));
    bool ok = false;
    // With no instalment at all the answer is no, and ok is set to true because the lookup itself
    // succeeded.
    QVERIFY(!VencLocStore::paidOn(db, 1, d(2026, 4, 20), &ok));
    QVERIFY(ok);
    QVERIFY(addRow(db, 1, 1, 1, d(2026, 1, 1), d(2026, 4, 20), tenantPaid(d(2026, 4, 20), 900)));
    QVERIFY(VencLocStore::paidOn(db, 1, d(2026, 4, 20)));
    // Only the exact day counts: the payment of the 20th does not answer for the 21st.
    QVERIFY(!VencLocStore::paidOn(db, 1, d(2026, 4, 21)));
    // Other charges paid later do not count.
    QVERIFY(addRow(db, 1, 1, 2, d(2026, 1, 1), d(2026, 4, 22), tenantPaid(d(2026, 4, 22), 50, 3)));
    QVERIFY(VencLocStore::paidOn(db, 1, d(2026, 4, 20)));
}

namespace {

// Lease 1/1 with an older and a current version, an ended lease 3/1 and a
// lease 4/1 whose tenant is no longer a client; seen on 12/12/2026.
void seedArrears(Database& db)
{
    QVERIFY(addClient(db, 1, "Ana Souza"));
    QVERIFY(addClient(db, 11, "Carla Dias"));
    QVERIFY(addClient(db, 13, "Bento Alves"));
    QVERIFY(addProperty(db, 1, "Rua das Flores", "10", 1));
    QVERIFY(addProperty(db, 3, "Av. Central", "30", 1));
    QVERIFY(addProperty(db, 4, "Travessa Sul", "40", 1));
    QVERIFY(addLease(db, 1, 1, d(2026, 1, 10), 11, 1));
    QVERIFY(addVersion(db, 1, 1, d(2026, 1, 10), 10));
    QVERIFY(addVersion(db, 1, 1, d(2026, 6, 1), 11));
    // This unpaid row is dated by the first version's start, 10 January, so the list leaves it
    // out: only rows of the current terms count.
    QVERIFY(addRow(db, 1, 1, 1, d(2026, 1, 10), d(2026, 3, 10)));                     // older version
    // Paid by the tenant, so left out of the arrears.
    QVERIFY(addRow(db, 1, 1, 2, d(2026, 6, 1), d(2026, 11, 11), tenantPaid(d(2026, 11, 11), 900)));
    QVERIFY(addRow(db, 1, 1, 3, d(2026, 6, 1), d(2026, 12, 11)));                     // yesterday
    // Due on the day the list is seen, 12 December, so not yet late and not listed.
    QVERIFY(addRow(db, 1, 1, 4, d(2026, 6, 1), d(2026, 12, 12)));                     // today
    // The charge has only an owner's payment and no tenant's, so it is still owed and lists with
    // code 3 in the hidden state column.
    Pay charge;
    charge.code = 3;
    charge.ownerDate = d(2026, 12, 1);
    charge.owner = 80;
    QVERIFY(addRow(db, 1, 1, 5, d(2026, 6, 1), d(2026, 12, 1), charge));              // other charges
    // Lease 3 ended on 31 May, but its row of 10 May was never paid, so it still lists, first by
    // due date.
    QVERIFY(addLease(db, 3, 1, d(2025, 6, 1), 13, 1, d(2026, 5, 31)));
    QVERIFY(addVersion(db, 3, 1, d(2025, 6, 1), 10));
    QVERIFY(addRow(db, 3, 1, 1, d(2025, 6, 1), d(2026, 5, 10)));
    // Tenant 99 is never added as a client, so this row lists with blank name and tenant columns.
    QVERIFY(addLease(db, 4, 1, d(2026, 1, 1), 99, 1));
    QVERIFY(addVersion(db, 4, 1, d(2026, 1, 1), 10));
    QVERIFY(addRow(db, 4, 1, 7, d(2026, 1, 1), d(2026, 10, 10)));
}

} // namespace

void TstWorkLists::arrearsTakesUnpaidRowsOfCurrentTerms()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seedArrears(t.db);
    AtrasoStore s;
    QVERIFY(s.load(t.db, d(2026, 12, 12)));
    const ListGrid g = s.grid();
    // Due dates ascending: 10 May, 10 October, the charge of 1 December and yesterday's row.
    QCOMPARE(column(g, 1), (QStringList{"10/05/2026", "10/10/2026", "01/12/2026", "11/12/2026"}));
    QCOMPARE(column(g, 2), (QStringList{"Bento Alves", "", "Carla Dias", "Carla Dias"}));
    QCOMPARE(g.cell(3, 3), QStringLiteral("Rua das Flores  10 "));
    // Hidden: tenant, lease, row number and state code.
    QCOMPARE(column(g, 4), (QStringList{"13", "", "11", "11"}));
    QCOMPARE(column(g, 6), (QStringList{"1", "7", "5", "3"}));
    // Only the other-charges row carries state code 3; the rent rows carry 0.
    QCOMPARE(column(g, 7), (QStringList{"0", "0", "3", "0"}));
    // Exactly one grid row per listed row.
    QCOMPARE(g.rows(), 5);
    AtrasoStore none;
    // On 10 May the earliest unpaid row falls due that same day, so nothing is late: count 0 and a
    // grid of only the title row.
    QVERIFY(none.load(t.db, d(2026, 5, 10)));
    QCOMPARE(none.count(), 0);
    QCOMPARE(none.grid().rows(), 1);
}

void TstWorkLists::arrearsSorts()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seedArrears(t.db);
    AtrasoStore s;
    QVERIFY(s.load(t.db, d(2026, 12, 12)));
    // Descending by date reverses the ascending order of the load.
    s.sort(AtrasoStore::kSortData, QStringLiteral("desc"));
    QCOMPARE(column(s.grid(), 1), (QStringList{"11/12/2026", "01/12/2026", "10/10/2026", "10/05/2026"}));
    // The blank name of client 99's row sorts before every name.
    s.sort(AtrasoStore::kSortInquilino, QStringLiteral("asc"));
    // Equal names keep the order they had.
    QCOMPARE(column(s.grid(), 2), (QStringList{"", "Bento Alves", "Carla Dias", "Carla Dias"}));
    // mid(2) takes the two Carla Dias rows, still in the descending date order of the sort before.
    QCOMPARE(column(s.grid(), 1).mid(2), (QStringList{"11/12/2026", "01/12/2026"}));
}

// Each row's days late and what it owes today: the rent with its fine (10 %)
// and interest (1 % a month from the due date), other charges as they are;
// a due date on a weekend or holiday moves on before the row counts as late.
void TstWorkLists::arrearsAmountsDueToday()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seedArrears(t.db);
    AtrasoStore s;
    QVERIFY(s.load(t.db, d(2026, 12, 12)));
    ListGrid g = s.grid();
    QCOMPARE(g.titles().value(8), QStringLiteral("Dias"));
    QCOMPARE(g.titles().value(9), QStringLiteral("Devido hoje"));
    QCOMPARE(column(g, 1), (QStringList{"10/05/2026", "10/10/2026", "01/12/2026", "11/12/2026"}));
    // Days late run from each due date to 12 December: 10 May gives 21 days of May, 183 for June
    // to November and 12 of December, 216 in all.
    QCOMPARE(column(g, 8), (QStringList{"216", "63", "11", "1"}));
    // 1.000,00 + 100,00 + 216 days (72,00); + 63 days (21,00); other charges
    // of nothing; + 1 day (0,33).
    QCOMPARE(column(g, 9), (QStringList{"1.172,00", "1.121,00", "0,00", "1.100,33"}));
    // 3.393,33 is 1.172,00 + 1.121,00 + 0,00 + 1.100,33.
    QCOMPARE(s.total(), Money::fromDouble(3393.33));
    // Sorting keeps each row's amount with it.
    s.sort(AtrasoStore::kSortData, QStringLiteral("desc"));
    QCOMPARE(column(s.grid(), 9), (QStringList{"1.100,33", "0,00", "1.121,00", "1.172,00"}));
    QCOMPARE(s.total(), Money::fromDouble(3393.33));

    // Printed on the row's own line, with the total.
    RecordingPagePrinter p;
    // The call returns 4 here, one per listed row; an empty list returns 0 further down.
    QCOMPARE(printStandardList(p, listParams(ListKind::RentsInArrears), s.grid(),
                               formatNumber(s.total(), QStringLiteral("##,##0.00"))),
             4);
    const auto row = p.log()->find(QStringLiteral("1.121,00"));
    QVERIFY(row);
    // Same y: the amount is printed on the line of its own due date.
    QCOMPARE(row->y, p.log()->find(QStringLiteral("10/10/2026"))->y);
    // The total is formatted with ##,##0.00 and printed after TOTAL R$.
    QVERIFY(p.log()->strings().contains(QStringLiteral("TOTAL R$ 3.393,33")));
    QVERIFY(p.log()->strings().contains(ListHeaders::Atraso));

    // Five grace days: yesterday's instalment is not late yet; the
    // rates of a lease version of its own apply.
    QString why;
    // The grace days are written to the shared settings; why carries the reason if the write
    // fails.
    QVERIFY2(SharedSettings::setValues(t.db, {{QStringLiteral("encargos.carencia"), QStringLiteral("5")}}, &why),
             qPrintable(why));
    // Only lease 4's version gets interest of 2 % a month.
    QVERIFY(t.db.exec(Sql("UPDATE MOV_LOCACAO SET tx_Juros = 2 WHERE cd_Imovel = 4")));
    QVERIFY(s.load(t.db, d(2026, 12, 12)));
    // Yesterday's row, within the grace days, owes just its 1.000,00; lease 4's 63 days at 2 % a
    // month now add 42,00 instead of 21,00; the first row stays at 1.172,00.
    QCOMPARE(column(s.grid(), 9), (QStringList{"1.172,00", "1.142,00", "0,00", "1.000,00"}));
}

void TstWorkLists::arrearsPrintsWithoutFooter()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seedArrears(t.db);
    AtrasoStore s;
    QVERIFY(s.load(t.db, d(2026, 12, 12)));
    RecordingPagePrinter p;
    // Printed with no total argument, the list still reports its four rows.
    QCOMPARE(printStandardList(p, listParams(ListKind::RentsInArrears), s.grid()), 4);
    const QStringList texts = p.log()->strings();
    QVERIFY(texts.contains(QStringLiteral("ALUGUÉIS EM ATRASO")));
    QVERIFY(texts.contains(QStringLiteral("11/12/2026")));
    QVERIFY(texts.contains(QStringLiteral("Rua das Flores  10 ")));
    // No printed string names a página, so no page footer is written.
    for (const QString& x : texts)
        QVERIFY2(!x.contains(QStringLiteral("página")), qPrintable(x));
    // The arrears list prints in landscape.
    QCOMPARE(p.log()->orientation(), int(PagePrinter::kLandscape));
}

void TstWorkLists::periodCheck_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    // An impossible start date and an empty one both point at the start box, focus 1.
    QTest::newRow("32nd of January") << "32/01/2025" << "01/02/2025" << PgtoPeriodoStore::kMsgInicio << 1;
    QTest::newRow("empty start") << "" << "01/02/2025" << PgtoPeriodoStore::kMsgInicio << 1;
    // A bad end date points at the end box, focus 2.
    QTest::newRow("bad end") << "01/01/2025" << "31/02/2025" << PgtoPeriodoStore::kMsgFim << 2;
    // An end before the start also points at the end box, not the start box.
    QTest::newRow("end before start") << "10/01/2025" << "09/01/2025" << PgtoPeriodoStore::kMsgOrdem << 2;
    // Equal dates are a valid one-day period: no message, focus 0.
    QTest::newRow("equal") << "10/01/2025" << "10/01/2025" << QString() << 0;
}

void TstWorkLists::periodCheck()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(int, focus);
    const PgtoPeriodoStore::Period p = PgtoPeriodoStore::checkPeriod(start, end);
    // ok holds exactly when no message is set.
    QCOMPARE(p.ok, message.isEmpty());
    QCOMPARE(p.message, message);
    QCOMPARE(p.focusBox, focus);
}

namespace {

// Payments around December 2026 on lease 1/1 (two versions).
void seedPayments(Database& db)
{
    QVERIFY(addClient(db, 1, "Ana Souza"));
    QVERIFY(addClient(db, 11, "Carla Dias"));
    QVERIFY(addProperty(db, 1, "Rua das Flores", "10", 1));
    QVERIFY(addLease(db, 1, 1, d(2026, 1, 10), 11, 1));
    QVERIFY(addVersion(db, 1, 1, d(2026, 1, 10), 10));
    QVERIFY(addVersion(db, 1, 1, d(2026, 6, 1), 10));
    QVERIFY(addRow(db, 1, 1, 1, d(2026, 6, 1), d(2026, 12, 1), tenantPaid(d(2026, 12, 1), 1000)));
    // Due on the 10th and paid on the 12th, this row lists by its payment date, the last day of
    // the tested period.
    QVERIFY(addRow(db, 1, 1, 2, d(2026, 6, 1), d(2026, 12, 10), tenantPaid(d(2026, 12, 12), 500.5, 0)));
    // Code 3 is the one kind listed under Diversos; the rows of codes 0 and 1 count as Aluguel.
    QVERIFY(addRow(db, 1, 1, 3, d(2026, 6, 1), d(2026, 12, 5), tenantPaid(d(2026, 12, 5), 80, 3)));
    // Paid on 30 November, just before the 1 to 12 December period tested below, so left out
    // there.
    QVERIFY(addRow(db, 1, 1, 4, d(2026, 6, 1), d(2026, 11, 30), tenantPaid(d(2026, 11, 30), 700)));
    QVERIFY(addRow(db, 1, 1, 5, d(2026, 6, 1), d(2026, 12, 13), tenantPaid(d(2026, 12, 13), 600)));
    // Dated by the older version's start, yet still listed among the payments received, on the
    // 3rd.
    QVERIFY(addRow(db, 1, 1, 6, d(2026, 1, 10), d(2026, 12, 3), tenantPaid(d(2026, 12, 3), 1234.56, 1)));
}

} // namespace

void TstWorkLists::paymentsReceivedByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QString>("total");
    QTest::newRow("Aluguel") << int(PgtoPeriodoStore::Aluguel)
                             << QStringList{"01/12/2026", "03/12/2026", "12/12/2026"} << " 2.735,06";
    QTest::newRow("Diversos") << int(PgtoPeriodoStore::Diversos) << QStringList{"05/12/2026"} << " 80,00";
    QTest::newRow("Todos") << int(PgtoPeriodoStore::Todos)
                           << QStringList{"01/12/2026", "03/12/2026", "05/12/2026", "12/12/2026"} << " 2.815,06";
}

void TstWorkLists::paymentsReceivedByKind()
{
    QFETCH(int, kind);
    QFETCH(QStringList, dates);
    QFETCH(QString, total);
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seedPayments(t.db);
    PgtoPeriodoStore s;
    // Both ends of the period are included: payments of 1 and of 12 December both list.
    QVERIFY(s.load(t.db, d(2026, 12, 1), d(2026, 12, 12), kind));
    QCOMPARE(column(s.grid(), 1), dates);
    QCOMPARE(s.totalText(), total);
    QCOMPARE(s.grid().cell(1, 2), QStringLiteral("Carla Dias"));
    // A day without payments totals zero.
    QVERIFY(s.load(t.db, d(2026, 12, 2), d(2026, 12, 2), kind));
    QCOMPARE(s.count(), 0);
    // An empty period totals  0,00, unlike the blank total of an empty not-passed-on list.
    QCOMPARE(s.totalText(), QStringLiteral(" 0,00"));
}

void TstWorkLists::paymentsReceivedPrintsPeriodAndTotal()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seedPayments(t.db);
    PgtoPeriodoStore s;
    QVERIFY(s.load(t.db, d(2026, 12, 1), d(2026, 12, 12), PgtoPeriodoStore::Todos));
    const ListGrid g = s.grid();
    // Row 2 is the older version's payment of the 3rd; its amount carries a trailing space.
    QCOMPARE(g.cell(2, 4), QStringLiteral("1.234,56 "));
    QCOMPARE(g.cell(2, 3), QStringLiteral("03/12/2026"));
    ListParams params = listParams(ListKind::PaymentsReceived);
    // periodLine puts two spaces on each side of the a.
    params.introLine = PgtoPeriodoStore::periodLine(QStringLiteral("01/12/2026"), QStringLiteral("12/12/2026"));
    RecordingPagePrinter p;
    QCOMPARE(printStandardList(p, params, g, s.totalText()), 4);
    const QStringList texts = p.log()->strings();
    QVERIFY(texts.contains(QStringLiteral("Período de 01/12/2026  a  12/12/2026")));
    // Exactly one total line; the total text's own leading space gives two spaces after R$.
    QCOMPARE(texts.filter(QStringLiteral("TOTAL R$")), QStringList{QStringLiteral("TOTAL R$  2.815,06")});
    const PrintedText* total = p.log()->find(QStringLiteral("TOTAL R$  2.815,06"));
    QVERIFY(total);
    // The total is placed at x = 11800.
    QCOMPARE(total->x, 11800.0);
}

void TstWorkLists::notPassedOnListAndTotal()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    Database& db = t.db;
    seedPayments(db);
    QVERIFY(addClient(db, 2, "Zuleica Prado"));
    QVERIFY(addClient(db, 12, "Bruno Lima"));
    QVERIFY(addProperty(db, 2, "Rua B", "20", 2));
    QVERIFY(addLease(db, 2, 1, d(2026, 2, 1), 12, 2));
    QVERIFY(addVersion(db, 2, 1, d(2026, 2, 1), 5));
    // This row is passed on to the owner on 6 December, so the list leaves it out.
    Pay passed = tenantPaid(d(2026, 12, 4), 999);
    passed.ownerDate = d(2026, 12, 6);
    passed.owner = 899.1;
    QVERIFY(addRow(db, 2, 1, 1, d(2026, 2, 1), d(2026, 12, 5), passed));
    // Paid by the tenant with no owner date: not passed on, so listed.
    QVERIFY(addRow(db, 2, 1, 2, d(2026, 2, 1), d(2026, 12, 6), tenantPaid(d(2026, 12, 6), 1500)));
    PgtoNaoRepasStore s;
    QVERIFY(s.load(db));
    ListGrid g = s.grid();
    // Newest first; the older version's row and the passed-on row are left out.
    QCOMPARE(column(g, 1),
             (QStringList{"13/12/2026", "12/12/2026", "06/12/2026", "05/12/2026", "01/12/2026", "30/11/2026"}));
    // Row 3 is lease 2's payment of the 6th: tenant Bruno Lima in column 2, Zuleica Prado in
    // column 4.
    QCOMPARE(g.cell(3, 2), QStringLiteral("Bruno Lima"));
    QCOMPARE(g.cell(3, 4), QStringLiteral("Zuleica Prado"));
    QCOMPARE(g.cell(3, 3), QStringLiteral("1.500,00 "));
    QCOMPARE(g.cell(4, 7), QStringLiteral("3"));
    QCOMPARE(g.cell(4, 6), QStringLiteral("3"));
    QCOMPARE(g.cell(4, 5), QStringLiteral("1"));
    // The amount's title is padded on the left with four spaces.
    QCOMPARE(g.cell(0, 3), QStringLiteral("    Valor"));
    // 4.380,50 = 600 + 500,50 + 1.500 + 80 + 1.000 + 700; the 1.234,56 of the older version and
    // the 999,00 passed on are left out.
    QCOMPARE(s.totalText(), QStringLiteral(" 4.380,50"));
    // Ascending by date puts 30 November first.
    s.sort(PgtoNaoRepasStore::kSortData, QStringLiteral("asc"));
    QCOMPARE(s.grid().cell(1, 1), QStringLiteral("30/11/2026"));
    s.sort(PgtoNaoRepasStore::kSortProprietario, QStringLiteral("desc"));
    QCOMPARE(s.grid().cell(1, 4), QStringLiteral("Zuleica Prado"));
    RecordingPagePrinter p;
    // Six rows printed, with the total.
    QCOMPARE(printStandardList(p, listParams(ListKind::PaymentsNotPassedOn), s.grid(), s.totalText()), 6);
    QVERIFY(p.log()->find(QStringLiteral("TOTAL R$  4.380,50")));
}

void TstWorkLists::notPassedOnEmptyPrintsBlankTotal()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    PgtoNaoRepasStore s;
    // An empty register loads without error.
    QVERIFY(s.load(t.db));
    QCOMPARE(s.count(), 0);
    // An empty list shows a blank total, a single space, not  0,00.
    QCOMPARE(s.totalText(), QStringLiteral(" "));
    RecordingPagePrinter p;
    // No rows print, yet the total line with its blank amount and the footer of page 1 still do.
    QCOMPARE(printStandardList(p, listParams(ListKind::PaymentsNotPassedOn), s.grid(), s.totalText()), 0);
    const QStringList texts = p.log()->strings();
    QVERIFY(texts.contains(QStringLiteral("TOTAL R$  ")));
    QVERIFY(texts.contains(footerText(1)));
}

QTEST_MAIN(TstWorkLists)
#include "tst_worklists.moc"
