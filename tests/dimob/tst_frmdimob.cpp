// zorva-test: both engines
// The DIMOB screen inside the main window: the report of a register with a
// problem (shown, printed, exported, no file), the file once the problem is
// corrected, saved where the save dialog says; and the agency's data screen,
// which only the system administrator reaches, checking each value it saves.
#include "DimobFixture.h"
#include "TestSupport.h"

#include "agency/frmImobiliaria.h"
#include "common/PagePrinter.h"
#include "dimob/frmDimob.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Points seams().printers at a recording factory while the guard lives. The destructor resets it
// to null, so no later code reaches a factory that no longer exists.
struct PrinterGuard {
    RecordingPrinterFactory factory;
    PrinterGuard() { seams().printers = &factory; }
    ~PrinterGuard() { seams().printers = nullptr; }
};

// Lookups by object name; a name with no child of that type gives null.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }

// Keys as the window system delivers them; a letter outside ASCII comes as
// the text of a key the keyboard does not name.
void typeKeys(QWidget* target, const QString& text)
{
    // keyClick takes a char, so only ASCII goes through it. Letters such as ç or ã go out as
    // Key_unknown, with the character as the event's text.
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(target, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces a box's whole text by keystrokes: focus, Ctrl+A to select everything, Delete, then the
// new text. The screen's key handling sees the same events as when a user types.
void retype(QWidget* w, const char* name, const QString& text)
{
    QLineEdit* b = box(w, name);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b, Qt::Key_Delete);
    typeKeys(b, text);
}

// Types into a cell as a user does: a click where the cell is drawn, the
// keys (the first opens the editor), Enter.
void typeCell(QTableWidget* grid, int row, int column, const QString& text)
{
    // visualItemRect gives viewport coordinates, which is why the click goes to the viewport and
    // not to the table. The item must already exist.
    const QRect r = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    // The click must have made this cell current, or the keys would edit another cell.
    QCOMPARE(grid->currentRow(), row);
    QCOMPARE(grid->currentColumn(), column);
    // The first key opens the cell's editor, which takes the focus.
    for (QChar c : text) {
        // The focus widget is looked up again for every key: the first key goes to the table, and
        // the later ones to the editor that key opened.
        typeKeys(grid->window()->focusWidget(), QString(c));
    }
    // Return ends editing on the editor, which holds the focus at this point.
    QTest::keyClick(grid->window()->focusWidget(), Qt::Key_Return);
    flushEvents(); // the view commits the editor's text in a queued call
}

// A missing or unreadable file gives an empty array, so a comparison against a fixture fails
// instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstFrmDimob : public QObject {
    Q_OBJECT
private slots:
    void reportThenFile();
    void agencyDataOnlyForTheAdministrator();
    void agencyDataChecksEachValue();
};

// One screen instance walks the whole path: a bad year, and a document number with a wrong check
// digit that blocks the file. That report is then printed and exported. The value is corrected and
// the file saved twice, the first time cancelled.
void TstFrmDimob::reportThenFile()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(seedDimobRegister(t.db));
    QVERIFY(storeDimobAgency(t.db));
    // The check digit of this number does not match; this is the single problem the report must
    // show.
    QVERIFY(t.db.exec(Sql("UPDATE CLIENTE SET de_Cgc = ? WHERE cd_Cliente = 1", {"123.456.789-01"})));
    // Installed before the window opens, so the print button gets the recording printer.
    PrinterGuard printers;
    ScreenCloser closer({"frmDimob"});
    MainWindow main(false);
    main.resize(1200, 800);
    main.show();
    ctx().gCdUsuario = 2;
    ctx().gTpUsuario = 2; // any user produces the declaration
    // Called after the user fields are set, because the menu entries' enabled state is worked out
    // from them at this call.
    main.setBusinessMenusEnabled(true);
    QAction* entry = main.action(QStringLiteral("mnuRelDimob"));
    QVERIFY(entry && entry->isEnabled());
    entry->trigger();
    auto* w = qobject_cast<frmDimob*>(Shell::find(QStringLiteral("frmDimob")));
    QVERIFY(w);
    // Waits until the screen is really shown, so later clicks land on a laid-out widget.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The clock says December 2026: the year declared is 2025.
    QCOMPARE(box(w, "txtAno")->text(), QStringLiteral("2025"));
    // The receipt box follows the rectifying check box. Each Space press on the focused box
    // toggles it: the first enables the receipt box, the second disables it again.
    QVERIFY(!box(w, "txtRecibo")->isEnabled());
    auto* rectifying = w->findChild<QCheckBox*>(QStringLiteral("chkRetificadora"));
    rectifying->setFocus();
    QTest::keyClick(rectifying, Qt::Key_Space);
    QVERIFY(box(w, "txtRecibo")->isEnabled());
    QTest::keyClick(rectifying, Qt::Key_Space);
    QVERIFY(!box(w, "txtRecibo")->isEnabled());

    // A year that is no year.
    retype(w, "txtAno", QStringLiteral("25"));
    // A two-digit year is refused with a message when generating.
    QTest::mouseClick(button(w, "cmdGera"), Qt::LeftButton);
    QVERIFY(seams.messages.last().startsWith(QStringLiteral("Ano-calendário inválido")));
    retype(w, "txtAno", QStringLiteral("2025"));

    // One problem: reported, no file asked for.
    seams.messages.clear();
    QTest::mouseClick(button(w, "cmdGera"), Qt::LeftButton);
    // No save dialog was asked for: with a problem open, the screen stops before choosing a file.
    QVERIFY(seams.files.asked.isEmpty());
    QCOMPARE(seams.messages.texts().size(), 1);
    QVERIFY(seams.messages.last().startsWith(QStringLiteral("A DIMOB de 2025 tem 1 problema(s) a corrigir")));
    auto* list = w->findChild<QListWidget*>(QStringLiteral("lstProblemas"));
    QCOMPARE(list->count(), 1);
    const QString problem = list->item(0)->text();
    QVERIFY(problem.startsWith(QStringLiteral("Locação do imóvel 10, contrato 1 - Locador José Açoriano da Silva")));
    QVERIFY(problem.contains(QStringLiteral("CPF/CNPJ do locador: dígito verificador não confere (\"123.456.789-01\")")));
    // Printing is enabled only while the problem list has entries; after the correction it turns
    // off again.
    QVERIFY(button(w, "cmdImprime")->isEnabled());

    // Printed through the program's list printing.
    QTest::mouseClick(button(w, "cmdImprime"), Qt::LeftButton);
    // last() is the printer this click created; only the text of each string it received is
    // compared.
    QVERIFY(printers.factory.last());
    QStringList printed;
    for (const PrintedText& p : printers.factory.last()->texts())
        printed << p.text;
    // The heading and the problem exactly as the list shows it must both be among the printed
    // strings.
    QVERIFY(printed.contains(QStringLiteral("DIMOB 2025 - PROBLEMAS A CORRIGIR")));
    QVERIFY(printed.contains(problem));

    // Exported for a spreadsheet.
    const QString csv = seams.dir.filePath(QStringLiteral("problemas.csv"));
    // The path is queued before the click, because the dialog takes its answer from the queue when
    // the click asks for one.
    seams.files.answers.enqueue(csv);
    QTest::mouseClick(button(w, "cmdExporta"), Qt::LeftButton);
    const QString exported = QString::fromUtf8(readAll(csv));
    // Semicolon-separated with a header row. Text fields are quoted and the year is not, as the
    // second check shows.
    QVERIFY(exported.contains(QStringLiteral("Ano;Registro;Pessoa;Campo;Problema")));
    QVERIFY(exported.contains(QStringLiteral("2025;\"Locação do imóvel 10, contrato 1\";\"Locador José Açoriano da Silva (cliente 1)\";\"CPF/CNPJ do locador\"")));

    // Corrected: the file, where the save dialog says; a cancelled dialog writes nothing.
    QVERIFY(t.db.exec(Sql("UPDATE CLIENTE SET de_Cgc = ? WHERE cd_Cliente = 1", {"123.456.789-09"})));
    // Reset so that the size check below counts only this click's dialog.
    seams.files.asked.clear();
    // An empty answer acts as a cancelled dialog.
    seams.files.answers.enqueue(QString());
    QTest::mouseClick(button(w, "cmdGera"), Qt::LeftButton);
    // Exactly one request, recognised by its caption prefix and the proposed file name.
    QCOMPARE(seams.files.asked.size(), 1);
    QVERIFY(seams.files.asked.first().startsWith(QStringLiteral("Gravar o arquivo da DIMOB|")));
    QVERIFY(seams.files.asked.first().contains(QStringLiteral("DIMOB-2025.txt")));
    // The check ran again on the corrected data before the dialog. So the list is empty and
    // printing is off, even though the save was cancelled.
    QCOMPARE(list->count(), 0);
    QVERIFY(!button(w, "cmdImprime")->isEnabled());
    const QString path = seams.dir.filePath(QStringLiteral("DIMOB-2025.txt"));
    // The cancelled save wrote nothing at the path the next click will use.
    QVERIFY(!QFile::exists(path));
    seams.files.answers.enqueue(path);
    QTest::mouseClick(button(w, "cmdGera"), Qt::LeftButton);
    QVERIFY(seams.messages.last().startsWith(QStringLiteral("Arquivo da DIMOB 2025 gravado em")));
    // Must match the same fixture the command-line test compares against, byte for byte.
    QCOMPARE(readAll(path), readAll(QStringLiteral(ZORVA_SOURCE_DIR "/tests/dimob/fixtures/dimob-2025.txt")));
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("lblResumo"))->text().startsWith(QStringLiteral("Nenhum problema")));
}

// User type 3 leaves the agency entry disabled while the user register entry stays on; type 4
// enables it. Opened some other way, the screen refuses editing for type 3.
void TstFrmDimob::agencyDataOnlyForTheAdministrator()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    QVERIFY(storeDimobAgency(t.db));
    ScreenCloser closer({"frmImobiliaria"});
    MainWindow main(false);
    main.show();
    ctx().gTpUsuario = 3; // a director
    main.setBusinessMenusEnabled(true);
    QAction* entry = main.action(QStringLiteral("mnuCadImobiliaria"));
    QVERIFY(entry);
    QVERIFY(!entry->isEnabled());
    QVERIFY(main.action(QStringLiteral("mnuCadUsuario"))->isEnabled());
    // Opened some other way, the screen shows the data and saves nothing.
    auto* shown = qobject_cast<frmImobiliaria*>(Shell::open(QStringLiteral("frmImobiliaria")));
    QVERIFY(shown);
    QVERIFY(!shown->editable());
    QCOMPARE(box(shown, "txtNome")->text(), QStringLiteral("Imobiliária Ilha do Desterro Ltda."));
    QVERIFY(box(shown, "txtNome")->isReadOnly());
    QVERIFY(!button(shown, "cmdGrava")->isVisible());
    // Events are flushed so that the close completes before the menu opens the same screen again.
    Shell::close(shown);
    flushEvents();

    ctx().gTpUsuario = 4;
    // The entries follow the new user type only once this is called again.
    main.setBusinessMenusEnabled(true);
    QVERIFY(entry->isEnabled());
    entry->trigger();
    auto* w = qobject_cast<frmImobiliaria*>(Shell::find(QStringLiteral("frmImobiliaria")));
    QVERIFY(w);
    QVERIFY(w->editable());
    QVERIFY(button(w, "cmdGrava")->isVisible());
}

// Starts from an empty agency record. Every field is typed, then each bad value is tried in turn
// and refused without storing anything. Finally a municipality row is checked, and the whole
// record is saved and read back.
void TstFrmDimob::agencyDataChecksEachValue()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    ScreenCloser closer({"frmImobiliaria"});
    MainWindow main(false);
    main.show();
    ctx().gTpUsuario = 4;
    main.setBusinessMenusEnabled(true);
    main.action(QStringLiteral("mnuCadImobiliaria"))->trigger();
    auto* w = qobject_cast<frmImobiliaria*>(Shell::find(QStringLiteral("frmImobiliaria")));
    QVERIFY(w);
    // The main window must be active for the typed keys and QApplication::focusWidget to reach the
    // screen's boxes.
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    retype(w, "txtNome", QStringLiteral("Imobiliária Ilha do Desterro Ltda."));
    retype(w, "txtEndereco", QStringLiteral("Rua Felipe Schmidt 515 sala 801"));
    retype(w, "txtBairro", QStringLiteral("Centro"));
    retype(w, "txtCidade", QStringLiteral("São José"));
    retype(w, "txtUf", QStringLiteral("sc"));
    retype(w, "txtCep", QStringLiteral("88101-001"));
    retype(w, "txtCreci", QStringLiteral("J-1234"));
    retype(w, "txtTelefone", QStringLiteral("(48) 3222-1234"));
    retype(w, "txtEmail", QStringLiteral("contato@ilhadodesterro.com.br"));
    retype(w, "txtCpfResponsavel", QStringLiteral("52998224725"));

    // Each bad value is refused with its message and the focus on its box; nothing is stored.
    struct Bad {
        const char* box;
        QString typed, good, message;
    };
    const Bad bad[] = {
        {"txtCnpj", QStringLiteral("45.723.174/0001-01"), QStringLiteral("45723174000110"),
         QStringLiteral("CNPJ inválido: dígito verificador não confere")},
        {"txtCpfResponsavel", QStringLiteral("529.982.247-52"), QStringLiteral("52998224725"),
         QStringLiteral("CPF do responsável inválido: dígito verificador não confere")},
        {"txtUf", QStringLiteral("XX"), QStringLiteral("SC"), QStringLiteral("UF inválida: use a sigla do estado (SC, SP...)")},
        {"txtCep", QStringLiteral("8810"), QStringLiteral("88101-001"),
         QStringLiteral("CEP inválido: são 8 algarismos (88010-000)")},
        {"txtEmail", QStringLiteral("contato.ilha"), QStringLiteral("contato@ilhadodesterro.com.br"),
         QStringLiteral("E-mail inválido")},
    };
    // Every other box holds a valid value when a row is tried, so the message can come only from
    // that row's box.
    for (const Bad& b : bad) {
        retype(w, b.box, b.typed);
        QTest::mouseClick(button(w, "cmdGrava"), Qt::LeftButton);
        QCOMPARE(seams.messages.last(), b.message);
        // Focus is returned to the offending box.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box(w, b.box)));
        // Nothing saved yet, so loading gives an empty record.
        QVERIFY(AgencyData::load(t.db).isEmpty());
        retype(w, b.box, b.good);
    }

    // The city's code comes from the shipped table when the city is added.
    QTest::mouseClick(button(w, "cmdIncluirMunicipio"), Qt::LeftButton);
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdMunicipios"));
    QCOMPARE(grid->rowCount(), 1);
    // The new row takes the city typed in txtCidade as its name.
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("São José"));
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("8327"));
    // An IBGE code typed instead of the Receita's is refused.
    typeCell(grid, 0, 2, QStringLiteral("4216602"));
    // The grid takes the seven digits as typed; the refusal comes only when saving.
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("4216602"));
    QTest::mouseClick(button(w, "cmdGrava"), Qt::LeftButton);
    QCOMPARE(seams.messages.last(),
             QStringLiteral("Municípios, linha 1: o código da Receita tem 4 algarismos (não o do IBGE, de 7)"));
    // The four-digit code is typed back so that the final save passes.
    typeCell(grid, 0, 2, QStringLiteral("8327"));

    QTest::mouseClick(button(w, "cmdGrava"), Qt::LeftButton);
    QCOMPARE(seams.messages.last(), QStringLiteral("Dados da imobiliária gravados."));
    const AgencyData a = AgencyData::load(t.db);
    QCOMPARE(a.nome, QStringLiteral("Imobiliária Ilha do Desterro Ltda."));
    // Typed as bare digits, stored with punctuation: 45723174000110 becomes 45.723.174/0001-10,
    // and 52998224725 becomes 529.982.247-25 below.
    QCOMPARE(a.cnpj, QStringLiteral("45.723.174/0001-10"));
    QCOMPARE(a.cpfResponsavel, QStringLiteral("529.982.247-25"));
    QCOMPARE(a.uf, QStringLiteral("SC"));
    QCOMPARE(a.creci, QStringLiteral("J-1234"));
    QCOMPARE(a.email, QStringLiteral("contato@ilhadodesterro.com.br"));
    // One row per municipality: state, name and code, as added in the grid.
    const QVector<AgencyStore::Municipality> rows = AgencyStore::loadMunicipalities(t.db);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first(), (AgencyStore::Municipality{QStringLiteral("SC"), QStringLiteral("São José"),
                                                      QStringLiteral("8327")}));
}

QTEST_MAIN(TstFrmDimob)
#include "tst_frmdimob.moc"
