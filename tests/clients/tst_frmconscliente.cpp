// zorva-test: both engines
// The client lookup driven through its controls: the lists by kind, the
// search while typing, opening the client screen and keeping the list
// current, association of an owner, a new owner, and the printed lists.
#include "ClientFixture.h"
#include "TestSupport.h"

#include "clients/ClientListModel.h"
#include "clients/frmCliente.h"
#include "clients/frmConsCliente.h"
#include "common/ListLayout.h"
#include "common/PagePrinter.h"
#include "shell/Shell.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// Runs pending events so that screens shut with close() are destroyed before a QPointer to them is
// checked.
void flush() { test::flushEvents(); }

// Hands ScreenCloser the object names of both screens; it is declared after TempDb in each test,
// so it is destroyed first and the screens go before their database.
struct ScreenGuard : test::ScreenCloser {
    ScreenGuard() : ScreenCloser({QStringLiteral("frmCliente"), QStringLiteral("frmConsCliente")}) {}
};

// Printers that record, for the lifetime of the object.
struct PrinterGuard {
    // Records every printer job the lookup starts, so tests can read the text, positions and pages
    // it printed.
    RecordingPrinterFactory factory;
    // Routes printer creation to the recording factory; the destructor clears the pointer again so
    // no seam keeps pointing at this object after it dies.
    PrinterGuard() { seams().printers = &factory; }
    ~PrinterGuard() { seams().printers = nullptr; }
};

// Sets the shared context the lookup reads when it opens: the client kind (1 owners, 2 tenants, 3
// guarantors, 4 all), no current client, and a property code, where a nonzero code opens the
// screen in association mode. Returns null if the shell opens something that is not a
// frmConsCliente.
frmConsCliente* openLookup(int kind, int imovel = 0)
{
    ScreenContext& c = ctx();
    c.gTpCliente = kind;
    c.gCdCliente = 0;
    c.gCdImovel = imovel;
    return qobject_cast<frmConsCliente*>(Shell::open(QStringLiteral("frmConsCliente")));
}

// Finds a control by object name; each of these helpers returns null if the screen has no such
// child.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
QLineEdit* search(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("txtNome")); }
QListView* list(QWidget* w) { return w->findChild<QListView*>(QStringLiteral("List1")); }

// The texts in the model's row order, which is the order the list shows.
QStringList entries(frmConsCliente* w) { return w->listModel()->texts(); }
QString selectedText(frmConsCliente* w)
{
    // selectedRow gives -1 when nothing is selected; an empty string then stands for that case.
    const int r = w->selectedRow();
    return r < 0 ? QString() : w->listModel()->text(r);
}
int rowOf(frmConsCliente* w, int code)
{
    for (int r = 0; r < w->listModel()->count(); ++r)
        if (w->listModel()->code(r) == code)
            return r;
    return -1;
}

QStringList nonEmpty(const QStringList& s)
{
    QStringList out;
    for (const QString& t : s)
        if (!t.isEmpty())
            out << t;
    return out;
}

} // namespace

// Each private slot is one test case run by QTEST_MAIN; a slot ending in _data supplies rows for
// the slot of the same name without the suffix.
class TstFrmConsCliente : public QObject {
    Q_OBJECT

private slots:
    void listsByKind_data();
    void listsByKind();
    void searchWhileTyping();
    void searchFirstEntryTriedLast();
    void namesTheEngineOrdersOtherwise();
    void acessarOpensTheClientAndKeepsTheListCurrent();
    void acessarThenDeleteRemovesTheEntry();
    void doubleClickAcessa();
    void nothingSelectedDoesNothing();
    void associationMode();
    void associateReplacesOnlyTheFirstOwner();
    void novoRegistersTheNewOwner();
    void printedListTitles_data();
    void printedListTitles();
    void printedListPages();
    void consultaCannotAssociate();
    void hintsAndSair();
    void unreadableRegisterSaysSo();
};

void TstFrmConsCliente::listsByKind_data()
{
    // The expected order ignores case and accents: "Álvaro" folds to "alvaro" and sorts before
    // "Ana", and "bruno" sorts between "Ana" and "Carla". Codes are listed in the same row order,
    // and each caption ends in a space.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("codes");

    QTest::newRow("owners") << 1 << "CLIENTE PROPRIETÁRIO "
                            << QStringList{"Álvaro D'Ávila", "Ana Souza", "bruno Lima", "Carla Dias"}
                            << QList<int>{3, 1, 2, 4};
    QTest::newRow("tenants") << 2 << "CLIENTE INQUILINO " << QStringList{"Eduardo Reis", "Hugo Alves"}
                             << QList<int>{5, 8};
    QTest::newRow("guarantors") << 3 << "CLIENTE FIADOR " << QStringList{"Fábio Neto", "Gil Ramos"}
                                << QList<int>{6, 7};
    QTest::newRow("all") << 4 << "CLIENTES "
                         << QStringList{"Álvaro D'Ávila", "Ana Souza", "bruno Lima", "Carla Dias", "Eduardo Reis",
                                        "Fábio Neto", "Gil Ramos", "Hugo Alves"}
                         << QList<int>{3, 1, 2, 4, 5, 6, 7, 8};
}

void TstFrmConsCliente::listsByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, codes);
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmConsCliente* w = openLookup(kind);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(entries(w), names);
    // Reads the codes through the view's own model under Qt::UserRole, so this checks what the
    // view holds rather than the model accessor.
    QList<int> data;
    QAbstractItemModel* m = list(w)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        data << m->data(m->index(r, 0), Qt::UserRole).toInt();
    QCOMPARE(data, codes);
    // Lookup mode, the first entry selected, the starting blank selected.
    QVERIFY(!w->associationMode());
    QCOMPARE(button(w, "Command3D1")->text(), QStringLiteral("&Acessar"));
    QVERIFY(!button(w, "cmdImprimeProprietario")->isHidden());
    QVERIFY(button(w, "cmdNovo")->isHidden());
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("lblaviso"))->isHidden());
    QCOMPARE(w->selectedRow(), 0);
    // The search box starts as one blank with all of it selected, so the first key typed replaces
    // it.
    QCOMPARE(search(w)->text(), QStringLiteral(" "));
    QCOMPARE(search(w)->selectedText(), QStringLiteral(" "));
}

void TstFrmConsCliente::searchWhileTyping()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmConsCliente* w = openLookup(4);
    QLineEdit* box = search(w);
    // Each keystroke adds to the text and searches again from the start of what is typed.
    QTest::keyClicks(box, QStringLiteral("a")); // replaces the selected blank
    QCOMPARE(box->text(), QStringLiteral("a"));
    QCOMPARE(selectedText(w), QStringLiteral("Ana Souza")); // accents count: "Álvaro" does not begin with "a"
    QTest::keyClicks(box, QStringLiteral("N"));
    QCOMPARE(selectedText(w), QStringLiteral("Ana Souza"));
    QTest::keyClicks(box, QStringLiteral("z"));
    // "aNz" matches nothing, so no row stays selected.
    QCOMPARE(w->selectedRow(), -1); // nothing begins with "aNz"
    // setText searches as typing does; "BRU" reaches "bruno Lima" because case is ignored.
    box->setText(QStringLiteral("BRU"));
    QCOMPARE(selectedText(w), QStringLiteral("bruno Lima"));
    // Accented input matches accented names: "fáb" finds "Fábio Neto".
    box->setText(QStringLiteral("fáb"));
    QCOMPARE(selectedText(w), QStringLiteral("Fábio Neto"));
    box->setText(QStringLiteral("hugo alves e mais"));
    QCOMPARE(w->selectedRow(), -1);
    box->clear(); // an empty text begins every entry: the second one is found first
    QCOMPARE(w->selectedRow(), 1);
}

void TstFrmConsCliente::searchFirstEntryTriedLast()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    // A second Álvaro, code 9, sorts before "Álvaro D'Ávila" because "costa" comes before
    // "d'avila", so both match "álv".
    QVERIFY(db.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (9, ?)", {"Álvaro Costa"})));
    frmConsCliente* w = openLookup(4);
    QCOMPARE(entries(w).mid(0, 2), (QStringList{"Álvaro Costa", "Álvaro D'Ávila"}));
    search(w)->setText(QStringLiteral("álv"));
    QCOMPARE(w->selectedRow(), 1); // both begin with it: the second wins
    search(w)->setText(QStringLiteral("ÁLVARO C"));
    QCOMPARE(w->selectedRow(), 0); // only the first: tried last, found
}

void TstFrmConsCliente::namesTheEngineOrdersOtherwise()
{
    // The statement reads the names in the order of their folded copy in the
    // register, which folds fewer letters than the list does ("Ø", "ß", "Ω"):
    // the list keeps its own order, and the search finds in it.
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    // Two of the names differ only in case, two differ in the case of a Greek letter, and one
    // holds a character outside the basic plane, so the list's own fold decides their order.
    const QStringList names{QStringLiteral("Oz Lima"), QStringLiteral("Øyvind Berg"), QStringLiteral("ole Dias"),
                            QStringLiteral("JOÃO REIS"), QStringLiteral("João Reis"), QStringLiteral("Straße Alta"),
                            QStringLiteral("Ωmega Ltda"), QStringLiteral("ωmega SA"), QStringLiteral("Ana \U0001F600")};
    for (int i = 0; i < names.size(); ++i)
        QVERIFY(db.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)", {20 + i, names[i]})));
    // A name whose bytes are not UTF-8 (another tool can write that into a
    // SQLite file) is listed as the text it reads as.
    const bool rawBytes = !db.db.isPostgres();
    if (rawBytes)
        QVERIFY(db.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (40, CAST(X'4F6CFF61' AS TEXT))")));
    QStringList expected = names;
    if (rawBytes)
        expected << QString::fromUtf8("\x4F\x6C\xFF\x61");
    // Builds the expected order with the model's own foldKey and breaks ties with a case-sensitive
    // compare of the originals, so "JOÃO REIS" comes before "João Reis".
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(ClientListModel::foldKey(a), ClientListModel::foldKey(b), Qt::CaseSensitive);
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    frmConsCliente* w = openLookup(4);
    QCOMPARE(entries(w), expected);
    search(w)->setText(QStringLiteral("øy"));
    QCOMPARE(selectedText(w), QStringLiteral("Øyvind Berg"));
    search(w)->setText(QStringLiteral("ω"));
    QCOMPARE(selectedText(w), QStringLiteral("Ωmega Ltda"));
    // Both spellings match; the upper-case one sits first of the pair and is found, which agrees
    // with the search trying the first row last only when row 0 is among the matches.
    search(w)->setText(QStringLiteral("joão r"));
    QCOMPARE(selectedText(w), QStringLiteral("JOÃO REIS"));
    if (rawBytes) {
        // The search text is given as the name reads in the list, and it finds the row with code
        // 40.
        search(w)->setText(QStringLiteral("ol\uFFFD"));
        QCOMPARE(w->listModel()->code(w->selectedRow()), 40);
    }
}

void TstFrmConsCliente::acessarOpensTheClientAndKeepsTheListCurrent()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmConsCliente* w = openLookup(1);
    search(w)->setText(QStringLiteral("ana"));
    QCOMPARE(selectedText(w), QStringLiteral("Ana Souza"));
    bool seen = false;
    // Queues a script that runs on the child screen the next time the shell opens one modally; the
    // click below returns only after the script has run, which is why seen can be checked straight
    // after.
    Shell::pushModalScript([&](QWidget* child) {
        auto* c = qobject_cast<frmCliente*>(child);
        QVERIFY(c);
        seen = true;
        // While the client screen is open, gEstado holds 9 and the screen holds the one selected
        // record, with inclusion disabled.
        QCOMPARE(ctx().gEstado, 9);
        QCOMPARE(c->kind(), 1);
        QCOMPARE(c->recordCount(), 1);
        QCOMPARE(c->findChild<QLineEdit*>(QStringLiteral("txtNome"))->text(), QStringLiteral("Ana Souza"));
        QVERIFY(!c->findChild<QPushButton*>(QStringLiteral("cmdIncluir"))->isEnabled());
        QLineEdit* nome = c->findChild<QLineEdit*>(QStringLiteral("txtNome"));
        nome->selectAll();
        nome->insert(QStringLiteral("Zuleica Souza"));
        c->findChild<QPushButton*>(QStringLiteral("cmdAlterar"))->click();
        c->close();
    });
    button(w, "Command3D1")->click();
    QVERIFY(seen);
    // Closing the client screen puts gEstado back to 0, and saving produced exactly one message.
    QCOMPARE(ctx().gEstado, 0);
    QCOMPARE(seams.messages.texts(), QStringList{"Ok. Gravado!"});
    QCOMPARE(db.db.scalar(Sql("SELECT nm_Cliente FROM CLIENTE WHERE cd_Cliente = 1")).toString(),
             QStringLiteral("Zuleica Souza"));
    // The entry was replaced and sits at its sorted place, selected.
    QCOMPARE(entries(w), (QStringList{"Álvaro D'Ávila", "bruno Lima", "Carla Dias", "Zuleica Souza"}));
    QCOMPARE(w->selectedRow(), 3);
    QCOMPARE(w->listModel()->code(3), 1);
    search(w)->setText(QStringLiteral("zu"));
    QCOMPARE(w->selectedRow(), 3);
}

void TstFrmConsCliente::acessarThenDeleteRemovesTheEntry()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmConsCliente* w = openLookup(1);
    // Selects by code rather than by row, so the test does not depend on where Carla Dias sorts.
    w->selectRow(rowOf(w, 4)); // Carla Dias, owner of one free property
    QPointer<QWidget> opened;
    Shell::pushModalScript([&](QWidget* child) {
        opened = child;
        child->findChild<QPushButton*>(QStringLiteral("cmdExcluir"))->click(); // closes the client screen
    });
    button(w, "Command3D1")->click();
    // Lets the client screen that closed itself after deleting be destroyed, so the QPointer reads
    // null.
    flush();
    QVERIFY(!opened);
    // The confirmation is the only message recorded; no message follows the deletion.
    QCOMPARE(seams.messages.texts(), QStringList{" Confirma exclusão ?"});
    QCOMPARE(db.count("CLIENTE", Sql("cd_Cliente = 4")), 0);
    QCOMPARE(entries(w), (QStringList{"Álvaro D'Ávila", "Ana Souza", "bruno Lima"}));
    // The deleted row was the one selected, so after removal nothing is selected.
    QCOMPARE(w->selectedRow(), -1);
}

void TstFrmConsCliente::doubleClickAcessa()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmConsCliente* w = openLookup(2);
    // The window must be shown before visualRect and the mouse events can reach a row on screen.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    int code = 0;
    Shell::pushModalScript([&](QWidget* child) {
        // Reads the client code at the moment the client screen opens, not after it closes.
        code = ctx().gCdCliente;
        child->close();
    });
    QListView* view = list(w);
    const QRect r = view->visualRect(view->model()->index(1, 0));
    // The single click selects row 1, Hugo Alves in the tenant list (codes 5 and 8); the double
    // click then opens that client.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(code, 8); // Hugo Alves
    QCOMPARE(ctx().gEstado, 0);
}

void TstFrmConsCliente::nothingSelectedDoesNothing()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmConsCliente* w = openLookup(4);
    search(w)->setText(QStringLiteral("xyz"));
    QCOMPARE(w->selectedRow(), -1);
    button(w, "Command3D1")->click();
    // With no row selected, Acessar opens no client screen and leaves gEstado at 0.
    QVERIFY(!Shell::find(QStringLiteral("frmCliente")));
    QCOMPARE(ctx().gEstado, 0);
    w->close();
    flush();
    // Association mode, nothing selected: nothing associated.
    QPointer<frmConsCliente> a = openLookup(4, 16);
    search(a)->setText(QStringLiteral("xyz"));
    button(a, "Command3D1")->click();
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 16")), 0);
    QVERIFY(a);
    // An empty list has nothing selected.
    a->close();
    flush();
    // A second database with no clients seeded, so the guarantor list comes up empty with nothing
    // selected.
    TempDb empty;
    frmConsCliente* e = openLookup(3);
    QCOMPARE(e->listModel()->count(), 0);
    QCOMPARE(e->selectedRow(), -1);
    button(e, "Command3D1")->click();
    QVERIFY(!Shell::find(QStringLiteral("frmCliente")));
}

void TstFrmConsCliente::associationMode()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    // gVenda is raised before opening so the test can see association clear it.
    ctx().gVenda = true;
    QPointer<frmConsCliente> w = openLookup(4, 16);
    QVERIFY(w->associationMode());
    // The caption is the same as in lookup mode for kind 4; only the buttons and the warning
    // change.
    QCOMPARE(w->windowTitle(), QStringLiteral("CLIENTES "));
    QCOMPARE(button(w, "Command3D1")->text(), QStringLiteral("&Associar"));
    QVERIFY(button(w, "cmdImprimeProprietario")->isHidden());
    QVERIFY(!button(w, "cmdNovo")->isHidden());
    auto* aviso = w->findChild<QLabel*>(QStringLiteral("lblaviso"));
    QVERIFY(!aviso->isHidden());
    QCOMPARE(aviso->text(),
             QStringLiteral("IMÓVEL SEM PROPRIETÁRIO. Associe-o a um destes clientes ou cadastre um novo !"));
    QVERIFY(aviso->font().bold() && aviso->font().italic());
    QCOMPARE(entries(w).size(), 8);
    w->selectRow(rowOf(w, 4));
    // Associating writes the owner row, sets gCdCliente to the chosen client, clears gVenda and
    // closes the lookup; it opens no client screen.
    button(w, "Command3D1")->click();
    flush();
    QVERIFY(!w);
    QCOMPARE(ctx().gCdCliente, 4);
    QVERIFY(!ctx().gVenda);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 16 AND cd_Cliente = 4")), 1);
    QVERIFY(!Shell::find(QStringLiteral("frmCliente")));
}

void TstFrmConsCliente::associateReplacesOnlyTheFirstOwner()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmConsCliente* w = openLookup(4, 17);
    w->selectRow(rowOf(w, 8));
    // Property 17 ends with exactly two owner rows: the chosen client 8 and client 2.
    button(w, "Command3D1")->click();
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17")), 2);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17 AND cd_Cliente = 8")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17 AND cd_Cliente = 2")), 1);
}

void TstFrmConsCliente::novoRegistersTheNewOwner()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    QPointer<frmConsCliente> w = openLookup(4, 16);
    bool seen = false;
    // Novo opens the client screen for a new owner: kind 1, gEstado 5, no current client, and the
    // screen in entry state.
    Shell::pushModalScript([&](QWidget* child) {
        auto* c = qobject_cast<frmCliente*>(child);
        QVERIFY(c);
        seen = true;
        QCOMPARE(ctx().gTpCliente, 1);
        QCOMPARE(ctx().gEstado, 5);
        QCOMPARE(ctx().gCdCliente, 0);
        QVERIFY(c->entryState());
        QLineEdit* nome = c->findChild<QLineEdit*>(QStringLiteral("txtNome"));
        nome->insert(QStringLiteral("Proprietária Nova"));
        // The new client takes code 9, the next after the eight seeded clients, and is linked as
        // owner of property 16 before the lookup closes.
        c->findChild<QPushButton*>(QStringLiteral("cmdIncluir"))->click(); // "&Ok" stores and closes
    });
    button(w, "cmdNovo")->click();
    QVERIFY(seen);
    flush();
    QVERIFY(!w);
    QCOMPARE(ctx().gEstado, 0);
    // After Novo, gTpCliente is back at the lookup's kind 4 and gEstado back at 0.
    QCOMPARE(ctx().gTpCliente, 4);
    QCOMPARE(db.db.scalar(Sql("SELECT nm_Cliente FROM CLIENTE WHERE cd_Cliente = 9")).toString(),
             QStringLiteral("Proprietária Nova"));
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 16 AND cd_Cliente = 9")), 1);
    QVERIFY(!Shell::find(QStringLiteral("frmCliente")));
}

void TstFrmConsCliente::printedListTitles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("owners") << 1 << "RELAÇÃO  DE  PROPRIETÁRIOS"
                            << QStringList{"Álvaro D'Ávila", "Ana Souza", "bruno Lima", "Carla Dias"};
    QTest::newRow("tenants") << 2 << "RELAÇÃO  DE  INQUILINOS" << QStringList{"Eduardo Reis", "Hugo Alves"};
    QTest::newRow("guarantors") << 3 << "RELAÇÃO  DE  FIADORES" << QStringList{"Fábio Neto", "Gil Ramos"};
    QTest::newRow("all") << 4 << "RELAÇÃO  DE  CLIENTES  DA  IMOBILIÁRIA"
                         << QStringList{"Álvaro D'Ávila", "Ana Souza", "bruno Lima", "Carla Dias", "Eduardo Reis",
                                        "Fábio Neto", "Gil Ramos", "Hugo Alves"};
}

void TstFrmConsCliente::printedListTitles()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    PrinterGuard printers;
    QVERIFY(seedClients(db.db));
    frmConsCliente* w = openLookup(kind);
    // The search finds nothing, yet the print still lists every client of the kind.
    search(w)->setText(QStringLiteral("zz")); // the search does not narrow the printed list
    button(w, "cmdImprimeProprietario")->click();
    QCOMPARE(printers.factory.created(), 1);
    const auto log = printers.factory.last();
    QVERIFY(log->ended());
    QCOMPARE(log->pages(), 1);
    // Each page prints the kind's title, the names in list order, and a footer made of kTitulo
    // followed by the page number.
    QCOMPARE(nonEmpty(log->strings()), QStringList{title} + names + QStringList{kTitulo + "  página 1"});
    const PrintedText* t = log->find(title);
    QVERIFY(t);
    // The title is placed at 1500 by 800 in size 22 and the names in size 10, on a portrait page;
    // exactly one Escape event is recorded, with value 1.
    QCOMPARE(t->x, 1500.0);
    QCOMPARE(t->y, 800.0);
    QCOMPARE(t->fontSize, 22.0);
    QCOMPARE(log->find(names.first())->fontSize, 10.0);
    QCOMPARE(log->orientation(), PagePrinter::kPortrait);
    QCOMPARE(log->events(PrinterEvent::Escape).size(), 1);
    QCOMPARE(log->events(PrinterEvent::Escape).first().value, 1);
}

void TstFrmConsCliente::printedListPages()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    PrinterGuard printers;
    QStringList names;
    // Pads the numbers to three digits ("Cliente 001" to "Cliente 055"), so text order equals
    // number order.
    for (int i = 1; i <= 55; ++i) {
        names << QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY(db.db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (?, ?)", {i, names.last()})));
    }
    frmConsCliente* w = openLookup(4);
    button(w, "cmdImprimeProprietario")->click();
    const auto log = printers.factory.last();
    QVERIFY(log);
    QCOMPARE(log->pages(), 2);
    const QString title = QStringLiteral("RELAÇÃO  DE  CLIENTES  DA  IMOBILIÁRIA");
    // A page holds 54 names, so 55 clients give two pages; the second page repeats the title and
    // carries only the 55th name and its own page footer.
    QCOMPARE(nonEmpty(log->stringsOnPage(1)), QStringList{title} + names.mid(0, 54) + QStringList{kTitulo + "  página 1"});
    QCOMPARE(nonEmpty(log->stringsOnPage(2)), (QStringList{title, names.last(), kTitulo + "  página 2"}));
}

void TstFrmConsCliente::consultaCannotAssociate()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    // Privilege 1 hides both Novo and Associar even in association mode.
    ctx().gCdPrivilegio = 1;
    frmConsCliente* w = openLookup(4, 16);
    QVERIFY(button(w, "cmdNovo")->isHidden());
    QVERIFY(button(w, "Command3D1")->isHidden());
    w->selectRow(0);
    // Forcing the hidden buttons enabled and clicking them still associates nothing and opens no
    // client screen: the screen refuses these actions itself, not only by hiding them.
    button(w, "Command3D1")->setEnabled(true);
    button(w, "Command3D1")->click();
    button(w, "cmdNovo")->setEnabled(true);
    button(w, "cmdNovo")->click();
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 16")), 0);
    QVERIFY(!Shell::find(QStringLiteral("frmCliente")));
    w->close();
    flush();
    // Looking up stays open to them.
    frmConsCliente* l = openLookup(4);
    // In plain lookup the same privilege keeps Acessar and printing visible.
    QVERIFY(!button(l, "Command3D1")->isHidden());
    QVERIFY(!button(l, "cmdImprimeProprietario")->isHidden());
}

void TstFrmConsCliente::hintsAndSair()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    QPointer<frmConsCliente> w = openLookup(4, 16);
    // Sends an Enter event straight to the widget, which is enough to set the shell hint without
    // moving the mouse.
    auto point = [](QWidget* target) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(target, &enter);
    };
    const QList<QPair<const char*, QString>> hints{
        {"Command3D1", QStringLiteral(" Acessa aos dados do cliente")},
        {"cmdNovo", QStringLiteral("Cadastra novo cliente")},
        {"cmdImprimeProprietario", QStringLiteral("Imprime os dados do cliente")},
        {"cmdSair", QStringLiteral("Retorna à tela anterior")},
    };
    for (const auto& h : hints) {
        point(button(w, h.first));
        QCOMPARE(Shell::hint(), h.second);
    }
    point(list(w)->viewport());
    // The list shows a single blank as its hint.
    QCOMPARE(Shell::hint(), QStringLiteral(" "));
    // Points at Novo before Sair so that leaving has a hint to clear: after the screen closes, the
    // hint is back to a blank and nothing was associated.
    point(button(w, "cmdNovo"));
    button(w, "cmdSair")->click();
    flush();
    QVERIFY(!w);
    QCOMPARE(Shell::hint(), QStringLiteral(" "));
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 16")), 0);
}

void TstFrmConsCliente::unreadableRegisterSaysSo()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    // Dropping the table makes reading the clients fail.
    QVERIFY(db.db.exec(Sql("DROP TABLE CLIENTE")));
    frmConsCliente* w = openLookup(4);
    // The failure gives one message and an empty list, but the screen still opens.
    QCOMPARE(seams.messages.texts(),
             QStringList{"Não foi possível ler os clientes do banco de dados - tente de novo"});
    QCOMPARE(w->listModel()->count(), 0);
}

QTEST_MAIN(TstFrmConsCliente)
#include "tst_frmconscliente.moc"
