// Late charges: the worked cases of fine and interest, the business-day and
// grace rules, who gets what, and the holidays computed from Easter.
#include "charges/Holidays.h"
#include "charges/LateCharges.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::LateCharges;

namespace {

// Checks the late-charge arithmetic, the holiday calendar and the settings' storage, mostly
// through tables. Each row of cases puts counting mode, grace and base into Settings, puts dates,
// amounts and rates into Input, and runs compute with the national-only calendar; lateness, days,
// fine and interest are then compared to the cent. Shares splits a fixed fine of 200 and interest
// of 10 by destination. The holiday slots check dates moved from Easter, fixed dates and city
// dates against Calendar. D takes day, month, year as dates are written here, and R reads decimal
// text into Money units of one ten-thousandth.
QDate D(int d, int m, int y) { return QDate(y, m, d); }
Money R(const char* text) { return Money::fromUnits(std::llround(QByteArray(text).toDouble() * 10000)); }

} // namespace

class TstLateCharges : public QObject {
    Q_OBJECT
private slots:
    void cases_data()
    {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QDate>("paid");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("extras");
        QTest::addColumn<double>("fineRate");
        // Both rates are percentages. A leaseRate of 0 leaves the interest at the settings'
        // default of 1 %, as the rows with and without a lease rate show.
        QTest::addColumn<double>("leaseRate");
        QTest::addColumn<int>("contagem");  // 0 due date, 1 business day
        QTest::addColumn<int>("grace");
        QTest::addColumn<int>("base");      // 0 rent, 1 rent and charges
        QTest::addColumn<bool>("late");
        QTest::addColumn<int>("days");
        // Every interest value below fits rent × rate % × days / 30. In the first row that is 2000
        // × 0.01 × 15 / 30 = 10.00; with the 10 % fine of 200.00 the tenant pays 2210.00.
        QTest::addColumn<QString>("fine");
        QTest::addColumn<QString>("interest");
        QTest::addColumn<QString>("tenantTotal");

        // 10/03/2026 is a Tuesday; 14/03/2026 a Saturday; 03/04/2026 Good Friday.
        QTest::newRow("15 days late") << D(10, 3, 2026) << D(25, 3, 2026) << "2000" << "0" << 10.0 << 0.0 << 0 << 0
                                      << 0 << true << 15 << "200.00" << "10.00" << "2210.00";
        // Paying on or before the due date is not late and adds nothing.
        QTest::newRow("on the due date") << D(10, 3, 2026) << D(10, 3, 2026) << "2000" << "0" << 10.0 << 0.0 << 0
                                         << 0 << 0 << false << 0 << "0" << "0" << "2000.00";
        QTest::newRow("before the due date") << D(10, 3, 2026) << D(2, 3, 2026) << "2000" << "0" << 10.0 << 0.0 << 0
                                             << 0 << 0 << false << 0 << "0" << "0" << "2000.00";
        // One day gives 2000 × 0.01 / 30 = 0.666…, rounded to 0.67, while the fine stays the full
        // 200.00 and is not scaled by days.
        QTest::newRow("one day late") << D(10, 3, 2026) << D(11, 3, 2026) << "2000" << "0" << 10.0 << 0.0 << 0 << 0
                                      << 0 << true << 1 << "200.00" << "0.67" << "2200.67";
        // A due date on a Saturday moves to Monday, so paying on Monday is on time in either
        // counting mode.
        QTest::newRow("Saturday due, Monday paid") << D(14, 3, 2026) << D(16, 3, 2026) << "2000" << "0" << 10.0
                                                   << 0.0 << 0 << 0 << 0 << false << 0 << "0" << "0" << "2000.00";
        QTest::newRow("Saturday due, Monday paid, from business day")
            << D(14, 3, 2026) << D(16, 3, 2026) << "2000" << "0" << 10.0 << 0.0 << 1 << 0 << 0 << false << 0 << "0"
            << "0" << "2000.00";
        // Paid on Tuesday, counting from the due date gives 3 days (Saturday to Tuesday, 2.00 of
        // interest). Counting from the business day gives 1 day (Monday to Tuesday, 0.67).
        QTest::newRow("Saturday due, Tuesday paid, from the due date")
            << D(14, 3, 2026) << D(17, 3, 2026) << "2000" << "0" << 10.0 << 0.0 << 0 << 0 << 0 << true << 3
            << "200.00" << "2.00" << "2202.00";
        QTest::newRow("Saturday due, Tuesday paid, from the business day")
            << D(14, 3, 2026) << D(17, 3, 2026) << "2000" << "0" << 10.0 << 0.0 << 1 << 0 << 0 << true << 1
            << "200.00" << "0.67" << "2200.67";
        // Good Friday is a holiday in the default calendar, so Monday is the first business day. A
        // Tuesday payment still counts 4 days from the Friday, which gives 2.67.
        QTest::newRow("Good Friday due, Monday paid") << D(3, 4, 2026) << D(6, 4, 2026) << "2000" << "0" << 10.0
                                                      << 0.0 << 0 << 0 << 0 << false << 0 << "0" << "0" << "2000.00";
        QTest::newRow("Good Friday due, Tuesday paid") << D(3, 4, 2026) << D(7, 4, 2026) << "2000" << "0" << 10.0
                                                       << 0.0 << 0 << 0 << 0 << true << 4 << "200.00" << "2.67"
                                                       << "2202.67";
        // Grace only decides whether the payment is late. Five days after the due date it is on
        // time; at six days the count runs from the due date, giving 6 days and 4.00, not 1.
        QTest::newRow("within 5 grace days") << D(10, 3, 2026) << D(15, 3, 2026) << "2000" << "0" << 10.0 << 0.0 << 0
                                             << 5 << 0 << false << 0 << "0" << "0" << "2000.00";
        QTest::newRow("after 5 grace days") << D(10, 3, 2026) << D(16, 3, 2026) << "2000" << "0" << 10.0 << 0.0 << 0
                                            << 5 << 0 << true << 6 << "200.00" << "4.00" << "2204.00";
        // A zero fine rate removes the fine but not the interest.
        QTest::newRow("lease without a fine rate") << D(10, 3, 2026) << D(25, 3, 2026) << "2000" << "0" << 0.0 << 0.0
                                                   << 0 << 0 << 0 << true << 15 << "0" << "10.00" << "2010.00";
        // The lease's own 2 % replaces the default 1 %: 2000 × 0.02 × 15 / 30 = 20.00.
        QTest::newRow("lease's own interest rate") << D(10, 3, 2026) << D(25, 3, 2026) << "2000" << "0" << 10.0
                                                   << 2.0 << 0 << 0 << 0 << true << 15 << "200.00" << "20.00"
                                                   << "2220.00";
        // With base 0 the 150 of charges is paid but bears neither fine nor interest: 2000 + 150 +
        // 200 + 10 = 2360.00. With base 1 both apply to 2150, giving 215.00 and 10.75.
        QTest::newRow("charges not in the base") << D(10, 3, 2026) << D(25, 3, 2026) << "2000" << "150" << 10.0 << 0.0
                                                 << 0 << 0 << 0 << true << 15 << "200.00" << "10.00" << "2360.00";
        QTest::newRow("charges in the base") << D(10, 3, 2026) << D(25, 3, 2026) << "2000" << "150" << 10.0 << 0.0
                                             << 0 << 0 << 1 << true << 15 << "215.00" << "10.75" << "2375.75";
        // 123.456 rounds to 123.46 and 2.88064 to 2.88. The total is the sum of the rounded parts,
        // 1360.90.
        QTest::newRow("cents rounded once") << D(10, 3, 2026) << D(17, 3, 2026) << "1234.56" << "0" << 10.0 << 0.0
                                            << 0 << 0 << 0 << true << 7 << "123.46" << "2.88" << "1360.90";
        // 100.005 rounds half up to 100.01, and 5.00025 rounds to 5.00.
        QTest::newRow("half a cent rounds up") << D(10, 3, 2026) << D(25, 3, 2026) << "1000.05" << "0" << 10.0 << 0.0
                                               << 0 << 0 << 0 << true << 15 << "100.01" << "5.00" << "1105.06";
        // 8.5 % of 1000 is 85.00, and 0.5 % over 15 of 30 days is 2.50.
        QTest::newRow("fractional fine rate") << D(10, 3, 2026) << D(25, 3, 2026) << "1000" << "0" << 8.5 << 0.5
                                              << 0 << 0 << 0 << true << 15 << "85.00" << "2.50" << "1087.50";
        // Days count across the year change: 28/12 to 4/1 is 7, and 3000 × 0.01 × 7 / 30 = 7.00.
        QTest::newRow("over a year end") << D(28, 12, 2026) << D(4, 1, 2027) << "3000" << "0" << 10.0 << 0.0 << 0
                                         << 0 << 0 << true << 7 << "300.00" << "7.00" << "3307.00";
    }

    void cases()
    {
        QFETCH(QDate, due);
        QFETCH(QDate, paid);
        QFETCH(QString, rent);
        QFETCH(QString, extras);
        QFETCH(double, fineRate);
        QFETCH(double, leaseRate);
        QFETCH(int, contagem);
        QFETCH(int, grace);
        QFETCH(int, base);
        QFETCH(bool, late);
        QFETCH(int, days);
        QFETCH(QString, fine);
        QFETCH(QString, interest);
        QFETCH(QString, tenantTotal);

        Settings s;
        // In the table's integer columns, 1 picks business-day counting or the rent-plus-charges
        // base; 0 picks the due date or rent alone.
        s.contagem = contagem ? Contagem::DiaUtil : Contagem::Vencimento;
        s.carencia = grace;
        s.base = base ? Base::AluguelEncargos : Base::Aluguel;
        Input in;
        in.vencimento = due;
        in.pagamento = paid;
        in.aluguel = R(rent.toLatin1());
        in.encargos = R(extras.toLatin1());
        in.taxaMulta = fineRate;
        in.taxaJurosLocacao = leaseRate;
        // A default Calendar still holds the national holidays, which the Good Friday rows rely
        // on; it lacks only city dates.
        const Result r = compute(s, Holidays::Calendar(), in);
        QCOMPARE(r.atrasado, late);
        QCOMPARE(r.dias, days);
        QCOMPARE(r.multa, R(fine.toLatin1()));
        QCOMPARE(r.juros, R(interest.toLatin1()));
        // Across these rows r.total() comes to the fine plus the interest, and rent and charges
        // are added on top.
        QCOMPARE(in.aluguel + in.encargos + r.total(), R(tenantTotal.toLatin1()));
        // Exact to the cent, never a fraction of one.
        QVERIFY(!r.multa.hasMoreThanTwoDecimals());
        QVERIFY(!r.juros.hasMoreThanTwoDecimals());
    }

    void shares_data()
    {
        QTest::addColumn<int>("destino");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("ownerFine");
        QTest::addColumn<QString>("ownerInterest");
        QTest::newRow("all to the owner") << 0 << 0.0 << "200.00" << "10.00";
        QTest::newRow("all to the agency") << 1 << 0.0 << "0" << "0";
        QTest::newRow("30 % to the agency") << 2 << 30.0 << "140.00" << "7.00";
        QTest::newRow("a third to the agency") << 2 << 33.3333 << "133.33" << "6.67";
    }

    void shares()
    {
        QFETCH(int, destino);
        QFETCH(double, percent);
        QFETCH(QString, ownerFine);
        QFETCH(QString, ownerInterest);
        Settings s;
        s.destino = destino == 0 ? Destino::Proprietario : destino == 1 ? Destino::Imobiliaria : Destino::Percentual;
        s.percentualImobiliaria = percent;
        // The owner gets what the agency does not: all of it, none of it, or (100 − percent) %. 30
        // % leaves 140.00 and 7.00. 33.3333 % leaves 133.3334 and 6.666667, which round to 133.33
        // and 6.67.
        const Share o = ownerShare(s, R("200"), R("10"));
        QCOMPARE(o.multa, R(ownerFine.toLatin1()));
        QCOMPARE(o.juros, R(ownerInterest.toLatin1()));
    }

    void cityHolidayMovesTheDueDate()
    {
        // 23/03/2026 is a Monday; the city's anniversary that day every year.
        const Holidays::Calendar city({{23, 3, 0, QStringLiteral("Aniversário de Florianópolis")},
                                       {12, 6, 2026, QStringLiteral("Ponto facultativo")}});
        // Each entry is day, month, year and name, where year 0 means every year. So the 23/03
        // entry applies in 2026 and 2027 alike, while the 12/06 entry applies only in 2026.
        QCOMPARE(city.nextBusinessDay(D(23, 3, 2026)), D(24, 3, 2026));
        QCOMPARE(city.nextBusinessDay(D(23, 3, 2027)), D(24, 3, 2027)); // a Tuesday, every year
        QVERIFY(city.isHoliday(D(12, 6, 2026)));
        QVERIFY(!city.isHoliday(D(12, 6, 2027)));
        QCOMPARE(Holidays::Calendar().nextBusinessDay(D(23, 3, 2026)), D(23, 3, 2026));
        Input in;
        in.vencimento = D(23, 3, 2026);
        in.pagamento = D(24, 3, 2026);
        in.aluguel = R("2000");
        in.taxaMulta = 10;
        // Default Settings count from the due date with no grace. The city calendar moves the due
        // date to the 24th, making payment that day on time; the national-only calendar leaves it
        // late.
        QVERIFY(!compute(Settings(), city, in).atrasado);
        QVERIFY(compute(Settings(), Holidays::Calendar(), in).atrasado);
    }

    void easterBasedHolidays_data()
    {
        // The expected dates keep fixed distances from Easter: Carnival Monday 48 days before,
        // Good Friday 2 before and Corpus Christi 60 after. In 2026, 5/4 gives 16/2, 3/4 and 4/6.
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("easter");
        QTest::addColumn<QDate>("carnival");
        QTest::addColumn<QDate>("goodFriday");
        QTest::addColumn<QDate>("corpusChristi");
        QTest::newRow("2000") << 2000 << D(23, 4, 2000) << D(6, 3, 2000) << D(21, 4, 2000) << D(22, 6, 2000);
        QTest::newRow("2008") << 2008 << D(23, 3, 2008) << D(4, 2, 2008) << D(21, 3, 2008) << D(22, 5, 2008);
        QTest::newRow("2019") << 2019 << D(21, 4, 2019) << D(4, 3, 2019) << D(19, 4, 2019) << D(20, 6, 2019);
        QTest::newRow("2024") << 2024 << D(31, 3, 2024) << D(12, 2, 2024) << D(29, 3, 2024) << D(30, 5, 2024);
        QTest::newRow("2025") << 2025 << D(20, 4, 2025) << D(3, 3, 2025) << D(18, 4, 2025) << D(19, 6, 2025);
        QTest::newRow("2026") << 2026 << D(5, 4, 2026) << D(16, 2, 2026) << D(3, 4, 2026) << D(4, 6, 2026);
        QTest::newRow("2027") << 2027 << D(28, 3, 2027) << D(8, 2, 2027) << D(26, 3, 2027) << D(27, 5, 2027);
        QTest::newRow("2038") << 2038 << D(25, 4, 2038) << D(8, 3, 2038) << D(23, 4, 2038) << D(24, 6, 2038);
    }

    void easterBasedHolidays()
    {
        QFETCH(int, year);
        QFETCH(QDate, easter);
        QFETCH(QDate, carnival);
        QFETCH(QDate, goodFriday);
        QFETCH(QDate, corpusChristi);
        QCOMPARE(Holidays::easter(year), easter);
        // The weekday checks catch a mistyped date in the table itself.
        QCOMPARE(carnival.dayOfWeek(), 1);
        QCOMPARE(goodFriday.dayOfWeek(), 5);
        QCOMPARE(corpusChristi.dayOfWeek(), 4);
        const Holidays::Calendar cal;
        for (const QDate& d : {carnival, carnival.addDays(1), goodFriday, corpusChristi})
            QVERIFY2(cal.isHoliday(d), qPrintable(d.toString(Qt::ISODate)));
        QVERIFY(!cal.isHoliday(carnival.addDays(2))); // Ash Wednesday is a working day
        QVERIFY(!cal.isHoliday(easter.addDays(-1))); // Holy Saturday
        // The 9 fixed dates tested below plus the 4 movable ones make 13. Since 20/11 is not a
        // holiday in 2023, earlier years have 12.
        QCOMPARE(Holidays::national(year).size(), year >= 2024 ? 13 : 12);
    }

    void fixedNationalHolidays()
    {
        const Holidays::Calendar cal;
        for (const QDate& d : {D(1, 1, 2026), D(21, 4, 2026), D(1, 5, 2026), D(7, 9, 2026), D(12, 10, 2026),
                               D(2, 11, 2026), D(15, 11, 2026), D(20, 11, 2026), D(25, 12, 2026)})
            QVERIFY2(cal.isHoliday(d), qPrintable(d.toString(Qt::ISODate)));
        QVERIFY(!cal.isHoliday(D(20, 11, 2023)));
        // Thursday 31/12/2026, then the New Year, then a weekend.
        QCOMPARE(cal.nextBusinessDay(D(1, 1, 2027)), D(4, 1, 2027));
        QCOMPARE(cal.nextBusinessDay(D(31, 12, 2026)), D(31, 12, 2026));
    }

    void settingsRoundTripAndChecks()
    {
        Settings s;
        s.juros = 1.5;
        s.contagem = Contagem::DiaUtil;
        s.carencia = 3;
        s.base = Base::AluguelEncargos;
        s.destino = Destino::Percentual;
        s.percentualImobiliaria = 25;
        const QMap<QString, QString> v = s.toValues();
        // Values are stored as text with a dot separator, while the screen shows a comma.
        QCOMPARE(v.value(QStringLiteral("encargos.juros")), QStringLiteral("1.5"));
        const Settings back = Settings::fromValues(v);
        QCOMPARE(back.juros, 1.5);
        QCOMPARE(back.contagem, Contagem::DiaUtil);
        QCOMPARE(back.carencia, 3);
        QCOMPARE(back.base, Base::AluguelEncargos);
        QCOMPARE(back.destino, Destino::Percentual);
        QCOMPARE(back.percentualImobiliaria, 25.0);
        // Nothing stored: the defaults.
        const Settings d = Settings::fromValues({});
        QCOMPARE(d.juros, 1.0);
        QCOMPARE(d.contagem, Contagem::Vencimento);
        QCOMPARE(d.carencia, 0);
        QCOMPARE(d.base, Base::Aluguel);
        QCOMPARE(d.destino, Destino::Proprietario);
        QString why;
        // check writes the reason into why. A 100 % agency share, negative grace and negative
        // interest are each refused on their own.
        QVERIFY(s.check(&why));
        s.percentualImobiliaria = 100;
        QVERIFY(!s.check(&why));
        QVERIFY(why.contains(QStringLiteral("Percentual")));
        s.percentualImobiliaria = 25;
        s.carencia = -1;
        QVERIFY(!s.check(&why));
        s.carencia = 0;
        s.juros = -1;
        QVERIFY(!s.check(&why));
    }
};

QTEST_MAIN(TstLateCharges)
#include "tst_latecharges.moc"
