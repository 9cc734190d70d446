// zorva-test: both engines
// Random and hostile text into every shared reader of typed input: dates,
// numbers, amounts, display formats, amounts in words, report templates and
// their selection and named formulas, and the typed code of the login. Each
// must give a value that holds up or a refusal: no crash, no hang, nothing
// written.
//
// ZORVA_FUZZ_SEED replays a run (the seed is printed on every failure);
// ZORVA_FUZZ_ROUNDS sets the inputs per reader (2000 by default).
#include "TestSupport.h"

#include "common/Dates.h"
#include "common/Extenso.h"
#include "common/Formats.h"
#include "common/ReportEngine.h"
#include "data/Maintenance.h"
#include "shell/Login.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <limits>

using namespace zorva;

namespace {

// A reader that runs this long on one input of at most a few thousand
// characters is stuck, not slow.
constexpr qint64 kStuckMs = 5000;

// Gen picks entries by index, so adding, removing or reordering entries changes what a given seed
// produces, and an old seed no longer replays the same inputs.
const QStringList& hostile()
{
    // Built once on the first call and kept for the run. It includes a lone NUL, lone surrogates
    // (0xD800, 0xDFFF) and right-to-left or combining marks, so readers also get QStrings that are
    // not well-formed text.
    static const QStringList list = {
        QString(),
        QStringLiteral(" "),
        QStringLiteral("\t\n\r"),
        QString(QChar(0)),
        QStringLiteral("'; DROP TABLE CLIENTE; --"),
        QStringLiteral("1 OR 1=1"),
        QStringLiteral("%s%s%s%n%n"),
        QStringLiteral("../../../../etc/passwd"),
        QString(400, QLatin1Char('9')),
        QStringLiteral("-") + QString(330, QLatin1Char('9')) + QStringLiteral(",99"),
        QStringLiteral("1e308"), QStringLiteral("1e309"), QStringLiteral("-1e309"), QStringLiteral("nan"),
        QStringLiteral("inf"), QStringLiteral("-inf"), QStringLiteral("0x7fffffff"),
        QStringLiteral("9223372036854775807"), QStringLiteral("-9223372036854775808"),
        QStringLiteral("922.337.203.685.477,5807"), QStringLiteral("999.999.999.999.999.999,99"),
        QStringLiteral("2147483648"), QStringLiteral("-2147483649"), QStringLiteral("00000000000000000001"),
        QStringLiteral("31/02/2024"), QStringLiteral("29/02/2023"), QStringLiteral("00/00/0000"),
        QStringLiteral("32/13/99"), QStringLiteral("1/1/1"), QStringLiteral("01/01/99999"), QStringLiteral("--/--/----"),
        QStringLiteral("__/__/____"), QStringLiteral("311299"), QStringLiteral("31129999"), QStringLiteral("1.1.1.1"),
        QStringLiteral("١٢/٣٤/٢٠٢٠"), QStringLiteral("１２３４"), QStringLiteral("1\u00a0234,5"),
        QString(QChar(0xD800)), QString(QChar(0xDFFF)) + QStringLiteral("12"), QStringLiteral("e\u0301\u0301\u0301"),
        QStringLiteral("\u202e1234"), QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("{{}}"),
        QStringLiteral("{IMOVEL.cd_Imovel}"), QStringLiteral("{IMOVEL.cd_Imovel} ="),
        QStringLiteral("{IMOVEL.cd_Imovel} = 1 or 1 = 1"), QStringLiteral("{IMOVEL.cd_Imovel} = '1' ; DELETE FROM IMOVEL"),
        QStringLiteral("{CLIENTE.nm_Cliente} = 'x'' OR ''1''=''1'"), QStringLiteral("{CLIENTE.cd_Cliente} = 99999999999999999999"),
        QStringLiteral("{CLIENTE.dt_Nascimento} = 'abc'"), QStringLiteral("{sqlite_master.sql} = 1"),
        QStringLiteral("{CLIENTE.cd_Cliente} = 1 and"), QStringLiteral("{.} = 1"), QStringLiteral("{CLIENTE.} = ''"),
        QStringLiteral("nome='"), QStringLiteral("nome=''''"), QStringLiteral("='x'"), QStringLiteral("nome='a'b'"),
        QStringLiteral("<!--DETALHE-->"), QStringLiteral("<!--DETALHE--><!--DETALHE-->{CLIENTE.nm_Cliente}"),
        QStringLiteral("<!--/DETALHE--><!--DETALHE-->"), QStringLiteral("<!--SE CLIENTE-->"), QStringLiteral("<!--/SE-->"),
        QStringLiteral("<!--TABELA sqlite_master-->"), QStringLiteral("<!--TABELA CLIENTE--><!--ORDEM nm_Cliente; DROP-->"),
        QStringLiteral("<!--ORDEM -->"), QStringLiteral("{CLIENTE.nm_Cliente|}"), QStringLiteral("{CLIENTE.nm_Cliente|money}"),
        QStringLiteral("{CLIENTE.dt_Nascimento|int}"), QStringLiteral("{@}"), QStringLiteral("{=}"), QStringLiteral("{=hoje"),
        QStringLiteral("<script>alert(1)</script>"), QStringLiteral("##,###0.00"), QStringLiteral("#.#.#"),
        QStringLiteral(",,,,"), QStringLiteral("0000000000000000000000000000000000.0000000000000000000000"),
    };
    // Callers index this list by reference on every draw, so it is never rebuilt.
    return list;
}

// Pieces the readers give meaning to, so that random text reaches deep.
const QStringList kPieces = {
    QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("12"), QStringLiteral("31"),
    QStringLiteral("2024"), QStringLiteral("/"), QStringLiteral("-"), QStringLiteral("."), QStringLiteral(","),
    QStringLiteral("+"), QStringLiteral(" "), QStringLiteral("e"), QStringLiteral("'"), QStringLiteral("\""),
    QStringLiteral("{"), QStringLiteral("}"), QStringLiteral("="), QStringLiteral("|"), QStringLiteral("@"),
    QStringLiteral(" and "), QStringLiteral("{CLIENTE.cd_Cliente}"), QStringLiteral("{IMOVEL.vl_Imovel}"),
    QStringLiteral("{CLIENTE.nm_Cliente}"), QStringLiteral("{IMOVEL.cd_Imovel}"), QStringLiteral("|money}"),
    QStringLiteral("|date}"), QStringLiteral("<!--DETALHE-->"), QStringLiteral("<!--/DETALHE-->"),
    QStringLiteral("<!--SE IMOVEL-->"), QStringLiteral("<!--/SE-->"), QStringLiteral("<!--TABELA CLIENTE-->"),
    QStringLiteral("<!--ORDEM nm_Cliente desc-->"), QStringLiteral("{@nome}"), QStringLiteral("{=hoje}"),
    QStringLiteral("nome="), QStringLiteral("#"), QStringLiteral("##,###0.00"), QStringLiteral("true"),
    QStringLiteral("ção"), QString(QChar(0)), QString(QChar(0xD800)), QStringLiteral("\n"),
};

// Every choice comes from the one QRandomGenerator seeded in the constructor. The same seed and
// the same order of calls therefore give the same inputs, which is what makes a printed seed
// replay a failure.
class Gen {
public:
    explicit Gen(quint32 seed) : m_rnd(seed) {}
    // Narrows bounded's unsigned result back to int. Every caller passes a positive n; below(3)
    // gives 0, 1 or 2.
    int below(int n) { return int(m_rnd.bounded(quint32(n))); }
    // Five sources with equal chance: a hostile entry as it stands, random code units, pieces
    // joined at random, a mutated hostile entry, or one piece repeated.
    QString text()
    {
        // Any change to the number or order of cases here shifts every later draw, so all existing
        // seeds replay different inputs.
        switch (below(5)) {
        case 0: return hostile().at(below(int(hostile().size())));
        case 1: { // random characters, any code unit
            QString s;
            const int n = below(40);
            // Length 0 to 39, so the empty string also comes up. One unit in three is any 16-bit
            // value, NUL and surrogates included. The others are 0x20 plus 0 to 0x5F, that is 0x20
            // to 0x7F.
            for (int i = 0; i < n; ++i)
                s += QChar(ushort(below(3) == 0 ? m_rnd.bounded(0x10000u) : 0x20 + m_rnd.bounded(0x60u)));
            return s;
        }
        case 2: { // meaningful pieces in random order
            QString s;
            // At least one piece, so this source never gives empty text.
            const int n = 1 + below(12);
            for (int i = 0; i < n; ++i)
                s += kPieces.at(below(int(kPieces.size())));
            return s;
        }
        case 3: return mutate(hostile().at(below(int(hostile().size()))));
        default: { // long runs
            QString s = kPieces.at(below(int(kPieces.size())));
            // The repeat count keeps a run at or under 2000 characters. The 20-character
            // "{CLIENTE.cd_Cliente}" repeats 1 to 100 times; a one-character piece repeats up to
            // 2000 times. std::max keeps the division defined if a piece were empty.
            return s.repeated(1 + below(2000 / std::max<qsizetype>(1, s.size())));
        }
        }
    }
    // Makes 1 to 4 edits at random positions, the end included. QString::remove past the end only
    // truncates, so a removal near the end just shortens the text.
    QString mutate(QString s)
    {
        const int n = 1 + below(4);
        for (int i = 0; i < n; ++i) {
            // On empty text the only position is 0, so only an insert or replace there changes
            // anything.
            const int at = s.isEmpty() ? 0 : below(int(s.size()) + 1);
            const QString piece = kPieces.at(below(int(kPieces.size())));
            switch (below(3)) {
            case 0: s.insert(at, piece); break;
            case 1: s.remove(at, 1 + below(3)); break;
            default: s.replace(at, 1, piece); break;
            }
        }
        return s;
    }
    // Six cases: NaN, ±infinity, a wide binary exponent, the largest or smallest positive double,
    // and two cases of ordinary decimal magnitudes.
    double number()
    {
        switch (below(6)) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return below(2) ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
        // The exponent runs from -1050 to 1049. With a mantissa of 0.4 and exponent 1049 the
        // result passes the largest double and becomes infinity; near -1050 it falls to a
        // subnormal or zero. This case also reaches the non-finite and tiny ends.
        case 2: return std::ldexp(m_rnd.generateDouble() - 0.5, below(2100) - 1050);
        case 3: return below(2) ? std::numeric_limits<double>::max() : std::numeric_limits<double>::denorm_min();
        // Cases 4 and 5: 10 to the power 0 to 19, times a value in [-0.5, 0.5), so |v| < 5e18.
        default: return (m_rnd.generateDouble() - 0.5) * std::pow(10.0, below(20));
        }
    }
    // Half the draws are the qint64 extremes or any 64-bit pattern; the other half are 0 to
    // 1,999,999,999, sometimes times 100, up to 199,999,999,900.
    qint64 units()
    {
        switch (below(4)) {
        case 0: return below(2) ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        case 1: return qint64(m_rnd.generate64());
        default: return qint64(m_rnd.bounded(quint32(2000000000))) * (below(2) ? 100 : 1);
        }
    }

private:
    QRandomGenerator m_rnd;
};

QString shown(const QString& s)
{
    QString out;
    for (QChar c : s.left(200))
        out += c.unicode() < 0x20 || c.unicode() > 0x7e ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                                         : QString(c);
    return out + (s.size() > 200 ? QStringLiteral("... (%1 characters)").arg(s.size()) : QString());
}

} // namespace

// Each slot builds its own Gen from m_seed plus a fixed offset. One reader's draws never shift
// another's, and a single slot run alone still gets the same inputs.
class TestBadInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // qEnvironmentVariableIntValue gives 0 for text it cannot read, so a malformed seed runs
        // as seed 0. A malformed or zero round count runs no inputs, and loginCodes then fails on
        // found > 0.
        m_seed = qEnvironmentVariableIsSet("ZORVA_FUZZ_SEED") ? quint32(qEnvironmentVariableIntValue("ZORVA_FUZZ_SEED"))
                                                             : 20261213u;
        m_rounds = qEnvironmentVariableIsSet("ZORVA_FUZZ_ROUNDS") ? qEnvironmentVariableIntValue("ZORVA_FUZZ_ROUNDS")
                                                                 : 2000;
        qInfo("bad input: seed %u (ZORVA_FUZZ_SEED), %d inputs per reader", m_seed, m_rounds);
    }

    void dates()
    {
        Gen g(m_seed);
        for (int i = 0; i < m_rounds; ++i) {
            const QString t = g.text();
            QElapsedTimer clock;
            clock.start();
            const std::optional<QDate> d = parseTypedDate(t);
            QVERIFY2(clock.elapsed() <= kStuckMs, qPrintable(QStringLiteral("stuck: ") + failure(t)));
            // The yes/no check and the parser must agree on every input, the refusals included.
            QVERIFY2(isDate(t) == d.has_value(), qPrintable(failure(t)));
            if (d) {
                QVERIFY2(d->isValid() && d->year() >= 100 && d->year() <= 9999, qPrintable(failure(t)));
                // A date the reader accepts must come back unchanged from its own display form.
                QVERIFY2(parseTypedDate(formatDate(*d)) == d, qPrintable(failure(t)));
            }
            const QDate iso = fromIso(t);
            QVERIFY2(!iso.isValid() || toIso(iso).size() == 10, qPrintable(failure(t)));
            // A shift of -1200 to 1199 months moves a date up to a hundred years. Years above 9000
            // or below 200 may leave the range, so only those are excused.
            if (d)
                QVERIFY2(addMonthsClipped(*d, g.below(2400) - 1200).isValid() || d->year() > 9000 || d->year() < 200,
                         qPrintable(failure(t)));
        }
    }

    void numbersAndAmounts()
    {
        Gen g(m_seed + 1);
        for (int i = 0; i < m_rounds; ++i) {
            const QString t = g.text();
            QElapsedTimer clock;
            clock.start();
            const double v = valPrefix(t);
            const std::optional<double> n = parseDisplayNumber(t);
            const std::optional<Money> m = parseDisplayMoney(t);
            QVERIFY2(clock.elapsed() <= kStuckMs, qPrintable(QStringLiteral("stuck: ") + failure(t)));
            // valPrefix has no way to refuse, so it must give a finite value even for "1e309",
            // "nan" or "inf".
            QVERIFY2(std::isfinite(v), qPrintable(failure(t)));
            QVERIFY2(!n || std::isfinite(*n), qPrintable(failure(t)));
            if (m) {
                // An amount read back from its own display is the same amount.
                const QString again = formatNumber(*m, QStringLiteral("#,##0.0000"));
                const std::optional<Money> back = parseDisplayMoney(again);
                QVERIFY2(back && *back == *m, qPrintable(failure(t) + QStringLiteral(" shown as ") + again));
                QVERIFY2(n.has_value(), qPrintable(failure(t)));
            }
        }
    }

    void displayFormats()
    {
        Gen g(m_seed + 2);
        for (int i = 0; i < m_rounds; ++i) {
            // One pattern in three is the fixed grouped pattern, so random numbers are also
            // checked against a pattern that makes sense.
            const QString pattern = g.below(3) == 0 ? QStringLiteral("##,###0.00") : g.text();
            const double v = g.number();
            QElapsedTimer clock;
            clock.start();
            const QString a = formatNumber(v, pattern);
            const QString b = formatNumber(Money::fromUnits(g.units()), pattern);
            QVERIFY2(clock.elapsed() <= kStuckMs, qPrintable(QStringLiteral("stuck: ") + failure(pattern)));
            // Only non-finite doubles have a fixed expected result: no text.
            if (!std::isfinite(v))
                QVERIFY2(a.isEmpty(), qPrintable(failure(pattern)));
            // The Money result is taken only to catch a crash or hang on extreme units.
            Q_UNUSED(b);
        }
    }

    void amountsInWords()
    {
        Gen g(m_seed + 3);
        for (int i = 0; i < m_rounds; ++i) {
            const Money m = Money::fromUnits(g.units());
            QElapsedTimer clock;
            clock.start();
            bool invalid = false;
            const QString words = extensoOrEmpty(m, &invalid);
            // The input is shown as its unit count, since the amount came from units(), not from
            // text.
            QVERIFY2(clock.elapsed() <= kStuckMs, qPrintable(QStringLiteral("stuck: ") + failure(QString::number(m.units()))));
            // A refusal gives no words; a positive amount of whole cents gives some.
            if (invalid)
                QVERIFY2(words.isEmpty(), qPrintable(failure(QString::number(m.units()))));
            else if (m.units() > 0)
                QVERIFY2(!words.isEmpty(), qPrintable(failure(QString::number(m.units()))));
        }
    }

    void selectionsAndFormulas()
    {
        test::TempDb t;
        // The skip fires only when TempDb reports the engine unavailable; any other setup failure
        // fails on t.ok.
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        QVERIFY(t.ok);
        QVERIFY(t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (1, 'Ana')")));
        Gen g(m_seed + 4);
        for (int i = 0; i < m_rounds; ++i) {
            const QString text = g.text();
            QElapsedTimer clock;
            clock.start();
            QString error;
            const std::optional<Selection> sel = parseSelection(text, &error);
            if (sel) {
                QVERIFY2(!sel->table.isEmpty(), qPrintable(failure(text)));
                // A parsed selection is a statement the engine takes or refuses with a message.
                const RecordSet rs = t.db.query(sel->toSql());
                QVERIFY2(rs.isValid() || !rs.error().isEmpty(), qPrintable(failure(text)));
            } else {
                QVERIFY2(!error.isEmpty(), qPrintable(failure(text)));
            }
            QString name, value;
            // Cleared so that a message left by parseSelection is not taken as parseFormula's own
            // refusal.
            error.clear();
            if (parseFormula(text, &name, &value, &error)) {
                // A formula read and written back with formulaText must give the same name and
                // value.
                QString name2, value2;
                QVERIFY2(parseFormula(formulaText(name, value), &name2, &value2) && name2 == name && value2 == value,
                         qPrintable(failure(text)));
            } else {
                QVERIFY2(!error.isEmpty(), qPrintable(failure(text)));
            }
            QVERIFY2(clock.elapsed() <= kStuckMs, qPrintable(QStringLiteral("stuck: ") + failure(text)));
        }
        // One row went in before the loop, so a count of 1 shows that no selection changed the
        // number of CLIENTE rows.
        QCOMPARE(t.count(QStringLiteral("CLIENTE")), 1);
    }

    void templates()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        QVERIFY(t.ok);
        QVERIFY(t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (1, 'Ana')")));
        QVERIFY(t.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (2, 'Bia')")));
        // The shipped templates, cut and mixed with hostile pieces.
        QStringList shipped;
        // A template that cannot be opened is left out; the check below needs at least one.
        for (const char* name : {"propriet.rpt", "imovel.rpt", "imVenda.rpt"}) {
            QFile f(findReportTemplate(QString::fromLatin1(name)));
            if (f.open(QIODevice::ReadOnly))
                shipped << QString::fromUtf8(f.readAll());
        }
        QVERIFY(!shipped.isEmpty());
        Gen g(m_seed + 5);
        // Rendering costs more per input, so a quarter of the rounds are used, never fewer than
        // one: 2000 gives 500, 3 gives 1.
        const int rounds = std::max(1, m_rounds / 4);
        for (int i = 0; i < rounds; ++i) {
            QString tpl;
            if (g.below(2)) {
                tpl = shipped.at(g.below(int(shipped.size())));
                // Zero to five mutations; with zero the shipped template is rendered as it stands.
                for (int k = g.below(6); k > 0; --k)
                    tpl = g.mutate(tpl);
            } else {
                for (int k = 1 + g.below(8); k > 0; --k)
                    tpl += g.text();
            }
            ReportRequest rq;
            rq.templateName = QStringLiteral("teste.rpt");
            // Half the selections name code 0, 1 or 2; 0 matches neither row.
            rq.selection = g.below(2) ? QStringLiteral("{CLIENTE.cd_Cliente} = %1").arg(g.below(3)) : g.text();
            for (int k = g.below(3); k > 0; --k)
                rq.formulas << (g.below(2) ? formulaText(QStringLiteral("nome"), g.text()) : g.text());
            QElapsedTimer clock;
            clock.start();
            const ReportResult r = renderReportText(t.db, tpl, rq);
            QVERIFY2(clock.elapsed() <= kStuckMs, qPrintable(QStringLiteral("stuck: ") + failure(tpl + QStringLiteral(" | ") + rq.selection)));
            // A render either succeeds or gives a message; a false ok with empty error fails.
            QVERIFY2(r.ok || !r.error.isEmpty(), qPrintable(failure(tpl + QStringLiteral(" | ") + rq.selection)));
        }
        QCOMPARE(t.count(QStringLiteral("CLIENTE")), 2);
        const Maintenance::CheckReport report = Maintenance::check(t.db);
        // After hundreds of hostile renders, both rows must still be there and the engine check
        // must find nothing wrong.
        QVERIFY2(report.engineProblems.isEmpty(), qPrintable(report.text()));
    }

    void loginCodes()
    {
        test::TempDb t;
        if (t.unavailable)
            QSKIP("PostgreSQL not configured");
        QVERIFY(t.ok);
        t.addUser(7, QStringLiteral("Carla"), QStringLiteral("segredo"), 1, 1);
        Gen g(m_seed + 6);
        int found = 0;
        for (int i = 0; i < m_rounds; ++i) {
            // One text in four starts with "0007", so user 7 is found often enough for found > 0
            // to hold.
            const QString typed = g.below(4) == 0 ? QStringLiteral("0007") + g.text() : g.text();
            QElapsedTimer clock;
            clock.start();
            const std::optional<Login::User> u = Login::findUser(t.db, typed);
            QVERIFY2(clock.elapsed() <= kStuckMs, qPrintable(QStringLiteral("stuck: ") + failure(typed)));
            if (u) {
                // Only the code the text starts with finds a user.
                QCOMPARE(u->code, 7);
                // The leading-number reading of the text, cut to an integer, must be 7. A user is
                // found only by the code the text starts with, never by anything later in it.
                QVERIFY2(qint64(valPrefix(typed)) == 7, qPrintable(failure(typed)));
                // Only the first five matches try a random password, which must not match the
                // stored one.
                ++found;
                // Hashing is slow on purpose: a few random passwords are enough.
                if (found <= 5)
                    QVERIFY2(!Login::passwordMatches(*u, g.text()), qPrintable(failure(typed)));
            }
        }
        QVERIFY(found > 0);
        // One user was added, so any input that wrote a user fails here.
        QCOMPARE(t.count(QStringLiteral("USUARIO")), 1);
    }

private:
    // Stays 0 until initTestCase reads the environment or uses the defaults.
    quint32 m_seed = 0;
    int m_rounds = 0;

    // Shows m_seed, not the per-slot seed. Rerunning with it reproduces every slot, since each
    // slot adds its own offset again.
    QString failure(const QString& input) const
    {
        return QStringLiteral("seed %1 (rerun with ZORVA_FUZZ_SEED=%1), input \"%2\"").arg(m_seed).arg(shown(input));
    }
};

// Runs the slots under a QCoreApplication with no GUI, in declaration order, so initTestCase sets
// the seed first.
QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
