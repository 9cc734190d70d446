// The lease contract: its 49 fields read from the screen and the register,
// the merge data file byte for byte, the template by type and purpose, and
// the shipped templates filled into a document a word processor can read.
// zorva-test: both engines
#include "TestSupport.h"

#include "common/ContractWriter.h"
#include "data/Database.h"
#include "leases/LeaseContract.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace zorva;

namespace {

// An unreadable file gives an empty array, which later checks treat as missing content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text a reader of the RTF document sees: groups, control words,
// \'xx and \uN escapes resolved; destinations (font table, document info,
// \* groups) skipped; \par and \line as line breaks. `ok` is false when the
// document is not well formed (braces, a truncated escape).
QString rtfPlainText(const QByteArray& rtf, bool* ok)
{
    // Reaching any of these control words makes the rest of the current group invisible.
    static const QByteArray kDestinations[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer"};
    QString out;
    // The stack keeps the skip state of each enclosing group. It starts with one entry for the
    // outermost level, so a '}' with nothing open shows up as a stack of size 1.
    QList<bool> skipStack{false};
    bool skip = false;
    int ucSkip = 0;
    *ok = rtf.trimmed().startsWith("{\\rtf");
    qsizetype i = 0;
    const qsizetype n = rtf.size();
    while (i < n && *ok) {
        const char c = rtf.at(i);
        if (c == '{') {
            skipStack.append(skip);
            ++i;
            // A group opening with \* is skipped as a whole.
            if (i + 1 < n && rtf.at(i) == '\\' && rtf.at(i + 1) == '*')
                skip = true;
            continue;
        }
        if (c == '}') {
            if (skipStack.size() <= 1) {
                *ok = false;
                break;
            }
            // Restoring the enclosing group's state ends a destination's skipping exactly where
            // its group closes.
            skip = skipStack.takeLast();
            ++i;
            continue;
        }
        // Raw line breaks in RTF source carry no text; only \par and \line make line breaks.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            if (ucSkip > 0)
                --ucSkip;
            else if (!skip)
                out += QChar::fromLatin1(c);
            ++i;
            continue;
        }
        // A control sequence.
        if (i + 1 >= n) {
            *ok = false;
            break;
        }
        const char d = rtf.at(i + 1);
        // \\, \{ and \} stand for the literal character.
        if (d == '\\' || d == '{' || d == '}') {
            if (!skip)
                out += QChar::fromLatin1(d);
            i += 2;
            continue;
        }
        // \'xx needs two hex digits. A non-hex or cut-off escape marks the document as not well
        // formed.
        if (d == '\'') {
            bool hexOk = false;
            const int b = rtf.mid(i + 2, 2).toInt(&hexOk, 16);
            if (!hexOk || i + 4 > n) {
                *ok = false;
                break;
            }
            if (!skip)
                out += QString::fromLatin1(QByteArray(1, char(b))); // the templates' cp1252 letters are Latin-1 ones
            i += 4;
            continue;
        }
        // A non-letter after the backslash is a two-character control symbol and adds no text.
        if (!std::isalpha(static_cast<unsigned char>(d))) {
            i += 2; // control symbol (\~, \-, \*)
            continue;
        }
        // A control word is a run of letters, optionally followed by a signed decimal parameter.
        // One space after it belongs to the word and is consumed.
        qsizetype j = i + 1;
        while (j < n && std::isalpha(static_cast<unsigned char>(rtf.at(j))))
            ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && (rtf.at(k) == '-' || std::isdigit(static_cast<unsigned char>(rtf.at(k))))) {
            ++k;
            while (k < n && std::isdigit(static_cast<unsigned char>(rtf.at(k))))
                ++k;
        }
        const int param = rtf.mid(j, k - j).toInt();
        if (k < n && rtf.at(k) == ' ')
            ++k;
        i = k;
        // A destination word switches skipping on for the rest of its group.
        for (const QByteArray& dest : kDestinations)
            if (word == dest)
                skip = true;
        if (skip)
            continue;
        if (word == "par" || word == "line")
            out += QLatin1Char('\n');
        else if (word == "tab")
            out += QLatin1Char('\t');
        else if (word == "u") {
            out += QChar(char16_t(param < 0 ? param + 65536 : param));
            ucSkip = 1;
        }
    }
    // At the end only the outermost entry may remain; anything more means a group was never
    // closed.
    if (skipStack.size() != 1)
        *ok = false;
    return out;
}

// The seasonal reservation's field list, which shares "contrtem.doc".
const QStringList kSeasonalHeaders = QStringLiteral(
    "vl_Contrato|nm_Inq|de_NacInq|de_EstCivInq|de_ProfInq|de_LogInq|nu_LogInq|de_CidadeResInq|cd_UfResInq|"
    "nu_FoneResInq|de_RgInq|de_CgcInq|valor_Extenso|de_LogImv|nu_LogImv|nm_Locador|nu_Dias|dt_Contrato|dt_Termino")
                                         .split(QLatin1Char('|'));

// Holds the values for one CLIENTE row. The text fields are UTF-8 literals, turned into QString
// when inserted.
struct Party {
    int code;
    const char* name;
    const char* nac;
    int estCivil;
    const char* prof;
    const char* rg;
    const char* cgc;
    const char* log;
    const char* nu;
    const char* bairro;
    const char* cidade;
    const char* uf;
    const char* cep;
    const char* fone;
};

//  1 owner of 10, 11, 12, 13 (second owner of 13)    4 first owner of 13
//  2 tenant                                          5 a client with nothing but a name
//  3 guarantor, marital code 7 (none of the five)
// 10 house, purpose 1   11 telephone line (type 8)   12 for sale (purpose 4)
// 13 shop, purpose 3    14 without owner             15 seasonal (purpose 2), type 8
bool seed(Database& db)
{
    // Client 3's marital code 7 matches no word, so the guarantor's marital field comes out empty
    // in the merge file.
    const Party parties[] = {
        {1, "Maria da Glória Antunes", "Brasileira", 3, "Professora", "1.234.567", "123.456.789-00",
         "Rua Felipe Schmidt", "120 ap 301", "Centro", "Florianópolis", "SC", "88010-000", "(48) 3222-1111"},
        {2, "João Sá", "Portuguesa", 1, "Engenheiro", "7.654.321", "987.654.321-00", "Av. Beira-Mar Norte", "2000",
         "Trindade", "São José", "SC", "88100-000", "(48) 3333-2222"},
        {3, "Ênio Pereira", "Brasileira", 7, "Comerciante", "5.555.555", "555.555.555-55", "Rua Bocaiúva", "88",
         "Agronômica", "Florianópolis", "SC", "88025-000", "(48) 3224-5555"},
        {4, "Zé Segundo", "Brasileira", 2, "Médico", "4.444.444", "444.444.444-44", "Rua Esteves Júnior", "7",
         "Centro", "Florianópolis", "SC", "88015-000", "(48) 3224-4444"},
    };
    bool ok = true;
    // Chaining with && stops the remaining inserts after the first failed one, and seed() then
    // returns false.
    for (const Party& p : parties)
        ok = ok
             && db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Nacionalidade, cd_EstadoCivil, de_Profissao,"
                            " de_Rg, de_Cgc, de_LogRes, nu_LogRes, de_BairroRes, de_CidadeRes, cd_UfRes, cd_CepRes,"
                            " nu_FoneRes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {p.code, QString::fromUtf8(p.name), QString::fromUtf8(p.nac), p.estCivil,
                             QString::fromUtf8(p.prof), QString::fromUtf8(p.rg), QString::fromUtf8(p.cgc),
                             QString::fromUtf8(p.log), QString::fromUtf8(p.nu), QString::fromUtf8(p.bairro),
                             QString::fromUtf8(p.cidade), QString::fromUtf8(p.uf), QString::fromUtf8(p.cep),
                             QString::fromUtf8(p.fone)}));
    // Client 5 has only a name, for emptyColumnsGiveEmptyValues.
    ok = ok && db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (5, 'Sem Dados')"));
    struct Prop {
        int code, type, purpose;
    };
    // Each entry is code, type and purpose. The address parts keep their trailing spaces, which
    // reach the merge file unchanged ("Rua das Acácias |45 |").
    for (const Prop& p : {Prop{10, 2, 1}, Prop{11, 8, 1}, Prop{12, 1, 4}, Prop{13, 5, 3}, Prop{14, 2, 1},
                          Prop{15, 8, 2}})
        ok = ok
             && db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, nu_Logradouro, de_Bairro, de_Cidade,"
                            " tp_Imovel, tp_Finalidade, cd_SitImovel) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                            {p.code, QStringLiteral("Rua das Acácias "), QStringLiteral("45 "),
                             QStringLiteral("Itacorubi "), QStringLiteral("Florianópolis "), p.type, p.purpose, true}));
    // Property 13 has owners 4 and 1, and property 14 has none, for the "property without owner"
    // case.
    for (const auto& l : {std::pair{1, 10}, {1, 11}, {1, 12}, {4, 13}, {1, 13}, {1, 15}})
        ok = ok && db.exec(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (?, ?)",
                               {l.first, l.second}));
    return ok;
}

// What the lease screen shows for a lease on property 10.
LeaseContractInput screenInput(int cdImovel = 10)
{
    // The contract value keeps its trailing space, and the guarantee holds a "\n" that the merge
    // file writes as "\r\n".
    LeaseContractInput in;
    in.cdImovel = cdImovel;
    in.cdInquilino = 2;
    in.cdFiador = 3;
    in.cdProp = 1;
    in.nmLocador = QStringLiteral("Maria da Glória Antunes");
    in.dtContrato = QStringLiteral("10/03/1999");
    in.dtTermino = QStringLiteral("10/03/2000");
    in.vlContrato = QStringLiteral("1.234,56 ");
    in.diaPagamento = QStringLiteral("10");
    in.multaAtraso = QStringLiteral("2,00");
    in.multaRescisao = QStringLiteral("10,00");
    in.caucao = QStringLiteral("1.500,00");
    in.garantia = QStringLiteral("Fiança de Ênio Pereira\nimóvel matrícula 4.321");
    return in;
}

// A missing field returns "<absent>", so it can never pass for an empty value.
QString valueOf(const ContractRecord& rec, const QString& name)
{
    for (const ContractField& f : rec)
        if (f.name == name)
            return f.value;
    return QStringLiteral("<absent>");
}

} // namespace

class TestLeaseContract : public QObject {
    Q_OBJECT
    std::unique_ptr<test::SeamGuard> m_guard;
    std::unique_ptr<test::TempDb> m_db;

private slots:
    // The register is only read: one database serves every test.
    void initTestCase()
    {
        // A QSKIP here skips every test of the case, since they all share this database.
        m_db = std::make_unique<test::TempDb>();
        if (m_db->unavailable)
            QSKIP("PostgreSQL not configured");
        QVERIFY(m_db->ok);
        QVERIFY2(seed(m_db->db), qPrintable(m_db->db.lastError()));
    }
    void cleanupTestCase() { m_db.reset(); }
    void init()
    {
        m_guard = std::make_unique<test::SeamGuard>();
        // Set after the new guard exists, so every test starts with this program path, including
        // those after wordProcessorThatCannotStart.
        ctx().gCaminhoWord = QStringLiteral("/usr/bin/soffice");
    }
    void cleanup() { m_guard.reset(); }

    void headersInOrder()
    {
        const QStringList& h = leaseContractHeaders();
        // The order and the exact letter case of all 49 names are checked, since they form the
        // merge file's header line.
        QCOMPARE(h.size(), 49);
        QCOMPARE(h.join(QLatin1Char('|')),
                 QStringLiteral(
                     "nm_locador|de_NacLocador|de_EstCivLocador|de_ProfLocador|de_RgLocador|de_CgcLocador|de_LogLocador|"
                     "nu_Loglocador|de_BairroLocador|de_CidadeLocador|cd_UfLocador|nm_inq|de_NacInq|de_EstCivInq|"
                     "de_ProfInq|de_LogInq|nu_LogInq|de_CidadeResInq|cd_UFResInq|nu_FoneResInq|nu_Dias|de_RgInq|"
                     "de_CgcInq|de_LogImv|nu_LogImv|de_BairroImv|de_CidadeImv|dt_Contrato|dt_Termino|vl_Contrato|"
                     "Valor_Extenso|dt_Pagamento|tx_Bonific|Multa_Atraso|nm_Fiador|de_NacFiador|de_EstCivFiador|"
                     "de_ProfFiador|de_RgFiador|de_CgcFiador|de_LogFiador|nu_LogFiador|de_BairroFiador|"
                     "de_CidadeFiador|cd_UfFiador|Multa_Rescisao|Valor_Caucao|ValorExtensoCaucao|de_Garantia"));
    }

    void mergeFileByteForByte()
    {
        const ContractResult r = printLeaseContract(m_db->db, screenInput());
        QVERIFY2(r.ok, qPrintable(r.error));
        // Marital code 3 gives "viúvo" and code 1 gives "casado". From 10/03/1999 to 10/03/2000
        // takes in 29/02/2000, giving 366 days. tx_Bonific is empty, and the deposit's words end
        // with a space. Every line, and the break inside the guarantee, ends with "\r\n".
        const QString expected =
            leaseContractHeaders().join(QLatin1Char('|')) + QStringLiteral("\r\n")
            + QStringLiteral(
                "Maria da Glória Antunes|Brasileira|viúvo|Professora|1.234.567|123.456.789-00|Rua Felipe Schmidt|"
                "120 ap 301|Centro|Florianópolis|SC|João Sá|Portuguesa|casado|Engenheiro|Av. Beira-Mar Norte|2000|"
                "São José|SC|(48) 3333-2222|366|7.654.321|987.654.321-00|Rua das Acácias |45 |Itacorubi |"
                "Florianópolis |10/03/1999|10/03/2000|1.234,56 |"
                "hum mil duzentos e trinta e quatro reais e cinquenta e seis centavos|10||2,00|Ênio Pereira|"
                "Brasileira||Comerciante|5.555.555|555.555.555-55|Rua Bocaiúva|88|Agronômica|Florianópolis|SC|"
                "10,00|1.500,00|hum mil quinhentos reais |Fiança de Ênio Pereira\r\nimóvel matrícula 4.321\r\n");
        // Every character here is in Latin-1, which Windows-1252 shares.
        QCOMPARE(readAll(r.mergeFilePath), expected.toLatin1());
        // The merge file always has the name zecont.txt, in the guard's directory.
        QCOMPARE(r.mergeFilePath, m_guard->dir.filePath(QStringLiteral("zecont.txt")));
    }

    void withoutGuarantor_data()
    {
        QTest::addColumn<int>("cdFiador");
        // Choosing no guarantor, passing a negative code and passing a code of no client must all
        // give the same record.
        QTest::newRow("none chosen") << 0;
        QTest::newRow("history's negative code") << -1;
        QTest::newRow("code of nobody") << 99;
    }
    void withoutGuarantor()
    {
        QFETCH(int, cdFiador);
        LeaseContractInput in = screenInput();
        in.cdFiador = cdFiador;
        const LeaseContractData d = buildLeaseContract(m_db->db, in);
        QVERIFY2(d.ok, qPrintable(d.error));
        const QStringList& h = leaseContractHeaders();
        const int first = int(h.indexOf(QStringLiteral("nm_Fiador")));
        // nm_Fiador is a single space and the ten fields after it, through cd_UfFiador, are empty.
        // In the file, "2,00" is therefore followed by "| " and eleven bars before "10,00".
        QCOMPARE(d.record[first].value, QStringLiteral(" "));
        for (int i = first + 1; i <= int(h.indexOf(QStringLiteral("cd_UfFiador"))); ++i)
            QVERIFY2(d.record[i].value.isEmpty(), qPrintable(d.record[i].name));
        QVERIFY(mergeFileBytes(d.record).contains(",00| |||||||||||10,00|"));
    }

    void emptyDepositAndNewLeaseRate()
    {
        LeaseContractInput in = screenInput();
        // An empty deposit leaves Valor_Caucao empty but gives its words a single space.
        // tx_Bonific is filled only when the input carries a rate.
        in.caucao.clear();
        const LeaseContractData d = buildLeaseContract(m_db->db, in);
        QVERIFY(d.ok);
        QCOMPARE(valueOf(d.record, QStringLiteral("Valor_Caucao")), QString());
        QCOMPARE(valueOf(d.record, QStringLiteral("ValorExtensoCaucao")), QStringLiteral(" "));
        QCOMPARE(valueOf(d.record, QStringLiteral("tx_Bonific")), QString());
        in.txBonific = QStringLiteral("10,00");
        QCOMPARE(valueOf(buildLeaseContract(m_db->db, in).record, QStringLiteral("tx_Bonific")), QStringLiteral("10,00"));
    }

    void daysFromStartToEnd_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("days");
        // The days count start to end: 10/03/1999 to 10/03/2000 includes a leap day (366), while
        // 2025 to 2026 does not (365). Without an end date, both nu_Dias and dt_Termino stay
        // empty.
        QTest::newRow("leap year") << "10/03/1999" << "10/03/2000" << "366";
        QTest::newRow("common year") << "01/02/2025" << "01/02/2026" << "365";
        QTest::newRow("history: still running") << "01/02/2025" << "" << "";
    }
    void daysFromStartToEnd()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, days);
        LeaseContractInput in = screenInput();
        in.dtContrato = start;
        in.dtTermino = end;
        const LeaseContractData d = buildLeaseContract(m_db->db, in);
        QCOMPARE(valueOf(d.record, QStringLiteral("nu_Dias")), days);
        QCOMPARE(valueOf(d.record, QStringLiteral("dt_Termino")), end);
    }

    void maritalWords_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("word");
        // Only codes 1 to 5 have words; 0, 6 and negatives give an empty string.
        QTest::newRow("none") << 0 << "";
        QTest::newRow("1") << 1 << "casado";
        QTest::newRow("2") << 2 << "solteiro";
        QTest::newRow("3") << 3 << "viúvo";
        QTest::newRow("4") << 4 << "separado";
        QTest::newRow("5") << 5 << "outros";
        QTest::newRow("6") << 6 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void maritalWords()
    {
        QFETCH(int, code);
        QFETCH(QString, word);
        QCOMPARE(maritalStatusWord(code), word);
    }

    void emptyColumnsGiveEmptyValues()
    {
        LeaseContractInput in = screenInput();
        // Columns with no value in client 5's row must come out as empty strings.
        in.cdInquilino = 5; // a name and nothing else
        const LeaseContractData d = buildLeaseContract(m_db->db, in);
        QVERIFY(d.ok);
        QCOMPARE(valueOf(d.record, QStringLiteral("nm_inq")), QStringLiteral("Sem Dados"));
        for (const char* f : {"de_NacInq", "de_EstCivInq", "de_ProfInq", "de_LogInq", "nu_LogInq", "de_CidadeResInq",
                              "cd_UFResInq", "nu_FoneResInq", "de_RgInq", "de_CgcInq"})
            QVERIFY2(valueOf(d.record, QString::fromLatin1(f)).isEmpty(), f);
    }

    void ownerByCodeOrByLink()
    {
        // The lease screen names the owner it loaded; the history screen the
        // lease's owner. Property 13 has two owners: the code decides.
        LeaseContractInput in = screenInput(13);
        // With the name cleared, the owner is read from the register. Code 4 picks the first of
        // property 13's two owners, even though client 1 is linked too.
        in.nmLocador.clear();
        in.cdProp = 4;
        LeaseContractData d = buildLeaseContract(m_db->db, in);
        QVERIFY(d.ok);
        QCOMPARE(valueOf(d.record, QStringLiteral("nm_locador")), QStringLiteral("Zé Segundo"));
        QCOMPARE(valueOf(d.record, QStringLiteral("de_EstCivLocador")), QStringLiteral("solteiro"));
        QCOMPARE(valueOf(d.record, QStringLiteral("de_ProfLocador")), QStringLiteral("Médico"));

        // Without a code, the property's owner through the ownership link.
        in = screenInput(10);
        // Code 0 falls back to the ownership link; property 10 has one owner, client 1.
        in.cdProp = 0;
        in.nmLocador.clear();
        d = buildLeaseContract(m_db->db, in);
        QVERIFY(d.ok);
        QCOMPARE(valueOf(d.record, QStringLiteral("nm_locador")), QStringLiteral("Maria da Glória Antunes"));
        QCOMPARE(valueOf(d.record, QStringLiteral("nu_Loglocador")), QStringLiteral("120 ap 301"));
    }

    void noTenantChosen()
    {
        LeaseContractInput in = screenInput();
        in.cdInquilino = 0;
        // Without a tenant, the message "selecione o locador" is shown, no merge file is written
        // and nothing is launched.
        const ContractResult r = printLeaseContract(m_db->db, in);
        QVERIFY(!r.ok);
        QCOMPARE(m_guard->messages.texts(), QStringList{QStringLiteral("selecione o locador")});
        QVERIFY(!QFileInfo::exists(mergeFilePath()));
        QVERIFY(m_guard->launcher.started.isEmpty());
    }

    void nothingFoundInTheRegister_data()
    {
        QTest::addColumn<int>("cdImovel");
        QTest::addColumn<int>("cdProp");
        QTest::addColumn<int>("cdInquilino");
        // An empty ownership link, an unknown property, an unknown tenant and an unknown owner
        // code each end with the same database message and no file.
        QTest::newRow("property without owner") << 14 << 0 << 2;
        QTest::newRow("unknown property") << 99 << 1 << 2;
        QTest::newRow("unknown tenant") << 10 << 1 << 77;
        QTest::newRow("unknown owner code") << 10 << 88 << 2;
    }
    void nothingFoundInTheRegister()
    {
        QFETCH(int, cdImovel);
        QFETCH(int, cdProp);
        QFETCH(int, cdInquilino);
        LeaseContractInput in = screenInput(cdImovel);
        in.cdProp = cdProp;
        in.cdInquilino = cdInquilino;
        const ContractResult r = printLeaseContract(m_db->db, in);
        QVERIFY(!r.ok);
        QCOMPARE(m_guard->messages.texts(), QStringList{QStringLiteral("Atenção ! problema na base ")});
        QVERIFY(!QFileInfo::exists(mergeFilePath()));
        QVERIFY(m_guard->launcher.started.isEmpty());
    }

    void templateChoice_data()
    {
        QTest::addColumn<bool>("history");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("purpose");
        QTest::addColumn<QString>("name");
        // On the lease screen, type 8 gives contrfon.doc whatever the purpose. Otherwise purposes
        // 1, 2 and 3 choose contrano, contrtem and contrcom, and purposes 4 or 0 give no template.
        QTest::newRow("lease: annual") << false << 2 << 1 << "contrano.doc";
        QTest::newRow("lease: seasonal") << false << 1 << 2 << "contrtem.doc";
        QTest::newRow("lease: commercial") << false << 5 << 3 << "contrcom.doc";
        QTest::newRow("lease: for sale") << false << 1 << 4 << "";
        QTest::newRow("lease: no purpose") << false << 1 << 0 << "";
        QTest::newRow("lease: telephone line") << false << 8 << 1 << "contrfon.doc";
        QTest::newRow("lease: telephone line of any purpose") << false << 8 << 4 << "contrfon.doc";
        // The history screen looks only at the purpose and uses upper-case names, so a type-8
        // annual property still gets CONTRANO.doc.
        QTest::newRow("history: annual") << true << 2 << 1 << "CONTRANO.doc";
        QTest::newRow("history: seasonal") << true << 1 << 2 << "CONTRTEM.doc";
        QTest::newRow("history: commercial") << true << 1 << 3 << "CONTRCOM.doc";
        QTest::newRow("history ignores the type") << true << 8 << 1 << "CONTRANO.doc";
        QTest::newRow("history: for sale") << true << 8 << 4 << "";
    }
    void templateChoice()
    {
        QFETCH(bool, history);
        QFETCH(int, type);
        QFETCH(int, purpose);
        QFETCH(QString, name);
        QCOMPARE(leaseTemplateFor(history ? LeaseContractSource::HistoryScreen : LeaseContractSource::LeaseScreen,
                                  type, purpose),
                 name);
    }

    void wordProcessorOnTheFilledContract_data()
    {
        QTest::addColumn<int>("cdImovel");
        QTest::addColumn<int>("cdProp");
        QTest::addColumn<bool>("history");
        QTest::addColumn<QString>("copyPrefix");
        QTest::addColumn<QString>("title");
        QTest::newRow("residential") << 10 << 1 << false << "contrano-" << "CONTRATO DE LOCAÇÃO DE IMÓVEL RESIDENCIAL";
        QTest::newRow("telephone line") << 11 << 1 << false << "contrfon-" << "CONTRATO DE LOCAÇÃO DE LINHA TELEFÔNICA";
        QTest::newRow("commercial") << 13 << 4 << false << "contrcom-" << "CONTRATO DE LOCAÇÃO DE IMÓVEL COMERCIAL";
        // Property 15 is type 8, so from the lease screen it gets the telephone-line contract.
        // From the history screen its purpose 2 gives the seasonal one.
        QTest::newRow("seasonal") << 15 << 1 << false << "contrfon-" << "CONTRATO DE LOCAÇÃO DE LINHA TELEFÔNICA";
        QTest::newRow("history, seasonal") << 15 << 1 << true << "contrtem-" << "CONTRATO DE LOCAÇÃO PARA TEMPORADA";
        QTest::newRow("history, commercial") << 13 << 4 << true << "contrcom-" << "CONTRATO DE LOCAÇÃO DE IMÓVEL COMERCIAL";
    }
    void wordProcessorOnTheFilledContract()
    {
        QFETCH(int, cdImovel);
        QFETCH(int, cdProp);
        QFETCH(bool, history);
        QFETCH(QString, copyPrefix);
        QFETCH(QString, title);
        LeaseContractInput in = screenInput(cdImovel);
        in.cdProp = cdProp;
        const ContractResult r = printLeaseContract(
            m_db->db, in, history ? LeaseContractSource::HistoryScreen : LeaseContractSource::LeaseScreen);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(m_guard->messages.shown.isEmpty());
        QCOMPARE(r.window, ContractWindow::Normal);
        QVERIFY(r.filledCopy);
        QVERIFY(QFileInfo(r.documentPath).fileName().startsWith(copyPrefix));
        QCOMPARE(m_guard->launcher.started.size(), 1);
        QCOMPARE(m_guard->launcher.started[0].first, QStringLiteral("/usr/bin/soffice"));
        // The word processor is started with the path from gCaminhoWord and the filled copy's path
        // in native separators as its only argument.
        QCOMPARE(m_guard->launcher.started[0].second, QStringList{QDir::toNativeSeparators(r.documentPath)});

        bool ok = false;
        const QString text = rtfPlainText(readAll(r.documentPath), &ok);
        QVERIFY2(ok, "the filled contract is not a well-formed RTF document");
        QVERIFY(text.startsWith(title + QLatin1Char('\n')));
        // The fill must replace every placeholder; the check fails if any « or » is left in the
        // text.
        QVERIFY2(!text.contains(QChar(0xAB)) && !text.contains(QChar(0xBB)), "a placeholder was left unfilled");
        QVERIFY(text.contains(QStringLiteral("João Sá, Portuguesa, casado, Engenheiro")));
        QVERIFY(text.contains(
            QStringLiteral("R$ 1.234,56  (hum mil duzentos e trinta e quatro reais e cinquenta e seis centavos)")));
        QVERIFY(text.contains(QStringLiteral("de 366 dias, com início em 10/03/1999 e término em 10/03/2000")));
        // Only the seasonal template has no guarantee text to look for.
        if (!copyPrefix.startsWith(QLatin1String("contrtem")))
            QVERIFY(text.contains(QStringLiteral("Fiança de Ênio Pereira\nimóvel matrícula 4.321")));
    }

    void forSaleWritesTheFileAndStartsNothing()
    {
        // Property 12 is for sale and has no template. The merge file is still written, the result
        // is ok, and no message is shown.
        const ContractResult r = printLeaseContract(m_db->db, screenInput(12));
        QVERIFY(r.ok);
        QVERIFY(r.mergeFileWritten);
        QVERIFY(readAll(mergeFilePath()).startsWith("nm_locador|de_NacLocador|"));
        QVERIFY(m_guard->launcher.started.isEmpty());
        QVERIFY(m_guard->messages.shown.isEmpty());
    }

    void wordProcessorThatCannotStart()
    {
        // Both launch paths fail, for the case where the word processor cannot start.
        class Failing : public Launcher {
        public:
            bool startProgram(const QString&, const QStringList&) override { return false; }
            bool openDocument(const QString&) override { return false; }
        } failing;
        seams().launcher = &failing;
        ctx().gCaminhoWord = QStringLiteral("winword.exe");
        const ContractResult r = printLeaseContract(m_db->db, screenInput());
        QVERIFY(!r.ok);
        QVERIFY(r.mergeFileWritten);
        // The merge file stays written: its three "\r\n" are after the header, after the data
        // line, and inside the guarantee. The single message shown quotes the program's name.
        QCOMPARE(readAll(mergeFilePath()).count("\r\n"), 3); // header, data, and the guarantee's own break
        QCOMPARE(m_guard->messages.shown.size(), 1);
        QVERIFY(m_guard->messages.last().contains(QStringLiteral("\"winword.exe\"")));
    }

    void shippedTemplatesAcceptTheirFieldLists_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("everyField");
        QTest::newRow("contrano") << "contrano.doc" << leaseContractHeaders() << true;
        QTest::newRow("contrcom") << "contrcom.doc" << leaseContractHeaders() << true;
        QTest::newRow("contrfon") << "contrfon.doc" << leaseContractHeaders() << true;
        // CONTRTEM with the lease list is checked only for being well formed and left with no
        // placeholder, since its fields follow the seasonal list.
        QTest::newRow("contrtem, lease") << "CONTRTEM.doc" << leaseContractHeaders() << false;
        QTest::newRow("contrtem, seasonal reservation") << "CONTRTEM.doc" << kSeasonalHeaders << true;
    }
    void shippedTemplatesAcceptTheirFieldLists()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, fields);
        QFETCH(bool, everyField);
        const QString path = findContractTemplate(name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        const QByteArray rtf = readAll(path);
        bool ok = false;
        // The shipped template itself must already parse as a well-formed document before it is
        // filled.
        rtfPlainText(rtf, &ok);
        QVERIFY(ok);

        // Each field gets a marker value; the filled document holds no
        // placeholder any more, and (for the full lists) every marker.
        ContractRecord rec;
        for (int i = 0; i < fields.size(); ++i)
            rec.append({fields[i], QStringLiteral("[v%1]").arg(i)});
        const QString text = rtfPlainText(fillRtfTemplate(rtf, rec), &ok);
        QVERIFY(ok);
        // On failure, the message shows 40 characters of text from the first placeholder left.
        QVERIFY2(!text.contains(QChar(0xAB)), qPrintable(text.mid(text.indexOf(QChar(0xAB)), 40)));
        if (everyField)
            for (int i = 0; i < fields.size(); ++i)
                QVERIFY2(text.contains(QStringLiteral("[v%1]").arg(i)), qPrintable(fields[i]));
    }
};

QTEST_MAIN(TestLeaseContract)
#include "tst_leasecontract.moc"
