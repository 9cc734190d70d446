// The export of the lists, read back by real spreadsheet readers: Python's
// csv module for the CSV file and openpyxl for the .xlsx workbook, each run
// as a program of its own.
#include "TestSupport.h"

#include "common/GridWidget.h"
#include "common/ListExport.h"
#include "common/ListExportUi.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QHBoxLayout>
#include <QtTest>

using namespace zorva;

namespace {

// Debian's Python, whose openpyxl comes from the python3-openpyxl package
// (a Python of the user's own earlier on the PATH may lack it).
QString python()
{
    // When /usr/bin/python3 is absent, the bare name goes to QProcess, which looks it up on the
    // PATH.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                               : QStringLiteral("python3");
}

// Runs a Python script with the file as its argument; its output is JSON.
QJsonDocument runPython(const QString& script, const QString& path, QString* failure)
{
    // Gives an empty document, with the child's standard error as the failure text, when the run
    // takes over 60 seconds, crashes or exits non-zero. Callers test the failure text before they
    // use the result.
    QProcess p;
    // With -c the script text is the program, and the path that follows reaches it as sys.argv[1],
    // which both reader scripts open.
    p.start(python(), {QStringLiteral("-c"), script, path});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *failure = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    // Output that is not valid JSON sets the failure to the parser's message, so an empty failure
    // means the document is usable.
    QJsonParseError e;
    QJsonDocument d = QJsonDocument::fromJson(p.readAllStandardOutput(), &e);
    if (e.error != QJsonParseError::NoError)
        *failure = e.errorString();
    return d;
}

// Reads the file twice. The raw bytes show whether the first three are the UTF-8 byte order mark.
// The text read uses utf-8-sig, which drops that mark, and newline='', which keeps quoted line
// breaks inside their cell. Fields split on semicolons, and every cell comes back as a string.
const QString kReadCsv = QStringLiteral(R"(
import csv, json, sys
raw = open(sys.argv[1], 'rb').read()
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f, delimiter=';'))
print(json.dumps({'bom': raw[:3] == b'\xef\xbb\xbf', 'rows': rows}))
)");

// Reports the first worksheet only: its title, and each cell tagged as a date (shown as
// dd/mm/YYYY), a number (bools are excluded, since Python counts them as ints), null when empty,
// or text with openpyxl's data type. It also reports the bold flag of each row-1 cell, each
// column's width (0 when unset) and each column's number format, read from row 2, the first data
// row.
const QString kReadXlsx = QStringLiteral(R"(
import datetime, json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
out = {'title': ws.title, 'rows': [], 'bold': [], 'widths': [], 'formats': []}
for row in ws.iter_rows():
    vals = []
    for c in row:
        v = c.value
        if isinstance(v, datetime.datetime):
            vals.append({'date': v.strftime('%d/%m/%Y')})
        elif isinstance(v, (int, float)) and not isinstance(v, bool):
            vals.append({'number': v})
        elif v is None:
            vals.append(None)
        else:
            vals.append({'text': v, 'type': c.data_type})
    out['rows'].append(vals)
out['bold'] = [bool(c.font.bold) for c in ws[1]]
for i in range(1, ws.max_column + 1):
    letter = openpyxl.utils.get_column_letter(i)
    out['widths'].append(ws.column_dimensions[letter].width or 0)
    out['formats'].append(ws.cell(row=2, column=i).number_format)
print(json.dumps(out))
)");

// The list of the tests: accents, quotes, separators, line breaks, texts that
// look like formulas, negative amounts, dates, a code that looks like a
// number, and a grid's empty filler rows at the end.
TableSource sampleList()
{
    // Row 0 holds the titles, which sampleSheet skips with firstRow = 1. Rows 1 to 4 carry the
    // tricky values, and each test compares them as they come back.
    TableSource t;
    t.append({QStringLiteral("Cód."), QStringLiteral("Nome"), QStringLiteral("Valor"), QStringLiteral("Vencto."),
              QStringLiteral("Obs.")});
    t.append({QStringLiteral("1.234"), QStringLiteral("João Ávila Conceição"), QStringLiteral("1.234,56"),
              QStringLiteral("05/03/2026"), QStringLiteral("Disse \"ok\"; pagará amanhã")});
    t.append({QStringLiteral("0077"), QStringLiteral("=SOMA(A1:A9)"), QStringLiteral("-1.500,00"),
              QStringLiteral("31/12/2025"), QStringLiteral("linha um\nlinha dois")});
    t.append({QStringLiteral("12"), QStringLiteral("+55 11 5555-0000"), QStringLiteral("-0,50"), QString(),
              QStringLiteral("@cmd")});
    t.append({QStringLiteral("13"), QStringLiteral("-desconto"), QStringLiteral("7"), QStringLiteral("01/01/2026"),
              QStringLiteral("  espaços  ")});
    // These two empty rows must not reach the output: the CSV test reads back 5 rows, not 7.
    t.append({});
    t.append({});
    return t;
}

ListExport::Sheet sampleSheet(const TableSource& t)
{
    // The title holds ':' and brackets, which the workbook must drop from its sheet name. Each
    // column is (source column, title, declared kind), and only Valor is declared Number. Auto
    // leaves the choice to settleKinds.
    ListExport::Sheet s;
    s.title = QStringLiteral("Aluguéis: [teste]");
    // The sheet keeps a pointer, so the TableSource must outlive it; each caller holds it in a
    // named const local for the whole test.
    s.source = &t;
    s.firstRow = 1;
    s.sourceColumns = 5;
    s.columns = {{0, QStringLiteral("Cód."), ListExport::Kind::Auto},
                 {1, QStringLiteral("Nome"), ListExport::Kind::Auto},
                 {2, QStringLiteral("Valor"), ListExport::Kind::Number},
                 {3, QStringLiteral("Vencto."), ListExport::Kind::Auto},
                 {4, QStringLiteral("Obs."), ListExport::Kind::Auto}};
    return s;
}

} // namespace

class TstListExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void numbers_data();
    void numbers();
    void guard_data();
    void guard();
    void kindsAreSettledPerColumn();
    void csvReadByPython();
    void xlsxReadByOpenpyxl();
    void gridExportsWhatItShows();
    void buttonAsksAndWrites();
    void modelListExports();
};

// Stops the whole run up front when the interpreter cannot import openpyxl, so the workbook tests
// do not each fail with a Python traceback.
void TstListExport::initTestCase()
{
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    QVERIFY2(p.waitForFinished(60000) && p.exitCode() == 0,
             "python3 with openpyxl is needed (scripts/common.sh installs python3-openpyxl)");
}

// The accepted form uses '.' between groups of three digits and ',' for decimals, e.g.
// '12.345.678,9' gives 12345678.9, and a trailing blank is allowed. It is rejected with a leading
// zero ('0077', a code), a group that is not three digits ('12.34', '1234.567'), a dot used as the
// decimal point, a bare trailing comma, units or '%', empty text, or a lone minus.
void TstListExport::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("amount") << "1.234,56" << true << 1234.56;
    QTest::newRow("negative") << "-1.500,00" << true << -1500.0;
    QTest::newRow("millions") << "12.345.678,9" << true << 12345678.9;
    QTest::newRow("small") << "0,50" << true << 0.5;
    QTest::newRow("integer") << "7" << true << 7.0;
    QTest::newRow("trailing blank") << "1.000,00 " << true << 1000.0;
    QTest::newRow("zero") << "0" << true << 0.0;
    QTest::newRow("leading zero is a code") << "0077" << false << 0.0;
    QTest::newRow("bad group") << "12.34" << false << 0.0;
    QTest::newRow("group too long") << "1234.567" << false << 0.0;
    QTest::newRow("dot decimal") << "12.5" << false << 0.0;
    QTest::newRow("comma only") << "12," << false << 0.0;
    QTest::newRow("text") << "12 dias" << false << 0.0;
    QTest::newRow("percent") << "5,00%" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("minus only") << "-" << false << 0.0;
}

void TstListExport::numbers()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    // An empty optional means not a number; the value is compared only when one is expected.
    const std::optional<double> v = ListExport::parseNumber(text);
    QCOMPARE(v.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*v, value);
}

// An apostrophe is put in front when the text starts with '=', '+', '-', '@' or a tab, the starts
// a spreadsheet may read as a formula. An inner '=' and empty text are left as they are.
void TstListExport::guard_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("equals") << "=1+1" << "'=1+1";
    QTest::newRow("plus") << "+55 11" << "'+55 11";
    QTest::newRow("minus") << "-desconto" << "'-desconto";
    QTest::newRow("at") << "@cmd" << "'@cmd";
    QTest::newRow("tab") << "\t=1" << "'\t=1";
    QTest::newRow("plain") << "Rua A, 12" << "Rua A, 12";
    QTest::newRow("inner equals") << "a=b" << "a=b";
    QTest::newRow("empty") << "" << "";
}

void TstListExport::guard()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(ListExport::guardFormula(text), written);
}

void TstListExport::kindsAreSettledPerColumn()
{
    // settleKinds returns one kind per entry of Sheet::columns, in the same order.
    const TableSource t = sampleList();
    using K = ListExport::Kind;
    // The code column holds "1.234", a number to the eye, but nobody declared
    // it numeric: text. The dates column is all dates (one empty cell).
    QCOMPARE(ListExport::settleKinds(sampleSheet(t)), (QVector<K>{K::Text, K::Text, K::Number, K::Date, K::Text}));

    // A column declared numeric with one cell that is not a number is text as
    // a whole; a column declared as dates likewise.
    TableSource mixed({{QStringLiteral("A"), QStringLiteral("B")},
                       {QStringLiteral("10,00"), QStringLiteral("01/02/2026")},
                       {QStringLiteral("isento"), QStringLiteral("a combinar")}});
    ListExport::Sheet s;
    s.source = &mixed;
    s.sourceColumns = 2;
    s.columns = {{0, QStringLiteral("A"), K::Number}, {1, QStringLiteral("B"), K::Date}};
    // A declared kind holds only if every data cell fits it: 'isento' is not a number and 'a
    // combinar' is not a date.
    QCOMPARE(ListExport::settleKinds(s), (QVector<K>{K::Text, K::Text}));
}

void TstListExport::csvReadByPython()
{
    QTemporaryDir dir;
    const TableSource t = sampleList();
    const QString path = dir.filePath(QStringLiteral("lista.csv"));
    QString why;
    // writeCsv puts its reason in the out-parameter when it returns false, and the test prints it.
    QVERIFY2(ListExport::writeCsv(sampleSheet(t), path, &why), qPrintable(why));

    QString failure;
    const QJsonObject o = runPython(kReadCsv, path, &failure).object();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(o.value(QStringLiteral("bom")).toBool());
    const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
    // Shows what writeCsv changes. Number cells lose their group dots ('1.234,56' becomes
    // '1234,56'), and formula-like texts gain an apostrophe. Quotes, semicolons, line breaks and
    // outer blanks come back whole through CSV quoting. The Auto code column keeps '1.234' and
    // '0077' as typed.
    const QVector<QStringList> expected = {
        {QStringLiteral("Cód."), QStringLiteral("Nome"), QStringLiteral("Valor"), QStringLiteral("Vencto."),
         QStringLiteral("Obs.")},
        {QStringLiteral("1.234"), QStringLiteral("João Ávila Conceição"), QStringLiteral("1234,56"),
         QStringLiteral("05/03/2026"), QStringLiteral("Disse \"ok\"; pagará amanhã")},
        {QStringLiteral("0077"), QStringLiteral("'=SOMA(A1:A9)"), QStringLiteral("-1500,00"),
         QStringLiteral("31/12/2025"), QStringLiteral("linha um\nlinha dois")},
        {QStringLiteral("12"), QStringLiteral("'+55 11 5555-0000"), QStringLiteral("-0,50"), QString(),
         QStringLiteral("'@cmd")},
        {QStringLiteral("13"), QStringLiteral("'-desconto"), QStringLiteral("7"), QStringLiteral("01/01/2026"),
         QStringLiteral("  espaços  ")},
    };
    QCOMPARE(rows.size(), expected.size()); // the filler rows are left out
    for (int r = 0; r < expected.size(); ++r) {
        QStringList got;
        for (const QJsonValue& v : rows.at(r).toArray())
            got << v.toString();
        QCOMPARE(got, expected.at(r));
    }
    // Negative amounts are not guarded: they stay numbers for the spreadsheet.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Only the raw bytes show that the amount sits unquoted between separators; the parsed row
    // cannot show it.
    QVERIFY(bytes.contains(";-1500,00;"));
    // Python's csv reader accepts either line ending, so only the bytes show that CRLF is written.
    QVERIFY(bytes.contains("\r\n"));
}

void TstListExport::xlsxReadByOpenpyxl()
{
    QTemporaryDir dir;
    const TableSource t = sampleList();
    const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
    // A file already there is replaced.
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("velho");
    }
    QString why;
    QVERIFY2(ListExport::writeXlsx(sampleSheet(t), path, &why), qPrintable(why));
    // A successful write leaves no '.part' file beside the target.
    QVERIFY(!QFile::exists(path + QStringLiteral(".part")));

    QString failure;
    const QJsonObject o = runPython(kReadXlsx, path, &failure).object();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Removing ':', '[' and ']' from 'Aluguéis: [teste]' gives exactly this name.
    QCOMPARE(o.value(QStringLiteral("title")).toString(), QStringLiteral("Aluguéis teste"));
    const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
    // Only the header and the four data rows come back; the empty trailing rows are not in the
    // workbook.
    QCOMPARE(rows.size(), 5);
    // The helpers build the JSON shapes kReadXlsx prints. Text cells must also report openpyxl
    // type 's', a plain string.
    auto text = [](const QString& s) {
        return QJsonValue(QJsonObject{{QStringLiteral("text"), s}, {QStringLiteral("type"), QStringLiteral("s")}});
    };
    auto number = [](double v) { return QJsonValue(QJsonObject{{QStringLiteral("number"), v}}); };
    auto date = [](const QString& s) { return QJsonValue(QJsonObject{{QStringLiteral("date"), s}}); };
    // Unlike the CSV, formula-like texts keep no apostrophe here, because they are stored as
    // strings. Amounts are numbers ('-1.500,00' gives -1500), dates are real dates, and the empty
    // date is a null cell.
    const QJsonArray expected[] = {
        {text(QStringLiteral("Cód.")), text(QStringLiteral("Nome")), text(QStringLiteral("Valor")),
         text(QStringLiteral("Vencto.")), text(QStringLiteral("Obs."))},
        {text(QStringLiteral("1.234")), text(QStringLiteral("João Ávila Conceição")), number(1234.56),
         date(QStringLiteral("05/03/2026")), text(QStringLiteral("Disse \"ok\"; pagará amanhã"))},
        // A string cell: never a formula (openpyxl says "f" for a formula).
        {text(QStringLiteral("0077")), text(QStringLiteral("=SOMA(A1:A9)")), number(-1500),
         date(QStringLiteral("31/12/2025")), text(QStringLiteral("linha um\nlinha dois"))},
        {text(QStringLiteral("12")), text(QStringLiteral("+55 11 5555-0000")), number(-0.5), QJsonValue(),
         text(QStringLiteral("@cmd"))},
        {text(QStringLiteral("13")), text(QStringLiteral("-desconto")), number(7), date(QStringLiteral("01/01/2026")),
         text(QStringLiteral("  espaços  "))},
    };
    // Row count was checked to be 5 above, so expected[r] stays in range.
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(rows.at(r).toArray(), expected[r]);
    // Every header cell must be bold.
    for (const QJsonValue& b : o.value(QStringLiteral("bold")).toArray())
        QVERIFY(b.toBool());
    const QJsonArray widths = o.value(QStringLiteral("widths")).toArray();
    QCOMPARE(widths.size(), 5);
    // The name column is wider than the code column, and both are set.
    QVERIFY(widths.at(0).toDouble() >= 8);
    QVERIFY(widths.at(1).toDouble() > widths.at(0).toDouble());
    const QJsonArray formats = o.value(QStringLiteral("formats")).toArray();
    // Read from row 2: Valor carries a grouped two-decimal number format, and Vencto. a
    // day/month/year date format.
    QCOMPARE(formats.at(2).toString(), QStringLiteral("#,##0.00"));
    QCOMPARE(formats.at(3).toString(), QStringLiteral("dd/mm/yyyy"));
}

void TstListExport::gridExportsWhatItShows()
{
    GridWidget g;
    // Titles first, then one list per column, each holding that column's cells top to bottom.
    g.setData({QString(), QStringLiteral("Inquilino"), QStringLiteral("Devido"), QStringLiteral("Dias")},
              {{QStringLiteral("10"), QStringLiteral("11")},
               {QStringLiteral("Zé"), QStringLiteral("Ana")},
               {QStringLiteral("1.000,00"), QStringLiteral("-20,00")},
               {QStringLiteral("3"), QStringLiteral("40")}});
    // A width of 1 twip hides column 0, so gridSheet leaves it out and the sheet has 3 columns.
    g.setColWidthTwips(0, 1); // the hidden key
    g.setColAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    g.setColAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(g.rows() > 3); // the grid pads the list with empty rows

    ListExport::Sheet s = gridSheet(&g, QStringLiteral("Atraso"));
    QCOMPARE(s.columns.size(), 3);
    QCOMPARE(s.columns.at(0).title, QStringLiteral("Inquilino"));
    // The right aligned 'Devido' column is declared Number, with no kind given by the caller.
    QCOMPARE(s.columns.at(1).kind, ListExport::Kind::Number);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.csv"));
    QVERIFY(ListExport::write(s, path));
    QString failure;
    const QJsonArray rows = runPython(kReadCsv, path, &failure).object().value(QStringLiteral("rows")).toArray();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Header plus the two filled rows: the grid's padding rows are not exported, and '1.000,00'
    // loses its group dot.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1).toArray(), (QJsonArray{QStringLiteral("Zé"), QStringLiteral("1000,00"), QStringLiteral("3")}));
    QCOMPARE(rows.at(2).toArray(), (QJsonArray{QStringLiteral("Ana"), QStringLiteral("-20,00"), QStringLiteral("40")}));

    // A column the screen declares as text stays text even when right aligned.
    s = gridSheet(&g, QStringLiteral("Atraso"), {{3, ListExport::Kind::Text}});
    QCOMPARE(ListExport::settleKinds(s).at(2), ListExport::Kind::Text);
}

void TstListExport::buttonAsksAndWrites()
{
    // Shown messages are logged in seams.messages. File-dialog questions are logged in
    // seams.files.asked and answered from the seams.files.answers queue.
    test::SeamGuard seams;
    QWidget screen;
    auto* lay = new QHBoxLayout(&screen);
    auto* imprime = new QPushButton(QStringLiteral("&Imprime"), &screen);
    auto* sair = new QPushButton(QStringLiteral("&Sair"), &screen);
    lay->addWidget(imprime);
    lay->addWidget(sair);
    auto* g = new GridWidget(&screen);
    lay->addWidget(g);
    QPushButton* b = addExportButton(imprime, g, QStringLiteral("Pagamentos recebidos"));
    // Right after the print button, in the layout and in the tab order.
    QCOMPARE(lay->indexOf(b), 1);
    QCOMPARE(imprime->nextInFocusChain(), b);
    // The ampersand makes 'x' the button's mnemonic.
    QCOMPARE(b->text(), QStringLiteral("E&xportar"));
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    // An empty list: told so, no dialog.
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(seams.messages.last(), ListExport::kMsgVazia);
    QVERIFY(seams.files.asked.isEmpty());

    // One row, with the amount column right aligned, so the amount is written as a number and
    // reads back as 10.0.
    g->setData({QStringLiteral("Nome"), QStringLiteral("Valor")},
               {{QStringLiteral("Ana")}, {QStringLiteral("10,00")}});
    g->setColAlignment(1, Qt::AlignRight);
    // Cancelled: nothing written.
    seams.files.answers.enqueue(QString());
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(seams.files.asked.size(), 1);
    // The logged question holds the caption, then the default file name (the list title plus
    // '.xlsx'), separated by '|'.
    QVERIFY(seams.files.asked.first().startsWith(QStringLiteral("Exportar a lista|Pagamentos recebidos.xlsx|")));
    // No file whose name contains 'lista' may exist in the seam folder after the cancel.
    QVERIFY(QDir(seams.dir.path()).entryList(QDir::Files).filter(QStringLiteral("lista")).isEmpty());

    // A name without a suffix becomes a workbook.
    const QString chosen = seams.dir.filePath(QStringLiteral("lista"));
    seams.files.answers.enqueue(chosen);
    QTest::mouseClick(b, Qt::LeftButton);
    // The bare name gets '.xlsx', so the file is written as a workbook.
    QVERIFY(QFile::exists(chosen + QStringLiteral(".xlsx")));
    QString failure;
    const QJsonArray rows =
        runPython(kReadXlsx, chosen + QStringLiteral(".xlsx"), &failure).object().value(QStringLiteral("rows")).toArray();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Header and the single data row; cell 1 of that row must be the number 10.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).toArray().at(1).toObject().value(QStringLiteral("number")).toDouble(), 10.0);

    // A folder that does not exist: the user is told, nothing else happens.
    seams.files.answers.enqueue(seams.dir.filePath(QStringLiteral("nao/existe.csv")));
    QTest::mouseClick(b, Qt::LeftButton);
    // The message only has to begin with kMsgFalhou; what follows is not checked.
    QVERIFY(seams.messages.last().startsWith(ListExport::kMsgFalhou));
}

void TstListExport::modelListExports()
{
    test::SeamGuard seams;
    QWidget screen;
    auto* lay = new QHBoxLayout(&screen);
    auto* imprime = new QPushButton(QStringLiteral("&Imprime"), &screen);
    lay->addWidget(imprime);
    QStandardItemModel model;
    // Each item shows a name, with a semicolon, quotes or a leading '=', and carries an integer
    // code under Qt::UserRole.
    for (const auto& [name, code] : {std::pair{QStringLiteral("Álvaro; \"Junior\""), 7}, {QStringLiteral("=Bia"), 12}}) {
        auto* item = new QStandardItem(name);
        item->setData(code, Qt::UserRole);
        model.appendRow(item);
    }
    // For a model, each column is (title, role, kind): the name comes from DisplayRole and the
    // code from UserRole.
    QPushButton* b = addExportButton(imprime, &model, QStringLiteral("Clientes"),
                                     {{QStringLiteral("Nome"), Qt::DisplayRole, ListExport::Kind::Text},
                                      {QStringLiteral("Código"), Qt::UserRole, ListExport::Kind::Number}});
    const QString path = seams.dir.filePath(QStringLiteral("clientes.csv"));
    seams.files.answers.enqueue(path);
    b->click();
    QString failure;
    const QJsonArray rows = runPython(kReadCsv, path, &failure).object().value(QStringLiteral("rows")).toArray();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The semicolon and quotes in 'Álvaro; "Junior"' survive CSV quoting whole, '=Bia' gains the
    // apostrophe, and the codes come out as '7' and '12'.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1).toArray(), (QJsonArray{QStringLiteral("Álvaro; \"Junior\""), QStringLiteral("7")}));
    QCOMPARE(rows.at(2).toArray(), (QJsonArray{QStringLiteral("'=Bia"), QStringLiteral("12")}));
}

QTEST_MAIN(TstListExport)
#include "tst_listexport.moc"
