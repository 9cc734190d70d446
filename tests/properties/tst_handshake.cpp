// Giving a property its owner: the property screen, the client lookup in
// association mode and the client screen in new-owner and new-client modes.
#include "TestSupport.h"

#include "data/Database.h"
#include "properties/frmImovel.h"
#include "shell/Shell.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zorva;

namespace {

// Seeds clients 7, 8 and 9 and two properties: 1 has no owner and is stored with cd_SitImovel
// false, 2 has owners 7 and 8 and is stored true. Members are destroyed in reverse order, so the
// database goes before the seam guard.
struct Fixture {
    test::SeamGuard seams;
    test::TempDb t;
    Fixture()
    {
        ctx().gCdUsuario = 1;
        // QVERIFY2 returns from the lambda, not from the constructor, so a failed insert is
        // reported and the following inserts still run.
        auto run = [&](const Sql& s) { QVERIFY2(t.db.exec(s), qPrintable(t.db.lastError())); };
        run(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (7, 'Ana Souza'), (8, 'Carlos Ramos'),"
                " (9, 'Helena Martins')"));
        run(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro, dt_Cadastro, tp_Imovel, tp_Finalidade, tp_uso, cd_SitImovel)"
                " VALUES (1, 'Rua Sem Dono ', ?, 1, 1, 1, ?), (2, 'Rua Com Donos ', ?, 1, 1, 1, ?)",
                {QDate(2026, 5, 4), false, QDate(2026, 5, 4), true}));
        // Two separate inserts fix the rowid order as (7,2) then (8,2), which owners() reports and
        // the tests compare against.
        run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (7, 2)"));
        run(Sql("INSERT INTO PROPRIETARIO_IMOVEL (cd_Cliente, cd_Imovel) VALUES (8, 2)"));
    }
    ~Fixture()
    {
        // Drops scripts that a failed test left unused, so they cannot answer a modal screen in
        // the next test.
        Shell::clearModalScripts();
        for (const char* n : {"frmImovel", "frmCliente", "frmConsCliente"})
            if (QWidget* w = Shell::find(QString::fromLatin1(n)))
                w->close();
        // Runs pending deferred deletions at once, before the next fixture opens its screens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The property screen from the menu, on the given property.
    frmImovel* openOn(int code)
    {
        // Resets the shared context that earlier tests and the screens change, so the screen opens
        // as from the menu rather than for a client or a property.
        ScreenContext& c = ctx();
        c.gTpCliente = 6;
        c.gCdImovel = 0;
        c.gCdCliente = 0;
        auto* w = qobject_cast<frmImovel*>(Shell::open(QStringLiteral("frmImovel")));
        // Steps with cmdNext until the wanted property is current. A null screen skips the loop,
        // and ten clicks end the search.
        for (int guard = 0; w && w->currentCode() != code && guard < 10; ++guard)
            w->findChild<QPushButton*>(QStringLiteral("cmdNext"))->click();
        return w;
    }
    QList<QPair<int, int>> owners()
    {
        QList<QPair<int, int>> out;
        // Ordering by rowid gives insertion order, so a link replaced in place keeps its position
        // while a new link comes last.
        RecordSet rs = t.db.query(Sql("SELECT cd_Cliente, cd_Imovel FROM PROPRIETARIO_IMOVEL ORDER BY rowid"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << qMakePair(rs.intValue(QStringLiteral("cd_Cliente")), rs.intValue(QStringLiteral("cd_Imovel")));
        return out;
    }
};

template <class T>
T* child(QWidget* w, const char* name)
{
    // Returns null and logs the name when the widget is null or has no child of that type and
    // object name.
    T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!c)
        qWarning("no control %s", name);
    return c;
}
// Does nothing beyond the warning when the button is missing.
void click(QWidget* w, const char* name)
{
    if (auto* b = child<QPushButton>(w, name))
        b->click();
}

} // namespace

class TestHandshake : public QObject {
    Q_OBJECT
private slots:
    void noOwnerGetsExistingClient();
    void noOwnerGetsNewClient();
    void ownersFirstLinkReplacedByExisting();
    void ownersFirstLinkReplacedByNewClient();
    void lookupClosedChangesNothing();
};

void TestHandshake::noOwnerGetsExistingClient()
{
    Fixture f;
    frmImovel* w = f.openOn(1);
    QVERIFY(w);
    QString name;
    int kind = 0, property = 0;
    bool association = false;
    // The script runs when cmdPropriet opens the lookup modally, so it must be queued before the
    // click. The context is read inside because the screen restores it on return.
    Shell::pushModalScript([&](QWidget* lookup) {
        name = lookup->objectName();
        kind = ctx().gTpCliente;
        property = ctx().gCdImovel;
        // Association mode shows as the caption &Associar on Command3D1 together with the visible
        // lblaviso warning.
        association = child<QPushButton>(lookup, "Command3D1")->text() == QStringLiteral("&Associar")
                   && !child<QLabel>(lookup, "lblaviso")->isHidden();
        // Only Helena Martins, client 9, matches, so she is the one associated.
        child<QLineEdit>(lookup, "txtNome")->setText(QStringLiteral("Helena"));
        click(lookup, "Command3D1");
    });
    click(w, "cmdPropriet");
    QCOMPARE(name, QStringLiteral("frmConsCliente"));
    QCOMPARE(kind, 4);
    QCOMPARE(property, 1);
    QVERIFY(association);
    // The new link (9,1) comes after the seeded ones. Afterwards the context is back to kind 6 and
    // client 0, with the property code left at 1.
    QCOMPARE(f.owners(), (QList<QPair<int, int>>{{7, 2}, {8, 2}, {9, 1}}));
    QCOMPARE(ctx().gTpCliente, 6);
    QCOMPARE(ctx().gCdCliente, 0);
    QCOMPARE(ctx().gCdImovel, 1);
    // With its owner the property can now be stored available.
    f.seams.messages.clear();
    // Messages are cleared first so that only the save's message is compared. Property 1 now has
    // client 9 as owner, so the write stores cd_SitImovel true.
    child<QRadioButton>(w, "opDisp_0")->setChecked(true);
    click(w, "cmdAlterar");
    QCOMPARE(f.seams.messages.texts(), QStringList{QStringLiteral("Ok. Gravado!")});
    QCOMPARE(f.t.count(QStringLiteral("IMOVEL"), Sql("cd_Imovel = 1 AND cd_SitImovel = ?", {true})), 1);
}

void TestHandshake::noOwnerGetsNewClient()
{
    Fixture f;
    frmImovel* w = f.openOn(1);
    QString second;
    int estado = 0;
    QString okCaption;
    // Scripts are used in the order they were pushed: the lookup opens first, and its cmdNovo
    // opens frmCliente, which takes the second script.
    Shell::pushModalScript([&](QWidget* lookup) { click(lookup, "cmdNovo"); });
    Shell::pushModalScript([&](QWidget* cliente) {
        second = cliente->objectName();
        estado = ctx().gEstado;
        okCaption = child<QPushButton>(cliente, "cmdIncluir")->text();
        child<QLineEdit>(cliente, "txtNome")->setText(QStringLiteral("Roberto Schmitt"));
        click(cliente, "cmdIncluir");
    });
    click(w, "cmdPropriet");
    QCOMPARE(second, QStringLiteral("frmCliente"));
    QCOMPARE(estado, 5);
    QCOMPARE(okCaption, QStringLiteral("&Ok"));
    // The new client gets code 10, one above the highest seeded code 9, and is linked to property
    // 1 after the existing links.
    QCOMPARE(f.t.count(QStringLiteral("CLIENTE"), Sql("cd_Cliente = 10 AND nm_Cliente = 'Roberto Schmitt'")), 1);
    QCOMPARE(f.owners(), (QList<QPair<int, int>>{{7, 2}, {8, 2}, {10, 1}}));
    QCOMPARE(ctx().gTpCliente, 6);
    QCOMPARE(ctx().gCdCliente, 0);
    QCOMPARE(ctx().gEstado, 0);
    QVERIFY(!Shell::find(QStringLiteral("frmCliente")));
    QVERIFY(!Shell::find(QStringLiteral("frmConsCliente")));
}

void TestHandshake::ownersFirstLinkReplacedByExisting()
{
    Fixture f;
    frmImovel* w = f.openOn(2);
    QString first, second, command;
    int novoProp = 0;
    // Property 2 already has owners, so cmdPropriet opens frmCliente first, with gNovoProp 1. Its
    // cmdIncluir then opens the lookup, which takes the second script.
    Shell::pushModalScript([&](QWidget* cliente) {
        first = cliente->objectName();
        novoProp = ctx().gNovoProp;
        click(cliente, "cmdIncluir"); // "&Novo" in new-owner mode opens the lookup
    });
    Shell::pushModalScript([&](QWidget* lookup) {
        second = lookup->objectName();
        command = child<QPushButton>(lookup, "Command3D1")->text();
        child<QLineEdit>(lookup, "txtNome")->setText(QStringLiteral("Helena"));
        click(lookup, "Command3D1");
    });
    click(w, "cmdPropriet");
    QCOMPARE(first, QStringLiteral("frmCliente"));
    QCOMPARE(novoProp, 1);
    QCOMPARE(second, QStringLiteral("frmConsCliente"));
    QCOMPARE(command, QStringLiteral("&Associar"));
    // Helena (9) takes the row of the first link (7,2), still ahead of (8,2). The second owner is
    // untouched.
    QCOMPARE(f.owners(), (QList<QPair<int, int>>{{9, 2}, {8, 2}}));
    QCOMPARE(ctx().gNovoProp, 0);
    QCOMPARE(ctx().gCdCliente, 0);
    QCOMPARE(ctx().gCdImovel, 2);
    QVERIFY(!Shell::find(QStringLiteral("frmCliente")));
}

void TestHandshake::ownersFirstLinkReplacedByNewClient()
{
    Fixture f;
    frmImovel* w = f.openOn(2);
    int novoProp = 0;
    QString okCaption;
    // Clicking cmdIncluir opens the lookup modally while this script is still running, and the
    // lookup takes the next queued script. Its cmdNovo comes back to this same client screen with
    // gNovoProp 2 and the caption &Ok, so the name is typed and saved here.
    Shell::pushModalScript([&](QWidget* cliente) {
        click(cliente, "cmdIncluir"); // opens the lookup, whose "&Novo" hands back here
        novoProp = ctx().gNovoProp;
        okCaption = child<QPushButton>(cliente, "cmdIncluir")->text();
        child<QLineEdit>(cliente, "txtNome")->setText(QStringLiteral("Teresa Vieira"));
        click(cliente, "cmdIncluir");
    });
    Shell::pushModalScript([&](QWidget* lookup) { click(lookup, "cmdNovo"); });
    click(w, "cmdPropriet");
    QCOMPARE(novoProp, 2);
    QCOMPARE(okCaption, QStringLiteral("&Ok"));
    QCOMPARE(f.t.count(QStringLiteral("CLIENTE"), Sql("cd_Cliente = 10 AND nm_Cliente = 'Teresa Vieira'")), 1);
    // New client 10 replaces the first link and keeps its position.
    QCOMPARE(f.owners(), (QList<QPair<int, int>>{{10, 2}, {8, 2}}));
    QCOMPARE(ctx().gNovoProp, 0);
    QCOMPARE(ctx().gCdCliente, 0);
    QVERIFY(!Shell::find(QStringLiteral("frmCliente")));
}

void TestHandshake::lookupClosedChangesNothing()
{
    Fixture f;
    frmImovel* w = f.openOn(1);
    // cmdSair leaves the lookup without a choice, so the links and the context must come out as
    // they went in.
    Shell::pushModalScript([&](QWidget* lookup) { click(lookup, "cmdSair"); });
    click(w, "cmdPropriet");
    QCOMPARE(f.owners(), (QList<QPair<int, int>>{{7, 2}, {8, 2}}));
    QCOMPARE(ctx().gTpCliente, 6);
    QCOMPARE(ctx().gCdCliente, 0);
}

QTEST_MAIN(TestHandshake)
#include "tst_handshake.moc"
