// zorva-test: both engines
// Charge notices: which instalments get one and with what amounts, the page
// read back by the real QR reader (zbarimg) as a bank app reads it, the PDF
// of two notices a page, the refusal without Pix settings, and the night job
// on the command line.
#include "NoticeFixture.h"

#include "charges/ChargeNotice.h"
#include "charges/LateCharges.h"
#include "common/Formats.h"
#include "data/SharedSettings.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace zorva;
using namespace zorva::test;

namespace {

QString key(const ChargeNotice& n) { return QStringLiteral("%1/%2/%3").arg(n.cdImovel).arg(n.sqLocacao).arg(n.sqPagto); }

QStringList keys(const QVector<ChargeNotice>& v)
{
    QStringList out;
    for (const ChargeNotice& n : v)
        out << key(n);
    return out;
}

QString expectedSummary(const QString& amount, const QString& txid)
{
    return QStringLiteral("00=01|26.00=br.gov.bcb.pix|26.01=%1|52=0000|53=986|54=%2|58=BR|59=Imobiliaria Sao Joao|"
                          "60=Florianopolis|62.05=%3")
        .arg(kChaveTeste, amount, txid);
}

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

class TstChargeNotice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void openInstalmentsOfTheScheduleInForce();
    void amountsAndPeriods();
    void oneInstalment();
    void periodsOfManyLeases();
    void noCodeWithoutGoodSettings();
    void noticeReadByTheRealReader();
    void pdfTwoNoticesAPage();
    void nothingWrittenWithoutSettings();
    void commandLine();
};

// More leases than one statement reads the schedules of: every notice still
// gets its own lease's period, counted from its own contract date, whether
// the list is read whole or a page at a time.
void TstChargeNotice::periodsOfManyLeases()
{
    SeamGuard seams;
    TempDb t;
    // Every database case skips rather than fails when no PostgreSQL server is configured, and
    // past that check the temporary database must have been created.
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    Database& db = t.db;
    // Each of these 230 leases has its own instalment in March, which is more leases than one
    // statement reads the schedules of.
    const int leases = 230;
    QVERIFY(seedManyLeases(db, leases));
    QVector<ChargeNotice> list;
    QString error;
    QVERIFY2(ChargeNotices::loadRange(db, QDate(2026, 3, 1), QDate(2026, 3, 31), &list, &error), qPrintable(error));
    QCOMPARE(list.size(), leases);
    for (const ChargeNotice& n : list) {
        // The expected contract day is 1 + cdImovel % 28, so it falls in 1..28 and addMonths never
        // clamps it. For example, cdImovel 30 gives 3 January, and its third instalment covers 3
        // March to 3 April.
        const QDate start(2026, 1, 1 + n.cdImovel % 28);
        QCOMPARE(n.sqPagto, 3);
        QCOMPARE(n.periodStart, start.addMonths(2));
        QCOMPARE(n.periodEnd, start.addMonths(3));
    }

    // Read a page at a time, out of order as a scrolled grid asks: the same
    // notices in the same places, and the count once the list ran out.
    ChargeNotices::RangePages pages(&db, QDate(2026, 3, 1), QDate(2026, 3, 31));
    // After a first page that does not reach the end, counted() is -2 rather than the total, and
    // readAhead() is the 100 rows held so far.
    QVERIFY2(pages.read(0, 100, &error), qPrintable(error));
    QCOMPARE(pages.counted(), -2);
    QCOMPARE(pages.readAhead(), 100);
    // Rows 150..249 are asked for but only 150..229 exist, so the end is reached and the total
    // becomes known. Rows 100..149 were never read, which is why readAhead() stays 100 and row 120
    // is still missing.
    QVERIFY(pages.read(150, 100, &error)); // past the end: 80 rows, and the count
    QCOMPARE(pages.counted(), leases);
    QCOMPARE(pages.readAhead(), 100);
    QVERIFY(!pages.at(120));
    // Reading on from the first rows reads ahead: here to the end.
    QVERIFY(pages.read(90, 20, &error));
    QCOMPARE(pages.readAhead(), leases);
    QVERIFY(!pages.at(leases));
    // Every row read in pages must match loadRange's row in the same place, in key, period and
    // on-time amount alike.
    for (int i = 0; i < leases; ++i) {
        QVERIFY(pages.at(i));
        QCOMPARE(key(*pages.at(i)), key(list.at(i)));
        QCOMPARE(pages.at(i)->periodStart, list.at(i).periodStart);
        QCOMPARE(pages.at(i)->onTime().units(), list.at(i).onTime().units());
    }
    // count() on a fresh object with no pages read still gives the total.
    ChargeNotices::RangePages counted(&db, QDate(2026, 3, 1), QDate(2026, 3, 31));
    QCOMPARE(counted.count(&error), leases);
    // An empty range finishes the read at once, so the count is 0 rather than -2.
    ChargeNotices::RangePages none(&db, QDate(2030, 1, 1), QDate(2030, 1, 31));
    QVERIFY(none.read(0, 200, &error));
    QCOMPARE(none.counted(), 0);
}

void TstChargeNotice::openInstalmentsOfTheScheduleInForce()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(seedAvisos(t.db));
    QVector<ChargeNotice> list;
    QString error;
    // Rows 1-3 (older version), 4-5 (paid) and 10 (other charges) never appear.
    QVERIFY2(ChargeNotices::loadRange(t.db, QDate(2026, 6, 1), QDate(2026, 12, 31), &list, &error), qPrintable(error));
    // Rows come out by due date, not by key: instalment 6 is due 15/11, Joana's 20/11 and
    // instalment 7 on 15/12.
    QCOMPARE(keys(list), (QStringList{"2/1/6", "5/1/1", "2/1/7"}));
    // Both ends of the range count.
    QVERIFY(ChargeNotices::loadRange(t.db, QDate(2026, 11, 15), QDate(2026, 11, 20), &list, &error));
    QCOMPARE(keys(list), (QStringList{"2/1/6", "5/1/1"}));
    // Paid meanwhile: no notice. A lease that ended: none either.
    QVERIFY(t.db.exec(Sql("UPDATE ALUGUEL SET dt_DataPgtoRealInq = ? WHERE cd_Imovel = 2 AND sq_Pagto = 6",
                          {QDate(2026, 11, 10)})));
    QVERIFY(t.db.exec(Sql("UPDATE LOCACAO SET dt_Desocup = ? WHERE cd_Imovel = 5", {QDate(2026, 11, 1)})));
    QVERIFY(ChargeNotices::loadRange(t.db, QDate(2026, 6, 1), QDate(2026, 12, 31), &list, &error));
    QCOMPARE(keys(list), QStringList{"2/1/7"});
}

void TstChargeNotice::amountsAndPeriods()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(seedAvisos(t.db));
    QVector<ChargeNotice> list;
    QString error;
    QVERIFY(ChargeNotices::loadRange(t.db, QDate(2026, 11, 1), QDate(2026, 12, 31), &list, &error));
    QCOMPARE(list.size(), 3);
    const ChargeNotice& six = list.at(0);
    QCOMPARE(six.tenant, QStringLiteral("Fernanda Lima"));
    QCOMPARE(six.tenantDocument, QStringLiteral("987.654.321-00"));
    QCOMPARE(six.address, QStringLiteral("Rua Lauro Linhares, 970"));
    QCOMPARE(six.due, QDate(2026, 11, 15));
    // The period follows on from the last one recorded, as on the payment screen.
    QCOMPARE(six.periodStart, QDate(2026, 10, 15));
    QCOMPARE(six.periodEnd, QDate(2026, 11, 15));
    QCOMPARE(six.rent, Money::fromInt(1000));
    QCOMPARE(six.rentOnTime, Money::fromInt(900));
    // The discount is rent less rentOnTime, 1000 - 900 = 100. Paying by the due date costs 900,
    // and paying after it costs the full 1000.
    QCOMPARE(six.discount(), Money::fromInt(100));
    QCOMPARE(six.onTime(), Money::fromInt(900));
    QCOMPARE(six.afterDue(), Money::fromInt(1000));
    QCOMPARE(six.fine(), Money::fromInt(20));
    QCOMPARE(six.txid, QStringLiteral("I2L1P6"));

    const ChargeNotice& joana = list.at(1);
    QCOMPARE(joana.tenant, QStringLiteral("Joana D'Ávila"));
    QCOMPARE(joana.district, QStringLiteral("Centro - Florianópolis/SC"));
    QCOMPARE(joana.periodStart, QDate(2026, 10, 20));
    QCOMPARE(joana.periodEnd, QDate(2026, 11, 20));
    QCOMPARE(joana.discount(), Money());
    QCOMPARE(joana.other, Money::fromInt(40));
    // Joana has no discount, and her other charges of 40 are part of the 1540 on-time amount.
    QCOMPARE(joana.onTime(), Money::fromInt(1540));
    QCOMPARE(joana.fineRate, 0.0);

    const ChargeNotice& seven = list.at(2);
    QCOMPARE(seven.iptu, Money::fromDouble(85.5));
    // IPTU of 85.50 is added to both amounts, which gives 985.50 and 1085.50 against instalment
    // 6's 900 and 1000.
    QCOMPARE(seven.onTime(), Money::fromDouble(985.5));
    QCOMPARE(seven.afterDue(), Money::fromDouble(1085.5));
    QCOMPARE(seven.periodStart, QDate(2026, 11, 15));

    // Interest after the due date: the lease's own rate, else the agency's.
    QCOMPARE(six.interestRate, 1.0);
    // The agency rate becomes 2.5, while Joana's lease gets its own 0.8. A notice whose lease sets
    // no rate must then show 2.5.
    LateCharges::Settings rules;
    rules.juros = 2.5;
    QVERIFY2(rules.save(t.db, &error), qPrintable(error));
    QVERIFY(t.db.exec(Sql("UPDATE MOV_LOCACAO SET tx_Juros = ? WHERE cd_Imovel = ?", {0.8, list.at(1).cdImovel})));
    QVERIFY(ChargeNotices::loadRange(t.db, QDate(2026, 11, 1), QDate(2026, 12, 31), &list, &error));
    // The conditional covers the case where the first two rows share a property, and so share the
    // 0.8 lease rate.
    QCOMPARE(list.at(0).interestRate, list.at(0).cdImovel == list.at(1).cdImovel ? 0.8 : 2.5);
    QCOMPARE(list.at(1).interestRate, 0.8);
}

void TstChargeNotice::oneInstalment()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(seedAvisos(t.db));
    ChargeNotice n;
    bool found = false;
    QString error;
    // loadOne returns true whenever the query runs. Whether the instalment has a notice is
    // reported separately through found, so "no notice" is never confused with an error.
    QVERIFY(ChargeNotices::loadOne(t.db, 2, 1, 7, &n, &found, &error));
    QVERIFY(found);
    QCOMPARE(n.onTime(), Money::fromDouble(985.5));
    // Paid, of an older version, other charges: nothing to send.
    for (int sq : {4, 2, 10}) {
        QVERIFY(ChargeNotices::loadOne(t.db, 2, 1, sq, &n, &found, &error));
        QVERIFY2(!found, qPrintable(QString::number(sq)));
    }
}

void TstChargeNotice::noCodeWithoutGoodSettings()
{
    // This case needs no database: a single notice built by hand is enough to exercise
    // attachPayloads.
    QVector<ChargeNotice> list(1);
    list[0].rent = list[0].rentOnTime = Money::fromInt(500);
    list[0].txid = QStringLiteral("I1L1P1");
    QString error;
    // Default Pix settings are refused with the same message the print paths show.
    QVERIFY(!ChargeNotices::attachPayloads(list, Pix::Settings(), &error));
    QCOMPARE(error, Pix::kMsgSemPix);
    Pix::Settings bad = testPix();
    bad.city = QStringLiteral("Balneário Camboriú");
    QVERIFY(!ChargeNotices::attachPayloads(list, bad, &error));
    QVERIFY(error.contains(QStringLiteral("Cidade")));
    // A refusal leaves the payload empty, never half built.
    QVERIFY(list[0].payload.isEmpty());
    QVERIFY(ChargeNotices::attachPayloads(list, testPix(), &error));
    QVERIFY(Pix::crcMatches(list[0].payload));
    // An instalment the transaction id cannot name gets no anonymous code.
    list[0].payload.clear();
    // All three ids at the int maximum make a txid that cannot name the instalment, so
    // attachPayloads refuses it instead of emitting a code without an id.
    list[0].txid = Pix::transactionId(2147483647, 2147483647, 2147483647);
    QVERIFY(!ChargeNotices::attachPayloads(list, testPix(), &error));
    QVERIFY(error.contains(QStringLiteral("identificador")));
    QVERIFY(list[0].payload.isEmpty());
}

void TstChargeNotice::noticeReadByTheRealReader()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(seedAvisos(t.db));
    QVector<ChargeNotice> list;
    QString error;
    QVERIFY(ChargeNotices::loadRange(t.db, QDate(2026, 11, 15), QDate(2026, 12, 15), &list, &error));
    // The range yields instalment 6, Joana's and instalment 7, in that order. Removing index 1
    // leaves two notices of one lease for the upper and lower halves of the sheet.
    list.removeAt(1); // instalments 6 and 7 of the same lease
    QVERIFY(ChargeNotices::attachPayloads(list, testPix(), &error));

    const double dpi = 200;
    const QImage sheet = ChargeNotices::renderSheet({&list.at(0), &list.at(1)}, testAgency(), dpi);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("aviso.png"));
    QVERIFY(sheet.save(png));
    // zbarimg returns the codes in scan order, so the comparison below sorts both sides.
    const QStringList read = decodeQr(png);
    QCOMPARE(read.size(), 2);
    QStringList summaries;
    for (const QString& p : read) {
        // The CRC is checked before the summary so that a corrupted read fails here with its text
        // shown.
        QVERIFY2(Pix::crcMatches(p), qPrintable(p));
        summaries << payloadSummary(p);
    }
    QCOMPARE(sorted(summaries),
             sorted({expectedSummary(QStringLiteral("900.00"), QStringLiteral("I2L1P6")),
                     expectedSummary(QStringLiteral("985.50"), QStringLiteral("I2L1P7"))}));
    // Each code matches its instalment back.
    for (const QString& p : read) {
        QMap<QString, QString> f;
        QVERIFY(Pix::parseFields(p, &f));
        int im = 0, loc = 0, sq = 0;
        // The txid in field 62.05 must parse back to property 2, lease 1 and instalment 6 or 7.
        QVERIFY(Pix::parseTransactionId(f.value("62.05"), &im, &loc, &sq));
        QCOMPARE(im, 2);
        QCOMPARE(loc, 1);
        QVERIFY(sq == 6 || sq == 7);
    }

    // The symbol of the upper notice is at least 3 cm wide on paper: the dark
    // modules in the code's column (right of the amounts, under its caption,
    // above the copy-paste text).
    const int x0 = int(157 * dpi / 25.4), x1 = sheet.width() - 1;
    const int y0 = int(35 * dpi / 25.4), y1 = int(72 * dpi / 25.4);
    int left = x1, right = x0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (qGray(sheet.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // At 200 dpi, 30 mm is about 236 pixels. The upper bound is the width the renderer aims for.
    const double widthMm = (right - left + 1) * 25.4 / dpi;
    QVERIFY2(widthMm >= 30.0 && widthMm <= ChargeNotices::kQrWidthMm, qPrintable(QString::number(widthMm)));
}

void TstChargeNotice::pdfTwoNoticesAPage()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(seedAvisos(t.db));
    // printFor reads the Pix and agency settings from the database, unlike attachPayloads, which
    // is handed them, so both are saved first.
    QVERIFY(testPix().save(t.db, nullptr));
    QVERIFY(testAgency().save(t.db, nullptr));
    QVector<ChargeNotice> list;
    QString error;
    QVERIFY(ChargeNotices::loadRange(t.db, QDate(2026, 11, 1), QDate(2026, 12, 31), &list, &error));
    QCOMPARE(list.size(), 3);
    QTemporaryDir dir;
    PrintTarget target;
    target.pdf = true;
    target.pdfPath = dir.filePath(QStringLiteral("avisos.pdf"));
    QString written;
    QVERIFY2(ChargeNotices::printFor(t.db, list, target, &written, &error), qPrintable(error));
    QCOMPARE(written, target.pdfPath);
    // No leftover ".part" file may remain beside the PDF once it is finished.
    QVERIFY(!QFile::exists(target.pdfPath + QStringLiteral(".part")));
    // Read at screen resolution, as a PDF viewer shows it.
    const QStringList pages = rasterise(written, dir.path(), 150);
    // Three notices at two a page make two pages.
    QCOMPARE(pages.size(), 2);
    // The symbols are stored without loss (a JPEG would blur the modules).
    const std::optional<QString> images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), written});
    QVERIFY(images);
    // The listing from pdfimages starts with two header lines, which mid(2) skips. That leaves one
    // row per embedded image, here one for each of the three codes.
    const QStringList imageRows = images->split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QCOMPARE(imageRows.size(), 3);
    for (const QString& row : imageRows)
        QVERIFY2(!row.contains(QStringLiteral("jpeg")) && !row.contains(QStringLiteral("jpx")), qPrintable(row));
    // The first page must carry both of its notices' codes.
    QCOMPARE(decodeQr(pages.at(0)).size(), 2);
    QStringList all = decodeQr(pages.at(0)) + decodeQr(pages.at(1));
    QStringList summaries;
    for (const QString& p : all) {
        QVERIFY(Pix::crcMatches(p));
        summaries << payloadSummary(p);
    }
    QCOMPARE(sorted(summaries), sorted({expectedSummary(QStringLiteral("900.00"), QStringLiteral("I2L1P6")),
                                        expectedSummary(QStringLiteral("1540.00"), QStringLiteral("I5L1P1")),
                                        expectedSummary(QStringLiteral("985.50"), QStringLiteral("I2L1P7"))}));
}

void TstChargeNotice::nothingWrittenWithoutSettings()
{
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(seedAvisos(t.db));
    QVector<ChargeNotice> list;
    QString error;
    QVERIFY(ChargeNotices::loadRange(t.db, QDate(2026, 11, 1), QDate(2026, 12, 31), &list, &error));
    QTemporaryDir dir;
    PrintTarget target;
    target.pdf = true;
    target.pdfPath = dir.filePath(QStringLiteral("avisos.pdf"));
    // A null pointer for the written path is accepted. Failing for lack of Pix settings must leave
    // the directory with no file at all, partial or not.
    QVERIFY(!ChargeNotices::printFor(t.db, list, target, nullptr, &error));
    QCOMPARE(error, Pix::kMsgSemPix);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

void TstChargeNotice::commandLine()
{
    const QString bin = qEnvironmentVariable("ZORVA_TEST_BIN");
    // The program path is checked before the database, so a missing binary fails even where
    // PostgreSQL is absent.
    QVERIFY2(QFile::exists(bin), "ZORVA_TEST_BIN names the program");
    SeamGuard seams;
    TempDb t;
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    QVERIFY(seedAvisos(t.db));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("noite.pdf"));
    auto run = [&](const QStringList& args, QString* err) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and XDG_CONFIG_HOME point into the temporary directory, so the program finds no
        // per-user configuration of the person running the tests.
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("cfg")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the job needs no display of its own
        p.setProcessEnvironment(env);
        p.start(bin, args);
        // After 60 seconds the run counts as -1, an exit code that no check below expects.
        if (!p.waitForFinished(60000))
            return -1;
        *err = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    };
    const QStringList args{QStringLiteral("--charge-notices"), QStringLiteral("01/11/2026"),
                           QStringLiteral("30/11/2026"), pdf, QStringLiteral("--database"), t.path};
    QString err;
    // No Pix settings: exit 1, a clear message, no file.
    QCOMPARE(run(args, &err), 1);
    QVERIFY2(err.contains(QStringLiteral("Pix")), qPrintable(err));
    QVERIFY(!QFile::exists(pdf));
    // Settings that a strict reader would refuse: the same.
    QVERIFY(SharedSettings::setValues(t.db, {{QStringLiteral("pix.tipo"), QStringLiteral("cpf")},
                                             {QStringLiteral("pix.chave"), QStringLiteral("12345678900")},
                                             {QStringLiteral("pix.nome"), QStringLiteral("Imobiliaria")},
                                             {QStringLiteral("pix.cidade"), QStringLiteral("Florianopolis")}},
                                      nullptr));
    QCOMPARE(run(args, &err), 1);
    QVERIFY2(err.contains(QStringLiteral("CPF")), qPrintable(err));
    QVERIFY(!QFile::exists(pdf));
    // Dates not in dd/mm/yyyy: refused before anything else.
    QCOMPARE(run({QStringLiteral("--charge-notices"), QStringLiteral("2026-11-01"), QStringLiteral("30/11/2026"), pdf,
                  QStringLiteral("--database"), t.path},
                 &err),
             2);
    QVERIFY(!QFile::exists(pdf));

    QVERIFY(testPix().save(t.db, nullptr));
    // November holds instalment 6 and Joana's, while instalment 7 is due in December. That makes
    // two notices, which fit on a single page.
    QCOMPARE(run(args, &err), 0);
    QVERIFY(QFile::exists(pdf));
    const QStringList pages = rasterise(pdf, dir.path(), 200);
    QCOMPARE(pages.size(), 1);
    QStringList summaries;
    for (const QString& p : decodeQr(pages.at(0)))
        summaries << payloadSummary(p);
    QCOMPARE(sorted(summaries), sorted({expectedSummary(QStringLiteral("900.00"), QStringLiteral("I2L1P6")),
                                        expectedSummary(QStringLiteral("1540.00"), QStringLiteral("I5L1P1"))}));
}

QTEST_MAIN(TstChargeNotice)
#include "tst_chargenotice.moc"
