// zorva-test: both engines
// Income-tax statements: the amounts of each row, the clients, years and
// properties offered, the work table filled and read back for the report,
// and the screen driven inside the main window.
#include "../reports/WorkListFixture.h"
#include "TestSupport.h"

#include "clients/ClientListModel.h"
#include "common/GridWidget.h"
#include "common/PrintJob.h"
#include "common/ReportEngine.h"
#include "data/SharedSettings.h"
#include "payments/ImpRendaStore.h"
#include "payments/frmImpRenda.h"
#include "reports/ListGrid.h"
#include "shell/Shell.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

QDate d(int y, int m, int day) { return QDate(y, m, day); }

// Owners Ana (properties 1 and 2) and Bruno (property 3); tenants Carla
// (leases 1/1 and 3/1) and Davi (lease 2/1).
void seed(Database& db)
{
    // Client codes 1 and 2 are the owners and 11 and 12 the tenants; the later tests refer to
    // these codes, so changing them here changes what each expectation means.
    QVERIFY(addClient(db, 1, "Ana Souza", "123.456.789-00"));
    QVERIFY(addClient(db, 2, "Bruno Lima", "11.222.333/0001-44"));
    QVERIFY(addClient(db, 11, "Carla Dias", "987.654.321-00"));
    QVERIFY(addClient(db, 12, "Davi Reis", "555.666.777-88"));
    QVERIFY(addProperty(db, 1, "Rua das Flores", "10", 1));
    QVERIFY(addProperty(db, 2, "Rua Bocaiúva", "20", 1, QStringLiteral("Agronômica")));
    QVERIFY(addProperty(db, 3, "Av. Rio Branco", "30", 2));
    QVERIFY(addLease(db, 1, 1, d(2024, 11, 10), 11, 1));
    QVERIFY(addVersion(db, 1, 1, d(2024, 11, 10), 10));
    // January row for Rua das Flores: the tenant pays 1050, of which 50 is tenant IPTU. The owner
    // gets 950 on the 12th with 50 owner IPTU and 100 commission. It counts in 2025 for both the
    // owner (900 paid, 100 admin) and the tenant (1000 paid).
    Pay p = tenantPaid(d(2025, 1, 8), 1050);
    p.iptuInq = 50;
    p.ownerDate = d(2025, 1, 12);
    p.owner = 950;
    p.iptuProp = 50;
    p.admin = 100;
    QVERIFY(addRow(db, 1, 1, 1, d(2024, 11, 10), d(2025, 1, 10), p));
    // February row: rate 0 with owner IPTU 30 and other charges 20 gives the owner 1000 - 30 - 20
    // = 950 and no commission; the tenant side counts 1000.
    p = tenantPaid(d(2025, 2, 10), 1000);
    p.ownerDate = d(2025, 2, 14);
    p.owner = 1000;
    p.rate = 0;
    p.iptuProp = 30;
    p.otherProp = 20;
    QVERIFY(addRow(db, 1, 1, 2, d(2024, 11, 10), d(2025, 2, 10), p));
    // March row of 80 built with a third argument. No statement includes it: the owner statement
    // for 2025 has three rows without it, and the tenant statement never shows "80,00".
    p = tenantPaid(d(2025, 3, 1), 80, 3);
    p.ownerDate = d(2025, 3, 2);
    p.owner = 80;
    QVERIFY(addRow(db, 1, 1, 3, d(2024, 11, 10), d(2025, 3, 1), p));
    // Paid by the tenant in December 2025 but passed on in January 2026, so it counts for the
    // tenant's 2025 and puts Rua das Flores under the owner's 2026.
    p = tenantPaid(d(2025, 12, 10), 1000);
    p.ownerDate = d(2026, 1, 5);
    p.owner = 900;
    p.admin = 100;
    QVERIFY(addRow(db, 1, 1, 4, d(2024, 11, 10), d(2025, 12, 10), p));
    // Paid by the tenant in 2024 with no owner date. It gives Ana the year 2024, yet no property
    // is listed for her in 2024.
    QVERIFY(addRow(db, 1, 1, 5, d(2024, 11, 10), d(2024, 12, 10), tenantPaid(d(2024, 12, 10), 1000)));
    QVERIFY(addLease(db, 2, 1, d(2025, 4, 5), 12, 1));
    QVERIFY(addVersion(db, 2, 1, d(2025, 4, 5), 5));
    // Davi's lease on Rua Bocaiúva: 8% of 1500 is the 120 commission, and the 1380 passed on is
    // Ana's third 2025 row.
    p = tenantPaid(d(2025, 5, 5), 1500);
    p.ownerDate = d(2025, 5, 8);
    p.owner = 1380;
    p.rate = 8;
    p.admin = 120;
    QVERIFY(addRow(db, 2, 1, 1, d(2025, 4, 5), d(2025, 5, 5), p));
    QVERIFY(addLease(db, 3, 1, d(2025, 5, 6), 11, 2));
    QVERIFY(addVersion(db, 3, 1, d(2025, 5, 6), 6));
    // Bruno's property is paid by Carla in June and never passed on. It adds 700 to Carla's total
    // but nothing to Bruno's owner statement.
    QVERIFY(addRow(db, 3, 1, 1, d(2025, 5, 6), d(2025, 6, 6), tenantPaid(d(2025, 6, 6), 700)));
}

// One RPT_IRPF row as the tests read it back. In a tenant statement the inq and cicInq fields hold
// the owner's name and document, not the tenant's.
struct IrpfRow {
    QString inq, cicInq, log, bairro;
    QDate pgto;
    double pago = 0, admin = 0;
};

// Reads the work table in payment-date order, so the list index in each test follows the dates
// seeded above. Both money columns go through Money before becoming doubles.
QList<IrpfRow> irpfRows(Database& db)
{
    QList<IrpfRow> out;
    const RecordSet rs = db.query(Sql("SELECT nm_Inq, cd_CicInq, de_Log, cd_Bairro, dt_Pgto, vl_Pgto, vl_Admin"
                                      " FROM RPT_IRPF ORDER BY dt_Pgto"));
    for (int r = 0; r < rs.recordCount(); ++r)
        out << IrpfRow{rs.valueAt(r, 0).toString(), rs.valueAt(r, 1).toString(), rs.valueAt(r, 2).toString(),
                       rs.valueAt(r, 3).toString(), variantDate(rs.valueAt(r, 4)),
                       Money::fromVariant(rs.valueAt(r, 5)).toDouble(), Money::fromVariant(rs.valueAt(r, 6)).toDouble()};
    return out;
}

// Finished documents, kept instead of shown.
struct OutputGuard {
    // The output in place before the guard is saved here and put back by the destructor, so later
    // tests get the normal report output again.
    ReportOutput saved = reportOutput();
    QList<QPair<QString, ReportRequest>> shown;
    OutputGuard()
    {
        // Each finished document and its request is appended to shown, in order, and reported as a
        // success; tests count documents and read the template name from this list.
        reportOutput() = [this](const QString& html, const ReportRequest& r) {
            shown.append({html, r});
            return true;
        };
    }
    ~OutputGuard() { reportOutput() = saved; }
};

} // namespace

// Each test builds its own temporary database, and the screen tests open frmImpRenda through the
// shell with a ScreenCloser for that screen.
class TstImpRenda : public QObject {
    Q_OBJECT

private slots:
    // Screens and main windows are closed between tests; with this off, closing the last of them
    // does not make the application quit during the run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void amounts_data();
    void amounts();
    void clientsYearsAndProperties();
    void ownerStatement();
    void tenantStatement();
    void nothingMarkedLeavesTableEmpty();
    void screenBuildsAndPreviews();
    void screenWithoutClients();
    void mouseChoosesClient();
    void headerFromAgencyData();
    void twoPageStatementRepeatsHeadings();
};

// Rows are read by amounts: owner rows pass five values and tenant rows three, and each row gives
// the expected paid and admin amounts.
void TstImpRenda::amounts_data()
{
    QTest::addColumn<bool>("owner");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("admin");
    // Owner: admin, rate, passed on, IPTU, other.
    QTest::newRow("commission 100,00 at 10%") << true << QVariantList{100, 10, 950, 50, 0} << 900.0 << 100.0;
    // A rate of 8 and a commission of 120 leave the 1380 passed on as the amount paid.
    QTest::newRow("8% of 1.500,00") << true << QVariantList{120, 8, 1380, 0, 0} << 1380.0 << 120.0;
    // With rate 0 the commission is expected as 0 even though it is null. Paid is 1000 less IPTU
    // 30 and other 20, which is 950.
    QTest::newRow("rate 0") << true << QVariantList{QVariant(), 0, 1000, 30, 20} << 950.0 << 0.0;
    // A commission of 55 with no rate still yields admin 0 and leaves paid at the full 1000.
    QTest::newRow("no rate") << true << QVariantList{55, QVariant(), 1000, 0, 0} << 1000.0 << 0.0;
    // Nothing is passed on here, so paid has to come from the commission. 66.67 at 7% gives a base
    // of 952.43, and 952.43 - 66.67 = 885.76, which must match to the cent.
    QTest::newRow("kept to the cent") << true << QVariantList{66.67, 7, 0, 0, 0} << 885.76 << 66.67;
    // Paid late: rent 1.000,00 with fine 100,00 and interest 5,00 passed on;
    // the commission is taken on the owner's share too, which is income.
    QTest::newRow("owner's share of late charges") << true << QVariantList{110.5, 10, 994.5, 0, 0} << 994.5 << 110.5;
    // Rent 1000 plus late charges of 105, of which 30% (31.50) goes to the agency. The owner's
    // income is 1073.50, and 10% of it is 107.35, leaving 966.15 passed on.
    QTest::newRow("30 % of late charges to the agency")
        << true << QVariantList{107.35, 10, 966.15, 0, 0} << 966.15 << 107.35;
    // Rate 0 on the late-paid rent: the whole 1105 is income and there is no commission.
    QTest::newRow("late charges, rate 0") << true << QVariantList{QVariant(), 0, 1105, 0, 0} << 1105.0 << 0.0;
    // Tenant: paid, IPTU, other.
    QTest::newRow("tenant 1.050,00 with IPTU 50,00") << false << QVariantList{1050, 50, 0} << 1000.0 << 0.0;
    // The tenant's paid amount drops IPTU and other charges: 1200 - 0 - 125.5 = 1074.5. Tenants
    // never have a commission.
    QTest::newRow("tenant with other charges") << false << QVariantList{1200, 0, 125.5} << 1074.5 << 0.0;
}

void TstImpRenda::amounts()
{
    QFETCH(bool, owner);
    QFETCH(QVariantList, values);
    QFETCH(double, paid);
    QFETCH(double, admin);
    // The owner or tenant function is chosen by the row's flag. The comparison is done on Money
    // values so rounding is checked exactly.
    const ImpRendaStore::Amounts a = owner
        ? ImpRendaStore::ownerAmounts(values[0], values[1], values[2], values[3], values[4])
        : ImpRendaStore::tenantAmounts(values[0], values[1], values[2]);
    QCOMPARE(a.paid, Money::fromDouble(paid));
    QCOMPARE(a.admin, Money::fromDouble(admin));
}

void TstImpRenda::clientsYearsAndProperties()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    ClientListModel list;
    // The same model is reloaded for tenants, so the second comparison also shows that loading
    // replaces the owners rather than adding to them.
    QVERIFY(ImpRendaStore::loadClients(t.db, ImpRendaStore::Owner, list));
    QCOMPARE(list.texts(), (QStringList{"Ana Souza", "Bruno Lima"}));
    QVERIFY(ImpRendaStore::loadClients(t.db, ImpRendaStore::Tenant, list));
    QCOMPARE(list.texts(), (QStringList{"Carla Dias", "Davi Reis"}));
    // The tenants' payment dates give the years, for owners too.
    QCOMPARE(*ImpRendaStore::years(t.db, ImpRendaStore::Owner, 1), (QList<int>{2024, 2025}));
    QCOMPARE(*ImpRendaStore::years(t.db, ImpRendaStore::Tenant, 12), QList<int>{2025});
    // A client code with no data gives an empty year list, not a failed lookup.
    QVERIFY(ImpRendaStore::years(t.db, ImpRendaStore::Owner, 99)->isEmpty());
    auto addresses = [](const QVector<ImpRendaStore::Property>& v) {
        QStringList out;
        for (const auto& p : v)
            out << p.address;
        return out;
    };
    // Addresses come as street, two spaces, number, then a trailing space. They are sorted by
    // text, which puts "Rua Bocaiúva" before "Rua das Flores".
    QCOMPARE(addresses(*ImpRendaStore::properties(t.db, ImpRendaStore::Owner, 1, 2025)),
             (QStringList{"Rua Bocaiúva  20 ", "Rua das Flores  10 "}));
    // Paid by the tenant in 2024 but passed on in no month of it.
    QVERIFY(ImpRendaStore::properties(t.db, ImpRendaStore::Owner, 1, 2024)->isEmpty());
    // For owners the property follows the date it was passed on: the December 2025 payment, passed
    // on in January 2026, lists Rua das Flores under 2026.
    QCOMPARE(addresses(*ImpRendaStore::properties(t.db, ImpRendaStore::Owner, 1, 2026)),
             QStringList{"Rua das Flores  10 "});
    // Carla pays on two owners' properties, and both are offered for her 2025 statement.
    QCOMPARE(addresses(*ImpRendaStore::properties(t.db, ImpRendaStore::Tenant, 11, 2025)),
             (QStringList{"Av. Rio Branco  30 ", "Rua das Flores  10 "}));
}

void TstImpRenda::ownerStatement()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    // The e-mail given here fills the header's comp_Cabeçalho column while no agency name is
    // saved.
    const auto st = ImpRendaStore::build(t.db, ImpRendaStore::Owner, 1, 2025, {1, 2}, QStringLiteral("contato@zorva.com.br"));
    QVERIFY2(st.ok, qPrintable(st.error));
    // The March 80 row and the rows passed on in 2026 or never passed on are left out. Only
    // January, February and Davi's May row remain.
    QCOMPARE(st.rows, 3);
    const QList<IrpfRow> rows = irpfRows(t.db);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].pgto, d(2025, 1, 12));
    // January: 950 passed on less 50 owner IPTU gives 900 paid, with the 100 commission kept
    // apart.
    QCOMPARE(rows[0].pago, 900.0);
    QCOMPARE(rows[0].admin, 100.0);
    QCOMPARE(rows[0].inq, QStringLiteral("Carla Dias"));
    QCOMPARE(rows[0].cicInq, QStringLiteral("987.654.321-00 "));
    QCOMPARE(rows[0].log, QStringLiteral("Rua das Flores  10 "));
    QCOMPARE(rows[0].bairro, QStringLiteral("Centro  - Florianópolis /SC "));
    QCOMPARE(rows[1].pago, 950.0);
    QCOMPARE(rows[1].admin, 0.0);
    QCOMPARE(rows[2].pago, 1380.0);
    QCOMPARE(rows[2].inq, QStringLiteral("Davi Reis"));
    // 900 + 950 + 1380 = 3230 paid and 100 + 0 + 120 = 220 commission. The document also shows
    // their sum, 3450.
    QCOMPARE(st.totalPaid, Money::fromInt(3230));
    QCOMPARE(st.totalAdmin, Money::fromInt(220));
    // DISTINCT over the header columns gives one record, so every row of the statement carries the
    // same header values.
    const RecordSet head = t.db.query(Sql("SELECT DISTINCT nm_Cabeçalho, cid_Cabeçalho, comp_Cabeçalho, nm_Cliente, cd_Cic,"
                                          " dt_Ano, end_Cabeçalho FROM RPT_IRPF"));
    QCOMPARE(head.recordCount(), 1);
    QCOMPARE(head.valueAt(0, 0).toString(), kTitulo);
    QCOMPARE(head.valueAt(0, 1).toString(), QStringLiteral("Florianópolis SC"));
    QCOMPARE(head.valueAt(0, 2).toString(), QStringLiteral("contato@zorva.com.br"));
    QCOMPARE(head.valueAt(0, 3).toString(), QStringLiteral("Ana Souza"));
    QCOMPARE(head.valueAt(0, 4).toString(), QStringLiteral("123.456.789-00 "));
    QCOMPARE(head.valueAt(0, 5).toString(), QStringLiteral("2025"));
    // With no agency address saved, the address column holds a single space rather than being
    // empty.
    QCOMPARE(head.valueAt(0, 6).toString(), QStringLiteral(" "));
    QCOMPARE(st.request.templateName, QStringLiteral("irpfprop.rpt"));
    QCOMPARE(st.request.destination, ReportRequest::Preview);
    for (const char* s : {"Informe de Rendimentos de Aluguéis", "Ano-calendário 2025", "Ana Souza", "123.456.789-00",
                          "Carla Dias", "12/01/2025", "900,00", "1.380,00", "3.230,00", "220,00", "3.450,00",
                          "contato@zorva.com.br"})
        QVERIFY2(st.html.contains(QString::fromUtf8(s)), s);
}

void TstImpRenda::tenantStatement()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    // Tenant statements take no e-mail here. Properties 1 and 3 belong to different owners, which
    // is why the owner name changes between rows.
    const auto st = ImpRendaStore::build(t.db, ImpRendaStore::Tenant, 11, 2025, {1, 3}, QString());
    QVERIFY2(st.ok, qPrintable(st.error));
    const QList<IrpfRow> rows = irpfRows(t.db);
    QCOMPARE(rows.size(), 4);
    // January 1050 less the tenant's 50 IPTU gives 1000.
    QCOMPARE(rows[0].pago, 1000.0);
    QCOMPARE(rows[0].admin, 0.0);
    QCOMPARE(rows[0].inq, QStringLiteral("Ana Souza"));
    QCOMPARE(rows[2].inq, QStringLiteral("Bruno Lima"));
    QCOMPARE(rows[2].cicInq, QStringLiteral("11.222.333/0001-44 "));
    QCOMPARE(rows[3].pgto, d(2025, 12, 10));
    // 1000 (Jan) + 1000 (Feb) + 700 (Jun) + 1000 (Dec) = 3700. The 2024 payment and the March 80
    // row do not count.
    QCOMPARE(st.totalPaid, Money::fromInt(3700));
    QCOMPARE(st.request.templateName, QStringLiteral("irpfinq.rpt"));
    QVERIFY(st.html.contains(QStringLiteral("3.700,00")));
    QVERIFY(st.html.contains(QStringLiteral("Carla Dias")));
    QVERIFY(!st.html.contains(QStringLiteral("80,00")));
}

void TstImpRenda::nothingMarkedLeavesTableEmpty()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    // Rows another statement left behind.
    QVERIFY(run(t.db, Sql("INSERT INTO RPT_IRPF (nm_Cliente, vl_Pgto) VALUES ('Outro Cliente', 10)")));
    // An empty property list still clears the work table, including rows from another client, and
    // produces no document.
    auto st = ImpRendaStore::build(t.db, ImpRendaStore::Owner, 1, 2025, {}, QString());
    QVERIFY(st.ok);
    QCOMPARE(st.rows, 0);
    QVERIFY(st.html.isEmpty());
    QCOMPARE(t.count("RPT_IRPF"), 0);
    QVERIFY(run(t.db, Sql("INSERT INTO RPT_IRPF (nm_Cliente, vl_Pgto) VALUES ('Outro Cliente', 10)")));
    // The leftover row is put back before this build, so the count of 0 shows the table is cleared
    // even when the marked property has no rows passed on.
    st = ImpRendaStore::build(t.db, ImpRendaStore::Owner, 2, 2025, {3}, QString());
    QVERIFY(st.ok);
    QCOMPARE(t.count("RPT_IRPF"), 0); // Bruno's tenant paid, nothing was passed on
    // Ana with only Rua das Flores gets the January and February rows, and nothing from the
    // earlier leftover row reaches the document.
    st = ImpRendaStore::build(t.db, ImpRendaStore::Owner, 1, 2025, {1}, QString());
    QCOMPARE(t.count("RPT_IRPF"), 2);
    QVERIFY(!st.html.contains(QStringLiteral("Outro Cliente")));
}

void TstImpRenda::screenBuildsAndPreviews()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    // This e-mail is written to the setting read by the screen, and the preview must show it in
    // the header.
    writeSetting(ImpRendaStore::kSettingSection, ImpRendaStore::kSettingKey, QStringLiteral("irpf@zorva.com.br"));
    OutputGuard output;
    ScreenCloser closer({"frmImpRenda"});
    MainWindow main(false);
    main.resize(1200, 800);
    main.show();
    ctx().gCdUsuario = 1;
    main.setBusinessMenusEnabled(true);
    main.action(QStringLiteral("mnuRecImpostoRenda"))->trigger();
    auto* w = qobject_cast<frmImpRenda*>(Shell::find(QStringLiteral("frmImpRenda")));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("IMPOSTO DE RENDA"));
    QCOMPARE(w->kind(), ImpRendaStore::Owner);
    QCOMPARE(w->clients()->texts(), (QStringList{"Ana Souza", "Bruno Lima"}));
    // The first client is selected when the screen opens, so the period list already holds Ana's
    // years.
    QCOMPARE(w->selectedClientRow(), 0);
    auto* periodo = w->findChild<QComboBox*>(QStringLiteral("cboPeriodo"));
    auto* fraPeriodo = w->findChild<QGroupBox*>(QStringLiteral("Frame3D1"));
    auto* fraImoveis = w->findChild<QGroupBox*>(QStringLiteral("Frame3D3"));
    QVERIFY(fraPeriodo->isEnabled());
    QCOMPARE(periodo->count(), 2);
    QCOMPARE(periodo->itemText(1), QStringLiteral("2025"));
    // The properties frame stays disabled until a year is chosen in the period list.
    QVERIFY(!fraImoveis->isEnabled());

    // Typing finds a client; no match leaves the selection.
    auto* nome = w->findChild<QLineEdit*>(QStringLiteral("txtNome"));
    // The search ignores case, as "ana" later finds Ana Souza. Appending "x" leaves no match and
    // the selection stays on Bruno.
    QTest::keyClicks(nome, QStringLiteral("BRU"));
    QCOMPARE(w->selectedClientRow(), 1);
    QTest::keyClicks(nome, QStringLiteral("x"));
    QCOMPARE(w->selectedClientRow(), 1);
    nome->clear();
    QTest::keyClicks(nome, QStringLiteral("ana"));
    QCOMPARE(w->selectedClientRow(), 0);

    periodo->setCurrentIndex(1);
    QVERIFY(fraImoveis->isEnabled());
    GridWidget* g = w->grid();
    // The grid has 16 rows while Ana has two properties in 2025; the rest are empty, and the
    // mark-all button skips them.
    QCOMPARE(g->rows(), 16);
    QCOMPARE(g->text(0, 2), QStringLiteral("Rua Bocaiúva  20 "));
    QCOMPARE(g->text(1, 2), QStringLiteral("Rua das Flores  10 "));

    // Nothing marked: nothing to show.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdImprimeProprietario")), Qt::LeftButton);
    QVERIFY(output.shown.isEmpty());
    // Printing with nothing marked produces a message instead of a document and leaves the work
    // table empty.
    QVERIFY(!seams.messages.shown.isEmpty());
    QCOMPARE(t.count("RPT_IRPF"), 0);

    g->setCurrentRow(1);
    // Command3D3 marks only the current row, Command3D1 marks every filled row and Command3D2
    // clears all marks; column 1 holds the "x".
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command3D3")), Qt::LeftButton);
    QCOMPARE(g->text(1, 1), QStringLiteral("x"));
    QCOMPARE(g->text(0, 1), QString());
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command3D1")), Qt::LeftButton);
    QCOMPARE(g->text(0, 1), QStringLiteral("x"));
    QCOMPARE(g->text(2, 1), QString()); // empty rows get no mark
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command3D2")), Qt::LeftButton);
    QCOMPARE(g->text(0, 1), QString());
    QCOMPARE(g->text(1, 1), QString());
    g->setCurrentRow(1);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command3D3")), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdImprimeProprietario")), Qt::LeftButton);
    QCOMPARE(output.shown.size(), 1);
    QCOMPARE(output.shown[0].second.templateName, QStringLiteral("irpfprop.rpt"));
    // Only Rua das Flores is marked, so the total paid is 900 + 950 = 1850.
    QVERIFY(output.shown[0].first.contains(QStringLiteral("1.850,00")));
    QVERIFY(output.shown[0].first.contains(QStringLiteral("irpf@zorva.com.br")));
    QCOMPARE(t.count("RPT_IRPF"), 2);

    // Tenants: Carla's statement of 2025.
    QTest::mouseClick(w->findChild<QRadioButton*>(QStringLiteral("OpInq")), Qt::LeftButton);
    QCOMPARE(w->kind(), ImpRendaStore::Tenant);
    QCOMPARE(w->clients()->texts(), (QStringList{"Carla Dias", "Davi Reis"}));
    QVERIFY(!fraImoveis->isEnabled());
    // The year is looked up by its text because the tenant's period list is rebuilt after the
    // switch.
    periodo->setCurrentIndex(periodo->findText(QStringLiteral("2025")));
    // Marking all of Carla's properties gives the same 3700 total as the tenantStatement test.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command3D1")), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdImprimeProprietario")), Qt::LeftButton);
    QCOMPARE(output.shown.size(), 2);
    QCOMPARE(output.shown[1].second.templateName, QStringLiteral("irpfinq.rpt"));
    QVERIFY(output.shown[1].first.contains(QStringLiteral("3.700,00")));
}

void TstImpRenda::screenWithoutClients()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    ScreenCloser closer({"frmImpRenda"});
    auto* w = qobject_cast<frmImpRenda*>(Shell::open(QStringLiteral("frmImpRenda")));
    QVERIFY(w);
    QCOMPARE(seams.messages.texts(), QStringList{"Nenhum cliente proprietário foi encontrado"});
    QTest::mouseClick(w->findChild<QRadioButton*>(QStringLiteral("OpInq")), Qt::LeftButton);
    QCOMPARE(seams.messages.last(), QStringLiteral("Nenhum cliente inquilino foi encontrado"));
    QVERIFY(!w->findChild<QGroupBox*>(QStringLiteral("Frame3D1"))->isEnabled());
}

// A client chosen with the pointer fills "período" as one chosen with the
// keys does: the click lands where the name is drawn, nothing made current
// first, so that the press (current row) and the selection come apart.
void TstImpRenda::mouseChoosesClient()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    // Caio owns a leased property on which nothing was ever paid.
    QVERIFY(addClient(t.db, 3, "Caio Nunes", "222.333.444-55"));
    // Caio's property is leased from July 2025 but no row is added, so Caio has no year to offer.
    QVERIFY(addProperty(t.db, 4, "Rua Esteves Júnior", "40", 3));
    QVERIFY(addLease(t.db, 4, 1, d(2025, 7, 1), 12, 3));
    ScreenCloser closer({"frmImpRenda"});
    MainWindow main(false);
    main.resize(1200, 800);
    main.show();
    ctx().gCdUsuario = 1;
    main.setBusinessMenusEnabled(true);
    main.action(QStringLiteral("mnuRecImpostoRenda"))->trigger();
    auto* w = qobject_cast<frmImpRenda*>(Shell::find(QStringLiteral("frmImpRenda")));
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* list = w->findChild<QListView*>(QStringLiteral("List1"));
    auto* periodo = w->findChild<QComboBox*>(QStringLiteral("cboPeriodo"));
    auto* fraPeriodo = w->findChild<QGroupBox*>(QStringLiteral("Frame3D1"));
    QCOMPARE(w->clients()->texts(), (QStringList{"Ana Souza", "Bruno Lima", "Caio Nunes"}));

    // Clicks the centre of the row's drawn rectangle on the viewport, as a user would, and checks
    // that the selection follows the click.
    const auto clickName = [&](int row) {
        const QRect r = list->visualRect(w->clients()->index(row));
        QVERIFY(r.isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QCOMPARE(w->selectedClientRow(), row);
    };
    const auto years = [&] {
        QStringList out;
        for (int i = 0; i < periodo->count(); ++i)
            out << periodo->itemText(i);
        return out;
    };

    // One year.
    clickName(1);
    QVERIFY(fraPeriodo->isEnabled());
    QCOMPARE(years(), QStringList{"2025"});
    // None: the period stays empty and disabled.
    clickName(2);
    // A client with no years empties and disables the period, and a later click on a client with
    // years must enable it again.
    QVERIFY(!fraPeriodo->isEnabled());
    QCOMPARE(periodo->count(), 0);
    // Several years.
    clickName(0);
    QVERIFY(fraPeriodo->isEnabled());
    QCOMPARE(years(), (QStringList{"2024", "2025"}));
    // Back to one, from a client that had several.
    clickName(1);
    QCOMPARE(years(), QStringList{"2025"});
    // And the statement can be made for the client clicked.
    clickName(0);
    // Index 1 is 2025 for Ana, whose list is 2024 then 2025. Choosing it loads her properties into
    // the grid.
    periodo->setCurrentIndex(1);
    QVERIFY(w->findChild<QGroupBox*>(QStringLiteral("Frame3D3"))->isEnabled());
    QCOMPARE(w->grid()->text(0, 2), QStringLiteral("Rua Bocaiúva  20 "));
}

// The statement's issuer: the fixed texts until the agency's name is typed,
// then the agency's own name, address, CNPJ, CRECI and e-mail.
void TstImpRenda::headerFromAgencyData()
{
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    seed(t.db);
    // Each header row becomes one string with its six columns joined by '|'. DISTINCT means one
    // string is expected when all rows agree.
    const auto header = [&t] {
        const RecordSet rs = t.db.query(Sql("SELECT DISTINCT nm_Cabeçalho, end_Cabeçalho, cgc_Cabeçalho, cid_Cabeçalho,"
                                            " comp_Cabeçalho, creci_Cabeçalho FROM RPT_IRPF"));
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList row;
            for (int c = 0; c < 6; ++c)
                row << rs.valueAt(r, c).toString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    };
    const QString email = QStringLiteral("irpf@zorva.com.br");
    // A CNPJ without a name is not yet the agency's data.
    AgencyData a;
    // Only the CNPJ is saved; without a name none of the agency's fields are used, not even this
    // CNPJ.
    a.cnpj = QStringLiteral("12.345.678/0001-90");
    QString error;
    QVERIFY2(a.save(t.db, &error), qPrintable(error));
    ImpRendaStore::Statement st = ImpRendaStore::build(t.db, ImpRendaStore::Owner, 1, 2025, {1}, email);
    QVERIFY2(st.ok, qPrintable(st.error));
    // Fallback header: fixed title, a space for the address and CNPJ, "Florianópolis SC" as city,
    // the e-mail passed to build, and a space for CRECI.
    QCOMPARE(header(), QStringList{kTitulo + QStringLiteral("| | |Florianópolis SC|irpf@zorva.com.br| ")});

    a.nome = QStringLiteral("Imobiliária Ilha Ltda.");
    a.endereco = QStringLiteral("Rua Felipe Schmidt, 300");
    a.bairro = QStringLiteral("Centro");
    a.cidade = QStringLiteral("São José");
    a.uf = QStringLiteral("SC");
    a.cep = QStringLiteral("88010-000");
    a.creci = QStringLiteral("J-1234");
    // The agency's own e-mail then replaces the one passed to build.
    a.email = QStringLiteral("contato@ilha.com.br");
    QVERIFY2(a.save(t.db, &error), qPrintable(error));
    st = ImpRendaStore::build(t.db, ImpRendaStore::Owner, 1, 2025, {1}, email);
    QVERIFY2(st.ok, qPrintable(st.error));
    // The address joins street, district and "CEP" plus postcode with " - ", and the city is the
    // city and state joined by a space.
    QCOMPARE(header(), QStringList{QStringLiteral("Imobiliária Ilha Ltda.|Rua Felipe Schmidt, 300 - Centro - CEP 88010-000|"
                                                  "12.345.678/0001-90|São José SC|contato@ilha.com.br|J-1234")});
    QVERIFY(st.html.contains(QStringLiteral("CNPJ: 12.345.678/0001-90")));
    QVERIFY(st.html.contains(QStringLiteral("CRECI: J-1234")));
    QVERIFY(st.html.contains(QStringLiteral("E-mail: contato@ilha.com.br")));
    QVERIFY(!st.html.contains(kTitulo));
    // The job name joins the fixed title, the year and the client. The PDF file name in the
    // two-page test starts with this same name in lower case with hyphens.
    QCOMPARE(st.request.jobName, QStringLiteral("Informe de Rendimentos 2025 - Ana Souza"));
}

// A statement long enough for two pages repeats its column headings at the
// top of the second, as printed (a PDF, read back as text).
void TstImpRenda::twoPageStatementRepeatsHeadings()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without pdftotext the PDF cannot be read back, so the test is skipped rather than failed.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) não está instalado");
    SeamGuard seams;
    TempDb t;
    QVERIFY(t.ok);
    // One owner, six properties, a payment a month on each: 72 rows.
    QVERIFY(addClient(t.db, 1, "Ana Souza", "123.456.789-00"));
    QVERIFY(addClient(t.db, 11, "Carla Dias", "987.654.321-00"));
    QList<int> props;
    for (int i = 1; i <= 6; ++i) {
        QVERIFY(addProperty(t.db, i, "Rua das Flores", QString::number(i * 10), 1));
        QVERIFY(addLease(t.db, i, 1, d(2024, 12, 1), 11, 1));
        QVERIFY(addVersion(t.db, i, 1, d(2024, 12, 1), 10));
        for (int m = 1; m <= 12; ++m) {
            Pay p = tenantPaid(d(2025, m, 10), 1000);
            p.ownerDate = d(2025, m, 12);
            p.owner = 900;
            p.admin = 100;
            QVERIFY(addRow(t.db, i, 1, m, d(2024, 12, 1), d(2025, m, 10), p));
        }
        props << i;
    }
    const ImpRendaStore::Statement st = ImpRendaStore::build(t.db, ImpRendaStore::Owner, 1, 2025, props, QString());
    QVERIFY2(st.ok, qPrintable(st.error));
    // Six properties with twelve monthly rows each give 72 rows, enough for a second page.
    QCOMPARE(st.rows, 72);

    QTemporaryDir out;
    // The guard points ZORVA_PDF_DIR at the temporary folder while the test runs, and printing
    // then saves the PDF there.
    EnvGuard env("ZORVA_PDF_DIR", out.path().toLocal8Bit());
    ReportRequest req = st.request;
    // A copy of the request is sent to the printer destination, so the statement's own request
    // keeps Preview.
    req.destination = ReportRequest::Printer;
    QVERIFY(defaultReportOutput(st.html, req));
    QCOMPARE(lastReportPrint().status, PrintResult::SavedPdf);
    const QString pdf = lastReportPrint().pdfPath;
    QVERIFY(QFileInfo(pdf).fileName().startsWith(QStringLiteral("informe-de-rendimentos-2025-ana-souza")));
    const auto pageText = [&](int page) {
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                            pdf, QStringLiteral("-")});
        // Waits up to 20 seconds and reads whatever pdftotext wrote, so a timeout shows up as
        // missing text in the checks below.
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString page1 = pageText(1);
    const QString page2 = pageText(2);
    // The headings wrap inside their cells: their words, above the rows.
    for (const QString& page : {page1, page2}) {
        const qsizetype firstRow = page.indexOf(QStringLiteral("Rua das Flores"));
        // Requiring a row on page 2 shows that the second page holds statement rows, not only the
        // totals.
        QVERIFY2(firstRow > 0, qPrintable(page)); // rows on both pages, not only the totals
        for (const char* word : {"Repasse", "Imóvel", "Locatário", "CPF/CNPJ do", "Comissão"}) {
            const qsizetype at = page.indexOf(QString::fromUtf8(word));
            // Each heading word must appear before the first row on that page. Headings wrap
            // inside their cells, so single words are searched, not whole titles.
            QVERIFY2(at >= 0 && at < firstRow, qPrintable(QString::fromUtf8(word) + QStringLiteral(": ") + page));
        }
    }
    // The page-2 heading is the repeated one, not the document's start.
    QVERIFY(!page2.contains(QStringLiteral("Beneficiário dos rendimentos")));
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot in
// declaration order.
QTEST_MAIN(TstImpRenda)
#include "tst_imprenda.moc"
