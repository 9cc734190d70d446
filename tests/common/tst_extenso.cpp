// Money amounts in words, blanks included, and the refusal of amounts with
// more than two decimals.
#include "common/Extenso.h"
#include "common/Money.h"
#include "common/Seams.h"

#include <QtTest>

using namespace zorva;

namespace {

// Records every message instead of showing it.
class RecordingMessages : public MessageService {
public:
    // Every text passed to show, in order; init empties it so each test function, and each data
    // row, starts with none.
    QStringList texts;
    // Answers Ok without showing anything, so code that waits for a reply goes on; title, icon and
    // buttons are not recorded.
    MsgAnswer show(const QString& text, const QString&, MsgIcon, MsgButtons) override
    {
        texts << text;
        return MsgAnswer::Ok;
    }
};

} // namespace

class TstExtenso : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void words_data();
    void words();
    void refusedWithMessage_data();
    void refusedWithMessage();
    void negativeGivesNothing_data();
    void negativeGivesNothing();
    void silentVariant();

private:
    RecordingMessages m_messages;
    // Whatever service seams() held before init, put back in cleanup so the recorder never
    // outlives a test.
    MessageService* m_previous = nullptr;
};

void TstExtenso::init()
{
    m_messages.texts.clear();
    m_previous = seams().messages;
    // From here on, messages raised through seams() land in m_messages.
    seams().messages = &m_messages;
}

void TstExtenso::cleanup()
{
    seams().messages = m_previous;
}

void TstExtenso::words_data()
{
    QTest::addColumn<qint64>("units"); // ten-thousandths of a real
    QTest::addColumn<QString>("expected");

    auto row = [](const char* name, qint64 units, const char* text) {
        QTest::newRow(name) << units << QString::fromUtf8(text);
    };
    // Expected texts as pinned: reais, then "e" and the centavos; whole amounts end with a blank
    // after "reais", amounts under one real start with a blank, and round thousands or millions
    // stop after the scale word.
    row("1234.56", 12345600, "hum mil duzentos e trinta e quatro reais e cinquenta e seis centavos");
    row("1.01", 10100, "hum real e hum centavo");
    row("21", 210000, "vinte e hum reais ");
    row("100", 1000000, "cem  reais ");
    row("101", 1010000, "cento e hum reais ");
    row("1005", 10050000, "hum mil  e cinco reais ");
    row("1010", 10100000, "hum mil dez reais ");
    row("1000", 10000000, "hum mil ");
    row("2500000", 25000000000LL, "dois milhões quinhentos mil ");
    row("0.50", 5000, " cinquenta centavos");
    // Zero gives an empty string and raises no message.
    row("0", 0, "");
    row("17", 170000, "dezesete reais ");

    row("1", 10000, "hum real ");
    row("2", 20000, "dois reais ");
    row("10", 100000, "dez reais ");
    row("110", 1100000, "cento e dez reais ");
    row("115", 1150000, "cento e quinze reais ");
    row("200", 2000000, "duzentos reais ");
    row("999", 9990000, "novecentos e noventa e nove reais ");
    row("1100", 11000000, "hum mil cem  reais ");
    row("2001", 20010000, "dois mil  e hum real ");
    row("1000000", 10000000000LL, "hum milhão ");
    row("1000001", 10000010000LL, "hum milhão  e hum real ");
    row("1000000.50", 10000005000LL, "hum milhão e cinquenta centavos");
    row("1 trillion", 10000000000000000LL, "hum trilhão ");
    row("250.25", 2502500, "duzentos e cinquenta reais e vinte e cinco centavos");
    row("1.5 one decimal", 15000, "hum real e cinquenta centavos");
    row("0.01", 100, " hum centavo");
    row("0.05", 500, " cinco centavos");
    row("0.1", 1000, " dez centavos");
    row("0.15", 1500, " quinze centavos");
    row("0.99", 9900, " noventa e nove centavos");
    // 9223372036854775800 units is 922337203685477.58, the largest qint64 cut to two decimals, so
    // the top of the range must be spelled out in full.
    row("largest amount", 9223372036854775800LL,
        "novecentos e vinte e dois trilhões trezentos e trinta e sete bilhões duzentos e tres milhões "
        "seiscentos e oitenta e cinco mil quatrocentos e setenta e sete reais e cinquenta e oito centavos");
}

void TstExtenso::words()
{
    QFETCH(qint64, units);
    QFETCH(QString, expected);
    QCOMPARE(Extenso(Money::fromUnits(units)), expected);
    QVERIFY(m_messages.texts.isEmpty());
}

void TstExtenso::refusedWithMessage_data()
{
    QTest::addColumn<qint64>("units");
    // Each amount has a nonzero third or fourth decimal, e.g. 123450 units is 12.3450, so it
    // cannot be written in reais and centavos.
    QTest::newRow("12.345") << qint64(123450);
    QTest::newRow("0.001") << qint64(10);
    QTest::newRow("0.0001") << qint64(1);
    QTest::newRow("1000.1234") << qint64(10001234);
}

void TstExtenso::refusedWithMessage()
{
    QFETCH(qint64, units);
    QCOMPARE(Extenso(Money::fromUnits(units)), QString());
    // Comparing the whole list requires exactly one message with this text, not none and not
    // repeats.
    QCOMPARE(m_messages.texts, QStringList{QStringLiteral("valor inválido")});
}

void TstExtenso::negativeGivesNothing_data()
{
    QTest::addColumn<qint64>("units");
    QTest::newRow("-5") << qint64(-50000);
    QTest::newRow("-0.50") << qint64(-5000);
    QTest::newRow("-12.345") << qint64(-123450);
}

void TstExtenso::negativeGivesNothing()
{
    QFETCH(qint64, units);
    // Negative amounts give nothing and stay silent, even -12.345, whose positive form is refused
    // with a message above.
    QCOMPARE(Extenso(Money::fromUnits(units)), QString());
    QVERIFY(m_messages.texts.isEmpty());
}

void TstExtenso::silentVariant()
{
    // Starts true so the test proves that a success clears the flag.
    bool invalid = true;
    QCOMPARE(extensoOrEmpty(Money::fromUnits(12345600), &invalid),
             QStringLiteral("hum mil duzentos e trinta e quatro reais e cinquenta e seis centavos"));
    QVERIFY(!invalid);

    // Zero is empty but not invalid, so a caller can tell nothing-to-write from a refusal.
    QCOMPARE(extensoOrEmpty(Money::fromUnits(0), &invalid), QString());
    QVERIFY(!invalid);

    QCOMPARE(extensoOrEmpty(Money::fromUnits(123450), &invalid), QString());
    QVERIFY(invalid);

    // Reset to false so only the call itself can raise it: negatives are flagged here though
    // Extenso stays silent on them.
    invalid = false;
    QCOMPARE(extensoOrEmpty(Money::fromUnits(-50000), &invalid), QString());
    QVERIFY(invalid);

    // The flag pointer may be left out; 1000000 units is 100 reais.
    QCOMPARE(extensoOrEmpty(Money::fromUnits(1000000)), QStringLiteral("cem  reais "));
    // No call in this function may show a message, refusals included.
    QVERIFY(m_messages.texts.isEmpty());
}

QTEST_GUILESS_MAIN(TstExtenso)
#include "tst_extenso.moc"
