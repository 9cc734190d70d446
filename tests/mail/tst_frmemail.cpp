// zorva-test: both engines
// The e-mail screens inside the main window, against a real SMTP server: the
// payment screen's "Enviar recibo" and "Enviar prestação", the owner without
// an address named to the user, and "E-mails enviados" listing the outbox,
// with a row clicked where it is drawn and "Reenviar" sending a new copy.
#include "MailFixture.h"
#include "../payments/PagamentoFixture.h"

#include "common/GridWidget.h"
#include "mail/MailSettings.h"
#include "mail/Outbox.h"
#include "mail/frmEnviados.h"
#include "payments/frmpagamento.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"

#include <QAction>
#include <QJsonArray>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Members are built in declaration order and destroyed in reverse: closer first, then the window,
// then the server (whose destructor stops the SMTP process), the database and seams last.
struct Fixture {
    SeamGuard seams;
    TempDb t;
    SmtpServer server;
    MainWindow w{false};
    ScreenCloser closer{{QStringLiteral("frmpagamento"), QStringLiteral("frmEnviados"), QStringLiteral("frmEmail")}};
    // Stays false unless every setup step succeeds, since each early return skips the final
    // assignment.
    bool ok = false;
    Fixture()
    {
        seams.clock.day = QDate(2026, 11, 10);
        // The database check comes first. When it fails, the tests see t.unavailable and skip
        // rather than report server.error.
        if (!t.ok || !seedPagamentos(t.db) || !server.start())
            return;
        // The tenant has an address, the owner none.
        if (!t.db.exec(Sql("UPDATE CLIENTE SET de_Email = 'fernanda@exemplo.com.br' WHERE cd_Cliente = 9")))
            return;
        Mail::Settings s;
        s.host = QStringLiteral("127.0.0.1");
        // The port is known only after server.start() succeeded, which is why the settings are
        // built after it.
        s.port = server.port;
        s.user = server.user;
        s.fromName = QStringLiteral("Imobiliária Ilha Bela");
        s.fromAddress = QStringLiteral("recibos@ilhabela.com.br");
        if (!s.save(t.db, nullptr))
            return;
        // The password goes into a file under the seams directory, not into the settings.
        // settingsScreen later confirms that no CONFIGURACAO value contains it.
        const QString pw = seams.dir.filePath(QStringLiteral("senha"));
        QFile f(pw);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(server.password.toUtf8());
        f.close();
        // Owner read/write only. settingsScreen shows that a file others can read is refused.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Mail::Workstation::setPasswordFile(pw);
        // The self-signed certificate serves as the CA, so TLS verification against the local
        // server succeeds.
        Mail::Workstation::setCaFile(server.cert);
        ScreenContext& c = ctx();
        c.gBase = &t.db;
        c.gCdUsuario = 1;
        c.gTpUsuario = 4;
        c.gCdPrivilegio = 0;
        w.setBusinessMenusEnabled(true);
        w.resize(1200, 800);
        w.show();
        w.activateWindow();
        // ok also needs the window to become active, because the tests click widgets with real
        // mouse events.
        ok = QTest::qWaitForWindowActive(&w);
    }
};

void press(QWidget* screen, const char* name)
{
    auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(name));
    // QVERIFY2 returns only from this helper, so a failure is recorded but the calling test keeps
    // running.
    QVERIFY2(b, name);
    QVERIFY2(b->isVisible() && b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TstFrmEmail : public QObject {
    Q_OBJECT
private slots:
    void paymentScreenSendsAndOutboxResends();
    void settingsScreen();
};

void TstFrmEmail::paymentScreenSendsAndOutboxResends()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY2(f.ok, qPrintable(f.server.error));
    ScreenContext& c = ctx();
    c.gCdImovel = 2;
    c.gSqLocacao = 1;
    c.gCdCliente = 0;
    c.gTpCliente = 1;
    auto* p = qobject_cast<frmpagamento*>(Shell::open(QStringLiteral("frmpagamento")));
    flushEvents();
    QVERIFY(p);
    // Selects the first entry, which must be payment 4. "cmdEnviar_0" then sends its receipt to
    // the tenant, attached as recibo-2-2026-09.pdf.
    p->clickEntry(0);
    QCOMPARE(p->currentSqPagto(), 4);
    press(p, "cmdEnviar_0");
    QCOMPARE(f.seams.messages.last(), QStringLiteral("1 mensagem enviada."));
    QCOMPARE(f.server.received().size(), 1);
    const QJsonObject m = SmtpServer::decode(f.server.received().first());
    QCOMPARE(m.value(QStringLiteral("to_address")).toString(), QStringLiteral("fernanda@exemplo.com.br"));
    QCOMPARE(m.value(QStringLiteral("attachments")).toArray().first().toObject().value(QStringLiteral("filename")).toString(),
             QStringLiteral("recibo-2-2026-09.pdf"));
    QVERIFY(m.value(QStringLiteral("subject")).toString().contains(QStringLiteral("09/2026")));

    // The owner has no address: named, nothing queued.
    press(p, "cmdEnviar_1");
    QVERIFY2(f.seams.messages.last().contains(QStringLiteral("Carlos Ramos")), qPrintable(f.seams.messages.last()));
    QCOMPARE(f.t.count(QStringLiteral("EMAIL_SAIDA")), 1);

    // "E-mails enviados": the message, sent; clicked and sent again as a copy.
    f.w.action(QStringLiteral("mnuRecEnviados"))->trigger();
    auto* e = qobject_cast<frmEnviados*>(Shell::find(QStringLiteral("frmEnviados")));
    QVERIFY(e);
    auto* g = e->findChild<GridWidget*>(QStringLiteral("grdEnvios"));
    QVERIFY(g);
    QCOMPARE(g->text(1, 3), QStringLiteral("Fernanda Lima"));
    QCOMPARE(g->text(1, 5), QStringLiteral("Enviado"));
    // An empty second row shows the list holds only the one message.
    QVERIFY(g->text(2, 0).isEmpty());
    // Grid row 1 is the first row below the fixed rows, so the model row is found by subtracting
    // fixedRows. With one fixed row, grid row 1 is model row 0. The click lands at the centre of
    // that cell as the user would click.
    const QModelIndex i = g->model()->index(1 - g->fixedRows(), 3);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(i).center());
    // The Yes answer is queued before the press, so it answers the "já foi enviada" confirmation
    // that the resend raises.
    f.seams.messages.answers.enqueue(MsgAnswer::Yes);
    press(e, "cmdReenviar");
    QVERIFY2(f.seams.messages.texts().filter(QStringLiteral("já foi enviada")).size() == 1,
             qPrintable(f.seams.messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(f.seams.messages.last(), QStringLiteral("1 mensagem enviada."));
    QCOMPARE(f.server.received().size(), 2);
    // Both the original and the copy must now be outbox rows with cd_Estado = 2.
    QCOMPARE(f.t.count(QStringLiteral("EMAIL_SAIDA"), Sql("cd_Estado = 2")), 2);
    // The list shows both, newest first.
    QCOMPARE(g->text(1, 5), QStringLiteral("Enviado"));
    QCOMPARE(g->text(2, 5), QStringLiteral("Enviado"));
    // Column 0 is numeric, and newest first means the higher number is on row 1.
    QVERIFY(g->text(1, 0).toInt() > g->text(2, 0).toInt());

    // Answered No, nothing more goes.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(i).center());
    f.seams.messages.answers.enqueue(MsgAnswer::No);
    press(e, "cmdReenviar");
    QCOMPARE(f.server.received().size(), 2);
    QCOMPARE(f.t.count(QStringLiteral("EMAIL_SAIDA")), 2);
}

void typeInto(QWidget* screen, const char* name, const QString& text)
{
    auto* box = screen->findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY2(box, name);
    QTest::mouseClick(box, Qt::LeftButton);
    // Typed as the user types, accents and all: replaces the selection.
    box->selectAll();
    box->insert(text);
}

void TstFrmEmail::settingsScreen()
{
    Fixture f;
    if (f.t.unavailable)
        QSKIP("PostgreSQL not configured");
    QVERIFY2(f.ok, qPrintable(f.server.error));
    f.w.action(QStringLiteral("mnuRecEmail"))->trigger();
    QWidget* s = Shell::find(QStringLiteral("frmEmail"));
    QVERIFY(s);
    auto* sender = s->findChild<QLineEdit*>(QStringLiteral("txtRemetente"));
    QCOMPARE(sender->text(), QStringLiteral("recibos@ilhabela.com.br"));
    // A sender address that is not one: refused, nothing changes.
    typeInto(s, "txtRemetente", QStringLiteral("recibos ilhabela"));
    // An address without the usual form is refused, naming "Remetente", and the stored sender
    // stays as the fixture saved it.
    press(s, "cmdGrava");
    QVERIFY2(f.seams.messages.last().contains(QStringLiteral("Remetente")), qPrintable(f.seams.messages.last()));
    QCOMPARE(Mail::Settings::load(f.t.db).fromAddress, QStringLiteral("recibos@ilhabela.com.br"));
    // A password file others may read: refused.
    typeInto(s, "txtRemetente", QStringLiteral("contato@ilhabela.com.br"));
    const QString open = f.seams.dir.filePath(QStringLiteral("senha-aberta"));
    QFile pw(open);
    QVERIFY(pw.open(QIODevice::WriteOnly));
    pw.write("x");
    pw.close();
    // Others can read the file, so saving must fail with a hint about chmod 600, and neither the
    // sender nor the workstation's password path may change.
    pw.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const QString good = Mail::Workstation::passwordFile();
    typeInto(s, "txtArquivoSenha", open);
    press(s, "cmdGrava");
    QVERIFY2(f.seams.messages.last().contains(QStringLiteral("chmod 600")), qPrintable(f.seams.messages.last()));
    QCOMPARE(Mail::Settings::load(f.t.db).fromAddress, QStringLiteral("recibos@ilhabela.com.br"));
    QCOMPARE(Mail::Workstation::passwordFile(), good);
    // The owner-only file and a changed statement subject: stored; no
    // password reaches the database.
    typeInto(s, "txtArquivoSenha", good);
    auto* kind = s->findChild<QComboBox*>(QStringLiteral("cboModelo"));
    // Picks the template by its item data, not by its index. Only the owner-statement subject
    // changes; the receipt subject must keep its default.
    kind->setCurrentIndex(kind->findData(int(Mail::DocKind::OwnerStatement)));
    typeInto(s, "txtAssunto", QStringLiteral("Sua prestação de {mes}"));
    press(s, "cmdGrava");
    QCOMPARE(f.seams.messages.last(), QStringLiteral("Configuração de e-mail gravada."));
    const Mail::Settings saved = Mail::Settings::load(f.t.db);
    QCOMPARE(saved.fromAddress, QStringLiteral("contato@ilhabela.com.br"));
    QCOMPARE(saved.templateFor(Mail::DocKind::OwnerStatement).subject, QStringLiteral("Sua prestação de {mes}"));
    QCOMPARE(saved.templateFor(Mail::DocKind::Receipt).subject, Mail::defaultTemplate(Mail::DocKind::Receipt).subject);
    // A LIKE on %password% over every CONFIGURACAO value must match nothing.
    QCOMPARE(f.t.count(QStringLiteral("CONFIGURACAO"), Sql("de_Valor LIKE ?", {QStringLiteral("%") + f.server.password + QStringLiteral("%")})), 0);
    // "Enviar teste" reaches the server.
    press(s, "cmdTeste");
    QVERIFY2(f.seams.messages.last().startsWith(QStringLiteral("Mensagem de teste enviada")), qPrintable(f.seams.messages.last()));
    QCOMPARE(f.server.received().size(), 1);

    // Another user only looks.
    Shell::find(QStringLiteral("frmEmail"))->close();
    flushEvents();
    // The screen is reopened under user type 3. Its server frame must be disabled and its save
    // button hidden.
    ctx().gTpUsuario = 3;
    auto* other = Shell::open(QStringLiteral("frmEmail"));
    QVERIFY(other);
    QVERIFY(!other->findChild<QWidget*>(QStringLiteral("fraServidor"))->isEnabled());
    QVERIFY(!other->findChild<QPushButton*>(QStringLiteral("cmdGrava"))->isVisible());
}

// Creates a QApplication, which the window and screens in these tests need.
QTEST_MAIN(TstFrmEmail)
#include "tst_frmemail.moc"
