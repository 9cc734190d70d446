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
#include <QPushButton>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

struct Fixture {
    SeamGuard seams;
    TempDb t;
    SmtpServer server;
    MainWindow w{false};
    ScreenCloser closer{{QStringLiteral("frmpagamento"), QStringLiteral("frmEnviados")}};
    bool ok = false;
    Fixture()
    {
        seams.clock.day = QDate(2026, 11, 10);
        if (!t.ok || !seedPagamentos(t.db) || !server.start())
            return;
        // The tenant has an address, the owner none.
        if (!t.db.exec(Sql("UPDATE CLIENTE SET de_Email = 'fernanda@exemplo.com.br' WHERE cd_Cliente = 9")))
            return;
        Mail::Settings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server.port;
        s.user = server.user;
        s.fromName = QStringLiteral("Imobiliária Ilha Bela");
        s.fromAddress = QStringLiteral("recibos@ilhabela.com.br");
        if (!s.save(t.db, nullptr))
            return;
        const QString pw = seams.dir.filePath(QStringLiteral("senha"));
        QFile f(pw);
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(server.password.toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        Mail::Workstation::setPasswordFile(pw);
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
        ok = QTest::qWaitForWindowActive(&w);
    }
};

void press(QWidget* screen, const char* name)
{
    auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QVERIFY2(b->isVisible() && b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

class TstFrmEmail : public QObject {
    Q_OBJECT
private slots:
    void paymentScreenSendsAndOutboxResends();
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
    QVERIFY(g->text(2, 0).isEmpty());
    const QModelIndex i = g->model()->index(1 - g->fixedRows(), 3);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(i).center());
    f.seams.messages.answers.enqueue(MsgAnswer::Yes);
    press(e, "cmdReenviar");
    QVERIFY2(f.seams.messages.texts().filter(QStringLiteral("já foi enviada")).size() == 1,
             qPrintable(f.seams.messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(f.seams.messages.last(), QStringLiteral("1 mensagem enviada."));
    QCOMPARE(f.server.received().size(), 2);
    QCOMPARE(f.t.count(QStringLiteral("EMAIL_SAIDA"), Sql("cd_Estado = 2")), 2);
    // The list shows both, newest first.
    QCOMPARE(g->text(1, 5), QStringLiteral("Enviado"));
    QCOMPARE(g->text(2, 5), QStringLiteral("Enviado"));
    QVERIFY(g->text(1, 0).toInt() > g->text(2, 0).toInt());

    // Answered No, nothing more goes.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(i).center());
    f.seams.messages.answers.enqueue(MsgAnswer::No);
    press(e, "cmdReenviar");
    QCOMPARE(f.server.received().size(), 2);
    QCOMPARE(f.t.count(QStringLiteral("EMAIL_SAIDA")), 2);
}

QTEST_MAIN(TstFrmEmail)
#include "tst_frmemail.moc"
