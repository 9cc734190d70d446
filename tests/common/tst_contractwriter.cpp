/*
 * Tests the contract writer: the merge data file in the Windows-1252 code page with CRLF line
 * ends, template lookup by bare name ignoring case, RTF escaping, filling a copy of an RTF
 * template, and starting the word processor through the launcher seam. Every test runs under a
 * fresh SeamGuard built in init and dropped in cleanup, which supplies the working folder, the
 * recording launcher and the message recorder. writeContract hands failures back in the result,
 * while produceContract also shows them through the message seam. Templates go into one temporary
 * folder that lives as long as the test object, so a file written by one test stays there for
 * later ones.
 */
#include "TestSupport.h"

#include "common/ContractWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorva;

namespace {

class FailingLauncher : public Launcher {
public:
    // Every program this launcher was asked to start, in order.
    QStringList tried;
    // Refuses every start and every document open, so the writer's error path runs.
    bool startProgram(const QString& program, const QStringList&) override
    {
        tried << program;
        return false;
    }
    bool openDocument(const QString&) override { return false; }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // An unopenable file reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncates first, and gives true only when every byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A small template of ours: placeholders written as \'ab...\'bb, one as
// Unicode escapes, one as raw code-page bytes, one for a field no record has.
const QByteArray kTemplate = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n"
                             "\\pard LOCAT\\'c1RIO: \\'abnm_inq\\'bb, \\u171?de_NacInq\\u187?.\\par\n"
                             "GARANTIA: \xab" "de_Garantia\xbb\\par\n"
                             "OUTRO: \\'abcampo_desconhecido\\'bb\\par\n"
                             "SALVO: \\u171\\'abnm_inq\\u187\\'bb.\\par\n}";

ContractRecord sampleRecord()
{
    // The values hold braces, a backslash, accents and a line break, so the escaping is exercised.
    return {{QStringLiteral("nm_inq"), QStringLiteral("José {Conceição} \\ Jr.")},
            {QStringLiteral("de_NacInq"), QStringLiteral("Brasileira")},
            {QStringLiteral("de_Garantia"), QStringLiteral("Fiança bancária\nBanco Ávila S.A.")}};
}

// Braces balance and no group closes before it opens: what a reader needs
// to take the document in at all.
bool rtfBalanced(const QByteArray& rtf)
{
    // Example: "{\}}" gives depth 1 at the brace, skips the escaped brace, then drops to 0 and
    // passes; "}{" fails at once on the negative depth.
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '\\') {
            ++i; // the escaped character, whatever it is
            continue;
        }
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
    }
    // A group left open also fails.
    return depth == 0;
}

} // namespace

class TestContractWriter : public QObject {
    Q_OBJECT
    std::unique_ptr<test::SeamGuard> m_guard;
    QTemporaryDir m_templates;

private slots:
    void init()
    {
        m_guard = std::make_unique<test::SeamGuard>();
        // The program every test expects to be started unless it sets another.
        ctx().gCaminhoWord = QStringLiteral("/opt/office/soffice");
    }
    void cleanup() { m_guard.reset(); }

    void mergeFileIsWindows1252WithCrLf()
    {
        const ContractRecord rec = {
            {QStringLiteral("nm_locador"), QStringLiteral("João Sá")},
            {QStringLiteral("de_EstCivLocador"), QStringLiteral("viúvo")},
            {QStringLiteral("nu_Dias"), QStringLiteral("366")},
            {QStringLiteral("de_CgcFiador"), QString()},
            {QStringLiteral("nm_Fiador"), QStringLiteral(" ")},
            {QStringLiteral("de_Garantia"), QStringLiteral("linha um\nlinha dois\r\nlinha três")},
        };
        // A header of field names joined by '|', then the values in the same order. Empty and
        // blank values are kept, and every line break inside a value, bare or CRLF, becomes CRLF.
        const QByteArray expected = "nm_locador|de_EstCivLocador|nu_Dias|de_CgcFiador|nm_Fiador|de_Garantia\r\n"
                                    "Jo\xe3o S\xe1|vi\xfavo|366|| |linha um\r\nlinha dois\r\nlinha tr\xeas\r\n";
        QCOMPARE(mergeFileBytes(rec), expected);

        // With no template name, only the merge file is written, inside the guard's folder, and
        // nothing is started.
        const ContractResult r = writeContract(rec, QString());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.mergeFilePath, m_guard->dir.filePath(QStringLiteral("zecont.txt")));
        QCOMPARE(readAll(r.mergeFilePath), expected);
        QVERIFY(m_guard->launcher.started.isEmpty()); // no template: nothing started
    }

    void mergeFileIsRewrittenWhole()
    {
        QVERIFY(writeFile(mergeFilePath(), QByteArray(500, 'x')));
        const ContractResult r = writeContract({{QStringLiteral("a"), QStringLiteral("1")}}, QString());
        QVERIFY(r.ok);
        // The 500 old bytes are gone: the file is exactly the new header and value lines.
        QCOMPARE(readAll(mergeFilePath()), QByteArray("a\r\n1\r\n"));
    }

    void windows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("accents") << QStringLiteral("ÁÉÍÓÚçãõâêôà") << QByteArray("\xc1\xc9\xcd\xd3\xda\xe7\xe3\xf5\xe2\xea\xf4\xe0");
        QTest::newRow("ordinal and degree") << QStringLiteral("nº 3, 20°") << QByteArray("n\xba 3, 20\xb0");
        QTest::newRow("euro and quotes") << QStringLiteral("€ “x” – ‘y’") << QByteArray("\x80 \x93x\x94 \x96 \x91y\x92");
        // Characters outside the code page become one '?' each, including the two-unit emoji.
        QTest::newRow("outside the code page") << QStringLiteral("a✓b😀c") << QByteArray("a?b?c");
        QTest::newRow("bar kept as it stands") << QStringLiteral("a|b") << QByteArray("a|b");
    }
    void windows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toWindows1252(text), bytes);
    }

    void templateFoundWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::newRow("as shipped") << QStringLiteral("contrano.doc");
        QTest::newRow("upper case") << QStringLiteral("CONTRANO.doc");
        // A leading backslash is dropped, and case is ignored in the asked name and in the name on
        // disk alike.
        QTest::newRow("with the folder separator") << QStringLiteral("\\CONTRANO.doc");
        QTest::newRow("mixed") << QStringLiteral("Contrano.DOC");
    }
    void templateFoundWithoutRegardToCase()
    {
        QFETCH(QString, asked);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("contrano.doc")), kTemplate));
        QCOMPARE(findContractTemplate(asked, dir.path()), dir.filePath(QStringLiteral("contrano.doc")));

        // The agency keeps only an upper-case copy: the lower-case name reaches it.
        QTemporaryDir upper;
        QVERIFY(writeFile(upper.filePath(QStringLiteral("CONTRANO.DOC")), kTemplate));
        QCOMPARE(findContractTemplate(asked, upper.path()), upper.filePath(QStringLiteral("CONTRANO.DOC")));
    }

    void bothSpellingsPresentReachTheSameFile()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("CONTRANO.doc")), "upper"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("contrano.doc")), "lower"));
        if (QFileInfo(dir.filePath(QStringLiteral("CONTRANO.doc"))).size() != 5)
            QSKIP("file system ignores case: one file only");
        // On a file system that tells case apart, both spellings lead to the lower-case file.
        const QString a = findContractTemplate(QStringLiteral("CONTRANO.doc"), dir.path());
        const QString b = findContractTemplate(QStringLiteral("contrano.doc"), dir.path());
        QCOMPARE(a, b);
        QCOMPARE(readAll(a), QByteArray("lower"));
    }

    void templateNamesHoldingAPathAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("../contrano.doc");
        QTest::newRow("sub folder") << QStringLiteral("x/contrano.doc");
        QTest::newRow("windows sub folder") << QStringLiteral("x\\contrano.doc");
        QTest::newRow("dots") << QStringLiteral("..");
        QTest::newRow("empty") << QString();
        QTest::newRow("missing") << QStringLiteral("contrxyz.doc");
    }
    void templateNamesHoldingAPathAreRefused()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x")));
        // The folder x holds a real contrano.doc, so "x/contrano.doc" is refused for its path and
        // not because the file is missing.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("x/contrano.doc")), kTemplate));
        QVERIFY(findContractTemplate(name, dir.path()).isEmpty());
    }

    void templateList()
    {
        QTemporaryDir dir;
        for (const char* n : {"contrano.doc", "Venda Casa.DOC", "apto.doc", "notas.txt", "contrato.docx"})
            QVERIFY(writeFile(dir.filePath(QString::fromLatin1(n)), "x"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta.doc")));
        // Only plain files whose names end in .doc in any case are listed, sorted without regard
        // to case; the .docx file, the .txt file and the folder named pasta.doc are left out.
        QCOMPARE(listContractTemplates(dir.path()),
                 (QStringList{QStringLiteral("apto.doc"), QStringLiteral("contrano.doc"), QStringLiteral("Venda Casa.DOC")}));
        // A test program has no templates beside it: the shipped ones are listed.
        QCOMPARE(listContractTemplates(),
                 (QStringList{QStringLiteral("compvend.doc"), QStringLiteral("contrano.doc"),
                              QStringLiteral("contrcom.doc"), QStringLiteral("contrfon.doc"),
                              QStringLiteral("contrtem.doc"), QStringLiteral("reajuste.doc")}));
    }

    void rtfEscapes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("plain") << QStringLiteral("Rua A, 10") << QByteArray("Rua A, 10");
        QTest::newRow("groups and backslash") << QStringLiteral("{a}\\b") << QByteArray("\\{a\\}\\\\b");
        QTest::newRow("accents") << QStringLiteral("Sé ção") << QByteArray("S\\'e9 \\'e7\\'e3o");
        QTest::newRow("line breaks") << QStringLiteral("a\nb\r\nc\rd") << QByteArray("a\\line b\\line c\\line d");
        // Tab becomes \tab, other control characters are dropped, and all three line-break forms
        // become \line.
        QTest::newRow("tab and controls") << QStringLiteral("a\tb\x01") << QByteArray("a\\tab b");
        QTest::newRow("outside the code page") << QStringLiteral("✓") << QByteArray("\\u10003?");
        QTest::newRow("high unit is signed") << QString(QChar(0xFB01)) << QByteArray("\\u-1279?");
    }
    void rtfEscapes()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, rtf);
        QCOMPARE(rtfEscape(value), rtf);
    }

    void filledCopyIsOpened()
    {
        QVERIFY(writeFile(m_templates.filePath(QStringLiteral("contrano.doc")), kTemplate));
        ContractOptions opt;
        opt.templateFolder = m_templates.path();
        const ContractResult r = writeContract(sampleRecord(), QStringLiteral("\\CONTRANO.doc"), opt);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.filledCopy);
        QCOMPARE(r.templatePath, m_templates.filePath(QStringLiteral("contrano.doc")));
        // The filled copy goes into a contratos folder under the guard's folder, never over the
        // template.
        QCOMPARE(QFileInfo(r.documentPath).absolutePath(), m_guard->dir.filePath(QStringLiteral("contratos")));
        // The name is compared exactly, so it relies on the time the writer reads being the same
        // on every run under the seams.
        QCOMPARE(QFileInfo(r.documentPath).fileName(), QStringLiteral("contrano-20261212-100000.rtf"));

        const QByteArray filled = readAll(r.documentPath);
        QVERIFY(filled.contains("LOCAT\\'c1RIO: Jos\\'e9 \\{Concei\\'e7\\'e3o\\} \\\\ Jr., Brasileira.\\par"));
        QVERIFY(filled.contains("GARANTIA: Fian\\'e7a banc\\'e1ria\\line Banco \\'c1vila S.A.\\par"));
        QVERIFY(filled.contains("OUTRO: \\'abcampo_desconhecido\\'bb")); // unknown field left to be seen
        QVERIFY(filled.contains("SALVO: Jos\\'e9 \\{Concei\\'e7\\'e3o\\} \\\\ Jr..\\par")); // fallbacks go too
        QVERIFY(rtfBalanced(filled));
        QCOMPARE(readAll(m_templates.filePath(QStringLiteral("contrano.doc"))), kTemplate); // template untouched

        QCOMPARE(m_guard->launcher.started.size(), 1);
        QCOMPARE(m_guard->launcher.started[0].first, QStringLiteral("/opt/office/soffice"));
        // The word processor is started once, with the copy's native path as its only argument.
        QCOMPARE(m_guard->launcher.started[0].second, QStringList{QDir::toNativeSeparators(r.documentPath)});
        QCOMPARE(r.program, QStringLiteral("/opt/office/soffice"));

        // A second contract in the same second gets a copy of its own: the
        // first may still be open in the word processor.
        const ContractResult again = writeContract(sampleRecord(), QStringLiteral("contrano.doc"), opt);
        QVERIFY(again.ok);
        QVERIFY(again.documentPath != r.documentPath);
    }

    void foreignTemplateIsOpenedItself()
    {
        // A word-processor document of the agency's own: merged by the word
        // processor from the data file, so the program opens it as it is.
        const QByteArray doc("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1 binary", 16);
        QVERIFY(writeFile(m_templates.filePath(QStringLiteral("CONTRCOM.doc")), doc));
        ContractOptions opt;
        opt.templateFolder = m_templates.path();
        // The window option is handed back in the result, and wordProcessor takes precedence over
        // gCaminhoWord.
        opt.window = ContractWindow::Maximised;
        opt.wordProcessor = QStringLiteral("C:\\Office\\winword.exe");
        const ContractResult r = writeContract(sampleRecord(), QStringLiteral("contrcom.doc"), opt);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(!r.filledCopy);
        QCOMPARE(r.window, ContractWindow::Maximised);
        QCOMPARE(m_guard->launcher.started.size(), 1);
        QCOMPARE(m_guard->launcher.started[0].first, QStringLiteral("C:\\Office\\winword.exe"));
        QCOMPARE(m_guard->launcher.started[0].second,
                 QStringList{QDir::toNativeSeparators(m_templates.filePath(QStringLiteral("CONTRCOM.doc")))});
        // Nothing is filled, so no contratos folder is made.
        QVERIFY(!QDir(m_guard->dir.filePath(QStringLiteral("contratos"))).exists());
    }

    void wordProcessorThatCannotStart()
    {
        FailingLauncher failing;
        seams().launcher = &failing;
        ctx().gCaminhoWord = QStringLiteral("/nao/existe/winword.exe");
        QVERIFY(writeFile(m_templates.filePath(QStringLiteral("contrtem.doc")), kTemplate));
        ContractOptions opt;
        opt.templateFolder = m_templates.path();
        // produceContract also shows the failure, so exactly one message is expected.
        const ContractResult r = produceContract(sampleRecord(), QStringLiteral("contrtem.doc"), opt);
        QVERIFY(!r.ok);
        QVERIFY(!r.started);
        QCOMPARE(failing.tried, QStringList{QStringLiteral("/nao/existe/winword.exe")});
        // The data file is there all the same, and the message names both paths.
        QVERIFY(r.mergeFileWritten);
        QCOMPARE(readAll(mergeFilePath()), mergeFileBytes(sampleRecord()));
        QCOMPARE(m_guard->messages.shown.size(), 1);
        const auto& shown = m_guard->messages.shown[0];
        QVERIFY(shown.text.contains(QDir::toNativeSeparators(QStringLiteral("/nao/existe/winword.exe"))));
        QVERIFY(shown.text.contains(QDir::toNativeSeparators(mergeFilePath())));
        QCOMPARE(shown.icon, MsgIcon::Exclamation);
    }

    void emptyWordProcessorPathIsReported()
    {
        ctx().gCaminhoWord.clear();
        QVERIFY(writeFile(m_templates.filePath(QStringLiteral("contrano.doc")), kTemplate));
        ContractOptions opt;
        opt.templateFolder = m_templates.path();
        const ContractResult r = writeContract(sampleRecord(), QStringLiteral("contrano.doc"), opt);
        QVERIFY(!r.ok);
        QVERIFY(r.mergeFileWritten);
        QVERIFY(m_guard->launcher.started.isEmpty());
        // An empty program path is never handed to the launcher; the failure is reported in the
        // result's error text.
        QVERIFY(r.error.startsWith(QStringLiteral("Não foi possível iniciar o processador de textos")));
    }

    void missingTemplateIsReported()
    {
        ContractOptions opt;
        opt.templateFolder = m_templates.path();
        // The message names the template without its leading backslash, and names the folder it
        // was looked for in.
        const ContractResult r = produceContract(sampleRecord(), QStringLiteral("\\contrfon.doc"), opt);
        QVERIFY(!r.ok);
        QVERIFY(r.mergeFileWritten);
        QVERIFY(m_guard->launcher.started.isEmpty());
        QCOMPARE(m_guard->messages.shown.size(), 1);
        QVERIFY(m_guard->messages.last().contains(QStringLiteral("\"contrfon.doc\"")));
        QVERIFY(m_guard->messages.last().contains(QDir::toNativeSeparators(m_templates.path())));
    }

    void unwritableMergeFileStopsEverything()
    {
        // Points the merge file into a subfolder that does not exist, so writing it fails.
        contractPathOverrides().mergeFile = m_guard->dir.filePath(QStringLiteral("falta/zecont.txt"));
        QVERIFY(writeFile(m_templates.filePath(QStringLiteral("contrano.doc")), kTemplate));
        ContractOptions opt;
        opt.templateFolder = m_templates.path();
        const ContractResult r = produceContract(sampleRecord(), QStringLiteral("contrano.doc"), opt);
        QVERIFY(!r.ok);
        QVERIFY(!r.mergeFileWritten);
        QVERIFY(m_guard->launcher.started.isEmpty()); // a stale data file would merge someone else's contract
        QCOMPARE(m_guard->messages.shown.size(), 1);
        QVERIFY(m_guard->messages.last().contains(QDir::toNativeSeparators(contractPathOverrides().mergeFile)));
    }

    void defaultMergeFilePath()
    {
        // With the override cleared, the default holds: the drive root on Windows, the home folder
        // elsewhere.
        contractPathOverrides().mergeFile.clear();
#if defined(Q_OS_WIN)
        QCOMPARE(QDir::toNativeSeparators(mergeFilePath()).toLower(), QStringLiteral("c:\\zecont.txt"));
#else
        QCOMPARE(mergeFilePath(), QDir::homePath() + QStringLiteral("/zecont.txt"));
#endif
    }
};

QTEST_MAIN(TestContractWriter)
#include "tst_contractwriter.moc"
