// The demonstration register after its copy from the file to a PostgreSQL
// server: the program starts on the server's address, the administrator
// logs in, a lease opens with its parties, and a payment is recorded on the
// server.
#include "TestSupport.h"

#include "data/DatabaseCopy.h"
#include "data/DbCreate.h"
#include "demo/DemoData.h"
#include "payments/frmpagamento.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"
#include "shell/StartUp.h"
#include "shell/frmSenha.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

class TstCopiedRegister : public QObject {
    Q_OBJECT
private slots:
    // Keeps the application running while screens and windows close between the steps of the test.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void demonstrationRegisterOnTheServer();
};

// Runs the whole path on a live PostgreSQL server: build the register in a file, copy it to a
// fresh server database, log in through the real login screen, open a lease, record a payment,
// then read the result back from the server.
void TstCopiedRegister::demonstrationRegisterOnTheServer()
{
    const QString base = qEnvironmentVariable("ZORVA_TEST_PG");
    // With no server prefix the test is skipped, unless the required flag is exactly 1, in which
    // case it fails instead.
    if (base.isEmpty()) {
        if (qEnvironmentVariableIntValue("ZORVA_TEST_PG_REQUIRED") == 1)
            QFAIL("ZORVA_TEST_PG not set");
        QSKIP("PostgreSQL not configured (ZORVA_TEST_PG)");
    }
    SeamGuard seams;
    ScreenCloser closer({QStringLiteral("frmLocacao"), QStringLiteral("frmpagamento")});

    // The demonstration register in a file, as --create-database --demo makes it.
    const QString file = seams.dir.filePath(QStringLiteral("escritorio/DorvelNew.mdb"));
    // The file's folder must exist before createDatabase writes the register into it.
    QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
    CreateOptions o;
    o.path = file;
    o.adminPassword = QStringLiteral("zorva");
    o.addData = addDemoRegister;
    QString err;
    QVERIFY2(createDatabase(o, &err), qPrintable(err));

    // Copied to a new, empty database on the server.
    const QString name = QStringLiteral("zorva_d_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    // Declared before the database is created: QVERIFY returns from the function on failure, and
    // this destructor still drops the server database on every such return. IF EXISTS keeps the
    // drop harmless when creation itself failed.
    struct Dropped {
        QString base, name;
        ~Dropped()
        {
            Database m;
            // Connects to the postgres maintenance database, since PostgreSQL cannot drop the
            // database a session is connected to.
            m.open(base + QStringLiteral("/postgres"));
            m.exec(Sql(QStringLiteral("DROP DATABASE IF EXISTS ") + name));
        }
    } dropped{base, name};
    {
        Database m;
        m.open(base + QStringLiteral("/postgres"));
        // The name is the prefix plus the first 16 of the UUID's 32 hex digits, so separate runs
        // use separate databases and the name needs no quoting.
        QVERIFY(m.isOpen() && m.exec(Sql(QStringLiteral("CREATE DATABASE ") + name)));
    }
    const QString address = base + QLatin1Char('/') + name;
    const DatabaseCopy::Result copied = DatabaseCopy::copy(file, address);
    QVERIFY2(copied.ok, qPrintable(copied.message));

    // A lease with this month's rent still to pay, read on the server.
    Database server;
    // A connection of the test's own, separate from the program's, used to pick the row to pay and
    // later to check it.
    QVERIFY(server.open(address).ok());
    // ORDER BY makes the first row predictable: the lowest property code, then its lowest payment
    // sequence among the unpaid rents of the month.
    const RecordSet due = server.query(
        Sql("SELECT L.cd_Imovel, L.sq_Locacao, A.sq_Pagto, C.nm_Cliente FROM LOCACAO L"
            " JOIN ALUGUEL A ON A.cd_Imovel = L.cd_Imovel AND A.sq_Locacao = L.sq_Locacao"
            " JOIN CLIENTE C ON C.cd_Cliente = L.cd_Inquilino"
            " WHERE L.dt_Desocup IS NULL AND A.dt_DataPgtoRealInq IS NULL AND A.dt_Vencimento >= ? AND A.dt_Vencimento <= ?"
            " ORDER BY L.cd_Imovel, A.sq_Pagto",
            {QDate(2026, 12, 1), QDate(2026, 12, 31)}));
    QVERIFY2(due.isValid() && !due.isEmpty(), qPrintable(due.error()));
    const int imovel = due.value(0).toInt(), locacao = due.value(1).toInt(), pagto = due.value(2).toInt();
    const QString tenant = due.value(3).toString();

    // The program starts on the server's address and shows the login.
    writeSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), address);
    // Points the word-processor path at /bin/true, a command that does nothing and succeeds.
    writeSetting(QStringLiteral("PathWinWord"), QStringLiteral("Path"), QStringLiteral("/bin/true"));
    MainWindow w(false);
    w.resize(1200, 800);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The start-up sequence must stop at the login and leave the program on the server's
    // PostgreSQL database.
    QCOMPARE(StartUp::sequence(true), StartUp::Outcome::LoginShown);
    QVERIFY(StartUp::database() && StartUp::database()->isPostgres());
    frmSenha* login = nullptr;
    QTRY_VERIFY((login = w.findChild<frmSenha*>()) != nullptr && login->isVisible());
    auto* code = login->findChild<QLineEdit*>(QStringLiteral("txtMatricula"));
    auto* password = login->findChild<QLineEdit*>(QStringLiteral("txtSenha"));
    QVERIFY(code && password);
    // QTRY_VERIFY polls until the focus lands, so keys are typed only into the box that should
    // receive them.
    QTRY_VERIFY(code->hasFocus());
    QTest::keyClicks(code, QStringLiteral("1"));
    QTest::keyClick(code, Qt::Key_Tab);
    QTRY_VERIFY(password->hasFocus());
    QTest::keyClicks(password, QStringLiteral("zorva"));
    QTest::keyClick(password, Qt::Key_Return);
    // The business menus are enabled only after a successful login; user code 1 and an empty
    // message list confirm it.
    QTRY_VERIFY(w.businessMenusEnabled());
    QCOMPARE(ctx().gCdUsuario, 1);
    QVERIFY(seams.messages.shown.isEmpty());

    // The lease, as the leased-properties list opens it.
    ctx().gCdImovel = imovel;
    ctx().gTpCliente = 2;
    ctx().gCdCliente = 0;
    QWidget* lease = Shell::open(QStringLiteral("frmLocacao"));
    QVERIFY(lease);
    QVERIFY(QTest::qWaitForWindowExposed(lease));
    QCOMPARE(lease->findChild<QComboBox*>(QStringLiteral("cboCliente"))->currentText(), tenant);
    QVERIFY(!lease->findChild<QLabel*>(QStringLiteral("lblEndereco"))->text().trimmed().isEmpty());
    // Closing and flushing removes the lease screen before the payment screen opens with a
    // different context.
    lease->close();
    flushEvents();

    // This month's rent paid today, without the bonus.
    ctx().gCdImovel = imovel;
    ctx().gSqLocacao = locacao;
    ctx().gCdCliente = 0;
    ctx().gTpCliente = 1;
    auto* pay = qobject_cast<frmpagamento*>(Shell::open(QStringLiteral("frmpagamento")));
    QVERIFY(pay);
    QVERIFY(QTest::qWaitForWindowExposed(pay));
    // The payment screen must select the same payment that the server query found first.
    QCOMPARE(pay->currentSqPagto(), pagto);
    auto* date = pay->findChild<QLineEdit*>(QStringLiteral("txtRealPgto_0"));
    // Focus events are flushed before selectAll, so the typed date replaces the box's whole text.
    date->setFocus(Qt::MouseFocusReason);
    flushEvents();
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("12/12/2026"));
    for (const char* button : {"optVal_1", "cmdAlterar"}) {
        auto* b = pay->findChild<QAbstractButton*>(QString::fromLatin1(button));
        QVERIFY2(b && b->isVisible() && b->isEnabled(), button);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
        flushEvents();
    }
    // Exactly one message is expected, the screen's success text.
    QCOMPARE(seams.messages.texts(), QStringList{QStringLiteral("alteração ok")});

    // On the server.
    const RecordSet row = server.query(Sql("SELECT dt_DataPgtoRealInq, cd_Pagtoinq, vl_aluguelInq FROM ALUGUEL"
                                           " WHERE cd_Imovel = ? AND sq_Locacao = ? AND sq_Pagto = ?",
                                           {imovel, locacao, pagto}));
    QVERIFY(row.isValid() && !row.isEmpty());
    QCOMPARE(row.date(QStringLiteral("dt_DataPgtoRealInq")), QDate(2026, 12, 12));
    QCOMPARE(row.intValue(QStringLiteral("cd_Pagtoinq")), 1);
    QVERIFY(row.money(QStringLiteral("vl_aluguelInq")) > Money());
    pay->close();
    flushEvents();
    // Releases the program's server connection. The test's own connection, declared after the drop
    // guard, is destroyed before it, so no session remains when the database is dropped.
    StartUp::closeDatabase();
}

QTEST_MAIN(TstCopiedRegister)
#include "tst_copiedregister.moc"
