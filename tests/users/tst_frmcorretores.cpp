// The user register driven through its controls: what administrators and
// other users see, adding, changing under the lock, deleting, the guard of
// the last system administrator, passwords that are never shown, printing.
#include "TestSupport.h"

#include "common/PagePrinter.h"
#include "data/EditLock.h"
#include "data/Password.h"
#include "shell/Inputs.h"
#include "shell/Shell.h"
#include "users/UsuarioStore.h"
#include "users/frmCorretores.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace zorva;
using namespace zorva::test;

namespace {

// One hash for every fixture user: hashing is slow on purpose.
const QString& fixtureHash()
{
    // A function-local static is initialised once, on the first call, and every later call returns
    // the same text.
    static const QString h = Password::hash(QStringLiteral("segredo"));
    return h;
}

//  1 Administrador (Adm. Sistema)   2 Marcelo Tavares (Corretor)
//  3 Jorge Cardoso (Diretor)        4 Priscila Damasceno (Administrativo, consulta, no password)
bool seedUsers(Database& db)
{
    // One fixture row. The admission date and the address, district and phone texts are derived
    // from `code`.
    struct U {
        int code;
        const char* name;
        int type, priv;
        bool password;
    };
    // Type 4 is shown as "Adm. Sistema", 3 as "Diretor", 2 as "Administrativo" and 1 as
    // "Corretor". Privilege 1 checks the optPriv_1 "consulta" button.
    const U users[] = {{1, "Administrador", 4, 0, true},
                       {2, "Marcelo Tavares", 1, 0, true},
                       {3, "Jorge Cardoso", 3, 0, true},
                       {4, "Priscila Damasceno", 2, 1, false}};
    bool ok = true;
    // `ok &&` short-circuits, so after the first failed insert the remaining users are not
    // written. The admission date is 9 + code days into January 2020, e.g. user 1 gets 10/01/2020.
    for (const U& u : users)
        ok = ok && db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_endereco, de_bairro, dt_admissao, "
                               "nu_fone, de_Senha, tp_Usuario, cd_Privilegio) VALUES (?,?,?,?,?,?,?,?,?)",
                               {u.code, QString::fromUtf8(u.name), QStringLiteral("Rua %1").arg(u.code),
                                QStringLiteral("Bairro %1").arg(u.code), QDate(2020, 1, 9 + u.code),
                                QStringLiteral("(48) 9999-000%1").arg(u.code), u.password ? fixtureHash() : QString(),
                                u.type, u.priv}));
    return ok;
}

void flush() { test::flushEvents(); }

// Closes the user screen at scope end even when a QVERIFY returned early.
struct ScreenGuard : test::ScreenCloser {
    ScreenGuard() : ScreenCloser({QStringLiteral("frmCorretores")}) {}
};

// While alive, printing goes to the recording factory. Because it is declared after SeamGuard, it
// is destroyed first.
struct PrinterGuard {
    RecordingPrinterFactory factory;
    PrinterGuard() { seams().printers = &factory; }
    ~PrinterGuard() { seams().printers = nullptr; }
};

// The login context is set before Shell::open because the screen reads it while it is being built.
// qobject_cast gives null if the opened widget is of another class.
frmCorretores* openUsers(int userType, int privilege = 0, int userCode = 1)
{
    ctx().gTpUsuario = userType;
    ctx().gCdPrivilegio = privilege;
    ctx().gCdUsuario = userCode;
    return qobject_cast<frmCorretores*>(Shell::open(QStringLiteral("frmCorretores")));
}

// These lookups return null when no child has the name; code() dereferences its label without
// checking.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
QLineEdit* box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }
QComboBox* types(QWidget* w) { return w->findChild<QComboBox*>(QStringLiteral("cboUsuario")); }
QRadioButton* consulta(QWidget* w) { return w->findChild<QRadioButton*>(QStringLiteral("optPriv_1")); }
QString code(QWidget* w) { return w->findChild<QLabel*>(QStringLiteral("lblCodigo"))->text(); }

// Replaces the whole text through the selection, as typing over it would. An empty text deletes
// the selection, since inserting nothing would leave it in place.
void setText(QWidget* w, const char* name, const QString& text)
{
    QLineEdit* b = box(w, name);
    b->selectAll();
    if (text.isEmpty())
        b->del();
    else
        b->insert(text);
}

// findText gives -1 for a caption that is not listed or is empty, and setCurrentIndex(-1) leaves
// no type chosen; the "no type" row relies on this.
void chooseType(QWidget* w, const QString& caption)
{
    QComboBox* c = types(w);
    c->setCurrentIndex(c->findText(caption));
}

// The column name is pasted into the SQL text and only the user code is bound. Values come back as
// text, e.g. "2024-03-01" for a date and "4" for a type.
QString stored(TempDb& db, const char* column, int user)
{
    return db.db.scalar(Sql(QStringLiteral("SELECT %1 FROM USUARIO WHERE cd_Usuario = ?").arg(QLatin1String(column)),
                            {user}))
        .toString();
}

} // namespace

class TstFrmCorretores : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void administratorSeesEverything();
    void otherUsersOnlyBrowseAndPrint();
    void plainNavigation();
    void emptyRegisterFirstUserGetsCodeOne();
    void insertionChecks_data();
    void insertionChecks();
    void novoRefusedWhenTheShownUserHasNoPassword();
    void changeKeepsOrSetsThePassword();
    void changeChecks_data();
    void changeChecks();
    void changeUnderTheLock();
    void failedChangeReleasesTheLock();
    void lastAdministratorIsKept();
    void deleteWithAnotherAdministrator();
    void onlyManagingAdministratorsCount();
    void deleteAnswerNo();
    void twoWorkstationsAddingUsers();
    void navigatingWhileEnteringKeepsTheNewCode();
    void changeTracking();
    void printsTheUserSheet();
    void consultaAdministratorOnlyLooks();
    void hints();
};

// Pays for the one slow hash here, outside the timed tests.
void TstFrmCorretores::initTestCase() { QVERIFY(!fixtureHash().isEmpty()); }

void TstFrmCorretores::administratorSeesEverything()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    // Type 4 with privilege 0, logged in as user 1: a managing system administrator.
    frmCorretores* w = openUsers(4);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral(" Cadastro de Usuários"));
    // An administrator gets all four types, with "Adm. Sistema" last and carrying the value 4.
    QCOMPARE(types(w)->count(), 4);
    QCOMPARE(types(w)->itemText(3), QStringLiteral("Adm. Sistema"));
    QCOMPARE(types(w)->itemData(3).toInt(), 4);
    QVERIFY(!box(w, "txtSenha1")->isHidden());
    QVERIFY(box(w, "txtSenha1")->isEnabled());
    QCOMPARE(box(w, "txtSenha1")->echoMode(), QLineEdit::Password);
    QVERIFY(box(w, "txtSenha1")->text().isEmpty()); // never the stored password
    QVERIFY(w->findChild<QGroupBox*>(QStringLiteral("fraPrivilegio"))->isEnabled());
    QVERIFY(w->findChild<QGroupBox*>(QStringLiteral("fraUsuario"))->isEnabled());
    for (const char* n : {"cmdExcluir", "cmdAlterar", "cmdIncluir"})
        QVERIFY2(!button(w, n)->isHidden(), n);
    QCOMPARE(code(w), QStringLiteral("1"));
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Administrador"));
    QCOMPARE(box(w, "txtDtAdmissao")->text(), QStringLiteral("10/01/2020"));
    QCOMPARE(types(w)->currentText(), QStringLiteral("Adm. Sistema"));
    QVERIFY(!consulta(w)->isChecked());
    // Nothing has been edited yet, so saving is off while printing and deleting are on.
    QVERIFY(!button(w, "cmdAlterar")->isEnabled());
    QVERIFY(button(w, "cmdImprime")->isEnabled());
    QVERIFY(button(w, "cmdExcluir")->isEnabled());
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Novo"));
}

void TstFrmCorretores::otherUsersOnlyBrowseAndPrint()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    PrinterGuard printers;
    QVERIFY(seedUsers(db.db));
    // Type 3 with privilege 0, logged in as user 3.
    frmCorretores* w = openUsers(3, 0, 3); // a "Diretor"
    QCOMPARE(types(w)->count(), 3);
    QCOMPARE(types(w)->findText(QStringLiteral("Adm. Sistema")), -1);
    QVERIFY(box(w, "txtSenha1")->isHidden());
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("lblSenha"))->isHidden());
    QVERIFY(!w->findChild<QGroupBox*>(QStringLiteral("fraPrivilegio"))->isEnabled());
    for (const char* n : {"cmdExcluir", "cmdAlterar", "cmdIncluir"})
        QVERIFY2(button(w, n)->isHidden(), n);
    // The administrator's type is not in their list: nothing chosen.
    QCOMPARE(types(w)->currentIndex(), -1);
    button(w, "cmdNext")->click();
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Marcelo Tavares"));
    QCOMPARE(types(w)->currentText(), QStringLiteral("Corretor"));
    button(w, "cmdImprime")->click();
    QCOMPARE(printers.factory.created(), 1);
    QVERIFY(printers.factory.last()->strings().contains(QStringLiteral("Nome: Marcelo Tavares")));
    // Writing handlers do nothing for them even when reached.
    setText(w, "txtNome", QStringLiteral("Mudado"));
    // Forcing the hidden button on reaches its handler; the stored name shows that the handler
    // wrote nothing.
    button(w, "cmdAlterar")->setEnabled(true);
    button(w, "cmdAlterar")->click();
    QCOMPARE(stored(db, "nm_Usuario", 2), QStringLiteral("Marcelo Tavares"));
}

void TstFrmCorretores::plainNavigation()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    frmCorretores* w = openUsers(4);
    button(w, "cmdLast")->click();
    QCOMPARE(code(w), QStringLiteral("4"));
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Priscila Damasceno"));
    QVERIFY(consulta(w)->isChecked());
    QCOMPARE(types(w)->currentText(), QStringLiteral("Administrativo"));
    setText(w, "txtNome", QStringLiteral("digitado"));
    button(w, "cmdNext")->click(); // past the end: the last stays, nothing shown anew
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("digitado"));
    button(w, "cmdPrev")->click();
    QCOMPARE(code(w), QStringLiteral("3"));
    button(w, "cmdFirst")->click();
    QCOMPARE(code(w), QStringLiteral("1"));
    button(w, "cmdPrev")->click();
    QCOMPARE(code(w), QStringLiteral("1"));
    for (const char* n : {"cmdFirst", "cmdPrev", "cmdNext", "cmdLast"})
        QVERIFY2(button(w, n)->isEnabled(), n); // this variant never switches them off
}

void TstFrmCorretores::emptyRegisterFirstUserGetsCodeOne()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    frmCorretores* w = openUsers(4);
    QVERIFY(!w->findChild<QGroupBox*>(QStringLiteral("fraUsuario"))->isEnabled());
    // With no user to show, the date box holds FixedClock's day.
    QCOMPARE(box(w, "txtDtAdmissao")->text(), QStringLiteral("12/12/2026"));
    for (const char* n : {"cmdAlterar", "cmdImprime", "cmdExcluir"})
        QVERIFY2(!button(w, n)->isEnabled(), n);
    button(w, "cmdIncluir")->click();
    // On an empty register, "&Novo" starts the entry without the password check that stops it in
    // novoRefusedWhenTheShownUserHasNoPassword.
    QVERIFY(seams.messages.shown.isEmpty());
    QVERIFY(w->inserting());
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Incluir"));
    // The code proposed when the table is empty is 1.
    QCOMPARE(code(w), QStringLiteral("1"));
    QVERIFY(w->findChild<QGroupBox*>(QStringLiteral("fraUsuario"))->isEnabled());
    setText(w, "txtNome", QStringLiteral("Primeira Usuária D'Ávila"));
    setText(w, "txtEndereco", QStringLiteral("Rua Bocaiúva, 80"));
    setText(w, "txtDtAdmissao", QStringLiteral("01/03/2024"));
    setText(w, "txtSenha1", QStringLiteral("Abc123"));
    chooseType(w, QStringLiteral("Adm. Sistema"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"Alteração executada com sucesso"});
    QVERIFY(!w->inserting());
    QCOMPARE(button(w, "cmdIncluir")->text(), QStringLiteral("&Novo"));
    QCOMPARE(stored(db, "nm_Usuario", 1), QStringLiteral("Primeira Usuária D'Ávila"));
    // The date typed as dd/MM/yyyy is stored as an ISO date.
    QCOMPARE(stored(db, "dt_admissao", 1), QStringLiteral("2024-03-01"));
    QCOMPARE(stored(db, "tp_Usuario", 1), QStringLiteral("4"));
    QCOMPARE(stored(db, "cd_Privilegio", 1), QStringLiteral("0"));
    // The password is kept as a hash that the login accepts in any case.
    const QString hash = stored(db, "de_Senha", 1);
    // The plain text is searched for in either case, so neither "Abc123" nor any case variant of
    // it may appear in the stored hash.
    QVERIFY(!hash.contains(QStringLiteral("Abc123"), Qt::CaseInsensitive));
    QVERIFY(Password::verify(QStringLiteral("abc123"), hash));
    QVERIFY(box(w, "txtSenha1")->text().isEmpty());
    for (const char* n : {"cmdAlterar", "cmdImprime", "cmdExcluir"})
        QVERIFY2(button(w, n)->isEnabled(), n);
}

// Each row sets one bad field on top of otherwise valid input and expects exactly one message.
void TstFrmCorretores::insertionChecks_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("consulta");
    QTest::addColumn<QString>("message");

    QTest::newRow("31 February") << "Nova" << "31/02/2020" << "x1" << "Corretor" << false << "Data de Admissao inválida";
    QTest::newRow("a word") << "Nova" << "ontem" << "x1" << "Corretor" << false << "Data de Admissao inválida";
    QTest::newRow("empty date") << "Nova" << "" << "x1" << "Corretor" << false << "Data de Admissao inválida";
    QTest::newRow("no password") << "Nova" << "01/01/2024" << "" << "Corretor" << false << "Senha não informada";
    QTest::newRow("administrator who only consults")
        << "Nova" << "01/01/2024" << "x1" << "Adm. Sistema" << true
        << "Administrador do sistema tem que ter acesso total aos recursos";
    // A name of only spaces counts as blank.
    QTest::newRow("blank name") << "   " << "01/01/2024" << "x1" << "Corretor" << false
                                << "Nome do usuário não informado";
    // An empty caption makes chooseType select nothing.
    QTest::newRow("no type") << "Nova" << "01/01/2024" << "x1" << "" << false << "Tipo de usuário não informado";
}

void TstFrmCorretores::insertionChecks()
{
    QFETCH(QString, nome);
    QFETCH(QString, data);
    QFETCH(QString, senha);
    QFETCH(QString, tipo);
    QFETCH(bool, consulta);
    QFETCH(QString, message);
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    frmCorretores* w = openUsers(4);
    button(w, "cmdIncluir")->click();
    QVERIFY(w->inserting());
    setText(w, "txtNome", nome);
    setText(w, "txtDtAdmissao", data);
    setText(w, "txtSenha1", senha);
    chooseType(w, tipo);
    ::consulta(w)->setChecked(consulta);
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{message});
    // Nothing is written and the screen stays in entry mode, so the user can correct the field and
    // save again.
    QCOMPARE(db.count("USUARIO"), 4);
    QVERIFY(w->inserting());
}

void TstFrmCorretores::novoRefusedWhenTheShownUserHasNoPassword()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    frmCorretores* w = openUsers(4);
    button(w, "cmdLast")->click(); // Priscila has no password
    // Priscila's empty stored password blocks "&Novo" itself, before any entry begins.
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"Senha não informada"});
    QVERIFY(!w->inserting());
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Priscila Damasceno")); // not cleared
    // A user with a password: "&Novo" goes on.
    button(w, "cmdFirst")->click();
    button(w, "cmdIncluir")->click();
    QVERIFY(w->inserting());
    // The proposed code is one above the highest stored code: 4 seeded users give 5.
    QCOMPARE(code(w), QStringLiteral("5"));
    QVERIFY(box(w, "txtNome")->text().isEmpty());
}

void TstFrmCorretores::changeKeepsOrSetsThePassword()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    frmCorretores* w = openUsers(4);
    button(w, "cmdNext")->click();
    const QString before = stored(db, "de_Senha", 2);
    setText(w, "txtNome", QStringLiteral("Marcelo Tavares Júnior"));
    setText(w, "txtFone", QStringLiteral("(48) 3333-4444"));
    chooseType(w, QStringLiteral("Diretor"));
    button(w, "cmdAlterar")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"Alteração executada com sucesso"});
    QCOMPARE(stored(db, "nm_Usuario", 2), QStringLiteral("Marcelo Tavares Júnior"));
    QCOMPARE(stored(db, "nu_fone", 2), QStringLiteral("(48) 3333-4444"));
    QCOMPARE(stored(db, "tp_Usuario", 2), QStringLiteral("3"));
    QCOMPARE(stored(db, "de_Senha", 2), before); // empty box: the password stays
    QVERIFY(!button(w, "cmdAlterar")->isEnabled());
    // No LOG_MOVIMENTO row remains, so the lock taken for the save has been released.
    QCOMPARE(db.count("LOG_MOVIMENTO"), 0);
    setText(w, "txtSenha1", QStringLiteral("NovaSenha"));
    // A successful save turns the button off again, so it is re-enabled to save a second time.
    button(w, "cmdAlterar")->setEnabled(true);
    button(w, "cmdAlterar")->click();
    // The new password was hashed and the old one no longer verifies; the box is cleared after
    // saving.
    QVERIFY(Password::verify(QStringLiteral("novasenha"), stored(db, "de_Senha", 2)));
    QVERIFY(!Password::verify(QStringLiteral("segredo"), stored(db, "de_Senha", 2)));
    QVERIFY(box(w, "txtSenha1")->text().isEmpty());
    QCOMPARE(code(w), QStringLiteral("2"));
}

void TstFrmCorretores::changeChecks_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("consulta");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad date") << 2 << "30/02/2021" << "Corretor" << false << "Data de Admissao inválida";
    // User 4 has no stored password, and the password box is never filled in this test.
    QTest::newRow("user without a password, box empty") << 4 << "01/01/2021" << "Corretor" << false
                                                         << "Senha não informada";
    // User 5 is the extra administrator inserted by the test body, so refusing consulta here is
    // not the last-administrator guard.
    QTest::newRow("another administrator as consulta")
        << 5 << "01/01/2021" << "Adm. Sistema" << true
        << "Administrador do sistema tem que ter acesso total aos recursos";
}

void TstFrmCorretores::changeChecks()
{
    QFETCH(int, user);
    QFETCH(QString, data);
    QFETCH(QString, tipo);
    QFETCH(bool, consulta);
    QFETCH(QString, message);
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    QVERIFY(db.db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_Senha, tp_Usuario, cd_Privilegio, "
                           "dt_admissao) VALUES (5, 'Outro Admin', ?, 4, 0, ?)",
                           {fixtureHash(), QDate(2021, 5, 5)})));
    frmCorretores* w = openUsers(4);
    // Steps forward from the first user until the wanted code is shown; the code must exist among
    // the stored users.
    while (code(w) != QString::number(user))
        button(w, "cmdNext")->click();
    const QString name = box(w, "txtNome")->text();
    setText(w, "txtNome", QStringLiteral("Não grava"));
    setText(w, "txtDtAdmissao", data);
    chooseType(w, tipo);
    ::consulta(w)->setChecked(consulta);
    button(w, "cmdAlterar")->click();
    QCOMPARE(seams.messages.texts(), QStringList{message});
    // The name typed before saving is not stored, so the refusal came before any write.
    QCOMPARE(stored(db, "nm_Usuario", user), name);
    QCOMPARE(db.count("LOG_MOVIMENTO"), 0);
}

void TstFrmCorretores::changeUnderTheLock()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    // Client 2 is being saved on another workstation: user 2 shares its lock.
    QVERIFY(db.db.exec(Sql("INSERT INTO LOG_MOVIMENTO (cd_cliente, cd_corretor) VALUES (2, 3)")));
    frmCorretores* w = openUsers(4);
    button(w, "cmdNext")->click();
    setText(w, "txtNome", QStringLiteral("Bloqueado"));
    button(w, "cmdAlterar")->click();
    QCOMPARE(seams.messages.texts(), QStringList{EditLock::kMsgCliente});
    // A lock refusal is shown with the Critical icon.
    QCOMPARE(seams.messages.shown.last().icon, MsgIcon::Critical);
    QCOMPARE(stored(db, "nm_Usuario", 2), QStringLiteral("Marcelo Tavares"));
    QCOMPARE(db.count("LOG_MOVIMENTO"), 1);
    // A property lock of the same number does not block.
    QVERIFY(db.db.exec(Sql("UPDATE LOG_MOVIMENTO SET cd_cliente = NULL, cd_imovel = 2")));
    seams.messages.clear();
    // The typed name is still in the box, so the second click saves it once the client lock is
    // gone.
    button(w, "cmdAlterar")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"Alteração executada com sucesso"});
    QCOMPARE(stored(db, "nm_Usuario", 2), QStringLiteral("Bloqueado"));
    // Only the property lock row remains; the screen's own lock row was removed after the save.
    QCOMPARE(db.count("LOG_MOVIMENTO"), 1);
}

void TstFrmCorretores::failedChangeReleasesTheLock()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    // Every UPDATE of USUARIO is aborted, so the save fails after the lock has been taken.
    QVERIFY(db.db.exec(Sql("CREATE TRIGGER recusa BEFORE UPDATE ON USUARIO BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
    frmCorretores* w = openUsers(4);
    button(w, "cmdNext")->click();
    setText(w, "txtNome", QStringLiteral("Não grava"));
    button(w, "cmdAlterar")->click();
    QCOMPARE(seams.messages.texts(), QStringList{" Ocorreu um erro na atualização dos dados. Tente novamente"});
    QCOMPARE(seams.messages.shown.last().icon, MsgIcon::Critical);
    QCOMPARE(stored(db, "nm_Usuario", 2), QStringLiteral("Marcelo Tavares"));
    // The lock is released even though the update failed.
    QCOMPARE(db.count("LOG_MOVIMENTO"), 0);
}

void TstFrmCorretores::lastAdministratorIsKept()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    frmCorretores* w = openUsers(4);
    // The queue is empty, so the confirmation is answered Yes by default; the refusal follows.
    button(w, "cmdExcluir")->click();
    QCOMPARE(seams.messages.texts(),
             (QStringList{"O usuário selecionado será apagado da base de dados. Confirma a operação?",
                          "Exclusão proibida - este usuário é o único administrador do sistema"}));
    QCOMPARE(db.count("USUARIO", Sql("cd_Usuario = 1")), 1);
    seams.messages.clear();
    chooseType(w, QStringLiteral("Diretor"));
    // Changing the type away from administrator for the only one is refused at save time, with its
    // own message.
    button(w, "cmdAlterar")->setEnabled(true);
    button(w, "cmdAlterar")->click();
    QCOMPARE(seams.messages.texts(), QStringList{UsuarioStore::kMsgUltimoAdmAlteracao});
    QCOMPARE(stored(db, "tp_Usuario", 1), QStringLiteral("4"));
    QCOMPARE(db.count("LOG_MOVIMENTO"), 0);
    // Other changes of the last administrator go through.
    seams.messages.clear();
    // The type is put back to administrator, so the next change no longer demotes the last one.
    chooseType(w, QStringLiteral("Adm. Sistema"));
    setText(w, "txtBairro", QStringLiteral("Centro"));
    button(w, "cmdAlterar")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"Alteração executada com sucesso"});
    QCOMPARE(stored(db, "de_bairro", 1), QStringLiteral("Centro"));
}

void TstFrmCorretores::deleteWithAnotherAdministrator()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    QVERIFY(db.db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, de_Senha, tp_Usuario, cd_Privilegio) "
                           "VALUES (5, 'Outro Admin', ?, 4, 0)",
                           {fixtureHash()})));
    frmCorretores* w = openUsers(4);
    button(w, "cmdNext")->click();
    // The screen first moves to user 2.
    button(w, "cmdExcluir")->click(); // a broker
    QCOMPARE(seams.messages.last(), QStringLiteral("Exclusão executada com sucesso"));
    QCOMPARE(db.count("USUARIO", Sql("cd_Usuario = 2")), 0);
    QCOMPARE(code(w), QStringLiteral("1")); // the first user is shown
    // With another administrator, the first one may go too (even the one logged in).
    button(w, "cmdExcluir")->click();
    QCOMPARE(db.count("USUARIO", Sql("cd_Usuario = 1")), 0);
    // After user 1 goes, user 2 is already gone, so the first remaining user is 3.
    QCOMPARE(code(w), QStringLiteral("3"));
    // The first message logged is the confirmation of the first delete.
    QCOMPARE(seams.messages.shown.first().icon, MsgIcon::Question);
    QCOMPARE(seams.messages.shown.first().buttons, MsgButtons::YesNo);
}

void TstFrmCorretores::onlyManagingAdministratorsCount()
{
    SeamGuard seams;
    TempDb db;
    QVERIFY(seedUsers(db.db));
    // An administrator who may only consult cannot manage users: he does not count.
    QVERIFY(db.db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, tp_Usuario, cd_Privilegio) "
                           "VALUES (5, 'Admin consulta', 4, 1)")));
    using R = UsuarioStore::Result;
    // User 5 is of type 4 but has privilege 1, so user 1 is still the only managing administrator
    // and cannot be removed.
    QCOMPARE(UsuarioStore::remove(db.db, 1), R::LastAdmin);
    UsuarioStore::Fields f;
    f.nome = QStringLiteral("Administrador");
    f.admissao = QDate(2020, 1, 10);
    f.tipo = UsuarioStore::Diretor;
    // Demoting user 1 is refused, and so is keeping the type while setting the consulta privilege.
    QCOMPARE(UsuarioStore::update(db.db, 1, f, 1), R::LastAdmin);
    f.tipo = UsuarioStore::AdmSistema;
    f.privilegio = UsuarioStore::Consulta;
    QCOMPARE(UsuarioStore::update(db.db, 1, f, 1), R::LastAdmin);
    // Refused updates leave no lock row behind.
    QCOMPARE(db.count("LOG_MOVIMENTO"), 0);
    QCOMPARE(UsuarioStore::remove(db.db, 5), R::Ok);
    // Users 5 and 2 may go, leaving 3 of the 5 rows.
    QCOMPARE(UsuarioStore::remove(db.db, 2), R::Ok);
    QCOMPARE(db.count("USUARIO"), 3);
    // A new user without a password is refused before anything is written.
    UsuarioStore::Fields n;
    n.nome = QStringLiteral("Sem senha");
    n.tipo = UsuarioStore::Corretor;
    QCOMPARE(UsuarioStore::insert(db.db, 6, n), R::NoPassword);
    QCOMPARE(db.count("USUARIO"), 3);
}

// Answering No to the confirmation.
void TstFrmCorretores::deleteAnswerNo()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    frmCorretores* w = openUsers(4);
    button(w, "cmdNext")->click();
    seams.messages.answers.enqueue(MsgAnswer::No);
    button(w, "cmdExcluir")->click();
    // Only the confirmation is shown; nothing is deleted and user 2 stays on screen.
    QCOMPARE(seams.messages.texts().size(), 1);
    QCOMPARE(db.count("USUARIO"), 4);
    QCOMPARE(code(w), QStringLiteral("2"));
}

void TstFrmCorretores::twoWorkstationsAddingUsers()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    frmCorretores* w = openUsers(4);
    button(w, "cmdIncluir")->click();
    // The screen proposes 5 while entering begins.
    QCOMPARE(code(w), QStringLiteral("5"));
    Database other;
    // open() takes db.path, which is a file path for SQLite and a URL for PostgreSQL.
    QVERIFY(other.open(db.path).ok());
    // A second connection stores code 5 before this screen saves.
    QVERIFY(other.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, tp_Usuario) VALUES (5, 'De lá', 1)")));
    setText(w, "txtNome", QStringLiteral("Daqui"));
    setText(w, "txtSenha1", QStringLiteral("x"));
    chooseType(w, QStringLiteral("Corretor"));
    // On saving, the screen takes the next free code, 6, and shows that code and the saved name.
    button(w, "cmdIncluir")->click();
    QCOMPARE(seams.messages.texts(), QStringList{"Alteração executada com sucesso"});
    QCOMPARE(stored(db, "nm_Usuario", 5), QStringLiteral("De lá"));
    QCOMPARE(stored(db, "nm_Usuario", 6), QStringLiteral("Daqui"));
    QCOMPARE(code(w), QStringLiteral("6"));
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Daqui"));
}

void TstFrmCorretores::navigatingWhileEnteringKeepsTheNewCode()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    frmCorretores* w = openUsers(4);
    button(w, "cmdIncluir")->click();
    // Moving during entry shows Priscila's fields but keeps entry mode and the code proposed for
    // the new user.
    button(w, "cmdLast")->click(); // still entering; another user shown
    QVERIFY(w->inserting());
    QCOMPARE(box(w, "txtNome")->text(), QStringLiteral("Priscila Damasceno"));
    setText(w, "txtNome", QStringLiteral("Cópia"));
    setText(w, "txtSenha1", QStringLiteral("x"));
    button(w, "cmdIncluir")->click();
    QCOMPARE(stored(db, "nm_Usuario", 5), QStringLiteral("Cópia"));
    // The new user is saved with the type taken from the shown record (2), and Priscila's own row
    // keeps its name.
    QCOMPARE(stored(db, "tp_Usuario", 5), QStringLiteral("2"));
    QCOMPARE(stored(db, "nm_Usuario", 4), QStringLiteral("Priscila Damasceno"));
}

void TstFrmCorretores::changeTracking()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    frmCorretores* w = openUsers(4);
    QVERIFY(!button(w, "cmdAlterar")->isEnabled());
    button(w, "cmdNext")->click();
    QVERIFY(!button(w, "cmdAlterar")->isEnabled());
    // keyClicks sends real key events, so the screen counts this as an edit and enables saving.
    QTest::keyClicks(box(w, "txtBairro"), QStringLiteral("x"));
    QVERIFY(button(w, "cmdAlterar")->isEnabled());
    // Starting entry turns saving, printing and deleting off, and typing does not bring them back.
    button(w, "cmdIncluir")->click();
    for (const char* n : {"cmdAlterar", "cmdImprime", "cmdExcluir"})
        QVERIFY2(!button(w, n)->isEnabled(), n);
    QTest::keyClicks(box(w, "txtNome"), QStringLiteral("abc"));
    for (const char* n : {"cmdAlterar", "cmdImprime", "cmdExcluir"})
        QVERIFY2(!button(w, n)->isEnabled(), n); // not while entering a new user
}

void TstFrmCorretores::printsTheUserSheet()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    PrinterGuard printers;
    QVERIFY(seedUsers(db.db));
    frmCorretores* w = openUsers(4);
    button(w, "cmdImprime")->click();
    // The recording of the last printer created; ended() shows the page was finished.
    const auto log = printers.factory.last();
    QVERIFY(log);
    QVERIFY(log->ended());
    // Exactly these lines, in this order, from the fields of user 1.
    QCOMPARE(log->strings(), (QStringList{"Cadastro de Usuário", "Nome: Administrador", "Endereço: Rua 1",
                                          "Bairro: Bairro 1", "Fone: (48) 9999-0001",
                                          "Data de admissão: 10/01/2020"}));
    const PrintedText* title = log->find(QStringLiteral("Cadastro de Usuário"));
    QVERIFY(title->bold);
    // Only the title is checked for bold and a size of 14.
    QCOMPARE(title->fontSize, 14.0);
    QCOMPARE(log->find(QStringLiteral("Nome: Administrador"))->x, 1000.0);
    // The orientation is set once per print, with the value 1.
    QCOMPARE(log->events(PrinterEvent::SetOrientation).size(), 1);
    QCOMPARE(log->events(PrinterEvent::SetOrientation).first().value, 1);
}

void TstFrmCorretores::consultaAdministratorOnlyLooks()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    // Type 4 with privilege 1: an administrator who may only consult.
    frmCorretores* w = openUsers(4, 1);
    for (const char* n : {"cmdExcluir", "cmdAlterar", "cmdIncluir"}) {
        QVERIFY2(button(w, n)->isHidden(), n);
        // Each hidden button is forced on and clicked; none of them enters, writes or shows a
        // message.
        button(w, n)->setEnabled(true);
        button(w, n)->click();
    }
    QVERIFY(!w->inserting());
    QCOMPARE(db.count("USUARIO"), 4);
    QVERIFY(seams.messages.shown.isEmpty());
}

void TstFrmCorretores::hints()
{
    SeamGuard seams;
    TempDb db;
    ScreenGuard screens;
    QVERIFY(seedUsers(db.db));
    // A QPointer becomes null when the screen is deleted, which is checked after closing.
    QPointer<frmCorretores> w = openUsers(4);
    // Sending an Enter event mimics the pointer reaching the button.
    auto point = [](QWidget* target) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(target, &enter);
    };
    const QList<QPair<const char*, QString>> plain{
        {"cmdFirst", QStringLiteral("  Posiciona no primeiro usuário do cadastro")},
        {"cmdPrev", QStringLiteral("  Posiciona no usuário anterior ")},
        {"cmdLast", QStringLiteral("  Posiciona no ultimo usuário")},
        {"cmdSair", QStringLiteral(" Retorna à tela anterior  ")},
        {"cmdImprime", QStringLiteral("  Imprime os dados do usuário")},
        {"cmdAlterar", QStringLiteral("  Alterar dados do usuário")},
        {"cmdIncluir", QStringLiteral("  Para incluir mais um usuário")},
    };
    // The delete hint and its color are set before each button, so each check sees the hint text
    // change and the color go back to the default.
    for (const auto& h : plain) {
        point(button(w, "cmdExcluir"));
        QCOMPARE(Shell::hint(), QStringLiteral("  Exclui dados do usuário"));
        QCOMPARE(Shell::hintColor(), Inputs::kHintDelete);
        point(button(w, h.first));
        QCOMPARE(Shell::hint(), h.second);
        QCOMPARE(Shell::hintColor(), QColor()); // window text
    }
    // In entry mode, "&Incluir" shows the confirm hint instead.
    button(w, "cmdIncluir")->click();
    point(button(w, "cmdIncluir"));
    QCOMPARE(Shell::hint(), QStringLiteral("  Confirma inclusão"));
    // A mouse move over the screen itself clears the hint to two spaces.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
    QCOMPARE(Shell::hint(), QStringLiteral("  "));
    Shell::setHint(QStringLiteral("algo"));
    // Leaving during entry discards the typed data; the count of 4 below shows nothing was saved.
    button(w, "cmdSair")->click(); // what was typed is dropped
    // Runs the deferred deletion, so the QPointer is null afterwards.
    flush();
    QVERIFY(!w);
    // Closing the screen also reset the hint that was set just before.
    QCOMPARE(Shell::hint(), QStringLiteral("  "));
    QCOMPARE(db.count("USUARIO"), 4);
}

// QTEST_MAIN creates the application object that Shell and the widgets need, then runs every
// private slot in order.
QTEST_MAIN(TstFrmCorretores)
#include "tst_frmcorretores.moc"
