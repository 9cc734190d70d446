// zorva-test: both engines
// The adjustment screens inside the main window, driven by clicks where rows
// are drawn: "Reajustes do mês" lists January 2024 on the published rates,
// marks a row and applies it, refuses the lease without index with its
// reason, applies all, writes the tenant's letter through the contract writer
// and prints the list; "Índices de reajuste" types a month, imports a file
// (a changed month asked, a broken line refused with its number) and stores
// the default index.
#include "AdjustFixture.h"
#include "ListScreenKit.h"

#include "adjustments/frmIndices.h"
#include "adjustments/frmReajustes.h"
#include "common/GridWidget.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;
using namespace adjusttest;

namespace {

// Builds the state both tests share: a database with three leases starting 10/01/2023, the screen
// context pointing at it, and the main window shown and active. ok becomes true only at the end,
// so any failed step leaves it false for the test to reject.
struct Fixture {
    SeamGuard seams;
    TempDb t;
    PrinterGuard printers;
    MainWindow w{false};
    ScreenCloser closer{{QStringLiteral("frmReajustes"), QStringLiteral("frmIndices")}};
    bool ok = false;
    Fixture()
    {
        // Today is fixed at 05/01/2024, so the adjustment screen opens on 01/2024, the month of
        // all three anniversaries.
        seams.clock.day = QDate(2024, 1, 5);
        if (!t.ok || !seedProperties(t.db) || !seedRates(t.db))
            return;
        LeaseSpec s;
        s.start = d("10/01/2023");
        s.end = d("10/01/2026");
        s.reduce = true;
        if (!makeLease(t.db, s)) // 11: IGP-M with the reduction
            return;
        s.imovel = 12;
        s.reduce = false;
        s.indice = QStringLiteral("IPCA");
        if (!makeLease(t.db, s)) // 12: IPCA
            return;
        s.imovel = 13;
        s.indice = PriceIndex::kNenhum;
        if (!makeLease(t.db, s)) // 13: no index
            return;
        ScreenContext& c = ctx();
        c.gBase = &t.db;
        c.gCdUsuario = 1;
        c.gTpUsuario = 4;
        c.gCdPrivilegio = 0;
        // The letter is handed to this program, and the test later checks that the launcher got
        // exactly this path.
        c.gCaminhoWord = QStringLiteral("/usr/bin/soffice");
        w.setBusinessMenusEnabled(true);
        w.resize(1400, 800);
        w.show();
        w.activateWindow();
        // Mouse clicks are only delivered reliably to an active window, so ok waits for it.
        ok = QTest::qWaitForWindowActive(&w);
    }
};

// Finds a control by object name. When a lookup returns null, the warning names the control.
template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

// Clicks the named button as a user would. A failing QVERIFY here returns from press only; the
// calling test records the failure and goes on.
void press(QWidget* w, const char* name)
{
    QPushButton* b = child<QPushButton>(w, name);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Grid rows count the fixed header rows but model rows do not, so with one fixed row, grid row 1
// is model row 0. Scrolling first keeps the cell inside the viewport so its visual rectangle can
// be clicked.
void clickRow(GridWidget* g, int gridRow, int col)
{
    const QModelIndex i = g->model()->index(gridRow - g->fixedRows(), col);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(i).center());
}

// Clears the box by selecting all and deleting, then types key by key so the box sees the same
// events as from a user. Characters go as Latin-1 keys, enough for the digits, slash, comma and
// letters typed here.
void typeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::keyClick(box, c.toLatin1());
}

// Returns the path even when the file could not be written, so such a failure shows up later as an
// import error.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& content)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

} // namespace

class TstFrmReajustes : public QObject {
    Q_OBJECT
private slots:
    // The tests open and close windows; without this, closing the last one would quit the
    // application mid-run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void listMarkApplyLetterPrint();
    void indexScreen();
};

void TstFrmReajustes::listMarkApplyLetterPrint()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    // The menu action opens the screen, which the shell then finds by name.
    f.w.action(QStringLiteral("mnuConsReajustes"))->trigger();
    auto* s = qobject_cast<frmReajustes*>(Shell::find(QStringLiteral("frmReajustes")));
    QVERIFY(s);
    QCOMPARE(child<QLineEdit>(s, "txtMes")->text(), QStringLiteral("01/2024"));
    GridWidget* g = s->grid();
    // Row 1 is lease 11. The columns are 3 address, 4 tenant, 5 index, 6 months accumulated, 7
    // percent, 8 current rent, 9 new rent, 11 status and 2 mark. A one-month lag puts the January
    // 2024 anniversary on the months 01/2023 to 12/2023.
    QCOMPARE(g->text(1, 3), QStringLiteral("Rua Teste 11 110"));
    QCOMPARE(g->text(1, 4), QStringLiteral("Bruno Lima"));
    QCOMPARE(g->text(1, 5), QStringLiteral("IGP-M"));
    QCOMPARE(g->text(1, 6), QStringLiteral("01/2023 a 12/2023"));
    QCOMPARE(g->text(1, 7), QStringLiteral("-3,18 %"));
    QCOMPARE(g->text(1, 8).trimmed(), QStringLiteral("1.000,00"));
    QCOMPARE(g->text(1, 9).trimmed(), QStringLiteral("968,22"));
    QCOMPARE(g->text(2, 7), QStringLiteral("4,62 %"));
    QCOMPARE(g->text(2, 9).trimmed(), QStringLiteral("1.046,21"));
    QCOMPARE(g->text(3, 11), RentAdjustment::kMsgNenhum);
    // Only the three leases are listed, so grid row 4 is empty.
    QVERIFY(g->text(4, 0).isEmpty());
    QVERIFY(child<QLabel>(s, "lblResumo")->text().startsWith(QStringLiteral("3 locação(ões) com aniversário em 01/2024: 2 a reajustar")));

    // Nothing marked yet.
    press(s, "cmdReajustaMarcadas");
    // seams.messages.last() is the latest message shown. No answer is queued because nothing is
    // asked.
    QVERIFY(f.seams.messages.last().startsWith(QStringLiteral("Nenhuma locação marcada")));
    // The first row clicked where it is drawn, marked, and applied.
    clickRow(g, 1, 4);
    // Clicking on the tenant column selects the row, and cmdMarca acts on the current row.
    QCOMPARE(g->currentRow(), 1);
    press(s, "cmdMarca");
    QCOMPARE(g->text(1, 2), QStringLiteral("X"));
    QCOMPARE(g->text(2, 2), QString());
    // Each queued answer replies to the next question; Yes here confirms applying the marked row.
    f.seams.messages.answers.enqueue(MsgAnswer::Yes);
    press(s, "cmdReajustaMarcadas");
    QVERIFY2(f.seams.messages.last().startsWith(QStringLiteral("1 locação(ões) reajustada(s).")), qPrintable(f.seams.messages.last()));
    QCOMPARE(rentInForce(f.t.db, 11, 1), Money::fromUnits(9682200));
    // After applying, the row shows its new status and its mark is cleared.
    QCOMPARE(g->text(1, 11), QStringLiteral("reajustada"));
    QCOMPARE(g->text(1, 2), QString());

    // The lease without index: refused with its reason, nothing written.
    clickRow(g, 3, 4);
    press(s, "cmdReajusta");
    // kMsgNenhum is both the grid's reason and the refusal message, so the two can be compared
    // directly.
    QCOMPARE(f.seams.messages.last(), RentAdjustment::kMsgNenhum);
    // The tenant's letter of the IPCA lease, filled from the shipped template.
    clickRow(g, 2, 4);
    press(s, "cmdCarta");
    QCOMPARE(f.seams.launcher.started.size(), 1);
    QCOMPARE(f.seams.launcher.started[0].first, QStringLiteral("/usr/bin/soffice"));
    // The first argument given to the launched program is the filled letter file.
    QFile letter(f.seams.launcher.started[0].second.value(0));
    QVERIFY2(letter.open(QIODevice::ReadOnly), qPrintable(letter.fileName()));
    const QByteArray body = letter.readAll();
    // The letter must hold each of these values: index name, months, percent, old and new rent,
    // anniversary date, tenant and address.
    for (const char* text : {"IPCA (IBGE)", "01/2023 a 12/2023", "4,62 %", "R$ 1.000,00", "R$ 1.046,21", "10/01/2024",
                             "Bruno Lima", "Rua Teste 12 120"})
        QVERIFY2(body.contains(text), text);
    QVERIFY(!body.contains("\\'ab")); // every placeholder filled
    // The question answered No: nothing.
    f.seams.messages.answers.enqueue(MsgAnswer::No);
    // With No queued, the question is refused: the last message is the question itself, and the
    // rent stays 1000.
    press(s, "cmdReajusta");
    QVERIFY(f.seams.messages.last().startsWith(QStringLiteral("Reajustar o aluguel de Rua Teste 12 120")));
    QCOMPARE(rentInForce(f.t.db, 12, 1), Money::fromInt(1000));
    // "Reajustar todos": what is left.
    f.seams.messages.answers.enqueue(MsgAnswer::Yes);
    press(s, "cmdReajustaTodos");
    // The question is the second-to-last message. It counts only one lease, because lease 11 is
    // already adjusted and lease 13 cannot be.
    QVERIFY(f.seams.messages.shown[f.seams.messages.shown.size() - 2].text.contains(QStringLiteral("todas as 1 locação(ões) de 01/2024")));
    QVERIFY(f.seams.messages.last().startsWith(QStringLiteral("1 locação(ões) reajustada(s).")));
    QCOMPARE(rentInForce(f.t.db, 12, 1), Money::fromUnits(10462100));
    QCOMPARE(rentInForce(f.t.db, 13, 1), Money::fromInt(1000));
    // Exactly two movements carry an index, one for each adjusted lease.
    QCOMPARE(f.t.count(QStringLiteral("MOV_LOCACAO"), Sql("cd_IndiceReajuste IS NOT NULL")), 2);
    // Listed again: both already adjusted.
    QTest::mouseClick(child<QPushButton>(s, "cmdListar"), Qt::LeftButton);
    // The adjustment is dated on the anniversary, 10/01/2024, not on the fixed day 05/01/2024.
    QCOMPARE(g->text(2, 11), QStringLiteral("já reajustada em 10/01/2024"));
    QVERIFY(child<QLabel>(s, "lblResumo")->text().contains(QStringLiteral("0 a reajustar")));

    // A lease without a new rent has no letter.
    clickRow(g, 3, 4);
    press(s, "cmdCarta");
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Esta locação não tem reajuste a comunicar"));
    // The letter is refused without launching anything, so the launcher still holds only the one
    // earlier start.
    QCOMPARE(f.seams.launcher.started.size(), 1); // only the letter above

    // Printing the list.
    press(s, "cmdImprime");
    // factory.last() can be null when no printer was made. The empty list then lets the check fail
    // with the printed strings joined into its message.
    const QStringList printed = f.printers.factory.last() ? f.printers.factory.last()->strings() : QStringList();
    QVERIFY2(printed.contains(QStringLiteral("REAJUSTES DE ALUGUEL - 01/2024")), qPrintable(printed.join(QLatin1Char('|'))));
    QVERIFY(printed.contains(QStringLiteral("Rua Teste 12 120")));
    QVERIFY(printed.contains(RentAdjustment::kMsgNenhum));

    // A month that is no month.
    typeInto(child<QLineEdit>(s, "txtMes"), QStringLiteral("13/2024"));
    // Return triggers the listing, which rejects month 13.
    QTest::keyClick(child<QLineEdit>(s, "txtMes"), Qt::Key_Return);
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Mês inválido: use mm/aaaa"));
}

void TstFrmReajustes::indexScreen()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY(f.ok);
    f.w.action(QStringLiteral("mnuConsIndices"))->trigger();
    auto* s = qobject_cast<frmIndices*>(Shell::find(QStringLiteral("frmIndices")));
    QVERIFY(s);
    GridWidget* g = s->grid();
    // IGP-M is selected first, and the grid lists the newest month first: row 1 is 12/2024 and row
    // 13 is 12/2023. Column 2 is the twelve-month total ending at that month, so 6,54 % is the
    // 2024 year and −3,18 % is the 2023 year.
    QCOMPARE(child<QComboBox>(s, "cboIndice")->currentText(), QStringLiteral("IGP-M (FGV)"));
    QCOMPARE(g->text(1, 0), QStringLiteral("12/2024"));
    QCOMPARE(g->text(1, 2), QStringLiteral("6,54 %"));
    QCOMPARE(g->text(13, 0), QStringLiteral("12/2023"));
    QCOMPARE(g->text(13, 2), QStringLiteral("-3,18 %"));
    QCOMPARE(g->text(24, 2), QString()); // January 2023: eleven months missing before it

    // A month typed.
    typeInto(child<QLineEdit>(s, "txtMes"), QStringLiteral("01/2025"));
    typeInto(child<QLineEdit>(s, "txtTaxa"), QStringLiteral("0,27"));
    press(s, "cmdGrava");
    // The typed month is newer than any other, so it becomes row 1.
    QCOMPARE(g->text(1, 0), QStringLiteral("01/2025"));
    QCOMPARE(g->text(1, 1), QStringLiteral("0,27"));
    typeInto(child<QLineEdit>(s, "txtTaxa"), QStringLiteral("0,2x"));
    press(s, "cmdGrava");
    QVERIFY(f.seams.messages.last().startsWith(QStringLiteral("Taxa inválida")));

    // A file with a changed month: asked; No keeps everything as it was.
    const QString changed = writeFile(f.seams.dir, "igpm.csv",
                                      "\"data\";\"valor\"\r\n\"01/12/2024\";\"0,95\"\r\n\"01/02/2025\";\"1,06\"\r\n");
    // The queued file answer is the path the file dialog returns. The question about the changed
    // month becomes the second-to-last message.
    f.seams.files.answers.enqueue(changed);
    f.seams.messages.answers.enqueue(MsgAnswer::No);
    press(s, "cmdImporta");
    QVERIFY(f.seams.messages.shown[f.seams.messages.shown.size() - 2].text.contains(
        QStringLiteral("12/2024: gravado 0,94 %, no arquivo 0,95 %")));
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Importação cancelada: nada foi gravado."));
    // The 24 imported months plus the typed 01/2025 make 25. Cancelling writes neither the changed
    // 12/2024 nor the new 02/2025.
    QCOMPARE(f.t.count(QStringLiteral("INDICE_REAJUSTE"), Sql("cd_Indice = 'IGPM'")), 25);
    f.seams.files.answers.enqueue(changed);
    f.seams.messages.answers.enqueue(MsgAnswer::Yes);
    press(s, "cmdImporta");
    QVERIFY(f.seams.messages.last().startsWith(QStringLiteral("Taxas do IGP-M importadas: 1 mês(es) novo(s), 1 alterado(s)")));
    // Confirmed, the one new month makes 26, and 02/2025 becomes the newest row.
    QCOMPARE(f.t.count(QStringLiteral("INDICE_REAJUSTE"), Sql("cd_Indice = 'IGPM'")), 26);
    QCOMPARE(g->text(1, 0), QStringLiteral("02/2025"));
    // A broken line: its number, nothing imported.
    f.seams.files.answers.enqueue(writeFile(f.seams.dir, "bad.csv", "\"data\";\"valor\"\r\n\"01/03/2025\";\"0,5\"\r\n\"01/04/2025\";\"x\"\r\n"));
    press(s, "cmdImporta");
    QVERIFY2(f.seams.messages.last().startsWith(QStringLiteral("Linha 3: valor inválido")), qPrintable(f.seams.messages.last()));
    QCOMPARE(f.t.count(QStringLiteral("INDICE_REAJUSTE"), Sql("cd_Indice = 'IGPM'")), 26);

    // Another index, chosen in its list; then the default index.
    auto* cbo = child<QComboBox>(s, "cboIndice");
    cbo->setFocus();
    // The Down key moves to the next entry, IPCA, and the grid reloads, where 4,83 % is IPCA's
    // 2024 total.
    QTest::keyClick(cbo, Qt::Key_Down);
    QCOMPARE(cbo->currentText(), QStringLiteral("IPCA (IBGE)"));
    QCOMPARE(g->text(1, 2), QStringLiteral("4,83 %"));
    auto* padrao = child<QComboBox>(s, "cboPadrao");
    QCOMPARE(padrao->currentText(), QStringLiteral("IGP-M (FGV)"));
    padrao->setFocus();
    QTest::keyClick(padrao, Qt::Key_Down);
    // The default box starts on the stored default, IGP-M. Down and then cmdPadrao store IPCA, and
    // defaultIndex returns the code, not the display name.
    press(s, "cmdPadrao");
    QCOMPARE(PriceIndex::defaultIndex(f.t.db), QStringLiteral("IPCA"));
}

QTEST_MAIN(TstFrmReajustes)
#include "tst_frmreajustes.moc"
