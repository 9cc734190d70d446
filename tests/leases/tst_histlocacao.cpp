// zorva-test: both engines
// The lease history: the list of ended leases with its sorts and printed
// list, one lease's record with its counts, its contract printed again and
// its deletion by a system administrator only.
#include "../reports/PaymentStandIn.h"
#include "../reports/WorkListFixture.h"
#include "TestSupport.h"

#include "common/GridWidget.h"
#include "common/PagePrinter.h"
#include "leases/HistLocStore.h"
#include "leases/frmConsHistLoc.h"
#include "leases/frmHistLocacao.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

// recibosOpensPaymentScreen expects the list's receipts button to open "frmpagamento" and leave
// one entry in paymentVisits(). App clears that record before each run, and its ScreenCloser
// closes the screen by this same name.
ZORVA_REGISTER_SCREEN(frmpagamento)

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Lease 1/1 (ended, three versions, ten tenant and eight owner payments),
// lease 2/1 (ended, its tenant gone from the clients), lease 3/1 (ended),
// lease 1/2 (active).
void seed(Database& db)
{
    // Client 1 owns all three properties and is read back as the owner ("Ana Souza"). Deleting it
    // later makes the record load answer NoProperty. Clients 11 and 12 are tenants, and 19 is the
    // guarantor of the latest version of lease 1/1.
    QVERIFY(addClient(db, 1, "Ana Souza", "123.456.789-00"));
    QVERIFY(addClient(db, 11, "Carla Dias"));
    QVERIFY(addClient(db, 12, "Bruno Lima"));
    QVERIFY(addClient(db, 19, "Fábio Neto"));
    QVERIFY(addProperty(db, 1, "Rua das Flores", "10", 1));
    QVERIFY(addProperty(db, 2, "Av. Beira-Mar", "200", 1));
    QVERIFY(addProperty(db, 3, "Rua Chile", "30", 1, QStringLiteral("Centro"), 3));
    // Lease 1/1 runs from 10/03/2024 to 09/03/2025 with tenant 11. Its start and end dates are the
    // ones listed, shown on the record and written into the reprinted contract.
    QVERIFY(addLease(db, 1, 1, d(2024, 3, 10), 11, 1, d(2025, 3, 9)));
    QVERIFY(addVersion(db, 1, 1, d(2024, 3, 10), 5));
    QVERIFY(addVersion(db, 1, 1, d(2024, 9, 1), 5));
    // Only this third version carries guarantor 19 and the contractual 1200, so
    // recordShowsLatestTerms proves the record takes its terms from the newest version. The three
    // versions also give counts() its 3 ALTERAÇÕES.
    QVERIFY(addVersion(db, 1, 1, d(2025, 1, 1), 10, 19, 1200, 10));
    // Twelve schedule rows are added. Rows 1 to 10 are paid by the tenant (1080 each) and rows 1
    // to 8 are also paid to the owner (972 each). That gives counts() 10 and 8, and leaves 12
    // ALUGUEL rows for the deletion tests to watch.
    for (int i = 1; i <= 12; ++i) {
        Pay p;
        if (i <= 10)
            p = tenantPaid(d(2024, 3, 10).addMonths(i), 1080);
        if (i <= 8) {
            p.ownerDate = d(2024, 3, 14).addMonths(i);
            p.owner = 972;
        }
        // Row i falls due i months after 10/03/2024, so row 1 is due on 10/04/2024 and row 12 on
        // 10/03/2025.
        QVERIFY(addRow(db, 1, 1, i, d(2025, 1, 1), d(2024, 3, 10).addMonths(i), p));
    }
    // Tenant 99 is not a client, so the record of lease 2/1 shows "Não encontrado na base !!". The
    // list still shows the lease, with an empty tenant cell.
    QVERIFY(addLease(db, 2, 1, d(2023, 1, 1), 99, 1, d(2025, 3, 9)));
    QVERIFY(addVersion(db, 2, 1, d(2023, 1, 1), 1));
    QVERIFY(addLease(db, 3, 1, d(2024, 6, 1), 12, 1, d(2024, 12, 31)));
    QVERIFY(addVersion(db, 3, 1, d(2024, 6, 1), 1));
    // Lease 1/2 is given no end date, so it counts as active. It never appears in the history
    // list, and it must survive the removal of lease 1/1 on the same property.
    QVERIFY(addLease(db, 1, 2, d(2025, 4, 1), 12, 1));
    QVERIFY(addVersion(db, 1, 2, d(2025, 4, 1), 1));
    QVERIFY(addRow(db, 1, 2, 1, d(2025, 4, 1), d(2025, 5, 1)));
}

// Records are numbered from 1 because row 0 holds the headers (cell(0, 2) is "Dt.Locação"). The
// loop stops at records() rather than rows(), since the grid keeps blank rows beyond the data.
QStringList column(const ListGrid& g, int col)
{
    QStringList out;
    for (int r = 1; r <= g.records(); ++r)
        out << g.cell(r, col);
    return out;
}

// The widget gives no record count, so reading stops at the first row whose column 0 is empty.
// This keeps the blank rows under the data out of the result.
QStringList column(GridWidget* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->rows() && !g->text(r, 0).isEmpty(); ++r)
        out << g->text(r, col);
    return out;
}

// The widget is looked up by its object name. The result is null when no child of that name and
// type exists.
template <class T = QWidget>
T* child(QWidget* w, const char* name)
{
    return w->findChild<T*>(QString::fromLatin1(name));
}

// The button must be present, visible and enabled before it is clicked. On a failed check,
// QVERIFY2 returns from this helper only; the calling test goes on, but it is already marked as
// failed.
void click(QWidget* w, const char* name)
{
    QPushButton* b = child<QPushButton>(w, name);
    QVERIFY2(b && b->isVisible() && b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Members are destroyed in reverse order. The closer therefore shuts the listed screens before the
// main window goes, and the temporary database and the seams outlive both.
struct App {
    SeamGuard seams;
    TempDb t;
    // The recorder is installed as the printer factory in the constructor, so printers.last()
    // holds whatever the latest screen printed.
    RecordingPrinterFactory printers;
    std::unique_ptr<MainWindow> main;
    ScreenCloser closer{{"frmpagamento", "frmHistLocacao", "frmConsHistLoc"}};

    App()
    {
        zorva::seams().printers = &printers;
        paymentVisits().clear();
        main = std::make_unique<MainWindow>(false);
        main->resize(1200, 800);
        main->show();
        // User type 4 is the one HistLocacaoStore::mayDelete accepts. deletionOnlyByAdministrator
        // lowers it to 3 before opening the list.
        ctx().gCdUsuario = 1;
        ctx().gTpUsuario = 4;
        // This path is the program the contract reprint is launched with.
        // contractPrintedAgainEndsOnVacatingDate counts one launch through the seams.
        ctx().gCaminhoWord = QStringLiteral("/usr/bin/soffice");
        main->setBusinessMenusEnabled(true);
    }
    // The screen is opened the way a user would, through its menu action, and is then fetched by
    // name. The result is null if the action opened nothing.
    frmConsHistLoc* openList()
    {
        main->action(QStringLiteral("mnuCadHistorico"))->trigger();
        return qobject_cast<frmConsHistLoc*>(Shell::find(QStringLiteral("frmConsHistLoc")));
    }
};

} // namespace

class TstHistLocacao : public QObject {
    Q_OBJECT

private slots:
    // Screens are opened and closed in every test, and closing the last one must not end the
    // application.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void listTakesEndedLeases();
    void listSorts_data();
    void listSorts();
    void recordShowsLatestTerms();
    void recordOfMissingTenantOrLease();
    void countsAndRemoval();
    void screenListPrintsAndOpensRecord();
    void deletionOnlyByAdministrator();
    void contractPrintedAgainEndsOnVacatingDate();
    void recibosOpensPaymentScreen();
};

void TstHistLocacao::listTakesEndedLeases()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    HistLocStore s;
    QVERIFY(s.load(t.db));
    const ListGrid g = s.grid();
    // Only the three ended leases are listed; the active lease 1/2 is absent. Each address is the
    // street, two spaces, the number and a trailing space, e.g. "Rua das Flores  10 ".
    QCOMPARE(column(g, 1), (QStringList{"Rua das Flores  10 ", "Av. Beira-Mar  200 ", "Rua Chile  30 "}));
    QCOMPARE(column(g, 2), (QStringList{"10/03/2024", "01/01/2023", "01/06/2024"}));
    QCOMPARE(column(g, 3), (QStringList{"09/03/2025", "09/03/2025", "31/12/2024"}));
    // The lease whose tenant was removed stays listed.
    QCOMPARE(column(g, 4), (QStringList{"Carla Dias", "", "Bruno Lima"}));
    QCOMPARE(column(g, 5), (QStringList{"1", "1", "1"}));
    // The grid has 17 rows for 3 records, which is why column() walks records() and not rows().
    QCOMPARE(g.rows(), 17);
    QCOMPARE(g.cell(0, 2), QStringLiteral("Dt.Locação"));
}

void TstHistLocacao::listSorts_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("addresses");
    // Ends are 09/03/2025 (Rua das Flores, Av. Beira-Mar) and 31/12/2024 (Rua Chile). A second
    // press gives newest first, and the tie between the two 2025 ends goes to the address in
    // ascending order.
    QTest::newRow("vacated twice: newest first, ties by address")
        << QStringList{"desocup", "desocup"}
        << QStringList{"Av. Beira-Mar  200 ", "Rua das Flores  10 ", "Rua Chile  30 "};
    // Ascending start dates are 01/01/2023 (Beira-Mar), 10/03/2024 (Flores) and 01/06/2024
    // (Chile).
    QTest::newRow("start") << QStringList{"locacao"}
                           << QStringList{"Av. Beira-Mar  200 ", "Rua das Flores  10 ", "Rua Chile  30 "};
    // Ascending would be Av. Beira-Mar, Rua Chile, Rua das Flores, so the second press of the same
    // button gives the reverse.
    QTest::newRow("address twice") << QStringList{"endereco", "endereco"}
                                   << QStringList{"Rua das Flores  10 ", "Rua Chile  30 ", "Av. Beira-Mar  200 "};
    // Tenants are "" (Beira-Mar), "Bruno Lima" (Chile) and "Carla Dias" (Flores). Ascending order
    // after the address button was pressed in between shows that the second tenant press counts as
    // a first press.
    QTest::newRow("tenant, after another button")
        << QStringList{"inquilino", "endereco", "inquilino"}
        << QStringList{"Av. Beira-Mar  200 ", "Rua Chile  30 ", "Rua das Flores  10 "};
}

void TstHistLocacao::listSorts()
{
    QFETCH(QStringList, presses);
    QFETCH(QStringList, addresses);
    App app;
    QVERIFY(app.t.ok);
    seed(app.t.db);
    frmConsHistLoc* w = app.openList();
    QVERIFY(w);
    // These map the row's press names to the buttons' object names on frmConsHistLoc.
    const QHash<QString, const char*> buttons = {{"endereco", "Command3D5"}, {"locacao", "Command3D4"},
                                                 {"desocup", "Command3D7"}, {"inquilino", "Command3D3"}};
    for (const QString& p : presses)
        click(w, buttons.value(p));
    QCOMPARE(column(w->grid(), 1), addresses);
}

void TstHistLocacao::recordShowsLatestTerms()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    HistLocacao h;
    // Amounts come out in Brazilian form, with a dot between thousands and a comma before the
    // cents, e.g. "1.200,00".
    QCOMPARE(HistLocacaoStore::load(t.db, 1, 1, &h), HistLocacaoStore::Load::Ok);
    QCOMPARE(h.endereco, QStringLiteral("Rua das Flores  10 "));
    QCOMPARE(h.locador, QStringLiteral("Ana Souza"));
    QCOMPARE(h.locatario, QStringLiteral("Carla Dias"));
    QCOMPARE(h.fiador, QStringLiteral("Fábio Neto"));
    QCOMPARE(h.garantia, QStringLiteral("Fiança"));
    QCOMPARE(h.valorImovel, QStringLiteral("1.080,00"));
    QCOMPARE(h.bonificacao, QStringLiteral("10,00"));
    QCOMPARE(h.contratual, QStringLiteral("1.200,00"));
    QCOMPARE(h.multaAtraso, QStringLiteral("10,00"));
    QCOMPARE(h.multaRescisao, QStringLiteral("20,00"));
    QCOMPARE(h.caucao, QStringLiteral("2.700,00"));
    QCOMPARE(h.diaPagto, QStringLiteral("10"));
    QCOMPARE(h.inicio, QStringLiteral("10/03/2024"));
    QCOMPARE(h.termino, QStringLiteral("09/03/2025"));
    QCOMPARE(h.tpFinalidade, 1);
    // The active lease has no end to show.
    QCOMPARE(HistLocacaoStore::load(t.db, 1, 2, &h), HistLocacaoStore::Load::Ok);
    // Lease 1/2 has no end date, so termino is empty. Its only version names no guarantor, so
    // fiador is empty too. Its day is shown in two digits, "01", as its dates fall on the 1st.
    QCOMPARE(h.termino, QString());
    QCOMPARE(h.diaPagto, QStringLiteral("01"));
    QCOMPARE(h.fiador, QString());
}

void TstHistLocacao::recordOfMissingTenantOrLease()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    HistLocacao h;
    // A tenant missing from the clients does not stop the load: the result stays Ok and the name
    // is replaced by the notice text.
    QCOMPARE(HistLocacaoStore::load(t.db, 2, 1, &h), HistLocacaoStore::Load::Ok);
    QCOMPARE(h.locatario, QStringLiteral("Não encontrado na base !!"));
    // Property 2 has no lease numbered 5.
    QCOMPARE(HistLocacaoStore::load(t.db, 2, 5, &h), HistLocacaoStore::Load::NoLease);
    QVERIFY(run(t.db, Sql("DELETE FROM CLIENTE WHERE cd_Cliente = 1")));
    // Once owner 1 is gone, lease 1/1 can no longer be loaded, and the answer is NoProperty rather
    // than NoLease.
    QCOMPARE(HistLocacaoStore::load(t.db, 1, 1, &h), HistLocacaoStore::Load::NoProperty);
}

void TstHistLocacao::countsAndRemoval()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    const auto c = HistLocacaoStore::counts(t.db, 1, 1);
    QVERIFY(c);
    QCOMPARE(c->versions, 3);
    QCOMPARE(c->tenantPayments, 10);
    QCOMPARE(c->ownerPayments, 8);
    // Each count is written as two spaces, the number, two spaces and the label, ending with
    // "\r\n". This is the same text the record screen shows in its confirmation panel.
    QCOMPARE(HistLocacaoStore::countsText(*c),
             QStringLiteral("  3  ALTERAÇÕES\r\n  10  RECIBOS DE INQUILINO\r\n  8  RECIBOS DE PROPRIETÁRIO\r\n"));
    // Only user type 4 may delete; type 3 may not.
    QVERIFY(!HistLocacaoStore::mayDelete(3));
    QVERIFY(HistLocacaoStore::mayDelete(4));
    // Removal is keyed on property and lease number. Lease 1/1's lease row, its 12 schedule rows
    // and its version rows all go, while lease 1/2 of property 1 keeps one row in each table.
    QVERIFY(HistLocacaoStore::remove(t.db, 1, 1));
    QCOMPARE(t.count("LOCACAO", Sql("cd_Imovel = 1 AND sq_Locacao = 1")), 0);
    QCOMPARE(t.count("ALUGUEL", Sql("cd_Imovel = 1 AND sq_Locacao = 1")), 0);
    QCOMPARE(t.count("MOV_LOCACAO", Sql("cd_Imovel = 1 AND sq_Locacao = 1")), 0);
    // The active lease of the same property is untouched.
    QCOMPARE(t.count("LOCACAO", Sql("cd_Imovel = 1")), 1);
    QCOMPARE(t.count("ALUGUEL", Sql("cd_Imovel = 1")), 1);
    QCOMPARE(t.count("MOV_LOCACAO", Sql("cd_Imovel = 1")), 1);
}

void TstHistLocacao::screenListPrintsAndOpensRecord()
{
    App app;
    QVERIFY(app.t.ok);
    seed(app.t.db);
    frmConsHistLoc* w = app.openList();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Histórico Imóveis Locados"));
    QCOMPARE(w->count(), 3);
    // The printout must carry the heading, a listed address, an end date and the footer for page
    // 1.
    click(w, "cmdImprimeProprietario");
    const QStringList texts = app.printers.last()->strings();
    QVERIFY(texts.contains(QStringLiteral("CONTRATOS ENCERRADOS")));
    QVERIFY(texts.contains(QStringLiteral("Rua Chile  30 ")));
    QVERIFY(texts.contains(QStringLiteral("31/12/2024")));
    QVERIFY(texts.contains(footerText(1)));

    // In the default order, row 2 is lease 2/1 on Av. Beira-Mar, whose tenant is not a client.
    w->grid()->setCurrentRow(2);
    bool seen = false;
    // The record screen opens modally, so the checks are queued to run inside it before the click
    // returns. A failed QVERIFY there leaves only the lambda. gCdCliente is expected to be 1, the
    // owner.
    Shell::pushModalScript([&seen](QWidget* s) {
        auto* r = qobject_cast<frmHistLocacao*>(s);
        QVERIFY(r);
        seen = true;
        QCOMPARE(ctx().gTpCliente, 5);
        QCOMPARE(ctx().gCdImovel, 2);
        QCOMPARE(ctx().gSqLocacao, 1);
        QCOMPARE(r->windowTitle(), QStringLiteral("HISTÓRICO LOCAÇÃO"));
        QCOMPARE(child<QLabel>(r, "lblInquilino")->text(), QStringLiteral("Não encontrado na base !!"));
        QCOMPARE(child<QLabel>(r, "lblEndereco")->text(), QStringLiteral("Av. Beira-Mar  200 "));
        QCOMPARE(child<QLineEdit>(r, "txtDtTermino")->text(), QStringLiteral("09/03/2025"));
        QVERIFY(!child<QLineEdit>(r, "txtDtTermino")->isEnabled());
        QCOMPARE(ctx().gCdCliente, 1);
        // Closing the record screen from inside the script lets the click on the list return.
        click(r, "Command3D3");
    });
    click(w, "Command3D2");
    QVERIFY(seen);
    // gEstado must be back at 0 once the record screen has closed.
    QCOMPARE(ctx().gEstado, 0);
    // An empty row opens nothing.
    w->grid()->setCurrentRow(6);
    click(w, "Command3D2");
}

void TstHistLocacao::deletionOnlyByAdministrator()
{
    App app;
    QVERIFY(app.t.ok);
    seed(app.t.db);
    ctx().gTpUsuario = 3; // "Diretor"
    frmConsHistLoc* w = app.openList();
    QVERIFY(w);
    // The list would be rebuilt after a deletion; the guarded pointer shows whether the same
    // screen object survives.
    QPointer<frmConsHistLoc> list(w);
    Shell::pushModalScript([&app](QWidget* s) {
        auto* r = qobject_cast<frmHistLocacao*>(s);
        QVERIFY(r);
        auto* panel = child<QGroupBox>(r, "fraMsg");
        QVERIFY(panel->isHidden());
        // Asking to delete shows the "Atenção" panel with the lease's counts and disables the
        // delete, print and close buttons while the question is open.
        click(r, "cmdExclui");
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->title(), QStringLiteral("Atenção"));
        QCOMPARE(child<QLabel>(r, "LBLMSG")->text(),
                 QStringLiteral("  3  ALTERAÇÕES\r\n  10  RECIBOS DE INQUILINO\r\n  8  RECIBOS DE PROPRIETÁRIO\r\n"));
        for (const char* b : {"cmdExclui", "Command3D2", "Command3D3"})
            QVERIFY(!child<QPushButton>(r, b)->isEnabled());
        // As type 3, "Sim" only shows the refusal message. The panel stays open and all 12
        // schedule rows remain.
        click(r, "CMDSIM");
        QCOMPARE(app.seams.messages.last(), QStringLiteral("Apenas ADMINISTRADOR DO SISTEMA pode excluir histórico!"));
        QVERIFY(!panel->isHidden());
        QCOMPARE(app.t.count("ALUGUEL", Sql("cd_Imovel = 1 AND sq_Locacao = 1")), 12);
        // "Não" hides the panel and gives the buttons back.
        click(r, "CMDNAO");
        QVERIFY(panel->isHidden());
        QVERIFY(child<QPushButton>(r, "Command3D3")->isEnabled());
        // Now as the system administrator.
        ctx().gTpUsuario = 4;
        click(r, "cmdExclui");
        click(r, "CMDSIM");
    });
    click(w, "Command3D2");
    // The record screen closes after the deletion; pending events are processed before its absence
    // is checked.
    flushEvents();
    QVERIFY(!Shell::find(QStringLiteral("frmHistLocacao")));
    QCOMPARE(app.t.count("LOCACAO", Sql("cd_Imovel = 1 AND sq_Locacao = 1")), 0);
    QCOMPARE(app.t.count("ALUGUEL", Sql("cd_Imovel = 1 AND sq_Locacao = 1")), 0);
    QCOMPARE(app.t.count("MOV_LOCACAO", Sql("cd_Imovel = 1 AND sq_Locacao = 1")), 0);
    QCOMPARE(ctx().gEstado, 0);
    // The list is built anew without the deleted lease.
    QVERIFY(list);
    QCOMPARE(column(list->grid(), 1), (QStringList{"Av. Beira-Mar  200 ", "Rua Chile  30 "}));
}

void TstHistLocacao::contractPrintedAgainEndsOnVacatingDate()
{
    App app;
    QVERIFY(app.t.ok);
    seed(app.t.db);
    // The record screen takes the lease to show from these context values, so they must be set
    // before it opens.
    ctx().gCdImovel = 1;
    ctx().gSqLocacao = 1;
    auto* r = qobject_cast<frmHistLocacao*>(Shell::open(QStringLiteral("frmHistLocacao")));
    QVERIFY(r && r->loaded());
    // This button reprints the contract. The result is kept on the screen and read through
    // lastContract().
    click(r, "Command3D2");
    const ContractResult& c = r->lastContract();
    QVERIFY2(c.ok, qPrintable(c.error));
    QVERIFY(c.mergeFileWritten);
    QVERIFY(c.templatePath.endsWith(QStringLiteral(".doc"), Qt::CaseInsensitive));
    QFile f(c.mergeFilePath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The merge file is read as a header line and a data line, both split on '|'. field() finds a
    // column by header name; a missing name gives index -1, and value(-1) gives an empty string.
    const QList<QByteArray> lines = f.readAll().split('\n');
    QVERIFY(lines.size() >= 2);
    const QList<QByteArray> header = lines[0].trimmed().split('|');
    const QList<QByteArray> values = lines[1].split('|');
    auto field = [&](const char* name) { return QString::fromLatin1(values.value(header.indexOf(name))); };
    QCOMPARE(field("dt_Termino"), QStringLiteral("09/03/2025"));
    QCOMPARE(field("dt_Contrato"), QStringLiteral("10/03/2024"));
    // From 10/03/2024 to 09/03/2025 is one year of 365 days, since 29/02/2024 lies before the
    // start, less one day, giving 364.
    QCOMPARE(field("nu_Dias"), QStringLiteral("364"));
    // 1.200,00 is the contractual value of the latest version, not of the first one.
    QCOMPARE(field("vl_Contrato"), QStringLiteral("1.200,00"));
    QVERIFY(c.started);
    QCOMPARE(app.seams.launcher.started.size(), 1);
}

void TstHistLocacao::recibosOpensPaymentScreen()
{
    App app;
    QVERIFY(app.t.ok);
    seed(app.t.db);
    frmConsHistLoc* w = app.openList();
    QVERIFY(w);
    // In the default order, row 3 is lease 3/1 on Rua Chile, property 3.
    w->grid()->setCurrentRow(3);
    click(w, "Command3D1");
    QCOMPARE(paymentVisits().size(), 1);
    // The context is the one frmpagamento saw when it opened. It carries the lease but no client
    // code, the type value 1, and both flags cleared.
    const ScreenContext& seen = paymentVisits().first().context;
    QCOMPARE(seen.gCdImovel, 3);
    QCOMPARE(seen.gSqLocacao, 1);
    QCOMPARE(seen.gCdCliente, 0);
    QCOMPARE(seen.gTpCliente, 1);
    QVERIFY(!seen.gDeAtraso);
    QVERIFY(!seen.gDeNaoRepas);
}

QTEST_MAIN(TstHistLocacao)
#include "tst_histlocacao.moc"
