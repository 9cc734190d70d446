// The client record screen driven through its controls: opening by kind,
// browsing, adding, changing under the lock, deleting under the lease rules,
// printing, the property and new-owner handshakes, and bad input.
#include "ClientFixture.h"
#include "TestSupport.h"

#include "clients/ClientListModel.h"
#include "clients/ClienteStore.h"
#include "clients/frmCliente.h"
#include "clients/frmConsCliente.h"
#include "common/ReportEngine.h"
#include "data/EditLock.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// What the property and buyer-interest screens were opened with.
struct Opened {
    int count = 0;
    int tpCliente = -1;
    int cdCliente = -1;
};
Opened g_imovel;
Opened g_interesse;

// Stand-ins for the screens this one opens, so that the handshake can be
// observed without them.
QWidget* makeStandIn(const char* name, Opened& seen)
{
    // The factory runs when the client screen opens the named screen. Reading the context here
    // records exactly what the client screen had published by then.
    ++seen.count;
    seen.tpCliente = ctx().gTpCliente;
    seen.cdCliente = ctx().gCdCliente;
    auto* w = new Screen;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
[[maybe_unused]] const bool g_registered =
    registerScreen("frmImovel", []() { return makeStandIn("frmImovel", g_imovel); })
    && registerScreen("frmInt_Compra", []() { return makeStandIn("frmInt_Compra", g_interesse); });

void flush() { test::flushEvents(); }

// Closes whatever a test left open.
struct ScreenGuard : test::ScreenCloser {
    // Closes any of these four screens still open when the guard leaves scope, so a failing test
    // does not leave windows behind for the next one.
    ScreenGuard() : ScreenCloser({QStringLiteral("frmCliente"), QStringLiteral("frmConsCliente"), QStringLiteral("frmImovel"), QStringLiteral("frmInt_Compra")}) {}
};

// Sets the four context values the screen reads when it opens, then opens it through the shell.
// estado 5 with a property is the new-owner mode and 9 is the lookup mode used below. The cast
// gives null if something else comes back.
frmCliente* openClient(int kind, int estado = 0, int imovel = 0, int cliente = 0)
{
    ScreenContext& c = ctx();
    c.gTpCliente = kind;
    c.gEstado = estado;
    c.gCdImovel = imovel;
    c.gCdCliente = cliente;
    return qobject_cast<frmCliente*>(Shell::open(QStringLiteral("frmCliente")));
}

// Like the three finders below, this returns null when no child has that name and type.
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
QPlainTextEdit* remarks(QWidget* w) { return w->findChild<QPlainTextEdit*>(QStringLiteral("txtObservacao")); }
QComboBox* civil(QWidget* w) { return w->findChild<QComboBox*>(QStringLiteral("cboEstCivil")); }

// Gives an empty string when no client has the code, since a missing row converts to empty text.
QString name(TempDb& db, int code)
{
    return db.db.scalar(Sql("SELECT nm_Cliente FROM CLIENTE WHERE cd_Cliente = ?", {code})).toString();
}

// Enabled state of first, previous, next, last.
QList<bool> navStates(QWidget* w)
{
    // The order is always first, previous, next, last, matching the lists compared in the tests.
    return {button(w, "cmdFirst")->isEnabled(), button(w, "cmdPrev")->isEnabled(), button(w, "cmdNext")->isEnabled(),
            button(w, "cmdLast")->isEnabled()};
}

void setText(QWidget* w, const char* name, const QString& text)
{
    // Typed as the user types (accents and all): replaces the selection.
    QLineEdit* b = box(w, name);
    // Replaces the whole content the way typing over a selection does, so the box's length limit
    // applies. An empty text deletes the selection instead of inserting nothing.
    b->selectAll();
    if (text.isEmpty())
        b->del();
    else
        b->insert(text);
}

} // namespace

// Each slot builds a SeamGuard, whose messages record every message box and serve queued answers,
// a seeded or empty TempDb, and a ScreenGuard.
class TstFrmCliente : public QObject {
    Q_OBJECT

private slots:
    void opensByKind_data();
    void opensByKind();
    void emptyTableAndFirstCode();
    void newClientDefaultsAndStoredColumns();
    void cancelledCodeIsNotGivenBack();
    void cancelOnAnEmptySetKeepsEntering();
    void nameIsRequired_data();
    void nameIsRequired();
    void badDatesAreRefused_data();
    void badDatesAreRefused();
    void dateCheckOnLeavingTheBox();
    void emailCheckedWhenSaved_data();
    void emailCheckedWhenSaved();
    void civilStateCodes();
    void changeUnderTheLock();
    void lockHeldByAnotherWorkstation();
    void lockOnAPropertyDoesNotBlock();
    void remarksDoNotGrow();
    void remarksLimit();
    void longNameAndQuotes();
    void navigationStates();
    void tenantKindButtons();
    void deleteRefused_data();
    void deleteRefused();
    void deleteAnswerNo();
    void deleteOwnerOfLeasedOnly();
    void deleteOwnerWithOneLeased();
    void deleteOwnerOfFreeProperties();
    void deleteLastClientClearsForm();
    void twoWorkstationsAddingAtOnce();
    void newClientModeForPropertyWithoutOwner();
    void newClientModeCancelCloses();
    void failedStoreLeavesNothingHalfWritten();
    void failedDeleteLeavesEverything();
    void newOwnerHandshakeNewClient();
    void newOwnerHandshakeAssociate();
    void printsTheClientSheet();
    void imoveisOpensThePropertyScreen();
    void imoveisBuyerFlavour();
    void consultaOnlyLooks();
    void hints();
    void closingClearsHintAndBuyerFlag();
};

void TstFrmCliente::opensByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("imovel");
    QTest::addColumn<int>("cliente");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("firstName");

    // Kind 1 gives owners 1, 4, 2, 3 in name order, with "Ana Souza" first. The following rows use
    // the fixture roles the same way: tenants 5 and 8, guarantors 6 and 7, and owners 4 and 2 of
    // property 17.
    QTest::newRow("owners") << 1 << 0 << 0 << "CLIENTE PROPRIETÁRIO " << 4 << "Ana Souza";
    QTest::newRow("tenants") << 2 << 0 << 0 << "CLIENTE INQUILINO " << 2 << "Eduardo Reis";
    QTest::newRow("guarantors") << 3 << 0 << 0 << "CLIENTE FIADOR " << 2 << "Fábio Neto";
    // Kinds 4 and 5 open with the title "CLIENTE", although the store's screen caption for them is
    // empty.
    QTest::newRow("all") << 4 << 0 << 0 << "CLIENTE" << 8 << "Ana Souza";
    QTest::newRow("buyers") << 5 << 0 << 0 << "CLIENTE" << 8 << "Ana Souza";
    QTest::newRow("owners of a property") << 6 << 17 << 0 << "CLIENTE PROPRIETÁRIO " << 2 << "Carla Dias";
    // A client code with the tenant kind opens just that tenant: one record.
    QTest::newRow("one tenant") << 2 << 0 << 8 << "CLIENTE INQUILINO " << 1 << "Hugo Alves";
}

// Opening publishes the shown client's code into ctx().gCdCliente and reads the counter, 8 here.
// The remark "obs N" is shown with its extra trailing blank.
void TstFrmCliente::opensByKind()
{
    QFETCH(int, kind);
    QFETCH(int, imovel);
    QFETCH(int, cliente);
    QFETCH(QString, caption);
    QFETCH(int, records);
    QFETCH(QString, firstName);
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(kind, 0, imovel, cliente);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(w->recordCount(), records);
    QCOMPARE(box(w, "txtNome")->text(), firstName);
    QCOMPARE(ctx().gCdCliente, w->currentCode());
    QVERIFY(w->currentCode() > 0);
    QCOMPARE(w->counter(), 8);
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Novo"));
    QCOMPARE(button(w, "cmdAlterar")->text(), QStringLiteral("&Alterar"));
    QCOMPARE(remarks(w)->toPlainText(), QStringLiteral("obs %1 ").arg(ctx().gCdCliente));
    QVERIFY(!w->entryState());
}

// With no clients the title is "CLIENTE", and navigation, delete and the property button are all
// off. A null remark shows as one blank. The first new client takes code 1, one above counter 0.
void TstFrmCliente::emptyTableAndFirstCode()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    frmCliente* w = openClient(1);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("CLIENTE"));
    QCOMPARE(w->counter(), 0);
    QCOMPARE(navStates(w), (QList<bool>{false, false, false, false}));
    QVERIFY(!button(w, "cmdExcluir")->isEnabled());
    QVERIFY(!button(w, "cmdimovel")->isEnabled());
    QCOMPARE(remarks(w)->toPlainText(), QStringLiteral(" "));
    QCOMPARE(civil(w)->currentIndex(), -1);

    button(w, "cmdIncluir")->click();
    QVERIFY(w->entryState());
    setText(w, "txtNome", QStringLiteral("Primeiro Cliente"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    QCOMPARE(name(db, 1), QStringLiteral("Primeiro Cliente"));
    QCOMPARE(ctx().gCdCliente, 1);
    QVERIFY(!w->entryState());
    QCOMPARE(w->recordCount(), 1);
}

// Entering renames the buttons to "&Ok" and "&Cancela" and turns navigation and delete off. It
// proposes code 9 at once through ctx().gCdCliente, before anything is stored.
void TstFrmCliente::newClientDefaultsAndStoredColumns()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(4);
    button(w, "cmdIncluir")->click();
    QVERIFY(w->entryState());
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Ok"));
    QCOMPARE(button(w, "cmdAlterar")->text(), QStringLiteral("&Cancela"));
    QVERIFY(button(w, "cmdAlterar")->isEnabled());
    QCOMPARE(navStates(w), (QList<bool>{false, false, false, false}));
    QVERIFY(!button(w, "cmdExcluir")->isEnabled());
    QCOMPARE(ctx().gCdCliente, 9);
    // Defaults of a new client; everything else empty.
    QCOMPARE(box(w, "txtNacionalidade")->text(), QStringLiteral("Brasileira"));
    QCOMPARE(box(w, "txtcidade")->text(), QStringLiteral("Florianópolis"));
    QCOMPARE(box(w, "txtCidadeComl")->text(), QStringLiteral("Florianópolis"));
    QCOMPARE(box(w, "TxtUf")->text(), QStringLiteral("SC"));
    QCOMPARE(box(w, "txtUFComl")->text(), QStringLiteral("SC"));
    QVERIFY(box(w, "txtNome")->text().isEmpty());
    QVERIFY(box(w, "txtNuLogr")->text().isEmpty());
    QCOMPARE(civil(w)->currentIndex(), -1);

    setText(w, "txtNome", QStringLiteral("João D'Ávila"));
    setText(w, "txtDtNasc", QStringLiteral("14/03/1968"));
    setText(w, "txtTel", QStringLiteral("(48) 3222-1010"));
    // Index 1 ("Solteiro") is stored as code 2, one above the index.
    civil(w)->setCurrentIndex(1);
    remarks(w)->setPlainText(QStringLiteral("cliente antigo"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"Ok. Gravado!"});

    const RecordSet rs = db.db.query(Sql("SELECT * FROM CLIENTE WHERE cd_Cliente = 9"));
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.text("nm_Cliente"), QStringLiteral("João D'Ávila"));
    QCOMPARE(rs.date("dt_Nascimento"), QDate(1968, 3, 14));
    QVERIFY(rs.isNull("dt_NascConjuge"));
    QCOMPARE(rs.intValue("cd_EstadoCivil"), 2);
    QCOMPARE(rs.text("nu_FoneRes"), QStringLiteral("(48) 3222-1010"));
    QCOMPARE(rs.text("de_Nacionalidade"), QStringLiteral("Brasileira"));
    QCOMPARE(rs.text("cd_UfComl"), QStringLiteral("SC"));
    // Empty boxes are stored as empty text, not as nothing.
    QVERIFY(!rs.isNull("de_Profissao"));
    QCOMPARE(rs.text("de_Profissao"), QString());
    QCOMPARE(rs.text("de_Observacao"), QStringLiteral("cliente antigo "));
    // The screen shows the stored client.
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("João D'Ávila"));
    QCOMPARE(box(w, "txtDtNasc")->text(), QStringLiteral("14/03/1968"));
    QCOMPARE(w->counter(), 9);
}

// Cancelling an entry goes back to the record shown before it (Ana, code 1) and stores nothing.
// The next entry then gets 10, not 9. The code proposed for the cancelled entry is not reused, and
// no LOG_MOVIMENTO row remains.
void TstFrmCliente::cancelledCodeIsNotGivenBack()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(4);
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Ana Souza"));
    button(w, "cmdIncluir")->click();
    setText(w, "txtNome", QStringLiteral("Descartado"));
    button(w, "cmdAlterar")->click(); // "&Cancela"
    QVERIFY(!w->entryState());
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Ana Souza")); // the record shown before
    QCOMPARE(ctx().gCdCliente, 1);
    QCOMPARE(db.count("CLIENTE"), 8);
    button(w, "cmdIncluir")->click();
    setText(w, "txtNome", QStringLiteral("Segundo"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(db.count("CLIENTE", Sql("cd_Cliente = 10 AND nm_Cliente = 'Segundo'")), 1);
    QCOMPARE(db.count("CLIENTE", Sql("cd_Cliente = 9")), 0);
    QCOMPARE(db.count("LOG_MOVIMENTO"), 0);
}

// With an empty set, "&Cancela" has no record to return to. The form is cleared and stays in
// entry, and the next "&Ok" stores code 1.
void TstFrmCliente::cancelOnAnEmptySetKeepsEntering()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    frmCliente* w = openClient(1);
    button(w, "cmdIncluir")->click();
    button(w, "cmdAlterar")->click();
    // Nothing to go back to: the form is cleared and the entry goes on.
    QVERIFY(w->entryState());
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Ok"));
    QCOMPARE(w->windowTitle(), QStringLiteral("CLIENTE"));
    setText(w, "txtNome", QStringLiteral("Depois do cancela"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    QCOMPARE(name(db, 1), QStringLiteral("Depois do cancela"));
    QVERIFY(!w->entryState());
}

// A name of blanks only counts as empty, both for a new client and for a stored one.
void TstFrmCliente::nameIsRequired_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("only blanks") << QStringLiteral("    ");
}

void TstFrmCliente::nameIsRequired()
{
    QFETCH(QString, typed);
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(4);
    button(w, "cmdIncluir")->click();
    setText(w, "txtNome", typed);
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"Informe o nome do cliente"});
    QVERIFY(w->entryState());
    QCOMPARE(db.count("CLIENTE"), 8);
    // Blanking the name of a stored client is refused too.
    button(w, "cmdAlterar")->click();
    QVERIFY(!w->entryState());
    setText(w, "txtNome", typed);
    button(w, "cmdAlterar")->click();
    QCOMPARE(seams.messages.last(), QStringLiteral("Informe o nome do cliente"));
    QCOMPARE(name(db, 1), QStringLiteral("Ana Souza"));
    QCOMPARE(db.count("LOG_MOVIMENTO"), 0);
}

// Both date boxes give the same birth-date message. 31 February is an impossible date, and 32
// January is out of range.
void TstFrmCliente::badDatesAreRefused_data()
{
    QTest::addColumn<QString>("dateBox");
    QTest::addColumn<QString>("typed");
    QTest::newRow("31 February") << "txtDtNasc" << "31/02/1990";
    QTest::newRow("a word") << "txtDtNasc" << "ontem";
    QTest::newRow("spouse date") << "txtNascConjuge" << "32/01/1980";
}

void TstFrmCliente::badDatesAreRefused()
{
    QFETCH(QString, dateBox);
    QFETCH(QString, typed);
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(4);
    button(w, "cmdIncluir")->click();
    setText(w, "txtNome", QStringLiteral("Com data errada"));
    setText(w, qPrintable(dateBox), typed);
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"data de nascimento inválida, verifique"});
    QCOMPARE(db.count("CLIENTE"), 8);
    QVERIFY(w->entryState());
    // Corrected, it is stored.
    setText(w, qPrintable(dateBox), QStringLiteral("28/02/1990"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    // A corrected date is stored as ISO text, "1990-02-28", in the column that matches the box.
    const QString column = dateBox == QLatin1String("txtDtNasc") ? QStringLiteral("dt_Nascimento")
                                                                 : QStringLiteral("dt_NascConjuge");
    QCOMPARE(db.db.scalar(Sql(QStringLiteral("SELECT %1 FROM CLIENTE WHERE cd_Cliente = 9").arg(column))).toString(),
             QStringLiteral("1990-02-28"));
}

// Five malformed addresses, each refused on saving. Either wording of the refusal is accepted.
void TstFrmCliente::emailCheckedWhenSaved_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("no at sign") << "fulano.exemplo.com.br";
    QTest::newRow("two at signs") << "fulano@@exemplo.com.br";
    QTest::newRow("blank inside") << "fulano de tal@exemplo.com.br";
    QTest::newRow("no domain") << "fulano@exemplo";
    QTest::newRow("two addresses") << "a@exemplo.com.br, b@exemplo.com.br";
}

void TstFrmCliente::emailCheckedWhenSaved()
{
    QFETCH(QString, typed);
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(4);
    button(w, "cmdIncluir")->click();
    setText(w, "txtNome", QStringLiteral("Com e-mail"));
    setText(w, "txtEmail", typed);
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.texts().size(), 1);
    QVERIFY2(seams.messages.last().contains(QStringLiteral("E-mail inválido"), Qt::CaseInsensitive)
                 || seams.messages.last().contains(QStringLiteral("Endereço de e-mail inválido")),
             qPrintable(seams.messages.last()));
    QCOMPARE(db.count("CLIENTE"), 8);
    QVERIFY(w->entryState());
    // Corrected, it is stored; an empty box stays allowed.
    setText(w, "txtEmail", QStringLiteral("  com.email@exemplo.com.br "));
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    QCOMPARE(db.db.scalar(Sql("SELECT de_Email FROM CLIENTE WHERE cd_Cliente = 9")).toString(),
             QStringLiteral("com.email@exemplo.com.br"));
}

// Real focus changes need an active window, hence the wait. The short qWait leaves time for a
// check posted on focus-out to show any message before the empty-list check.
void TstFrmCliente::dateCheckOnLeavingTheBox()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(4);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QLineEdit* nasc = box(w, "txtDtNasc");
    QLineEdit* conj = box(w, "txtNascConjuge");
    // Filled birth date, empty spouse date: leaving either says nothing.
    nasc->setFocus();
    nasc->setText(QStringLiteral("01/01/1970"));
    conj->setFocus();
    QTRY_VERIFY(conj->hasFocus());
    box(w, "txtProfissao")->setFocus();
    QTRY_VERIFY(box(w, "txtProfissao")->hasFocus());
    QTest::qWait(20);
    QVERIFY(seams.messages.shown.isEmpty());
    // A word in the birth date box: the message, and the focus comes back.
    nasc->setFocus();
    QTRY_VERIFY(nasc->hasFocus());
    nasc->setText(QStringLiteral("ontem"));
    box(w, "txtProfissao")->setFocus();
    QTRY_COMPARE(seams.messages.last(), QStringLiteral("data de nascimento inválida, verifique"));
    // After the refusal, focus is put back into the birth-date box.
    QTRY_VERIFY(nasc->hasFocus());
}

// A stored 0 shows as no selection. Index 4 ("Outros") saves as 5. "&Alterar" saves the shown
// fields without a separate edit step.
void TstFrmCliente::civilStateCodes()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    QVERIFY(db.db.exec(Sql("UPDATE CLIENTE SET cd_EstadoCivil = 0 WHERE cd_Cliente = 1")));
    frmCliente* w = openClient(4);
    QCOMPARE(civil(w)->count(), 5);
    QCOMPARE(civil(w)->itemText(2), QStringLiteral("Viúvo"));
    QCOMPARE(civil(w)->currentIndex(), -1); // stored 0: nothing chosen
    civil(w)->setCurrentIndex(4);
    button(w, "cmdAlterar")->click();
    QCOMPARE(db.db.scalar(Sql("SELECT cd_EstadoCivil FROM CLIENTE WHERE cd_Cliente = 1")).toInt(), 5);
    // A new client whose civil state is not chosen is stored with 0.
    button(w, "cmdIncluir")->click();
    setText(w, "txtNome", QStringLiteral("Sem estado civil"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(db.db.scalar(Sql("SELECT cd_EstadoCivil FROM CLIENTE WHERE cd_Cliente = 9")).toInt(), 0);
}

// The user code is set so that the save runs under a lock. Afterwards no LOG_MOVIMENTO row is left
// and the form shows the new name.
void TstFrmCliente::changeUnderTheLock()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    ctx().gCdUsuario = 3;
    frmCliente* w = openClient(4);
    // With kind 4 the name order is Ana, Carla, and so on, so one step forward reaches client 4.
    button(w, "cmdNext")->click(); // Carla Dias
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Carla Dias"));
    setText(w, "txtNome", QStringLiteral("Carla Dias D'Ávila"));
    setText(w, "txtProfissao", QStringLiteral("Engenheira"));
    button(w, "cmdAlterar")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"Ok. Gravado!"});
    QCOMPARE(name(db, 4), QStringLiteral("Carla Dias D'Ávila"));
    QCOMPARE(db.db.scalar(Sql("SELECT de_Profissao FROM CLIENTE WHERE cd_Cliente = 4")).toString(),
             QStringLiteral("Engenheira"));
    QCOMPARE(db.count("LOG_MOVIMENTO"), 0);
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Carla Dias D'Ávila"));
    // Browsing away and back shows what was stored.
    button(w, "cmdFirst")->click();
    button(w, "cmdNext")->click();
    QCOMPARE(box(w, "txtProfissao")->text(), QStringLiteral("Engenheira"));
    QCOMPARE(w->currentCode(), 4);
}

// A LOG_MOVIMENTO row for client 1 blocks the save with the critical lock message. This holds for
// holder 7 and also for 3, the current user. The lock row itself stays. The screen is closed and
// events flushed so that each pass opens a new one.
void TstFrmCliente::lockHeldByAnotherWorkstation()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    ctx().gCdUsuario = 3;
    // The same user counts as another holder too: the row alone decides.
    for (int holder : {7, 3}) {
        seams.messages.clear();
        QVERIFY(db.db.exec(Sql("DELETE FROM LOG_MOVIMENTO")));
        QVERIFY(db.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_cliente, cd_corretor) VALUES (1, ?)", {holder})));
        frmCliente* w = openClient(4);
        setText(w, "txtNome", QStringLiteral("Não pode"));
        button(w, "cmdAlterar")->click();
        QCOMPARE(seams.messages.texts(), QStringList{EditLock::kMsgCliente});
        QCOMPARE(seams.messages.shown.last().icon, MsgIcon::Critical);
        QCOMPARE(name(db, 1), QStringLiteral("Ana Souza"));
        QCOMPARE(db.count("LOG_MOVIMENTO", Sql("cd_cliente = 1 AND cd_corretor = ?", {holder})), 1);
        w->close();
        flush();
    }
}

// A property lock with cd_imovel 1 is no lock on client 1: the save goes through, and the row
// stays.
void TstFrmCliente::lockOnAPropertyDoesNotBlock()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    QVERIFY(db.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_imovel, cd_corretor) VALUES (1, 9)")));
    frmCliente* w = openClient(4);
    setText(w, "txtNome", QStringLiteral("Ana Souza Lima"));
    button(w, "cmdAlterar")->click();
    QCOMPARE(seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    QCOMPARE(name(db, 1), QStringLiteral("Ana Souza Lima"));
    QCOMPARE(db.count("LOG_MOVIMENTO"), 1); // the property lock stays
}

// "abc" shows as "abc " and saves back as "abc " however many times. After the reload the box
// holds "abc  ", the stored blank plus the shown one.
void TstFrmCliente::remarksDoNotGrow()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    QVERIFY(db.db.exec(Sql("UPDATE CLIENTE SET de_Observacao = 'abc' WHERE cd_Cliente = 1")));
    frmCliente* w = openClient(4);
    QCOMPARE(remarks(w)->toPlainText(), QStringLiteral("abc "));
    for (int i = 0; i < 3; ++i)
        button(w, "cmdAlterar")->click();
    QCOMPARE(db.db.scalar(Sql("SELECT de_Observacao FROM CLIENTE WHERE cd_Cliente = 1")).toString(),
             QStringLiteral("abc "));
    QCOMPARE(remarks(w)->toPlainText(), QStringLiteral("abc  "));
    // A NULL remark stays a single blank however often it is saved.
    button(w, "cmdNext")->click();
    QVERIFY(db.db.exec(Sql("UPDATE CLIENTE SET de_Observacao = NULL WHERE cd_Cliente = 4")));
    button(w, "cmdAlterar")->click();
    button(w, "cmdAlterar")->click();
    QCOMPARE(db.db.scalar(Sql("SELECT de_Observacao FROM CLIENTE WHERE cd_Cliente = 4")).toString(),
             QStringLiteral("obs 4 "));
}

// The remark box takes at most 200 characters. Of "yz!" typed after 199 x, only y fits. It is
// stored with the usual trailing blank, 201 characters in all.
void TstFrmCliente::remarksLimit()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(4);
    QPlainTextEdit* obs = remarks(w);
    obs->setPlainText(QString(199, QLatin1Char('x')));
    QTextCursor c = obs->textCursor();
    c.movePosition(QTextCursor::End);
    obs->setTextCursor(c);
    QTest::keyClicks(obs, QStringLiteral("yz!"));
    QCOMPARE(obs->toPlainText(), QString(199, QLatin1Char('x')) + QLatin1Char('y'));
    button(w, "cmdAlterar")->click();
    const QString stored = db.db.scalar(Sql("SELECT de_Observacao FROM CLIENTE WHERE cd_Cliente = 1")).toString();
    QCOMPARE(stored, QString(199, QLatin1Char('x')) + QStringLiteral("y "));
}

// The name box keeps only the first 50 characters. The stored name is that prefix, apostrophe and
// accents included, and one row is added.
void TstFrmCliente::longNameAndQuotes()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(4);
    button(w, "cmdIncluir")->click();
    const QString fifty = QStringLiteral("Maria D'Ávila Conceição Ñúñez Ü") + QString(50, QLatin1Char('a'));
    setText(w, "txtNome", fifty);
    QCOMPARE(box(w, "txtNome")->text().size(), 50); // the box takes at most 50
    button(w, "cmdIncluir")->click();
    QCOMPARE(name(db, 9), fifty.left(50));
    QCOMPARE(db.count("CLIENTE"), 9);
}

// The kind 1 order is Ana, Carla, bruno, Álvaro. Enabling next by hand and clicking it on the last
// record neither moves nor reloads, so the typed text stays. Previous from there reaches bruno.
void TstFrmCliente::navigationStates()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(1); // Ana, Carla, bruno, Álvaro
    QCOMPARE(navStates(w), (QList<bool>{true, true, true, true}));
    button(w, "cmdLast")->click();
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Álvaro D'Ávila"));
    QCOMPARE(navStates(w), (QList<bool>{true, true, false, false}));
    QCOMPARE(ctx().gCdCliente, 3);
    // Next on the last: the last stays shown, next and last off.
    setText(w, "txtNome", QStringLiteral("digitado"));
    button(w, "cmdNext")->setEnabled(true);
    button(w, "cmdNext")->click();
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("digitado")); // not shown again
    QCOMPARE(navStates(w), (QList<bool>{true, true, false, false}));
    button(w, "cmdPrev")->click();
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("bruno Lima"));
    QCOMPARE(navStates(w), (QList<bool>{true, true, true, true}));
    button(w, "cmdFirst")->click();
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Ana Souza"));
    QCOMPARE(navStates(w), (QList<bool>{false, false, true, true}));
    // Enabling previous by hand on the first record changes nothing: Ana stays shown and first and
    // previous stay off.
    button(w, "cmdPrev")->setEnabled(true);
    button(w, "cmdPrev")->click();
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Ana Souza"));
    QCOMPARE(navStates(w), (QList<bool>{false, false, true, true}));
    button(w, "cmdNext")->click();
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Carla Dias"));
    QCOMPARE(navStates(w), (QList<bool>{true, true, true, true}));
}

void TstFrmCliente::tenantKindButtons()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    // Expected enabled state of new, delete and the property button for one kind, property and
    // client.
    struct Case {
        int kind, imovel, cliente;
        bool novo, excluir, imoveis;
    };
    const Case cases[] = {
        {2, 0, 5, false, false, true},  // a tenant, no property current
        {2, 10, 0, false, false, false}, // a tenant of a property
        {3, 0, 0, false, false, false},  // guarantors
        {4, 0, 0, true, true, false},    // all clients
        {1, 0, 0, true, true, true},     // owners
        {1, 14, 0, true, true, true},    // owners, property current
        {5, 0, 0, true, true, true},     // buyers
    };
    for (const Case& c : cases) {
        frmCliente* w = openClient(c.kind, 0, c.imovel, c.cliente);
        QVERIFY(w);
        QCOMPARE(button(w, "cmdIncluir")->isEnabled(), c.novo);
        QCOMPARE(button(w, "cmdExcluir")->isEnabled(), c.excluir);
        QCOMPARE(button(w, "cmdimovel")->isEnabled(), c.imoveis);
        QVERIFY(button(w, "cmdAlterar")->isEnabled());
        w->close();
        flush();
    }
    // Lookup mode offers no new client.
    frmCliente* w = openClient(4, 9, 0, 4);
    QVERIFY(!button(w, "cmdIncluir")->isEnabled());
    QVERIFY(button(w, "cmdExcluir")->isEnabled());
}

void TstFrmCliente::deleteRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("client");
    QTest::addColumn<QString>("message");
    // Both are refused because of a running lease (5 rents 10, 6 guarantees it). The
    // information-icon message is shown and nothing is deleted.
    QTest::newRow("tenant") << 4 << 5 << "Exclusão proibida - este cliente é inquilino atualmente ";
    QTest::newRow("guarantor") << 4 << 6 << "Exclusão proibida - este cliente é fiador atualmente ";
}

void TstFrmCliente::deleteRefused()
{
    QFETCH(int, kind);
    QFETCH(int, client);
    QFETCH(QString, message);
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(kind, 0, 0, client);
    button(w, "cmdExcluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{message});
    QCOMPARE(seams.messages.shown.last().icon, MsgIcon::Information);
    QCOMPARE(db.count("CLIENTE"), 8);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL"), 8);
}

// The queued No answers the critical Yes/No confirmation. Client 2 and its four links (12, 13, 15,
// 17) stay.
void TstFrmCliente::deleteAnswerNo()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(4, 0, 0, 2);
    seams.messages.answers.enqueue(MsgAnswer::No);
    button(w, "cmdExcluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{" Confirma exclusão ?"});
    QCOMPARE(seams.messages.shown.last().buttons, MsgButtons::YesNo);
    QCOMPARE(seams.messages.shown.last().icon, MsgIcon::Critical);
    QCOMPARE(db.count("CLIENTE"), 8);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Cliente = 2")), 4);
}

// Client 3 owns only 14, leased to 8. With no answer queued the question goes ahead, but the
// leased link stays and so does the client, still shown on the form.
void TstFrmCliente::deleteOwnerOfLeasedOnly()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(1, 0, 0, 3);
    button(w, "cmdExcluir")->click();
    QCOMPARE(seams.messages.texts(),
             (QStringList{"Algum dos imóveis deste cliente está locado. Confirma a exclusão dos demais ?",
                          "Exclusao ok - demais imóveis permanecem cadastrados, porém sem proprietário"}));
    QCOMPARE(db.count("CLIENTE", Sql("cd_Cliente = 3")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Cliente = 3 AND cd_Imovel = 14")), 1);
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Álvaro D'Ávila"));
}

// Client 1 loses only the free 11, which is marked false. Client 1 and the leased link to 10 stay.
void TstFrmCliente::deleteOwnerWithOneLeased()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(1, 0, 0, 1);
    button(w, "cmdExcluir")->click();
    QCOMPARE(seams.messages.texts().size(), 2);
    QCOMPARE(seams.messages.last(),
             QStringLiteral("Exclusao ok - demais imóveis permanecem cadastrados, porém sem proprietário"));
    QCOMPARE(db.count("CLIENTE", Sql("cd_Cliente = 1")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Cliente = 1")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Cliente = 1 AND cd_Imovel = 10")), 1);
    QCOMPARE(db.count("IMOVEL", Sql("cd_Imovel = 11 AND cd_SitImovel = ?", {false})), 1);
    QCOMPARE(db.count("IMOVEL", Sql("cd_Imovel = 10 AND cd_SitImovel = ?", {true})), 1);
}

// bruno's 12, 13, 15 (lease ended) and 17 are all free, so the client goes and the four properties
// become false. Owner 4 keeps its link to 17. The form moves on to Álvaro, with 3 records left.
void TstFrmCliente::deleteOwnerOfFreeProperties()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(1); // Ana, Carla, bruno, Álvaro
    button(w, "cmdNext")->click();
    button(w, "cmdNext")->click();
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("bruno Lima"));
    button(w, "cmdExcluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{" Confirma exclusão ?"});
    QCOMPARE(db.count("CLIENTE", Sql("cd_Cliente = 2")), 0);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Cliente = 2")), 0);
    QCOMPARE(db.count("IMOVEL", Sql("cd_Imovel IN (12, 13, 15, 17) AND cd_SitImovel = ?", {false})), 4);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17")), 1); // the other owner stays
    // The next record is shown.
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Álvaro D'Ávila"));
    QCOMPARE(w->recordCount(), 3);
    // A former tenant and guarantor of an ended lease may go.
    w->close();
    flush();
    seams.messages.clear();
    w = openClient(4, 0, 0, 7);
    button(w, "cmdExcluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{" Confirma exclusão ?"});
    QCOMPARE(db.count("CLIENTE", Sql("cd_Cliente = 7")), 0);
}

// Kind 4 with client 4 opens one record. Deleting it empties the set, clears the form and turns
// delete off, and "&Alterar" then does nothing.
void TstFrmCliente::deleteLastClientClearsForm()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(4, 0, 0, 4);
    button(w, "cmdExcluir")->click();
    QCOMPARE(db.count("CLIENTE", Sql("cd_Cliente = 4")), 0);
    QCOMPARE(w->recordCount(), 0);
    QVERIFY(box(w, "txtNome")->text().isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("CLIENTE"));
    QVERIFY(!button(w, "cmdExcluir")->isEnabled());
    // Nothing shown: "&Alterar" does nothing.
    seams.messages.clear();
    button(w, "cmdAlterar")->click();
    QVERIFY(seams.messages.shown.isEmpty());
}

// The other connection stores 9 between the start of the entry and "&Ok". The save moves on to 10
// and updates the context, the counter and the current code. A client committed in the other
// connection's own transaction is seen the same way, so the next entry skips 11 and takes 12.
void TstFrmCliente::twoWorkstationsAddingAtOnce()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(4);
    QCOMPARE(w->counter(), 8);
    button(w, "cmdIncluir")->click();
    QCOMPARE(ctx().gCdCliente, 9);
    // Meanwhile another workstation stores its new client under code 9.
    Database other;
    QVERIFY(other.open(db.path).ok());
    QVERIFY(other.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (9, 'Da outra estação')")));
    setText(w, "txtNome", QStringLiteral("Desta estação"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    QCOMPARE(name(db, 9), QStringLiteral("Da outra estação"));
    QCOMPARE(name(db, 10), QStringLiteral("Desta estação"));
    QCOMPARE(ctx().gCdCliente, 10);
    QCOMPARE(w->counter(), 10);
    QCOMPARE(w->currentCode(), 10);
    // A client the other workstation stored in a transaction of its own.
    QVERIFY(other.beginTransaction());
    QVERIFY(other.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente) VALUES (11, 'Em transação')")));
    QVERIFY(other.commit());
    button(w, "cmdIncluir")->click();
    setText(w, "txtNome", QStringLiteral("Mais um"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(name(db, 12), QStringLiteral("Mais um"));
    QCOMPARE(db.count("CLIENTE"), 12);
}

void TstFrmCliente::newClientModeForPropertyWithoutOwner()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    // estado 5 with a property that has no owner opens directly in entry. It proposes 9 and fills
    // in no defaults.
    QPointer<frmCliente> w = openClient(1, 5, 16, 0);
    QVERIFY(w);
    QVERIFY(w->entryState());
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Ok"));
    QCOMPARE(button(w, "cmdAlterar")->text(), QStringLiteral("&Cancela"));
    QCOMPARE(w->counter(), 9);
    QVERIFY(box(w, "txtNome")->text().isEmpty());
    QVERIFY(box(w, "txtNacionalidade")->text().isEmpty()); // no defaults in this mode
    setText(w, "txtNome", QStringLiteral("Novo Dono"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"Ok. Gravado!"});
    QCOMPARE(name(db, 9), QStringLiteral("Novo Dono"));
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 16 AND cd_Cliente = 9")), 1);
    QCOMPARE(ctx().gCdCliente, 9);
    flush();
    // After the save the screen closes once events are flushed, so the QPointer reads null.
    QVERIFY(!w); // the screen closed
}

// In this mode "&Cancela" closes the screen and leaves no client and no link to 16.
void TstFrmCliente::newClientModeCancelCloses()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    QPointer<frmCliente> w = openClient(1, 5, 16, 0);
    setText(w, "txtNome", QStringLiteral("Desistiu"));
    button(w, "cmdAlterar")->click();
    flush();
    QVERIFY(!w);
    QCOMPARE(db.count("CLIENTE"), 8);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 16")), 0);
}

void TstFrmCliente::failedStoreLeavesNothingHalfWritten()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    // The database refuses new clients: the owner link made first goes back too.
    QVERIFY(db.db.exec(Sql("CREATE TRIGGER recusa BEFORE INSERT ON CLIENTE BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
    QPointer<frmCliente> w = openClient(1, 5, 16, 0);
    setText(w, "txtNome", QStringLiteral("Não entra"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"Problema na atualização - tente de novo"});
    QCOMPARE(db.count("CLIENTE"), 8);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 16")), 0);
    QVERIFY(w);
    QVERIFY(w->entryState());
    // Once the database takes it again, the same entry is stored.
    QVERIFY(db.db.exec(Sql("DROP TRIGGER recusa")));
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 16 AND cd_Cliente = 9")), 1);
}

// The trigger blocks the DELETE after the confirmation. Client 2's four links, all eight true
// situations and the shown record stay unchanged.
void TstFrmCliente::failedDeleteLeavesEverything()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    QVERIFY(db.db.exec(Sql("CREATE TRIGGER recusa BEFORE DELETE ON CLIENTE BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
    frmCliente* w = openClient(1, 0, 0, 2);
    button(w, "cmdExcluir")->click();
    QCOMPARE(seams.messages.texts(), (QStringList{" Confirma exclusão ?", "Problema na atualização - tente de novo"}));
    QCOMPARE(db.count("CLIENTE", Sql("cd_Cliente = 2")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Cliente = 2")), 4);
    QCOMPARE(db.count("IMOVEL", Sql("cd_SitImovel = ?", {true})), 8);
    QCOMPARE(w->recordCount(), 1);
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("bruno Lima"));
}

// With gNovoProp 1 and kind 6 on property 17, "&Novo" opens the lookup modally with kind 4,
// property 17 and client 0. The queued script checks that and presses cmdNovo. Control comes back
// in entry with gNovoProp 2, gEstado 5 and the defaults filled in.
void TstFrmCliente::newOwnerHandshakeNewClient()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    ctx().gNovoProp = 1;
    QPointer<frmCliente> w = openClient(6, 0, 17, 0);
    QCOMPARE(w->recordCount(), 2);
    bool lookupSeen = false;
    Shell::pushModalScript([&](QWidget* child) {
        auto* l = qobject_cast<frmConsCliente*>(child);
        QVERIFY(l);
        lookupSeen = true;
        QVERIFY(l->associationMode());
        QCOMPARE(ctx().gTpCliente, 4);
        QCOMPARE(ctx().gCdImovel, 17);
        QCOMPARE(ctx().gCdCliente, 0);
        l->findChild<QPushButton*>(QStringLiteral("cmdNovo"))->click();
    });
    button(w, "cmdIncluir")->click();
    QVERIFY(lookupSeen);
    QVERIFY(w);
    QCOMPARE(ctx().gNovoProp, 2);
    QCOMPARE(ctx().gEstado, 5);
    QVERIFY(w->entryState());
    QCOMPARE(box(w, "txtNacionalidade")->text(), QStringLiteral("Brasileira"));
    setText(w, "txtNome", QStringLiteral("Dono Novo"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.last(), QStringLiteral("Ok. Gravado!"));
    // The property's first owner link now names the new client; the other stays.
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17 AND cd_Cliente = 9")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17 AND cd_Cliente = 2")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17")), 2);
    flush();
    QVERIFY(!w);
}

// With gVenda set, the script selects the row whose code is 5 and presses Command3D1. The first
// owner link of 17 then names 5, and no client is added. The screen closes with gTpCliente 1 and
// gVenda cleared.
void TstFrmCliente::newOwnerHandshakeAssociate()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    ctx().gNovoProp = 1;
    ctx().gVenda = true;
    QPointer<frmCliente> w = openClient(6, 0, 17, 0);
    Shell::pushModalScript([&](QWidget* child) {
        auto* l = qobject_cast<frmConsCliente*>(child);
        QVERIFY(l);
        const ClientListModel* m = l->listModel();
        int row = -1;
        for (int r = 0; r < m->count(); ++r)
            if (m->code(r) == 5)
                row = r;
        l->selectRow(row);
        l->findChild<QPushButton*>(QStringLiteral("Command3D1"))->click();
    });
    button(w, "cmdIncluir")->click();
    flush();
    QVERIFY(!w);
    QCOMPARE(ctx().gTpCliente, 1);
    QVERIFY(!ctx().gVenda);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17 AND cd_Cliente = 5")), 1);
    QCOMPARE(db.count("PROPRIETARIO_IMOVEL", Sql("cd_Imovel = 17 AND cd_Cliente = 4")), 0);
    QCOMPARE(db.count("CLIENTE"), 8);
}

void TstFrmCliente::printsTheClientSheet()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    QList<ReportRequest> requests;
    QString html;
    const ReportOutput saved = reportOutput();
    // The report output is swapped for a capture and restored before the first comparison, so a
    // failing comparison cannot leave it replaced.
    reportOutput() = [&](const QString& h, const ReportRequest& r) {
        requests << r;
        html = h;
        return true;
    };
    frmCliente* w = openClient(4);
    button(w, "cmdNext")->click(); // Carla Dias, code 4
    button(w, "cmdImprime")->click();
    reportOutput() = saved;
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].templateName, QStringLiteral("propriet.rpt"));
    // The selection names only the shown client, code 4, so the captured HTML has Carla and not
    // Ana.
    QCOMPARE(requests[0].selection, QStringLiteral("{CLIENTE.cd_Cliente} = 4"));
    QCOMPARE(requests[0].destination, ReportRequest::Printer);
    QVERIFY(html.contains(QStringLiteral("Carla Dias")));
    QVERIFY(!html.contains(QStringLiteral("Ana Souza")));
    QVERIFY(seams.messages.shown.isEmpty());
}

void TstFrmCliente::imoveisOpensThePropertyScreen()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    g_imovel = {};
    frmCliente* w = openClient(1, 0, 14, 0);
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Álvaro D'Ávila"));
    Shell::pushModalScript([](QWidget* child) { child->close(); });
    button(w, "cmdimovel")->click();
    QCOMPARE(g_imovel.count, 1);
    QCOMPARE(g_imovel.tpCliente, 1);
    QCOMPARE(g_imovel.cdCliente, 3);
    QCOMPARE(ctx().gCdImovel, 0);
    // Tenants see the properties they rent.
    w->close();
    flush();
    frmCliente* t = openClient(2, 0, 0, 8);
    Shell::pushModalScript([](QWidget* child) { child->close(); });
    button(t, "cmdimovel")->click();
    QCOMPARE(g_imovel.count, 2);
    QCOMPARE(g_imovel.tpCliente, 2);
    QCOMPARE(g_imovel.cdCliente, 8);
}

void TstFrmCliente::imoveisBuyerFlavour()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    g_interesse = {};
    g_imovel = {};
    ctx().gIntCompra = true;
    frmCliente* w = openClient(5);
    button(w, "cmdNext")->click(); // Carla Dias
    Shell::pushModalScript([](QWidget* child) { child->close(); });
    button(w, "cmdimovel")->click();
    QCOMPARE(g_interesse.count, 1);
    QCOMPARE(g_interesse.cdCliente, 4);
    QCOMPARE(g_imovel.count, 0);
}

void TstFrmCliente::consultaOnlyLooks()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    // Privilege 1 hides new, change and delete but leaves print and navigation visible. The
    // handlers also refuse by themselves: enabled and clicked by hand, they change, store and show
    // nothing.
    ctx().gCdPrivilegio = 1;
    frmCliente* w = openClient(4);
    for (const char* n : {"cmdIncluir", "cmdAlterar", "cmdExcluir"})
        QVERIFY2(button(w, n)->isHidden(), n);
    QVERIFY(!button(w, "cmdImprime")->isHidden());
    QVERIFY(!button(w, "cmdNext")->isHidden());
    // Even when reached, the handlers write nothing.
    setText(w, "txtNome", QStringLiteral("Mudado"));
    for (const char* n : {"cmdIncluir", "cmdAlterar", "cmdExcluir"}) {
        button(w, n)->setEnabled(true);
        button(w, n)->click();
    }
    QVERIFY(!w->entryState());
    QCOMPARE(name(db, 1), QStringLiteral("Ana Souza"));
    QCOMPARE(db.count("CLIENTE"), 8);
    QVERIFY(seams.messages.shown.isEmpty());
}

void TstFrmCliente::hints()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    frmCliente* w = openClient(1);
    // Sending Enter to a button is enough to set the shell's hint.
    auto point = [](QWidget* target) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(target, &enter);
    };
    struct Hint {
        const char* button;
        QString text;
        QColor colour; // invalid: window text
    };
    const QList<Hint> fixed{
        {"cmdExcluir", QStringLiteral("  Exclui dados do cliente"), Inputs::kHintDelete},
        {"cmdImprime", QStringLiteral("  Imprime os dados do cliente"), QColor()},
        {"cmdAlterar", QStringLiteral("  Alterar dados do cliente"), QColor()},
        {"cmdimovel", QStringLiteral(" Acessa imóveis do proprietário "), Inputs::kHintBlue},
    };
    for (const Hint& h : fixed) {
        point(button(w, h.button));
        QCOMPARE(Shell::hint(), h.text);
        QCOMPARE(Shell::hintColor(), h.colour);
    }
    // Buttons with an unchanged colour keep the one the panel has.
    const QList<QPair<const char*, QString>> keep{
        {"cmdFirst", QStringLiteral("  Posiciona no primeiro cliente do cadastro")},
        {"cmdPrev", QStringLiteral("  Posiciona no cliente anterior ")},
        {"cmdNext", QStringLiteral("  Posiciona no próximo cliente do cadastro")},
        {"cmdLast", QStringLiteral("  Posiciona no ultimo cliente")},
        {"cmdIncluir", QStringLiteral("  Para incluir mais um cliente")},
        {"cmdSair", QStringLiteral(" Retorna à tela anterior  ")},
    };
    // Pointing at delete first sets its colour. Each button in this list changes only the text, so
    // the delete colour must remain.
    for (const auto& k : keep) {
        point(button(w, "cmdExcluir"));
        point(button(w, k.first));
        QCOMPARE(Shell::hint(), k.second);
        QCOMPARE(Shell::hintColor(), Inputs::kHintDelete);
    }
    // In entry the change button's hint turns to cancelling. A mouse move over the form resets the
    // hint to two blanks.
    button(w, "cmdIncluir")->click();
    point(button(w, "cmdAlterar"));
    QCOMPARE(Shell::hint(), QStringLiteral(" Cancela a inclusão "));
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    QCOMPARE(Shell::hint(), QStringLiteral("  "));
    w->close();
    flush();
    // The other kinds' property hints.
    ctx().gIntCompra = true;
    w = openClient(5);
    point(button(w, "cmdimovel"));
    QCOMPARE(Shell::hint(), QStringLiteral(" Acessa imóveis desejados "));
    w->close();
    flush();
    w = openClient(2);
    point(button(w, "cmdimovel"));
    QCOMPARE(Shell::hint(), QStringLiteral(" Acessa imóveis locados "));
}

// Leaving through cmdSair closes the screen, resets the hint to two blanks and clears gIntCompra.
void TstFrmCliente::closingClearsHintAndBuyerFlag()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedClients(db.db));
    ctx().gIntCompra = true;
    QPointer<frmCliente> w = openClient(5);
    Shell::setHint(QStringLiteral("algo"));
    button(w, "cmdSair")->click();
    flush();
    QVERIFY(!w);
    QCOMPARE(Shell::hint(), QStringLiteral("  "));
    QVERIFY(!ctx().gIntCompra);
}

QTEST_MAIN(TstFrmCliente)
#include "tst_frmcliente.moc"
