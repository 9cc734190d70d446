// zorva-test: both engines
// The index rates: the Banco Central's CSV and JSON files read to the same
// months, a repeated import that changes nothing, a changed month that waits
// for confirmation, broken files refused with their line and nothing
// written; typed rates, the lease's index choices and the default index.
#include "AdjustFixture.h"

#include "adjustments/RentAdjustment.h"
#include "data/DbCreate.h"
#include "data/SharedSettings.h"
#include "demo/DemoData.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::test;
using namespace adjusttest;

class TstPriceIndex : public QObject {
    Q_OBJECT
private slots:
    void csvAndJsonGiveTheSameMonths();
    void importTwiceChangesNothing();
    void changedValueNeedsConfirmation();
    void brokenFiles_data();
    void brokenFiles();
    void typedRates_data();
    void typedRates();
    void setAndRemoveRate();
    void defaultIndex();
    void demonstrationRates();
};

// Each fixture pair must give the same 24 months with identical rates, in ascending order from
// 01/2023 to 12/2024.
void TstPriceIndex::csvAndJsonGiveTheSameMonths()
{
    for (const auto& [csv, json] : {std::pair{kIgpmCsv, kIgpmJson}, std::pair{kIpcaCsv, kIpcaJson}}) {
        QVector<PriceIndex::FileRate> a, b;
        QString error;
        QVERIFY2(PriceIndex::parseFile(readFixture(csv), &a, &error), qPrintable(error));
        QVERIFY2(PriceIndex::parseFile(readFixture(json), &b, &error), qPrintable(error));
        QCOMPARE(a.size(), 24);
        QCOMPARE(b.size(), 24);
        for (int i = 0; i < 24; ++i) {
            QCOMPARE(a[i].month, b[i].month);
            QCOMPARE(a[i].rate, b[i].rate);
        }
        QCOMPARE(a.first().month, QDate(2023, 1, 1));
        QCOMPARE(a.last().month, QDate(2024, 12, 1));
    }
    QVector<PriceIndex::FileRate> igpm;
    // parseFile accepts a null error pointer.
    QVERIFY(PriceIndex::parseFile(readFixture(kIgpmCsv), &igpm, nullptr));
    // Rates are kept in ten-thousandths of a percent, so "-0,06" is −600 and "0,5" is 5000.
    QCOMPARE(igpm[1].rate, PriceIndex::Rate(-600)); // "-0,06"
    QCOMPARE(igpm[9].rate, PriceIndex::Rate(5000)); // "0,5"
    QCOMPARE(igpm[1].line, 3);                      // after the header
}

void TstPriceIndex::importTwiceChangesNothing()
{
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(importFixture(t.db, QStringLiteral("IGPM"), kIgpmCsv));
    // One import stores one row per month, 24 in all.
    QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE")), 24);
    const QMap<QDate, PriceIndex::Rate> first = PriceIndex::rates(t.db, QStringLiteral("IGPM"));
    // May 2023 holds −1,84 %, which is −18400.
    QCOMPARE(first.value(QDate(2023, 5, 1)), PriceIndex::Rate(-18400));

    // The JSON of the same series: every month equal, nothing to write.
    QVector<PriceIndex::FileRate> rows;
    PriceIndex::ImportPlan plan;
    QVERIFY(PriceIndex::parseFile(readFixture(kIgpmJson), &rows, nullptr));
    // Every month of the JSON equals a stored month, so the plan has 24 unchanged months and
    // nothing to do. Applying it, even confirmed, writes nothing and leaves the rates as they
    // were.
    QVERIFY(PriceIndex::planImport(t.db, QStringLiteral("IGPM"), rows, &plan, nullptr));
    QVERIFY(plan.nothingToDo());
    QCOMPARE(plan.unchanged.size(), 24);
    QVERIFY(PriceIndex::applyImport(t.db, QStringLiteral("IGPM"), plan, true, nullptr));
    QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE")), 24);
    QCOMPARE(PriceIndex::rates(t.db, QStringLiteral("IGPM")), first);
    // Another index keeps its own months.
    QVERIFY(importFixture(t.db, QStringLiteral("IPCA"), kIpcaCsv));
    // IPCA's months are stored beside IGPM's under their own code, giving 48 rows; 5300 is 0,53 %.
    QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE")), 48);
    QCOMPARE(PriceIndex::rates(t.db, QStringLiteral("IPCA")).value(QDate(2023, 1, 1)), PriceIndex::Rate(5300));
}

void TstPriceIndex::changedValueNeedsConfirmation()
{
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(importFixture(t.db, QStringLiteral("IPCA"), kIpcaCsv));
    // A corrected month and a new one.
    const QByteArray file = "\"data\";\"valor\"\r\n\"01/03/2024\";\"0,17\"\r\n\"01/04/2024\";\"0,38\"\r\n\"01/01/2025\";\"0,16\"\r\n";
    // In this file 03/2024 is 0,17 against a stored 0,16, 04/2024 matches its stored month and
    // 01/2025 is new. That gives one added, one unchanged and one changed month.
    QVector<PriceIndex::FileRate> rows;
    QString error;
    QVERIFY2(PriceIndex::parseFile(file, &rows, &error), qPrintable(error));
    PriceIndex::ImportPlan plan;
    QVERIFY(PriceIndex::planImport(t.db, QStringLiteral("IPCA"), rows, &plan, &error));
    QCOMPARE(plan.added.size(), 1);
    QCOMPARE(plan.unchanged.size(), 1);
    QCOMPARE(plan.changed.size(), 1);
    QCOMPARE(plan.changed[0].month, QDate(2024, 3, 1));
    QCOMPARE(plan.changed[0].stored, PriceIndex::Rate(1600));
    QCOMPARE(plan.changed[0].file, PriceIndex::Rate(1700));
    // changesText shows each changed month as "mm/yyyy: gravado X %, no arquivo Y %".
    QVERIFY(plan.changesText().contains(QStringLiteral("03/2024: gravado 0,16 %, no arquivo 0,17 %")));

    // Not confirmed: the new month only.
    QVERIFY(PriceIndex::applyImport(t.db, QStringLiteral("IPCA"), plan, false, &error));
    QMap<QDate, PriceIndex::Rate> r = PriceIndex::rates(t.db, QStringLiteral("IPCA"));
    QCOMPARE(r.value(QDate(2024, 3, 1)), PriceIndex::Rate(1600));
    QCOMPARE(r.value(QDate(2025, 1, 1)), PriceIndex::Rate(1600));
    QCOMPARE(r.size(), 25);
    // Confirmed: the month takes the file's rate, still one row a month.
    QVERIFY(PriceIndex::planImport(t.db, QStringLiteral("IPCA"), rows, &plan, &error));
    QCOMPARE(plan.changed.size(), 1);
    QVERIFY(PriceIndex::applyImport(t.db, QStringLiteral("IPCA"), plan, true, &error));
    r = PriceIndex::rates(t.db, QStringLiteral("IPCA"));
    QCOMPARE(r.value(QDate(2024, 3, 1)), PriceIndex::Rate(1700));
    // The change updates the month in place, so the count stays 25.
    QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE"), Sql("cd_Indice = 'IPCA'")), 25);
}

void TstPriceIndex::brokenFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error");
    const QByteArray head = "\"data\";\"valor\"\r\n\"01/01/2023\";\"0,53\"\r\n";
    QTest::newRow("bad date") << head + "\"31/02/2023\";\"0,84\"\r\n" << QStringLiteral("Linha 3: data inválida");
    QTest::newRow("bad value") << head + "\"01/02/2023\";\"0,8x\"\r\n" << QStringLiteral("Linha 3: valor inválido");
    // Rates hold at most four decimals, so a fifth is refused as an invalid value.
    QTest::newRow("five decimals") << head + "\"01/02/2023\";\"0,84001\"\r\n" << QStringLiteral("Linha 3: valor inválido");
    QTest::newRow("three fields") << head + "\"01/02/2023\";\"0,84\";\"x\"\r\n" << QStringLiteral("Linha 3: esperados dois campos");
    // An empty quoted field still counts as one field.
    QTest::newRow("one field") << head + "\"\"\r\n" << QStringLiteral("Linha 3: esperados dois campos");
    QTest::newRow("same month twice") << head + "\"15/01/2023\";\"0,60\"\r\n" << QStringLiteral("Linha 3: o mês 01/2023 já apareceu na linha 2");
    QTest::newRow("no header") << QByteArray("\"01/01/2023\";\"0,53\"\r\n") << QStringLiteral("Linha 1: o cabeçalho");
    QTest::newRow("empty") << QByteArray("\r\n") << QStringLiteral("O arquivo está vazio");
    // JSON values use a point as the decimal separator, unlike the CSV's comma.
    QTest::newRow("json bad value")
        << QByteArray("[\n{\"data\":\"01/01/2023\",\"valor\":\"0.53\"},\n{\"data\":\"01/02/2023\",\"valor\":\"abc\"}\n]")
        << QStringLiteral("Linha 3: valor inválido");
    QTest::newRow("json one line")
        << QByteArray("[{\"data\":\"01/01/2023\",\"valor\":\"0.53\"}, {\"valor\":\"0.84\"}]")
        << QStringLiteral("Linha 2: registro sem");
    // A JSON text cut off before its closing bracket fails as a whole, with no line number.
    QTest::newRow("json broken") << QByteArray("[{\"data\":\"01/01/2023\",\n\"valor\":\"0.53\"") << QStringLiteral("JSON está malformado");
}

void TstPriceIndex::brokenFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error);
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVector<PriceIndex::FileRate> rows;
    QString why;
    // A failed parse leaves rows empty and ends its message with "Nada foi importado.". The table
    // is still empty afterwards, so nothing was written.
    QVERIFY(!PriceIndex::parseFile(content, &rows, &why));
    QVERIFY2(why.contains(error), qPrintable(why));
    QVERIFY(why.endsWith(QStringLiteral("Nada foi importado.")));
    QVERIFY(rows.isEmpty());
    QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE")), 0);
}

void TstPriceIndex::typedRates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("rate");
    // Comma or point decimals, up to four decimals, whole numbers and surrounding blanks are
    // accepted. Values are in ten-thousandths of a percent, so "2" becomes 20000.
    QTest::newRow("comma") << "0,53" << true << 5300LL;
    QTest::newRow("point") << "-0.06" << true << -600LL;
    QTest::newRow("four decimals") << "1,2345" << true << 12345LL;
    QTest::newRow("whole") << "2" << true << 20000LL;
    QTest::newRow("blanks") << " 0,5 " << true << 5000LL;
    QTest::newRow("five decimals") << "0,12345" << false << 0LL;
    // A thousands separator next to the decimal one is refused, and so are text and the empty
    // string.
    QTest::newRow("two separators") << "1.234,5" << false << 0LL;
    QTest::newRow("text") << "abc" << false << 0LL;
    QTest::newRow("empty") << "" << false << 0LL;
}

void TstPriceIndex::typedRates()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(qlonglong, rate);
    PriceIndex::Rate r = 0;
    QCOMPARE(PriceIndex::parseRate(typed, &r), ok);
    if (ok) {
        QCOMPARE(qlonglong(r), rate);
        PriceIndex::Rate back = 0;
        // Each accepted rate must come back unchanged through rateText and parseRate.
        QVERIFY(PriceIndex::parseRate(PriceIndex::rateText(r), &back));
        QCOMPARE(back, r);
    }
}

void TstPriceIndex::setAndRemoveRate()
{
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QString error;
    // Both dates fall in July 2024, so the second call replaces the first: one row, holding −2500,
    // which is −0,25 %.
    QVERIFY2(PriceIndex::setRate(t.db, QStringLiteral("IVAR"), QDate(2024, 7, 15), 12345, &error), qPrintable(error));
    QVERIFY(PriceIndex::setRate(t.db, QStringLiteral("IVAR"), QDate(2024, 7, 1), -2500, &error));
    QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE")), 1);
    QCOMPARE(PriceIndex::rates(t.db, QStringLiteral("IVAR")).value(QDate(2024, 7, 1)), PriceIndex::Rate(-2500));
    // An unknown index code is refused with its message.
    QVERIFY(!PriceIndex::setRate(t.db, QStringLiteral("XYZ"), QDate(2024, 7, 1), 1, &error));
    QVERIFY(error.contains(QStringLiteral("Índice desconhecido")));
    QVERIFY(PriceIndex::removeRate(t.db, QStringLiteral("IVAR"), QDate(2024, 7, 1), &error));
    QCOMPARE(t.count(QStringLiteral("INDICE_REAJUSTE")), 0);
}

void TstPriceIndex::defaultIndex()
{
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    // A new database starts with IGPM as its default. setDefaultIndex accepts lower case and
    // stores the upper-case code, and an unknown name leaves the default as it was.
    QCOMPARE(PriceIndex::defaultIndex(t.db), QStringLiteral("IGPM"));
    QString error;
    QVERIFY(PriceIndex::setDefaultIndex(t.db, QStringLiteral("ipca"), &error));
    QCOMPARE(PriceIndex::defaultIndex(t.db), QStringLiteral("IPCA"));
    QVERIFY(!PriceIndex::setDefaultIndex(t.db, QStringLiteral("selic"), &error));
    QCOMPARE(PriceIndex::defaultIndex(t.db), QStringLiteral("IPCA"));
    // codeOf turns a display name into its code, and turns "nenhum" into kNenhum.
    QCOMPARE(PriceIndex::codeOf(QStringLiteral("IGP-DI")), QStringLiteral("IGPDI"));
    QCOMPARE(PriceIndex::codeOf(QStringLiteral("nenhum")), PriceIndex::kNenhum);
    QCOMPARE(PriceIndex::bcSeries(QStringLiteral("INPC")), 188);
    // A new lease takes the default; an existing one keeps its own.
    QVERIFY(seedProperties(t.db));
    LeaseSpec s;
    s.start = d("10/01/2023");
    s.end = d("10/01/2026");
    // With an empty index the lease takes the current default, IPCA, and a new lease form for
    // another property proposes IPCA too.
    s.indice.clear();
    const int sq = makeLease(t.db, s);
    QVERIFY(sq > 0);
    QCOMPARE(t.db.scalar(Sql("SELECT cd_Indice FROM LOCACAO WHERE cd_Imovel = 11")).toString(), QStringLiteral("IPCA"));
    QCOMPARE(LocacaoStore::loadNew(t.db, 12, d("01/02/2024")).indice, QStringLiteral("IPCA"));
    // Changing the default to INPC afterwards leaves the existing lease on IPCA, with the
    // LeaseSpec's lag of 1 and no reduction.
    QVERIFY(PriceIndex::setDefaultIndex(t.db, QStringLiteral("INPC"), &error));
    const LeaseView v = LocacaoStore::loadActive(t.db, 11, d("01/02/2024"));
    QCOMPARE(v.indice, QStringLiteral("IPCA"));
    QCOMPARE(v.defasagem, 1);
    QCOMPARE(v.reducao, false);
}

void TstPriceIndex::demonstrationRates()
{
    // The demonstration database ships the published IGP-M and IPCA of 2023
    // and 2024, whose years multiply to the published totals.
    SeamGuard g;
    // Creates a fresh database file with the demonstration register, then opens it to count and
    // accumulate its rates.
    CreateOptions o;
    o.path = g.dir.filePath(QStringLiteral("DorvelNew.mdb"));
    o.adminPassword = QStringLiteral("segredo");
    o.addData = addDemoRegister;
    QString error;
    QVERIFY2(createDatabase(o, &error), qPrintable(error));
    Database db;
    QVERIFY(db.open(o.path).ok());
    QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM INDICE_REAJUSTE WHERE cd_Indice = 'IGPM'")).toInt(), 24);
    QCOMPARE(db.scalar(Sql("SELECT COUNT(*) FROM INDICE_REAJUSTE WHERE cd_Indice = 'IPCA'")).toInt(), 24);
    const struct {
        const char* code;
        int year;
        const char* percent;
    } years[] = {{"IGPM", 2023, "-3,18 %"}, {"IGPM", 2024, "6,54 %"}, {"IPCA", 2023, "4,62 %"}, {"IPCA", 2024, "4,83 %"}};
    for (const auto& y : years) {
        // window(January of the next year, lag 1) covers that year's twelve months. complete()
        // requires a rate for each month, and the rounded total must match the published percent.
        const auto a = RentAdjustment::accumulate(PriceIndex::rates(db, QString::fromLatin1(y.code)),
                                                  RentAdjustment::window(QDate(y.year + 1, 1, 1), 1));
        QVERIFY(a.complete());
        QCOMPARE(RentAdjustment::percentText(a.percent()), QString::fromUtf8(y.percent));
    }
}

QTEST_MAIN(TstPriceIndex)
#include "tst_priceindex.moc"
