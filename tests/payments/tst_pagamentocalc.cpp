// The payment arithmetic without widgets: period rents, periods of the list,
// period ends after the newest instalment, the totals and commission of both
// sides, the opening entry, message lines and the receipt row.
#include "TestSupport.h"

#include "common/Extenso.h"
#include "payments/PagamentoCalc.h"
#include "payments/Recibo.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::Pagamento;

namespace {
// Lets data rows write amounts as plain doubles; every comparison below is between Money values,
// so results must match to the cent.
Money M(double v) { return Money::fromDouble(v); }
// Takes day, month, year in the dd/mm/yyyy order used throughout the rows and passes them to QDate
// as year, month, day.
QDate D(int d, int m, int y) { return QDate(y, m, d); }
} // namespace

// Each *_data slot supplies rows for the slot of the same name, and QtTest runs that slot once per
// row.
class TstPagamentoCalc : public QObject {
    Q_OBJECT
private slots:
    void periodRent_data();
    void periodRent();
    void periods();
    void ends_data();
    void ends();
    void recalc_data();
    void recalc();
    void commissionReusedWhileRentsHidden();
    void opening_data();
    void opening();
    void lines_data();
    void lines();
    void storedMessageNeverGrows();
    void reciboTenantWithBonus();
    void reciboOwnerEspelho();
    void reciboOtherCharges();
    void reciboOwnerPaid();
};

// Rows price a span at monthly/30 per day, except that a span of exactly one calendar month costs
// the monthly value. The result is rounded once, to the cent.
void TstPagamentoCalc::periodRent_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<double>("monthly");
    QTest::addColumn<double>("expected");
    // 10/01 to 25/01 is 15 days: 15 × 900 / 30 = 450.
    QTest::newRow("15 days of 900") << D(10, 1, 2026) << D(25, 1, 2026) << 900.0 << 450.0;
    // Only 28 days, so 28 × 900 / 30 = 840. But 31/01 plus one month clips to 28/02, so this is a
    // whole month and costs the full 900.
    QTest::newRow("31/01-28/02 whole month") << D(31, 1, 2026) << D(28, 2, 2026) << 900.0 << 900.0;
    QTest::newRow("31/01-29/02 leap whole month") << D(31, 1, 2024) << D(29, 2, 2024) << 1000.0 << 1000.0;
    // 01/01 to 31/01 is 30 days and stops short of 01/02, so it is priced by days: 30 × 900 / 30 =
    // 900.
    QTest::newRow("31 days is not a whole month") << D(1, 1, 2026) << D(1, 2, 2026).addDays(-1) << 900.0 << 900.0;
    // Longer than a month, so it is priced by days as well: 45 × 1000 / 30 = 1500.
    QTest::newRow("45 days") << D(1, 3, 2026) << D(15, 4, 2026) << 1000.0 << 1500.0;
    // Zero days yields zero, not a month.
    QTest::newRow("same day") << D(5, 3, 2026) << D(5, 3, 2026) << 1000.0 << 0.0;
    // 7 × 1234,57 / 30 = 288,0663... -> 288,07; 1 × 0,05 / 30 -> 0,00; 10 × 0,05/30 = 0,01666 -> 0,02
    QTest::newRow("rounded once") << D(1, 3, 2026) << D(8, 3, 2026) << 1234.57 << 288.07;
    QTest::newRow("half cent up") << D(1, 3, 2026) << D(4, 3, 2026) << 0.05 << 0.01; // 0,005 -> 0,01
    // By days this would be 31 × 777,77 / 30 = 803,70. As a whole calendar month it costs exactly
    // 777,77.
    QTest::newRow("whole month from the 15th") << D(15, 1, 2026) << D(15, 2, 2026) << 777.77 << 777.77;
}

void TstPagamentoCalc::periodRent()
{
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(double, monthly);
    QFETCH(double, expected);
    QCOMPARE(Pagamento::periodRent(start, end, M(monthly)), M(expected));
}

// Rows with no stored dates get their start from the previous row's end. Rows with stored dates
// keep them and are marked recorded.
void TstPagamentoCalc::periods()
{
    const QDate contrato = D(15, 1, 2026), termino = D(14, 7, 2026);
    // Row 2 has a stored period; the others follow on from their neighbours.
    QVector<PeriodoRow> rows = {{}, {D(15, 2, 2026), D(10, 3, 2026)}, {}, {}};
    const QVector<Periodo> p = buildPeriods(rows, contrato, termino);
    QCOMPARE(p.size(), 4);
    QCOMPARE(p[0].start, contrato);
    // 15/02 is both a month after the contract start and the stored start of row 1, so this check
    // passes under either rule.
    QCOMPARE(p[0].end, D(15, 2, 2026));
    QVERIFY(!p[0].recorded);
    QCOMPARE(p[1].start, D(15, 2, 2026));
    QCOMPARE(p[1].end, D(10, 3, 2026));
    QVERIFY(p[1].recorded);
    QCOMPARE(p[2].start, D(10, 3, 2026));
    // Row 2 starts where the stored row ends, 10/03, and runs one month to 10/04.
    QCOMPARE(p[2].end, D(10, 4, 2026));
    // The last row without a stored start runs to the end of the contract.
    QCOMPARE(p[3].start, D(10, 4, 2026));
    QCOMPARE(p[3].end, termino);

    // A single row keeps its month; 31/01 plus one month clips to 28/02.
    const QVector<Periodo> one = buildPeriods({{}}, D(31, 1, 2026), termino);
    QCOMPARE(one[0].end, D(28, 2, 2026));
}

// `last` is the newest instalment's stored end, or the contract date when there is none. `next` is
// one month after `last`.
void TstPagamentoCalc::ends_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("next");
    const QDate c = D(10, 1, 2026);
    // With no instalment, both dates fall back to the 10/01/2026 contract date passed in ends().
    QTest::newRow("no instalment") << QDate() << QDate() << c << D(10, 2, 2026);
    QTest::newRow("no stored end") << D(10, 1, 2026) << QDate() << c << D(10, 2, 2026);
    QTest::newRow("plain month") << D(10, 5, 2026) << D(10, 6, 2026) << D(10, 6, 2026) << D(10, 7, 2026);
    // Plain end + 1 month would give 28/03. The expected 31/03 shows that the start's day returns
    // when the stored end was clipped to a short month.
    QTest::newRow("begun on the 31st") << D(31, 1, 2026) << D(28, 2, 2026) << D(28, 2, 2026) << D(31, 3, 2026);
    // The end is not a clipped month-end, so the start's day 10 is not restored: 25/05 → 25/06.
    QTest::newRow("short period") << D(10, 5, 2026) << D(25, 5, 2026) << D(25, 5, 2026) << D(25, 6, 2026);
    QTest::newRow("end of april from the 30th") << D(30, 3, 2026) << D(30, 4, 2026) << D(30, 4, 2026)
                                               << D(30, 5, 2026);
}

void TstPagamentoCalc::ends()
{
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    QFETCH(QDate, last);
    QFETCH(QDate, next);
    // The optional stays empty only when both dates are invalid. That is how the "no instalment"
    // row reaches periodEnds.
    std::optional<PeriodoRow> newest;
    if (inicio.isValid() || fim.isValid())
        newest = PeriodoRow{inicio, fim};
    const PeriodEnds e = periodEnds(newest, D(10, 1, 2026));
    QCOMPARE(e.last, last);
    QCOMPARE(e.next, next);
}

// Index 0 of the iptu, outros and total arrays is the tenant side and index 1 is the owner side.
// Mode 0 is rent and mode 1 is other charges. Totals are compared as formatted text, trailing
// space included.
void TstPagamentoCalc::recalc_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("option");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("taxa");
    QTest::addColumn<double>("iptu0");
    QTest::addColumn<double>("outros0");
    QTest::addColumn<double>("iptu1");
    QTest::addColumn<double>("outros1");
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("comissao");
    // Tenant pays 1000 + 50 = 1050. Commission is 10% of 1000 = 100, so the owner gets 1000 − 100
    // = 900.
    QTest::newRow("full rent 1.000 r 10 iptu 50") << 0 << int(SemBonif) << 1000.0 << 900.0 << 10.0 << 50.0 << 0.0
                                                  << 0.0 << 0.0 << "1.050,00 " << "900,00 " << "100,00 ";
    // With bonus the base is 900. Tenant pays 900 + 50 = 950. Commission is 90 and the owner gets
    // 900 − 90 = 810.
    QTest::newRow("with bonus") << 0 << int(ComBonif) << 1000.0 << 900.0 << 10.0 << 50.0 << 0.0 << 0.0 << 0.0
                                << "950,00 " << "810,00 " << "90,00 ";
    // Owner-side charges are added and a negative one subtracts: 1000 − 100 + 30 − 50 = 880.
    QTest::newRow("owner charges and minus") << 0 << int(SemBonif) << 1000.0 << 900.0 << 10.0 << 0.0 << 0.0 << 30.0
                                             << -50.0 << "1.000,00 " << "880,00 " << "100,00 ";
    // Espelho drops the rent and leaves only charges: tenant 12,5 + 7,5 = 20,00, owner 3,00, and
    // no commission text. This tenant text is expected without the trailing space.
    QTest::newRow("espelho shows charges only") << 0 << int(Espelho) << 1000.0 << 900.0 << 10.0 << 12.5 << 7.5
                                                << 3.0 << 0.0 << "20,00" << "3,00 " << "";
    // Other charges: tenant 100 + 25,5 = 125,50, owner gets only their outros of 80. There is no
    // commission in this mode.
    QTest::newRow("diversos") << 1 << int(SemBonif) << 1000.0 << 900.0 << 10.0 << 100.0 << 25.5 << 0.0 << 80.0
                              << "125,50 " << "80,00 " << "";
    // Owner total subtracts the unrounded commission: 8,5% of 1.234,57 = 104,93845.
    QTest::newRow("unrounded commission") << 0 << int(SemBonif) << 1234.57 << 1111.11 << 8.5 << 0.0 << 0.0 << 0.0
                                          << 0.0 << "1.234,57 " << "1.129,63 " << "104,94 ";
    // Charges can push a total below zero: 90 − 200 = −110 is kept as a negative text. The owner
    // still gets 90 − 9 = 81.
    QTest::newRow("negative total") << 0 << int(ComBonif) << 100.0 << 90.0 << 10.0 << 0.0 << -200.0 << 0.0 << 0.0
                                    << "-110,00 " << "81,00 " << "9,00 ";
}

void TstPagamentoCalc::recalc()
{
    QFETCH(int, mode);
    QFETCH(int, option);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, taxa);
    QFETCH(double, iptu0);
    QFETCH(double, outros0);
    QFETCH(double, iptu1);
    QFETCH(double, outros1);
    QFETCH(QString, tenant);
    QFETCH(QString, owner);
    QFETCH(QString, comissao);
    RecalcIn in;
    in.mode = mode;
    in.option = option;
    in.aluguel = M(a);
    in.bonif = M(b);
    in.taxa = taxa;
    in.iptu[0] = M(iptu0);
    in.outros[0] = M(outros0);
    in.iptu[1] = M(iptu1);
    in.outros[1] = M(outros1);
    const RecalcOut out = Pagamento::recalc(in);
    QCOMPARE(out.total[0], tenant);
    QCOMPARE(out.total[1], owner);
    QCOMPARE(out.comissaoText, comissao);
    // The commission is set only in rent mode.
    QCOMPARE(out.comissaoSet, mode == 0);
}

// When the rents are hidden, the previous commission of 55 is used instead of 10% of 2000 = 200.
// The owner total then follows from it: 2000 − 55 = 1945.
void TstPagamentoCalc::commissionReusedWhileRentsHidden()
{
    RecalcIn in;
    in.option = SemBonif;
    in.aluguel = M(2000);
    in.taxa = 10;
    in.aluguelVisible = false;
    in.lastComissao = M(55);
    const RecalcOut out = Pagamento::recalc(in);
    QCOMPARE(out.comissaoText, QStringLiteral("55,00 "));
    QCOMPARE(out.total[1], QStringLiteral("1.945,00 "));
}

// `expected` is an index into dues. `preselect` is an instalment number looked up in numbers, and
// 0 in a row means none.
void TstPagamentoCalc::opening_data()
{
    QTest::addColumn<int>("preselect");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("expected");
    QTest::newRow("this month") << 0 << D(12, 3, 2026) << 3;
    // September has no due date, so the first entry, index 0, is opened.
    QTest::newRow("none this month: first") << 0 << D(12, 9, 2026) << 0;
    // Number 2 sits at index 1, and a preselected number found in the list beats the month rule.
    QTest::newRow("preselected wins") << 2 << D(12, 3, 2026) << 1;
    // An unknown number falls back to the month rule, so the last March entry at index 3 is
    // opened.
    QTest::newRow("preselected absent") << 99 << D(12, 3, 2026) << 3;
}

void TstPagamentoCalc::opening()
{
    QFETCH(int, preselect);
    QFETCH(QDate, today);
    QFETCH(int, expected);
    // Two entries fall in March: the last of them is chosen.
    const QVector<QDate> dues = {D(5, 1, 2026), D(5, 2, 2026), D(5, 3, 2026), D(31, 3, 2026), D(5, 4, 2026)};
    const QVector<int> numbers = {1, 2, 3, 7, 4};
    const int e = openingEntry(dues, numbers, today, preselect ? std::optional<int>(preselect) : std::nullopt);
    QCOMPARE(e, expected);
    // Empty lists give −1.
    QCOMPARE(openingEntry({}, {}, today, std::nullopt), -1);
}

// Messages wrap at word boundaries into lines of at most 45 characters, with at most seven lines.
// A message that fits on one line shorter than 45 gets one trailing space. Split lines carry no
// space.
void TstPagamentoCalc::lines_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("expected");
    const QString w9 = QStringLiteral("abcdefghi");
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << w9;
    const QString m99 = ten.join(QLatin1Char(' '));
    QTest::newRow("short") << "Aluguel de março" << QStringList{"Aluguel de março "};
    // Even an empty message yields one line holding a single space.
    QTest::newRow("empty") << "" << QStringList{" "};
    QTest::newRow("44 characters") << QString(44, QLatin1Char('x')) << QStringList{QString(44, QLatin1Char('x')) + " "};
    const QString e45 = QString(20, QLatin1Char('x')) + QLatin1Char(' ') + QString(24, QLatin1Char('z'));
    // 45 characters already fills the line, so it comes back as one line with no space added.
    QTest::newRow("exactly 45 is split") << e45 << QStringList{e45};
    // Four nine-letter words with three spaces take 39 characters, while five would take 49. So
    // the ten words split 4, 4, 2.
    QTest::newRow("ten words of nine") << m99
                                       << QStringList{ten.mid(0, 4).join(' '), ten.mid(4, 4).join(' '),
                                                      ten.mid(8, 2).join(' ')};
    // A word wider than a line is cut after 45 characters, and the remainder starts the next line.
    QTest::newRow("word longer than a line") << QString(50, QLatin1Char('y')) + " fim"
                                             << QStringList{QString(45, QLatin1Char('y')), "yyyyy fim"};
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << w9;
    QStringList seven;
    for (int i = 0; i < 7; ++i)
        seven << ten.mid(0, 4).join(' ');
    // Sixty words would make 15 lines of four, but only the first seven are kept.
    QTest::newRow("seven lines at most") << many.join(' ') << seven;
}

void TstPagamentoCalc::lines()
{
    QFETCH(QString, message);
    QFETCH(QStringList, expected);
    const QStringList got = messageLines(message);
    QCOMPARE(got, expected);
    // 46 allows a 45-character line plus the appended space.
    for (const QString& l : got)
        QVERIFY(l.size() <= 46);
}

// storedMessage collapses trailing spaces to exactly one. Applying it again therefore changes
// nothing, and a null string becomes a single space.
void TstPagamentoCalc::storedMessageNeverGrows()
{
    const QString once = storedMessage(QStringLiteral("Pago em dinheiro"));
    QCOMPARE(once, QStringLiteral("Pago em dinheiro "));
    QCOMPARE(storedMessage(once), once);
    QCOMPARE(storedMessage(QStringLiteral("x   ")), QStringLiteral("x "));
    QCOMPARE(storedMessage(QString()), QStringLiteral(" "));
}

namespace {
// Shared receipt fields. The address's double space and trailing space are expected to pass
// unchanged into de_Referente.
ReciboInput baseInput()
{
    ReciboInput in;
    in.cdImovel = 2;
    in.vencimento = D(15, 3, 2026);
    in.endereco = QStringLiteral("Rua Lauro Linhares  970 ");
    in.proprietario = QStringLiteral("Carlos Ramos");
    in.cgcProprietario = QStringLiteral("123.456.789-00");
    in.inquilino = QStringLiteral("Fernanda Lima");
    in.rgInquilino = QStringLiteral("4.321.987");
    in.cgcInquilino = QStringLiteral("987.654.321-00");
    in.periodoInicio = QStringLiteral("15/02/2026");
    in.periodoFim = QStringLiteral("15/03/2026");
    in.aluguelText = QStringLiteral("1.000,00 ");
    in.bonifText = QStringLiteral("900,00 ");
    in.taxa = 10;
    return in;
}
} // namespace

// On the tenant side the paid amount goes to the column matching the option, and the other column
// holds "0". The landlord name is kTitulo with a blank CGC, and administration is "0".
void TstPagamentoCalc::reciboTenantWithBonus()
{
    ReciboInput in = baseInput();
    in.option = ComBonif;
    in.iptu = M(50);
    in.totalText = QStringLiteral("950,00 ");
    in.mensagem = QStringLiteral("Obrigado");
    const ReciboRow r = buildRecibo(in);
    QCOMPARE(r.value("nu_Recibo").toString(), QStringLiteral("0"));
    QCOMPARE(r.value("vl_Pago").toString(), QStringLiteral("950,00 "));
    QCOMPARE(r.value("vl_PagocomBonif").toString(), QStringLiteral("950,00 "));
    QCOMPARE(r.value("vl_PagosemBonif").toString(), QStringLiteral("0"));
    QCOMPARE(r.value("de_VlPago").toString(), extensoOrEmpty(M(950)));
    QVERIFY(r.value("de_VlPago").toString().contains(QStringLiteral("novecentos")));
    QCOMPARE(r.value("nm_Inq").toString(), QStringLiteral("Fernanda Lima, RG n. 4.321.987, CIC n. 987.654.321-00"));
    QCOMPARE(r.value("nm_Locador").toString(), kTitulo);
    QCOMPARE(r.value("de_CgcLocador").toString(), QStringLiteral("  "));
    QCOMPARE(r.value("vl_Administracao").toString(), QStringLiteral("0"));
    QCOMPARE(r.value("vl_Iptu").toString(), QStringLiteral("50,00 "));
    QCOMPARE(r.value("de_Periodo").toString(), QStringLiteral(" de 15/02/2026 à 15/03/2026"));
    QCOMPARE(r.value("de_Referente").toString(),
             QStringLiteral("Pgto. de aluguel sito Rua Lauro Linhares  970  de Carlos Ramos"));
    QCOMPARE(r.value("dt_Vencimento").toDate(), D(15, 3, 2026));
    // The message is stored with one trailing space. Because it fits on one line, the second
    // observation column stays null.
    QCOMPARE(r.value("de_Obs1").toString(), QStringLiteral("Obrigado "));
    QVERIFY(r.value("de_Obs2").isNull());
}

// On the owner side with Espelho, both columns are filled from rent minus commission: 1000 − 100 =
// 900 and 900 − 90 = 810. Tenant and landlord swap, so nm_Inq becomes kTitulo and the reference
// reads "por" plus the tenant.
void TstPagamentoCalc::reciboOwnerEspelho()
{
    ReciboInput in = baseInput();
    in.side = 1;
    in.option = Espelho;
    in.totalText = QStringLiteral("0,00 ");
    const ReciboRow r = buildRecibo(in);
    QCOMPARE(r.value("vl_PagosemBonif").toString(), QStringLiteral("900,00 "));
    QCOMPARE(r.value("vl_PagocomBonif").toString(), QStringLiteral("810,00 "));
    QCOMPARE(r.value("de_VlPago").toString(), QString());
    QCOMPARE(r.value("nm_Inq").toString(), kTitulo);
    QCOMPARE(r.value("nm_Locador").toString(), QStringLiteral("Carlos Ramos"));
    QCOMPARE(r.value("de_CgcLocador").toString(), QStringLiteral("123.456.789-00 "));
    QCOMPARE(r.value("de_LogImv").toString(), QStringLiteral(" "));
    QCOMPARE(r.value("de_Referente").toString(),
             QStringLiteral("Pgto. de aluguel sito Rua Lauro Linhares  970  por Fernanda Lima"));
    // Both commissions are 10% of the rent and bonus texts: 100 and 90.
    QCOMPARE(r.comissao, M(100));
    QCOMPARE(r.comissaoBonif, M(90));
}

// Other charges carry no due date, period or rent. The Espelho option set below does not fill the
// bonus column in this mode.
void TstPagamentoCalc::reciboOtherCharges()
{
    ReciboInput in = baseInput();
    in.mode = 1;
    in.option = Espelho; // kept, hidden
    in.outros = M(120);
    in.totalText = QStringLiteral("120,00 ");
    const ReciboRow r = buildRecibo(in);
    QVERIFY(r.value("dt_Vencimento").isNull());
    QCOMPARE(r.value("de_Periodo").toString(), QStringLiteral(" "));
    QCOMPARE(r.value("vl_Aluguel").toString(), QStringLiteral("0"));
    QCOMPARE(r.value("vl_PagocomBonif").toString(), QStringLiteral("0"));
    QCOMPARE(r.value("de_VlPago").toString(), extensoOrEmpty(M(120)));
    QVERIFY(!r.value("de_VlPago").toString().isEmpty());
    QCOMPARE(r.value("de_Referente").toString(),
             QStringLiteral("Pgtos. diversos: Rua Lauro Linhares  970  de Carlos Ramos"));
}

// The administration value is taken from comissaoText but stored without its trailing space. The
// paid column is the given total.
void TstPagamentoCalc::reciboOwnerPaid()
{
    ReciboInput in = baseInput();
    in.side = 1;
    in.option = SemBonif;
    in.comissaoText = QStringLiteral("100,00 ");
    in.totalText = QStringLiteral("900,00 ");
    const ReciboRow r = buildRecibo(in);
    QCOMPARE(r.value("vl_Administracao").toString(), QStringLiteral("100,00"));
    QCOMPARE(r.value("vl_PagosemBonif").toString(), QStringLiteral("900,00 "));
    QCOMPARE(r.value("vl_PagocomBonif").toString(), QStringLiteral("0"));
    QCOMPARE(r.value("de_VlPago").toString(), extensoOrEmpty(M(900)));
}

// No widgets are created, so a core application suffices. The moc include after it is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstPagamentoCalc)
#include "tst_pagamentocalc.moc"
