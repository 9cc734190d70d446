// zorva-test: both engines
// The static Pix code: CRC, the two known-good payloads, limits, accents, the
// transaction id, the QR symbol, and the Pix settings' checks and storage.
#include "TestSupport.h"

#include "charges/PixCode.h"
#include "data/SharedSettings.h"

#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {
// Checks static Pix payloads from end to end. It covers the CRC16 carried in the last field,
// payloads built from PayloadInput and compared with two fixed payloads, field limits and text
// folding, transaction ids, the QR image, and the Pix settings' key normalizing, problem list and
// storage. buildPayload returns an empty result and fills error when an input breaks a limit.
// parseFields splits a payload into a map keyed by field id, with subfields written like 26.01,
// and most slots use it to look inside what was built.
const QString kVector1 = QStringLiteral(
    "00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-4266554400005204000053039865802BR5913Fulano de Tal6008"
    "BRASILIA62070503***63041D3D");
const QString kVector2 = QStringLiteral(
    "00020126330014BR.GOV.BCB.PIX011197212482404520400005303986540530.005802BR5918Victor Julio Rocha6006RECIFE62110507"
    "VIPSURF630425A1");

// These inputs rebuild kVector1: key, name and city only, with no amount, description or txid.
Pix::PayloadInput base()
{
    Pix::PayloadInput in;
    in.key = QStringLiteral("123e4567-e12b-12d1-a456-426655440000");
    in.name = QStringLiteral("Fulano de Tal");
    in.city = QStringLiteral("BRASILIA");
    return in;
}
} // namespace

class TstPixCode : public QObject {
    Q_OBJECT

private slots:
    void crcCheckValue();
    void knownPayloads();
    void crcCatchesChanges();
    void limits_data();
    void limits();
    void accentsRemoved();
    void descriptionOnlyWhenItFits();
    void transactionIds();
    void qrSymbol();
    void settingsChecks_data();
    void settingsChecks();
    void settingsStored();
};

void TstPixCode::crcCheckValue()
{
    // 0x29B1 is the standard check value of CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF).
    // An empty input leaves the start value, and crcText writes it as four uppercase hex digits.
    QCOMPARE(Pix::crc16("123456789"), quint16(0x29B1));
    QCOMPARE(Pix::crcText("123456789"), QStringLiteral("29B1"));
    QCOMPARE(Pix::crcText(""), QStringLiteral("FFFF"));
}

void TstPixCode::knownPayloads()
{
    QVERIFY(Pix::crcMatches(kVector1));
    QVERIFY(Pix::crcMatches(kVector2));
    // Built from their parts, both come out byte for byte.
    QString error;
    const auto v1 = Pix::buildPayload(base(), &error);
    QVERIFY2(v1, qPrintable(error));
    // A byte-for-byte match means field order, the two-digit lengths and the default gui all have
    // to agree.
    QCOMPARE(*v1, kVector1);

    Pix::PayloadInput in;
    // The second payload uses an uppercase gui, so gui is written exactly as given.
    in.gui = QStringLiteral("BR.GOV.BCB.PIX");
    in.key = QStringLiteral("97212482404");
    in.name = QStringLiteral("Victor Julio Rocha");
    in.city = QStringLiteral("RECIFE");
    // An amount of 30 is written with two decimals and a dot, as 30.00.
    in.amount = Money::fromInt(30);
    in.txid = QStringLiteral("VIPSURF");
    const auto v2 = Pix::buildPayload(in, &error);
    QVERIFY2(v2, qPrintable(error));
    QCOMPARE(*v2, kVector2);

    QMap<QString, QString> f;
    QVERIFY(Pix::parseFields(kVector2, &f));
    // Keys join the parent and child ids: 26.01 is the key inside the account field, 62.05 the
    // txid inside the additional data field, and 63 holds the CRC.
    QCOMPARE(f.value("26.01"), QStringLiteral("97212482404"));
    QCOMPARE(f.value("54"), QStringLiteral("30.00"));
    QCOMPARE(f.value("62.05"), QStringLiteral("VIPSURF"));
    QCOMPARE(f.value("63"), QStringLiteral("25A1"));
}

void TstPixCode::crcCatchesChanges()
{
    QString changed = kVector2;
    // Changing the amount, changing the last CRC digit, or cutting off the last 8 characters (the
    // whole CRC field with its id and length) each make the check fail.
    changed.replace(QStringLiteral("30.00"), QStringLiteral("31.00"));
    QVERIFY(!Pix::crcMatches(changed));
    QVERIFY(!Pix::crcMatches(kVector1.left(kVector1.size() - 1) + QLatin1Char('E')));
    QVERIFY(!Pix::crcMatches(kVector1.left(kVector1.size() - 8)));
}

void TstPixCode::limits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("txid");
    QTest::addColumn<double>("amount"); // 0: none
    QTest::addColumn<bool>("ok");
    // Each row sits just inside or just outside a limit: name 25, city 15, txid 25, and an amount
    // of at most 13 characters with two decimals.
    const QString n25 = QString(25, QLatin1Char('N'));
    const QString c15 = QString(15, QLatin1Char('C'));
    const QString t25 = QString(25, QLatin1Char('7'));
    QTest::newRow("name 25") << n25 << "X" << "" << 0.0 << true;
    QTest::newRow("name 26") << n25 + "N" << "X" << "" << 0.0 << false;
    // Folding turns each accented letter into one plain letter, so 25 of them still fit.
    QTest::newRow("name 25 with accents") << QString(25, QChar(0xC9)) << "X" << "" << 0.0 << true;
    QTest::newRow("name empty") << "" << "X" << "" << 0.0 << false;
    QTest::newRow("city 15") << "N" << c15 << "" << 0.0 << true;
    QTest::newRow("city 16") << "N" << c15 + "C" << "" << 0.0 << false;
    QTest::newRow("txid 25") << "N" << "X" << t25 << 0.0 << true;
    QTest::newRow("txid 26") << "N" << "X" << t25 + "7" << 0.0 << false;
    // The txid takes letters and digits only, so a dash makes the build fail rather than being
    // dropped.
    QTest::newRow("txid with a dash") << "N" << "X" << "I2-L1" << 0.0 << false;
    QTest::newRow("amount 0,01") << "N" << "X" << "" << 0.01 << true;
    // 0.004 rounds to 0.00, which is refused instead of being left out.
    QTest::newRow("amount zero") << "N" << "X" << "" << 0.004 << false;
    // 9999999999.99 is 13 characters when written; 10000000000.00 is 14.
    QTest::newRow("amount of 13 characters") << "N" << "X" << "" << 9999999999.99 << true;
    QTest::newRow("amount of 14 characters") << "N" << "X" << "" << 10000000000.00 << false;
}

void TstPixCode::limits()
{
    QFETCH(QString, name);
    QFETCH(QString, city);
    QFETCH(QString, txid);
    QFETCH(double, amount);
    QFETCH(bool, ok);
    Pix::PayloadInput in = base();
    in.name = name;
    in.city = city;
    in.txid = txid;
    // An amount of 0 in the table means no amount, so field 54 must then be missing.
    if (amount != 0)
        in.amount = Money::fromDouble(amount);
    QString error;
    const auto p = Pix::buildPayload(in, &error);
    QCOMPARE(bool(p), ok);
    if (!ok) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QVERIFY(Pix::crcMatches(*p));
    QMap<QString, QString> f;
    QVERIFY(Pix::parseFields(*p, &f));
    QCOMPARE(f.value("59"), Pix::fold(name));
    QCOMPARE(f.value("60"), city);
    // With no txid, the field still carries *** in place of an id.
    QCOMPARE(f.value("62.05"), txid.isEmpty() ? QStringLiteral("***") : txid);
    if (amount != 0)
        QCOMPARE(f.value("54"), QString::number(amount, 'f', 2));
    else
        QVERIFY(!f.contains("54"));
}

void TstPixCode::accentsRemoved()
{
    Pix::PayloadInput in = base();
    // fold trims the ends, collapses inner runs of spaces and turns accented letters, Ñ included,
    // into plain ones.
    in.name = QStringLiteral("  José  da Conceição Ñandú ");
    in.city = QStringLiteral("São José");
    in.amount = Money::fromDouble(1234.5);
    const auto p = Pix::buildPayload(in);
    QVERIFY(p);
    QMap<QString, QString> f;
    QVERIFY(Pix::parseFields(*p, &f));
    QCOMPARE(f.value("59"), QStringLiteral("Jose da Conceicao Nandu"));
    QCOMPARE(f.value("60"), QStringLiteral("Sao Jose"));
    QCOMPARE(f.value("54"), QStringLiteral("1234.50"));
    // Plain ASCII all through, so that the byte count is the length written.
    for (const QChar c : *p)
        QVERIFY(c.unicode() >= 0x20 && c.unicode() < 0x7F);
    QVERIFY(Pix::crcMatches(*p));
}

void TstPixCode::descriptionOnlyWhenItFits()
{
    Pix::PayloadInput in = base();
    in.description = QStringLiteral("Aluguel dezembro");
    QMap<QString, QString> f;
    // A short description goes into subfield 26.02 of the account field.
    QVERIFY(Pix::parseFields(*Pix::buildPayload(in), &f));
    QCOMPARE(f.value("26.02"), QStringLiteral("Aluguel dezembro"));
    // Key of 36 characters: the account field (58 so far) has room for a
    // description of 37 (with its id and length).
    in.description = QString(37, QLatin1Char('d'));
    QVERIFY(Pix::parseFields(*Pix::buildPayload(in), &f));
    // The gui takes 4 + 14 = 18 characters and the key 4 + 36 = 40, 58 in all. A description of 37
    // adds 4 + 37 = 41, which fills the field exactly to kMaxAccountInfo.
    QCOMPARE(f.value("26").size(), Pix::kMaxAccountInfo);
    in.description = QString(38, QLatin1Char('d'));
    // One character more and the description is left out, while the payload is still built.
    QVERIFY(Pix::parseFields(*Pix::buildPayload(in), &f));
    QVERIFY(!f.contains("26.02"));
    QVERIFY(f.value("26").size() <= Pix::kMaxAccountInfo);
}

void TstPixCode::transactionIds()
{
    // I, L and P come before the three numbers. With the largest int, 999999 and 99999 that is 3 +
    // 10 + 6 + 5 = 24 characters, inside 25, and the id reads back.
    const QString id = Pix::transactionId(2147483647, 999999, 99999);
    QVERIFY(!id.isEmpty());
    QVERIFY(id.size() <= 25);
    int a = 0, b = 0, c = 0;
    QVERIFY(Pix::parseTransactionId(id, &a, &b, &c));
    QCOMPARE(a, 2147483647);
    QCOMPARE(b, 999999);
    QCOMPARE(c, 99999);
    QCOMPARE(Pix::transactionId(2, 1, 7), QStringLiteral("I2L1P7"));
    // Too long for the field: no id rather than a cut one that matches another lease.
    QVERIFY(Pix::transactionId(2147483647, 2147483647, 2147483647).isEmpty());
    // *** is what the payload carries without a txid, so it must not parse as an id.
    QVERIFY(!Pix::parseTransactionId(QStringLiteral("***"), &a, &b, &c));
}

void TstPixCode::qrSymbol()
{
    const QImage img = Pix::qrImage(kVector1);
    QVERIFY(!img.isNull());
    QCOMPARE(img.width(), img.height());
    // Version n has 17 + 4n modules, plus the quiet zone of 4 on each side.
    QCOMPARE((img.width() - 8 - 17) % 4, 0);
    // The quiet zone is white; the top-left finder's corner is dark.
    QCOMPARE(qGray(img.pixel(3, 3)), 255);
    // The image uses one pixel per module: pixel 3 is the last of the four-module quiet zone and
    // pixel 4 the finder's first module.
    QCOMPARE(qGray(img.pixel(4, 4)), 0);
}

void TstPixCode::settingsChecks_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("key");     // as stored
    QTest::addColumn<QString>("problem"); // part of the message, empty when good
    using K = Pix::KeyKind;
    const QString n = QStringLiteral("Imobiliaria Modelo");
    const QString c = QStringLiteral("Florianópolis");
    // normalizedKey keeps only the digits of a CPF or CNPJ, trims and lowercases an e-mail, adds
    // +55 to a phone without a country code, and lowercases a random key.
    QTest::newRow("CPF with punctuation") << int(K::Cpf) << "529.982.247-25" << n << c << "52998224725" << "";
    QTest::newRow("CPF wrong digit") << int(K::Cpf) << "529.982.247-24" << n << c << "52998224724" << "CPF válido";
    // Eleven equal digits pass the usual check-digit arithmetic, yet they are still refused.
    QTest::newRow("CPF all alike") << int(K::Cpf) << "111.111.111-11" << n << c << "11111111111" << "CPF válido";
    QTest::newRow("CPF short") << int(K::Cpf) << "5299822472" << n << c << "5299822472" << "CPF válido";
    QTest::newRow("CNPJ") << int(K::Cnpj) << "11.222.333/0001-81" << n << c << "11222333000181" << "";
    QTest::newRow("CNPJ wrong digit") << int(K::Cnpj) << "11.222.333/0001-82" << n << c << "11222333000182"
                                      << "CNPJ válido";
    QTest::newRow("e-mail") << int(K::Email) << " Pix@Imobiliaria.com.br " << n << c << "pix@imobiliaria.com.br" << "";
    QTest::newRow("e-mail without domain") << int(K::Email) << "pix@" << n << c << "pix@" << "e-mail válido";
    // 66 + 12 = 78 characters, one more than the 77 the message names.
    QTest::newRow("e-mail of 78") << int(K::Email) << QString(66, QLatin1Char('a')) + "@exemplo.com" << n << c
                                  << QString(66, QLatin1Char('a')) + "@exemplo.com" << "77";
    QTest::newRow("phone +55") << int(K::Telefone) << "+55 (48) 99876-5432" << n << c << "+5548998765432" << "";
    QTest::newRow("phone without country") << int(K::Telefone) << "(48) 3222-1111" << n << c << "+554832221111" << "";
    // Only numbers with +55 are accepted.
    QTest::newRow("phone abroad") << int(K::Telefone) << "+1 415 555 0100" << n << c << "+14155550100"
                                  << "telefone válido";
    QTest::newRow("random key") << int(K::Aleatoria) << "123E4567-E12B-12D1-A456-426655440000" << n << c
                                << "123e4567-e12b-12d1-a456-426655440000" << "";
    QTest::newRow("random key short") << int(K::Aleatoria) << "123e4567-e12b-12d1-a456-42665544000" << n << c
                                      << "123e4567-e12b-12d1-a456-42665544000" << "8-4-4-4-12";
    QTest::newRow("no key") << int(K::Aleatoria) << "" << n << c << "" << "Informe a chave";
    // Imobiliária São João Ltda is 25 characters, and folding keeps that count; the trailing dot
    // makes 26.
    QTest::newRow("name 25 after accents") << int(K::Cpf) << "52998224725" << "Imobiliária São João Ltda" << c
                                           << "52998224725" << "";
    QTest::newRow("name 26") << int(K::Cpf) << "52998224725" << "Imobiliária São João Ltda." << c << "52998224725"
                             << "26 caracteres";
    QTest::newRow("name empty") << int(K::Cpf) << "52998224725" << "  " << c << "52998224725" << "Nome do beneficiário";
    // A character with no plain fold is refused, not dropped.
    QTest::newRow("name with a symbol") << int(K::Cpf) << "52998224725" << "Imobiliária № 1" << c << "52998224725"
                                        << "não aceita";
    QTest::newRow("city 15 after accents") << int(K::Cpf) << "52998224725" << n << "São José do Sul" << "52998224725"
                                           << "";
    // São José do Sul is exactly 15 characters after folding; Balneário Camboriú is 18.
    QTest::newRow("city 16") << int(K::Cpf) << "52998224725" << n << "Balneário Camboriú" << "52998224725"
                             << "Cidade do beneficiário";
}

void TstPixCode::settingsChecks()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QString, city);
    QFETCH(QString, key);
    QFETCH(QString, problem);
    Pix::Settings s;
    s.kind = Pix::KeyKind(kind);
    // The typed key is normalized first, so the comparison is made against the stored form.
    s.key = Pix::normalizedKey(s.kind, typed);
    s.name = name;
    s.city = city;
    QCOMPARE(s.key, key);
    const QStringList problems = s.problems();
    if (problem.isEmpty()) {
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(" / ")));
        // Good settings make a good code.
        Pix::PayloadInput in;
        in.key = s.key;
        in.name = s.name;
        in.city = s.city;
        in.amount = Money::fromInt(1);
        const auto p = Pix::buildPayload(in);
        QVERIFY(p);
        QVERIFY(Pix::crcMatches(*p));
    } else {
        // Each bad row breaks exactly one rule, so exactly one problem must come back.
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().contains(problem), qPrintable(problems.first()));
    }
}

void TstPixCode::settingsStored()
{
    SeamGuard seams;
    TempDb t;
    // This slot needs a configured PostgreSQL database and is skipped without one.
    if (t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(t.ok);
    bool ok = false;
    // An empty store loads as empty settings with ok still true, so a fresh database is not an
    // error.
    QVERIFY(Pix::Settings::load(t.db, &ok).isEmpty());
    QVERIFY(ok);

    Pix::Settings s;
    s.kind = Pix::KeyKind::Email;
    s.key = Pix::normalizedKey(s.kind, QStringLiteral("Financeiro@Imobiliaria.com.br"));
    s.name = QStringLiteral("Imobiliária Modelo");
    s.city = QStringLiteral("Florianópolis");
    QString error;
    QVERIFY2(s.save(t.db, &error), qPrintable(error));
    const Pix::Settings back = Pix::Settings::load(t.db, &ok);
    QVERIFY(ok);
    QCOMPARE(back.kind, Pix::KeyKind::Email);
    QCOMPARE(back.key, QStringLiteral("financeiro@imobiliaria.com.br"));
    QCOMPARE(back.name, s.name);
    QCOMPARE(back.city, s.city);
    // The kind is stored under pix.tipo as the text email, not as a number.
    QCOMPARE(SharedSettings::value(t.db, QStringLiteral("pix.tipo")), QStringLiteral("email"));

    // A bad value writes nothing: the stored settings stay whole.
    Pix::Settings bad = back;
    bad.kind = Pix::KeyKind::Cpf;
    bad.key = QStringLiteral("12345678900");
    bad.city = QStringLiteral("Balneário Camboriú");
    // With two problems, save reports both in one error and writes nothing, as the load that
    // follows shows.
    QVERIFY(!bad.save(t.db, &error));
    QVERIFY(error.contains(QStringLiteral("CPF")));
    QVERIFY(error.contains(QStringLiteral("Cidade")));
    const Pix::Settings still = Pix::Settings::load(t.db, &ok);
    QCOMPARE(still.kind, Pix::KeyKind::Email);
    QCOMPARE(still.key, back.key);
    QCOMPARE(still.city, back.city);
}

QTEST_MAIN(TstPixCode)
#include "tst_pixcode.moc"
