// zorva-test: both engines
// The DIMOB file: CPF and CNPJ check digits (the alphanumeric CNPJ too), the
// layout's columns, the file of a small register compared line by line with
// a file made by hand, and each check on a register that breaks it.
#include "DimobFixture.h"
#include "TestSupport.h"

#include "common/TaxId.h"
#include "demo/DemoData.h"
#include "dimob/Dimob.h"
#include "dimob/DimobStore.h"

#include <QFile>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Reads the hand-made expected file from the source tree. If the file cannot be opened, an empty
// list comes back, and the callers' size and content comparisons then fail.
QList<QByteArray> fixtureLines()
{
    QFile f(QStringLiteral(ZORVA_SOURCE_DIR "/tests/dimob/fixtures/dimob-2025.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = f.readAll();
    // The split is on LF only, so each line keeps its CR. The LF after the last line leaves an
    // empty element, which is dropped so the list holds only the record lines.
    QList<QByteArray> out = all.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out; // each still ends in CR
}

// Only the year is set; includeCharges, rectifying and receipt keep their defaults unless a test
// changes a copy.
Dimob::Options options2025()
{
    Dimob::Options o;
    o.year = 2025;
    return o;
}

} // namespace

class TstDimob : public QObject {
    Q_OBJECT
private slots:
    void taxIds_data();
    void taxIds();
    void layoutColumns();
    void olderLayoutShiftsAfterSequence();
    void textFields();
    void fileOfSmallRegister();
    void charges();
    void rectifying();
    void badRegisters_data();
    void badRegisters();
    void fromTheStoredAgencyData();
    void demoRegisterPassesTheChecks();
};

// Each row gives a typed text, the kind TaxId::kind must return and the exact problem text, which
// is empty for a valid id. Punctuation is optional, lower-case letters are accepted in an
// alphanumeric CNPJ, and a letter in the last two places fails the shape test rather than the
// check digit.
void TstDimob::taxIds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind"); // TaxId::Kind
    QTest::addColumn<QString>("problem");
    // The enum is carried as int so that the data column needs no registered metatype.
    const int cpf = int(TaxId::Kind::Cpf), cnpj = int(TaxId::Kind::Cnpj), bad = int(TaxId::Kind::Invalid);
    const QString digit = QStringLiteral("dígito verificador não confere");
    QTest::newRow("cpf") << "529.982.247-25" << cpf << "";
    QTest::newRow("cpf plain") << "52998224725" << cpf << "";
    QTest::newRow("cpf first check digit zero") << "123.456.789-09" << cpf << "";
    QTest::newRow("cpf wrong second digit") << "529.982.247-24" << bad << digit;
    QTest::newRow("cpf wrong first digit") << "529.982.247-15" << bad << digit;
    // Eleven equal digits pass the check-digit arithmetic. For the first digit, the weighted sum
    // 10+9+…+2 = 54 gives 540 mod 11 = 1. Such an id is still refused, with its own message.
    QTest::newRow("cpf one repeated digit") << "111.111.111-11" << bad << "número inválido (um só algarismo repetido)";
    QTest::newRow("cnpj") << "11.222.333/0001-81" << cnpj << "";
    QTest::newRow("cnpj wrong digit") << "11.222.333/0001-80" << bad << digit;
    QTest::newRow("cnpj alphanumeric") << "12.ABC.345/01DE-35" << cnpj << "";
    QTest::newRow("cnpj alphanumeric lower case") << "12.abc.345/01de-35" << cnpj << "";
    QTest::newRow("cnpj alphanumeric wrong digit") << "12.ABC.345/01DE-36" << bad << digit;
    QTest::newRow("cnpj alphanumeric letter swapped") << "12.ABD.345/01DE-35" << bad << digit;
    QTest::newRow("cnpj letter in check digits") << "12.ABC.345/01DE-3A" << bad
                                                 << "não tem a forma de CPF (11 dígitos) nem de CNPJ (14 caracteres)";
    // A text of blanks alone counts as empty, not as an id of the wrong shape.
    QTest::newRow("empty") << "  " << bad << "em branco";
    QTest::newRow("too short") << "529.982.247" << bad
                               << "não tem a forma de CPF (11 dígitos) nem de CNPJ (14 caracteres)";
    QTest::newRow("stray character") << "529.982*247-25" << bad
                                     << "não tem a forma de CPF (11 dígitos) nem de CNPJ (14 caracteres)";
}

// Both validity predicates must agree with kind: a valid CPF is never a valid CNPJ, and an invalid
// id is neither.
void TstDimob::taxIds()
{
    QFETCH(QString, typed);
    QFETCH(int, kind);
    QFETCH(QString, problem);
    QCOMPARE(int(TaxId::kind(typed)), kind);
    QCOMPARE(TaxId::problem(typed), problem);
    QCOMPARE(TaxId::isValidCpf(typed), kind == int(TaxId::Kind::Cpf));
    QCOMPARE(TaxId::isValidCnpj(typed), kind == int(TaxId::Kind::Cnpj));
}

// Field starts are 1-based columns. Later tests slice lines with 0-based QByteArray::mid, so a
// field that starts at column 22 is read with mid(21, ...).
void TstDimob::layoutColumns()
{
    const Dimob::Layout l;
    struct C {
        Dimob::Record r;
        const char* field;
        int start, length;
    };
    using R = Dimob::Record;
    // Columns as the Receita's layout gives them.
    const C cols[] = {
        {R::R01, "cnpjDeclarante", 4, 14}, {R::R01, "recibo", 23, 10},     {R::R01, "nome", 44, 60},
        {R::R01, "cpfResponsavel", 104, 11}, {R::R01, "uf", 235, 2},       {R::R01, "municipio", 237, 4},
        {R::R02, "sequencia", 22, 7},      {R::R02, "cpfCnpjLocador", 29, 14}, {R::R02, "nomeLocatario", 117, 60},
        {R::R02, "numeroContrato", 177, 6}, {R::R02, "dataContrato", 183, 8}, {R::R02, "aluguel01", 191, 14},
        {R::R02, "comissao01", 205, 14},   {R::R02, "imposto01", 219, 14},  {R::R02, "aluguel12", 653, 14},
        {R::R02, "imposto12", 681, 14},    {R::R02, "tipoImovel", 695, 1},  {R::R02, "cep", 756, 8},
        {R::R02, "municipio", 764, 4},     {R::R02, "uf", 788, 2},          {R::R04, "valorVenda", 191, 14},
        {R::R04, "comissao", 205, 14},     {R::R04, "tipoImovel", 219, 1},  {R::R04, "municipio", 288, 4},
        {R::R04, "uf", 312, 2},
    };
    for (const C& c : cols) {
        // A missing or misspelt name gives null, which QVERIFY2 reports with the name before it
        // would be dereferenced.
        const Dimob::Field* f = l.record(c.r).field(QString::fromLatin1(c.field));
        QVERIFY2(f, c.field);
        QCOMPARE(f->start, c.start);
        QCOMPARE(f->length, c.length);
    }
    // Every record is covered without gap or overlap up to its length.
    const QList<QPair<R, int>> lengths = {{R::Header, 374}, {R::R01, 270}, {R::R02, 799}, {R::R04, 323}, {R::T9, 102}};
    // For each record the fields are walked in order, and each must begin where the previous one
    // ended. For example, R02's sequencia at 22 with length 7 leaves cpfCnpjLocador at 29. The sum
    // must equal the record length, and a line built with no values must still be padded to that
    // length.
    for (const auto& [r, length] : lengths) {
        int next = 1;
        for (const Dimob::Field& f : l.record(r).fields) {
            QCOMPARE(f.start, next);
            next += f.length;
        }
        QCOMPARE(next - 1, length);
        QCOMPARE(l.record(r).length, length);
        QCOMPARE(l.line(r, {}).size(), length);
    }
}

void TstDimob::olderLayoutShiftsAfterSequence()
{
    // Layout(5) narrows the sequence field from 7 to 5 columns. Every field after it moves two
    // columns left (cpfCnpjLocador 29→27, aluguel01 191→189), and R02 and R04 shrink by two
    // (799→797, 323→321).
    const Dimob::Layout older(5);
    using R = Dimob::Record;
    QCOMPARE(older.record(R::R02).field(QStringLiteral("sequencia"))->length, 5);
    QCOMPARE(older.record(R::R02).field(QStringLiteral("cpfCnpjLocador"))->start, 27);
    QCOMPARE(older.record(R::R02).field(QStringLiteral("aluguel01"))->start, 189);
    QCOMPARE(older.record(R::R02).length, 797);
    QCOMPARE(older.record(R::R04).length, 321);
    // Records without a sequence number stay as they are.
    QCOMPARE(older.record(R::R01).length, 270);
    QCOMPARE(older.record(R::R01).field(QStringLiteral("nome"))->start, 44);
    // A number is right-aligned and zero-filled to its field width: 42 in five columns is 00042,
    // at 0-based offset 21.
    const QByteArray line = older.line(R::R02, {{QStringLiteral("sequencia"), 42}});
    QCOMPARE(line.mid(21, 5), QByteArray("00042"));
}

void TstDimob::textFields()
{
    const Dimob::Layout l;
    // The values have mixed types (text, double, formatted CEP, QDate) to pin each conversion into
    // the fixed-width line.
    const QByteArray line = l.line(Dimob::Record::R04,
                                   {{QStringLiteral("nomeComprador"), QStringLiteral("Ângela\r\nSá ✓")},
                                    {QStringLiteral("valorVenda"), 1234.565},
                                    {QStringLiteral("cep"), QStringLiteral("88.015-530")},
                                    {QStringLiteral("dataContrato"), QDate(2025, 1, 2)}});
    // Line breaks become blanks, a letter ISO-8859-1 lacks becomes "?", accents stay one byte.
    QCOMPARE(line.mid(42, 12), QByteArray("\xC2ngela  S\xE1 ?"));
    // 1234.565 is written with two decimals and no point: the half cent goes up, giving 123457
    // padded to 14 digits.
    QCOMPARE(line.mid(190, 14), QByteArray("00000000123457"));
    // The CEP keeps only its digits, so 88.015-530 becomes 88015530.
    QCOMPARE(line.mid(279, 8), QByteArray("88015530"));
    // Dates are written as DDMMYYYY, so 2 January 2025 becomes 02012025.
    QCOMPARE(line.mid(182, 8), QByteArray("02012025"));
    // comissao was given no value and still fills its 14 columns with zeros.
    QCOMPARE(line.mid(204, 14), QByteArray("00000000000000"));
}

void TstDimob::fileOfSmallRegister()
{
    // SeamGuard supplies the temporary directory where the file is written.
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(seedDimobRegister(t.db));
    const QString path = seams.dir.filePath(QStringLiteral("dimob.txt"));
    const Dimob::Outcome o = Dimob::produce(t.db, dimobDeclarant(), dimobCodes(), options2025(), path);
    QCOMPARE(o.error, QString());
    QVERIFY2(o.problems.isEmpty(), qPrintable(Dimob::reportText(2025, o.problems)));
    QCOMPARE(int(o.status), int(Dimob::Outcome::Status::Written));
    // Lease 20/1 ended in 2024, which leaves two leases, and only one of the two sales is dated
    // 2025.
    QCOMPARE(o.leases, 2);
    QCOMPARE(o.sales, 1);

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    QVERIFY(all.endsWith("\r\n"));
    QList<QByteArray> got = all.split('\n');
    // The final CR LF leaves an empty element after the split, and dropping it keeps got aligned
    // with fixtureLines.
    got.removeLast();
    const QList<QByteArray> expected = fixtureLines();
    QCOMPARE(expected.size(), 6);
    QCOMPARE(got.size(), expected.size());
    // Each line must keep its CR. On a mismatch the loop finds the first differing byte and fails
    // with 1-based line and column numbers and up to 40 bytes of each side from there.
    for (int i = 0; i < got.size(); ++i) {
        QVERIFY2(got[i].endsWith('\r'), qPrintable(QStringLiteral("line %1 without CR").arg(i + 1)));
        if (got[i] != expected[i]) {
            int col = 0;
            while (col < got[i].size() && col < expected[i].size() && got[i][col] == expected[i][col])
                ++col;
            QFAIL(qPrintable(QStringLiteral("line %1 differs from column %2:\n got: %3\nwant: %4")
                                 .arg(i + 1)
                                 .arg(col + 1)
                                 .arg(QString::fromLatin1(got[i].mid(col, 40)),
                                      QString::fromLatin1(expected[i].mid(col, 40)))));
        }
    }
}

void TstDimob::charges()
{
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(seedDimobRegister(t.db));
    Dimob::Options o = options2025();
    Dimob::Register plain, with;
    QString error;
    // The same register is gathered twice, without and with includeCharges, so that month totals
    // can be compared.
    QVERIFY(Dimob::gather(t.db, o, &plain, &error));
    o.includeCharges = true;
    QVERIFY(Dimob::gather(t.db, o, &with, &error));
    QCOMPARE(with.leases.size(), 2);
    // February of lease 10/1: the rent row's IPTU and the other-charges row now count; no commission on charges.
    QCOMPARE(plain.leases[0].rent[1], Money::fromInt(1500));
    QCOMPARE(with.leases[0].rent[1], Money::fromInt(1580 + 200));
    QCOMPARE(with.leases[0].commission[1], Money::fromInt(150));
    // January of lease 10/1 has no IPTU or other charges, so the option must leave it unchanged.
    QCOMPARE(with.leases[0].rent[0], plain.leases[0].rent[0]);
}

void TstDimob::rectifying()
{
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(seedDimobRegister(t.db));
    Dimob::Options o = options2025();
    o.rectifying = true;
    // In a rectifying declaration the receipt goes into R01's recibo field as digits only. Columns
    // 22 to 33 are expected as 1, then the ten digits of 12.345.678-90 in columns 23 to 32, then
    // 0.
    o.receipt = QStringLiteral("12.345.678-90");
    Dimob::Register reg;
    QString error;
    QVERIFY(Dimob::gather(t.db, o, &reg, &error));
    QVERIFY(Dimob::check(dimobDeclarant(), dimobCodes(), o, reg).isEmpty());
    const QList<QByteArray> l = Dimob::lines(dimobDeclarant(), dimobCodes(), o, reg);
    QCOMPARE(l[1].mid(21, 12), QByteArray("11234567890" "0"));
}

void TstDimob::badRegisters_data()
{
    // Each row makes one fault and names the single problem it must raise: its record, person,
    // field and a part of its message. The fault is either a statement run on the seeded register
    // or a spoiled declarant or option field. An empty person marks a problem about a value rather
    // than a person.
    QTest::addColumn<QString>("statement"); // applied to the register; empty: none
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<QString>("agencyField"); // a field of the agency's data to spoil
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    const QString lease10 = QStringLiteral("Locação do imóvel 10, contrato 1");
    const QString lease20 = QStringLiteral("Locação do imóvel 20, contrato 2");
    const QString sale = QStringLiteral("Venda do imóvel 30 em 15/06/2025");
    const QString agency = QStringLiteral("Dados da imobiliária");
    // Shortens the rows below; newRow returns the row that the values are streamed into.
    auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    row("owner cpf check digit") << "UPDATE CLIENTE SET de_Cgc = ? WHERE cd_Cliente = 1" << QVariantList{"123.456.789-01"}
                                 << "" << lease10 << "Locador José Açoriano da Silva (cliente 1)"
                                 << "CPF/CNPJ do locador" << "dígito verificador não confere";
    row("tenant cpf missing") << "UPDATE CLIENTE SET de_Cgc = ? WHERE cd_Cliente = 5" << QVariantList{""} << ""
                              << lease20 << "Locatário Lúcia Hélène Ñúñez (cliente 5)" << "CPF/CNPJ do locatário"
                              << "em branco";
    row("owner alphanumeric cnpj") << "UPDATE CLIENTE SET de_Cgc = ? WHERE cd_Cliente = 2"
                                   << QVariantList{"12.ABC.345/01DE-53"} << "" << lease20
                                   << "Locador Construtora Ilha Bela Ltda. (cliente 2)" << "CPF/CNPJ do locador"
                                   << "dígito verificador não confere";
    row("seller cnpj") << "UPDATE CLIENTE SET de_Cgc = ? WHERE cd_Cliente = 7" << QVariantList{"11.222.333/0001-18"}
                       << "" << sale << "Vendedor Empresa Ômega S/A (cliente 7)" << "CPF/CNPJ do vendedor"
                       << "dígito verificador não confere";
    row("buyer name of digits") << "UPDATE CLIENTE SET nm_Cliente = ? WHERE cd_Cliente = 6" << QVariantList{"321654987"}
                                << "" << sale << "Comprador 321654987 (cliente 6)" << "Nome do comprador"
                                << "só de algarismos";
    // Deleting client 3 removes the tenant of lease 10/1 and of lease 20/1, but 20/1 is outside
    // 2025, so only lease 10 reports the problem.
    row("tenant not registered") << "DELETE FROM CLIENTE WHERE cd_Cliente = ?" << QVariantList{3} << "" << lease10
                                 << "Locatário (não cadastrado)" << "Locatário" << "pessoa não encontrada";
    row("property address") << "UPDATE IMOVEL SET de_Logradouro = ? WHERE cd_Imovel = 20" << QVariantList{" "} << ""
                            << lease20 << "Imóvel 20" << "Endereço do imóvel" << "endereço em branco";
    row("property cep") << "UPDATE IMOVEL SET cd_Cep = ? WHERE cd_Imovel = 10" << QVariantList{" "} << "" << lease10
                        << "Imóvel 10" << "CEP do imóvel" << "CEP em branco";
    row("sale cep short") << "UPDATE IMOVEL SET cd_Cep = ? WHERE cd_Imovel = 30" << QVariantList{"8801-000"} << ""
                          << sale << "Imóvel 30" << "CEP do imóvel" << "CEP inválido";
    row("city without code") << "UPDATE IMOVEL SET de_Cidade = ? WHERE cd_Imovel = 20" << QVariantList{"Tubarão "}
                             << "" << lease20 << "Imóvel 20" << "Código do município"
                             << "Tubarão/SC não está na tabela de municípios da Receita";
    // sq_Pagto 2 of property 10 is the January row of lease 10/1. The message gives the value with
    // a decimal comma.
    row("negative rent") << "UPDATE ALUGUEL SET vl_aluguelInq = ? WHERE cd_Imovel = 10 AND sq_Pagto = 2"
                         << QVariantList{-10.0} << "" << lease10 << "" << "Aluguel de janeiro" << "valor negativo (-10,00)";
    // sq_Pagto 2 of property 20 exists only in lease 20/2, and it is due in March.
    row("negative commission") << "UPDATE ALUGUEL SET vl_Admininq = ? WHERE cd_Imovel = 20 AND sq_Pagto = 2"
                               << QVariantList{-300.0} << "" << lease20 << "" << "Comissão de março" << "valor negativo";
    // The date filter selects only the 2025 sale.
    row("negative sale") << "UPDATE VENDAS SET vl_venda = ? WHERE dt_venda > '2025-01-01'" << QVariantList{-450000.0}
                         << "" << sale << "" << "Valor da venda" << "valor negativo";
    row("contract date") << "UPDATE LOCACAO SET dt_Locacao = NULL WHERE cd_Imovel = ? AND sq_Locacao = 2"
                         << QVariantList{20} << "" << lease20 << "" << "Data do contrato" << "data do contrato em branco";
    // From here on the statement is empty and the register stays intact. The agencyField column
    // names the declarant or option field that badRegisters spoils.
    row("agency cnpj") << "" << QVariantList{} << "cnpj" << agency << "Imobiliária Ilha do Desterro Ltda."
                       << "CNPJ da imobiliária" << "dígito verificador não confere";
    row("agency cnpj is a cpf") << "" << QVariantList{} << "cnpjCpf" << agency << "Imobiliária Ilha do Desterro Ltda."
                                << "CNPJ da imobiliária" << "não é um CNPJ";
    row("responsible cpf") << "" << QVariantList{} << "cpf" << agency << "Imobiliária Ilha do Desterro Ltda."
                           << "CPF do responsável" << "em branco";
    row("agency city") << "" << QVariantList{} << "cidade" << agency << "Imobiliária Ilha do Desterro Ltda."
                       << "Código do município" << "Laguna/SC não está na tabela";
    row("agency address") << "" << QVariantList{} << "endereco" << agency << "Imobiliária Ilha do Desterro Ltda."
                          << "Endereço da imobiliária" << "endereço em branco";
    row("rectifying without receipt") << "" << QVariantList{} << "recibo" << agency << "" << "Número do recibo"
                                      << "número do recibo";
}

void TstDimob::badRegisters()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, binds);
    QFETCH(QString, agencyField);
    QFETCH(QString, record);
    QFETCH(QString, person);
    QFETCH(QString, field);
    QFETCH(QString, message);
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(seedDimobRegister(t.db));
    if (!statement.isEmpty())
        QVERIFY2(t.db.exec(Sql(statement, binds)), qPrintable(t.db.lastError()));
    Dimob::Declarant d = dimobDeclarant();
    Dimob::Options o = options2025();
    // Each name maps to one spoiled value: a wrong CNPJ check digit, a valid CPF in place of the
    // CNPJ, a blank responsible CPF, a city missing from dimobCodes, a blank address, or
    // rectifying without a receipt.
    if (agencyField == QLatin1String("cnpj"))
        d.cnpj = QStringLiteral("45.723.174/0001-01");
    else if (agencyField == QLatin1String("cnpjCpf"))
        d.cnpj = QStringLiteral("529.982.247-25");
    else if (agencyField == QLatin1String("cpf"))
        d.cpfResponsavel.clear();
    else if (agencyField == QLatin1String("cidade"))
        d.cidade = QStringLiteral("Laguna");
    else if (agencyField == QLatin1String("endereco"))
        d.endereco = QStringLiteral("  ");
    else if (agencyField == QLatin1String("recibo"))
        o.rectifying = true;

    const QString path = seams.dir.filePath(QStringLiteral("dimob.txt"));
    const Dimob::Outcome out = Dimob::produce(t.db, d, dimobCodes(), o, path);
    QCOMPARE(int(out.status), int(Dimob::Outcome::Status::Problems));
    // When any check fails, no file may be left at the path.
    QVERIFY(!QFile::exists(path));
    // Exactly the one problem made, naming record, person and field.
    QCOMPARE(out.problems.size(), 1);
    const Dimob::Problem& p = out.problems.first();
    QCOMPARE(p.record, record);
    QCOMPARE(p.person, person);
    QCOMPARE(p.field, field);
    // message is matched by containment, so the table lists only a stable part of each message.
    QVERIFY2(p.message.contains(message), qPrintable(p.message));
    const QString report = Dimob::reportText(2025, out.problems);
    QVERIFY(report.contains(p.text()));
    // The report must start with the count line and must contain the problem's own text.
    QVERIFY(report.startsWith(QStringLiteral("DIMOB 2025: 1 problema(s) encontrado(s)")));
}

void TstDimob::fromTheStoredAgencyData()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(seedDimobRegister(t.db));
    Dimob::Options o = options2025();
    // Nothing typed yet: the agency's data is what is missing.
    DimobStore::Prepared p = DimobStore::prepare(t.db, o);
    QVERIFY2(p.ok, qPrintable(p.error));
    QVERIFY(!p.canWrite());
    QStringList fields;
    for (const Dimob::Problem& pr : p.problems)
        fields << pr.field;
    // The order of the problems is part of the comparison, with three municipality-code problems
    // after the agency's own fields.
    QCOMPARE(fields, (QStringList{"CNPJ da imobiliária", "Nome da imobiliária", "CPF do responsável",
                                  "Endereço da imobiliária", "UF da imobiliária", "Cidade da imobiliária",
                                  "Código do município", "Código do município", "Código do município"}));
    // After the fixture's declarant and codes are stored, prepare must find nothing left to
    // report.
    QVERIFY(storeDimobAgency(t.db));
    p = DimobStore::prepare(t.db, o);
    QVERIFY(p.canWrite());
    const QString path = seams.dir.filePath(QStringLiteral("d.txt"));
    QString error;
    QVERIFY2(DimobStore::write(p, path, &error), qPrintable(error));
    QFile got(path);
    QVERIFY(got.open(QIODevice::ReadOnly));
    QList<QByteArray> expected = fixtureLines();
    // Joining on LF restores the original endings because each fixture line still ends in CR, so
    // the file must match byte for byte.
    QCOMPARE(got.readAll(), expected.join('\n') + '\n');
    // The charges option is a shared setting.
    QVERIFY(!DimobStore::includeCharges(t.db));
    QVERIFY(DimobStore::setIncludeCharges(t.db, true, &error));
    QVERIFY(DimobStore::includeCharges(t.db));
}

void TstDimob::demoRegisterPassesTheChecks()
{
    SeamGuard seams; // the clock: 12/12/2026
    TempDb t;
    QVERIFY(t.ok);
    QString error;
    QVERIFY2(addDemoData(t.db, QStringLiteral("x"), &error), qPrintable(error));
    const AgencyData agency = AgencyData::load(t.db);
    QVERIFY(TaxId::isValidCnpj(agency.cnpj));
    QVERIFY(TaxId::isValidCpf(agency.cpfResponsavel));
    // The demo data must pass every check in both years under the fixed clock. Each year has at
    // least four leases, and R01's municipio field (0-based offset 236, column 237) must carry
    // 8105.
    for (int year : {2025, 2026}) {
        Dimob::Options o;
        o.year = year;
        const DimobStore::Prepared p = DimobStore::prepare(t.db, o);
        QVERIFY2(p.ok, qPrintable(p.error));
        QVERIFY2(p.problems.isEmpty(), qPrintable(Dimob::reportText(year, p.problems)));
        QVERIFY(p.reg.leases.size() >= 4);
        const QList<QByteArray> l = Dimob::lines(p.declarant, p.codes, o, p.reg);
        QCOMPARE(l[1].mid(236, 4), QByteArray("8105"));
    }
    Dimob::Options o;
    o.year = 2026;
    // With the year set to 2026, the demo register must give exactly two sales.
    QCOMPARE(DimobStore::prepare(t.db, o).reg.sales.size(), 2);
}

QTEST_MAIN(TstDimob)
#include "tst_dimob.moc"
