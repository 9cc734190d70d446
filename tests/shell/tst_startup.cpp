// Start-up: the stored settings, every road of opening the database (found,
// located by the user, repaired, refused) and the word-processor path.
#include "TestSupport.h"

#include "data/Database.h"
#include "data/Migrations.h"
#include "data/Schema.h"
#include "shell/MainWindow.h"
#include "shell/Shell.h"
#include "shell/StartUp.h"
#include "shell/frmSenha.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>
#include <sqlite3.h>

using namespace zorva;
using StartUp::Outcome;

namespace {

// Hint texts that Shell sends to the hint observer: the first when opening begins, the second only
// when a repair starts. They are compared verbatim, leading space included, and every run that
// reaches the end finishes with a single-space hint.
const QString kIniciando = QStringLiteral(" Iniciando banco de dados");
const QString kReparando = QStringLiteral(" Aguarde reparando banco de dados!");

// Row counts that makeDatabase inserts and the tests count again after opening or repair. Each of
// the 400 clients carries an 80-character filler, so CLIENTE needs pages beyond its root, and
// damaging the root still leaves something to recover from.
constexpr int kClients = 400;
constexpr int kUsers = 3;
constexpr int kProperties = 25;

// A database of this program with rows in a few tables; CLIENTE spans many pages.
bool makeDatabase(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Creates a new SQLite file and this program's schema, then inserts every row inside one
    // transaction. Any failed step returns false, so a true result means every row below was
    // inserted.
    Database db;
    if (!db.createSqlite(path).ok())
        return false;
    QString err;
    if (!Schema::create(db, &err))
        return false;
    Transaction tx(db);
    for (int i = 1; i <= kClients; ++i)
        if (!db.exec(Sql("INSERT INTO CLIENTE (cd_Cliente, nm_Cliente, de_Profissao) VALUES (?, ?, ?)",
                         {i, QStringLiteral("Cliente %1").arg(i), QString(80, QLatin1Char('p'))})))
            return false;
    // Each user gets tp_Usuario equal to its id and privilege 0.
    for (int i = 1; i <= kUsers; ++i)
        if (!db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, tp_Usuario, cd_Privilegio) VALUES (?, ?, ?, ?)",
                         {i, QStringLiteral("Usuário %1").arg(i), i, 0})))
            return false;
    for (int i = 1; i <= kProperties; ++i)
        if (!db.exec(Sql("INSERT INTO IMOVEL (cd_Imovel, de_Logradouro) VALUES (?, ?)",
                         {i, QStringLiteral("Rua %1").arg(i)})))
            return false;
    // The rows count only once the commit succeeds, and the commit's result is what this returns.
    return tx.commit();
}

// Gives an empty array when the file cannot be opened. The tests use it to check that a file is
// byte-for-byte unchanged after start-up.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Overwrites the first page of a table (its root) with garbage.
bool damageTable(const QString& path, const char* table)
{
    // The file is opened read-only, only to learn the table's root page and the page size. The
    // handle is closed before QFile writes, so SQLite holds nothing open during the overwrite.
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    int root = 0, pageSize = 0;
    sqlite3_stmt* st = nullptr;
    // The table name is bound as a parameter. If no table has that name, root stays 0.
    if (sqlite3_prepare_v2(h, "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &st,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            root = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(h, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        pageSize = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(h);
    // Root 0 means the table was not found. Page 1 holds the file header and sqlite_master, so
    // damaging it would ruin the whole file and not just one table. Either case makes the function
    // fail.
    if (root < 2 || pageSize <= 0)
        return false;
    QFile f(path);
    // SQLite numbers pages from 1, so the page starts at (root - 1) * pageSize. For example, root
    // 3 with 4096-byte pages starts at byte 8192.
    if (!f.open(QIODevice::ReadWrite) || !f.seek(qint64(root - 1) * pageSize))
        return false;
    // Fills the page with a varying pattern instead of zeros: byte i is the low byte of 0xA5 XOR
    // (i * 31). For example, i = 1 gives 0xA5 ^ 0x1F = 0xBA.
    QByteArray junk(pageSize, '\0');
    for (int i = 0; i < pageSize; ++i)
        junk[i] = char(0xA5 ^ (i * 31));
    // Succeeds only when the whole page was written.
    return f.write(junk) == pageSize;
}

// Creates the parent folders first and truncates any existing file. It succeeds only when every
// byte was written.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// An executable file standing for the word processor.
QString makeProgram(const QString& folder)
{
    // Places a shell script that exits 0 at <folder>/programas/soffice. The owner-execute
    // permission lets it pass StartUp::wordPathAccepted, as acceptedWordPathNotAsked checks. If
    // the write fails, the path is empty.
    const QString path = QDir(folder).filePath(QStringLiteral("programas/soffice"));
    if (!writeFile(path, "#!/bin/sh\nexit 0\n"))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Both settings read with "0" as their default. The tests treat "0" as "never stored": with no
// settings file, dbSetting() gives "0".
QString dbSetting() { return readSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), QStringLiteral("0")); }
QString wordSetting() { return readSetting(QStringLiteral("PathWinWord"), QStringLiteral("Path"), QStringLiteral("0")); }
void storeDb(const QString& p) { writeSetting(QStringLiteral("DataSection"), QStringLiteral("Path"), p); }
void storeWord(const QString& p) { writeSetting(QStringLiteral("PathWinWord"), QStringLiteral("Path"), p); }

// File dialogs asked for, by their pre-filled name.
QStringList askedNames(const test::ScriptedFiles& f)
{
    // Each recorded dialog request is '|'-separated. Field 1, the second one, is the name the
    // dialog was pre-filled with.
    QStringList out;
    for (const QString& a : f.asked)
        out << a.section(QLatin1Char('|'), 1, 1);
    return out;
}

int countRows(Database& db, const char* table)
{
    // The table name is pasted into the SQL text, so only the fixed names written in these tests
    // are passed.
    return db.scalar(Sql(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table))).toInt();
}

QList<frmSenha*> loginWindows()
{
    // Counts only visible frmSenha top-level windows. The tests use it to count login windows, and
    // cleanup() uses it to delete them.
    QList<frmSenha*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmSenha*>(w); s && s->isVisible())
            out << s;
    return out;
}

} // namespace

// Each test makes its own test::SeamGuard. It gives a temporary folder, records the messages shown
// and the file dialogs asked for, and feeds queued answers to those dialogs.
class TstStartUp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void storedPathOpens();
    void firstStartWithoutSettings();
    void chosenNameIgnoresCase_data();
    void chosenNameIgnoresCase();
    void otherNameOrCancelEnds_data();
    void otherNameOrCancelEnds();
    void pathIsFolderLocates();
    void locatedFileMissingStops();
    void damagedDatabaseRepairedOnce();
    void textFileNothingRecoverable();
    void otherProgramsDatabase();
    void earlierVersionBroughtForward();
    void newerVersionRefusedUntouched();
    void wordPathAccepted_data();
    void wordPathAccepted();
    void acceptedWordPathNotAsked();
    void cancelledWordAskedAgain();
    void chosenWordStored();
    void stoppedLeavesMenusDisabled();
    void startUpShowsLogin();

private:
    // Hint texts in the order Shell sent them. init() clears this before each test.
    QStringList m_hints;
};

// Stops the program from quitting when test windows close. Every word-processor dialog is
// pre-filled with winword.exe until cleanupTestCase clears it; several tests expect that name
// back.
void TstStartUp::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    StartUp::setWordPrefillForTests(QStringLiteral("winword.exe"));
}

void TstStartUp::cleanupTestCase() { StartUp::setWordPrefillForTests(QString()); }

void TstStartUp::init()
{
    m_hints.clear();
    // The observer captures this object. cleanup() removes it, so no hint reaches a finished test.
    Shell::setHintObserver([this](const QString& text, const QColor&) { m_hints << text; });
}

void TstStartUp::cleanup()
{
    Shell::setHintObserver({});
    // Closes the database and deletes login windows, so the next test starts with no open base.
    // Several tests check ctx().gBase == nullptr after a failed start.
    StartUp::closeDatabase();
    for (frmSenha* s : loginWindows())
        delete s;
    // No road leaves the hourglass behind.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// The stored database path and an accepted program are both present. Start-up therefore shows no
// message and no dialog, and the hints are just the opening one and the closing blank.
void TstStartUp::storedPathOpens()
{
    test::SeamGuard seams;
    const QString path = seams.dir.filePath(QStringLiteral("dados/DorvelNew.mdb"));
    QVERIFY(makeDatabase(path));
    storeDb(path);
    storeWord(makeProgram(seams.dir.path()));
    QCOMPARE(StartUp::sequence(false), Outcome::LoginShown);
    QVERIFY(seams.messages.shown.isEmpty());
    QVERIFY(seams.files.asked.isEmpty());
    QCOMPARE(ctx().gCaminhoBase, path);
    QVERIFY(ctx().gBase);
    // The context and StartUp::database() point to the same object.
    QCOMPARE(ctx().gBase, StartUp::database());
    QVERIFY(ctx().gBase->isOpen());
    QCOMPARE(countRows(*ctx().gBase, "USUARIO"), kUsers);
    QCOMPARE(m_hints, (QStringList{kIniciando, QStringLiteral(" ")}));
}

void TstStartUp::firstStartWithoutSettings()
{
    test::SeamGuard seams;
    QVERIFY(!QFile::exists(seams.settingsPath()));
    QCOMPARE(dbSetting(), QStringLiteral("0"));
    const QString path = seams.dir.filePath(QStringLiteral("qualquer/pasta/DorvelNew.mdb"));
    QVERIFY(makeDatabase(path));
    // Answers are used in order, one per dialog. An empty string stands for Cancel.
    seams.files.answers << path << QString(); // the database; then the word processor cancelled

    QCOMPARE(StartUp::sequence(false), Outcome::LoginShown);
    // Exactly one message, the not-found one, and two dialogs: the database, then the word
    // processor.
    QCOMPARE(seams.messages.texts(), QStringList{StartUp::kMsgNaoEncontrada});
    QCOMPARE(askedNames(seams.files), (QStringList{QStringLiteral("DorvelNew.mdb"), QStringLiteral("winword.exe")}));
    QCOMPARE(dbSetting(), path);
    QCOMPARE(ctx().gCaminhoBase, path);
    QVERIFY(ctx().gBase && ctx().gBase->isOpen());
    QCOMPARE(countRows(*ctx().gBase, "IMOVEL"), kProperties);
    // The word processor was asked for because its setting was "0".
    QCOMPARE(wordSetting(), QStringLiteral("winword.exe"));
    QCOMPARE(ctx().gCaminhoWord, QStringLiteral("winword.exe"));
    QCOMPARE(m_hints.first(), kIniciando);
    QCOMPARE(m_hints.last(), QStringLiteral(" "));
    QVERIFY(!m_hints.contains(kReparando));
}

// The chosen file is accepted whatever the case of its name or extension.
void TstStartUp::chosenNameIgnoresCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("as written") << "DorvelNew.mdb";
    QTest::newRow("lower with upper extension") << "dorvelnew.MDB";
    QTest::newRow("all upper") << "DORVELNEW.MDB";
}

void TstStartUp::chosenNameIgnoresCase()
{
    QFETCH(QString, name);
    test::SeamGuard seams;
    storeWord(makeProgram(seams.dir.path()));
    const QString path = seams.dir.filePath(QStringLiteral("rede/") + name);
    QVERIFY(makeDatabase(path));
    seams.files.answers << path;
    QCOMPARE(StartUp::sequence(false), Outcome::LoginShown);
    QCOMPARE(dbSetting(), path);
    QVERIFY(ctx().gBase && ctx().gBase->isOpen());
    QCOMPARE(ctx().gBase->path(), path);
}

// Every row ends the program. "cancel" gives an empty path. "no folder" ends with '/', so no file
// is created for it.
void TstStartUp::otherNameOrCancelEnds_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::newRow("cancel") << "";
    QTest::newRow("other name") << "Outro.mdb";
    QTest::newRow("name with a prefix") << "XDorvelNew.mdb";
    QTest::newRow("other extension") << "DorvelNew.mdb.bak";
    QTest::newRow("longer extension") << "DorvelNew.mdbx";
    QTest::newRow("no folder") << "/DorvelNew.mdb/";
}

void TstStartUp::otherNameOrCancelEnds()
{
    QFETCH(QString, chosen);
    test::SeamGuard seams;
    QString path;
    if (!chosen.isEmpty()) {
        path = seams.dir.filePath(QStringLiteral("x/") + chosen);
        // A path ending in '/' gets no file.
        if (!path.endsWith(QLatin1Char('/')))
            QVERIFY(makeDatabase(path)); // a sound database: only its name is wrong
    }
    seams.files.answers << path;
    QCOMPARE(StartUp::sequence(false), Outcome::EndProgram);
    // Refused without a message of its own.
    QCOMPARE(seams.messages.texts(), QStringList{StartUp::kMsgNaoEncontrada});
    QCOMPARE(seams.files.asked.size(), 1);
    // The setting keeps its default, because a refused choice is never stored.
    QCOMPARE(dbSetting(), QStringLiteral("0"));
    QVERIFY(ctx().gBase == nullptr);
    QVERIFY(StartUp::database() == nullptr);
}

// When the stored path is a folder, it is handled like a missing database: the user is asked once,
// and the chosen file becomes the new setting.
void TstStartUp::pathIsFolderLocates()
{
    test::SeamGuard seams;
    storeWord(makeProgram(seams.dir.path()));
    const QString folder = seams.dir.filePath(QStringLiteral("pasta"));
    QVERIFY(QDir().mkpath(folder));
    storeDb(folder);
    const QString path = folder + QStringLiteral("/DorvelNew.mdb");
    QVERIFY(makeDatabase(path));
    seams.files.answers << path;
    QCOMPARE(StartUp::sequence(false), Outcome::LoginShown);
    QCOMPARE(seams.messages.texts(), QStringList{StartUp::kMsgNaoEncontrada});
    QCOMPARE(dbSetting(), path);
    QCOMPARE(ctx().gCaminhoBase, path);
}

// The chosen file does not exist. Start-up stops after two messages, not-found then the problem
// message ending in 3024, and it does not create the file.
void TstStartUp::locatedFileMissingStops()
{
    test::SeamGuard seams;
    storeWord(makeProgram(seams.dir.path()));
    const QString path = seams.dir.filePath(QStringLiteral("sumiu/DorvelNew.mdb"));
    seams.files.answers << path;
    QCOMPARE(StartUp::sequence(false), Outcome::Stopped);
    QCOMPARE(seams.messages.texts(),
             (QStringList{StartUp::kMsgNaoEncontrada, StartUp::kMsgProblema + QStringLiteral("3024")}));
    // Located once only.
    QCOMPARE(seams.files.asked.size(), 1);
    QVERIFY(ctx().gBase == nullptr);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_hints.last(), QStringLiteral(" "));
}

void TstStartUp::damagedDatabaseRepairedOnce()
{
    test::SeamGuard seams;
    storeWord(makeProgram(seams.dir.path()));
    const QString path = seams.dir.filePath(QStringLiteral("dados/DorvelNew.mdb"));
    QVERIFY(makeDatabase(path));
    // The probe confirms that the file reads as Damaged before start-up runs, so the sequence
    // really takes the repair path.
    QVERIFY(damageTable(path, "CLIENTE"));
    {
        Database probe;
        QCOMPARE(probe.open(path).errorNumber, DbError::Damaged);
    }
    // The damaged bytes are kept so the .damaged copy can be compared with them.
    const QByteArray damaged = bytesOf(path);
    storeDb(path);

    QCOMPARE(StartUp::sequence(false), Outcome::LoginShown);
    QVERIFY(seams.messages.shown.isEmpty());
    QVERIFY(seams.files.asked.isEmpty());
    QCOMPARE(m_hints, (QStringList{kIniciando, kReparando, QStringLiteral(" ")}));
    // The repaired copy is open under the stored name.
    QCOMPARE(ctx().gCaminhoBase, path);
    QVERIFY(ctx().gBase && ctx().gBase->isOpen());
    QCOMPARE(ctx().gBase->path(), path);
    // What could be read came across; the damaged table lost its rows.
    QCOMPARE(countRows(*ctx().gBase, "USUARIO"), kUsers);
    QCOMPARE(countRows(*ctx().gBase, "IMOVEL"), kProperties);
    // makeDatabase inserts no rows into TIPO_IMOVEL or FIM_IMOVEL, so these 8 and 4 rows come from
    // Schema::create and survive the repair.
    QCOMPARE(countRows(*ctx().gBase, "TIPO_IMOVEL"), 8);
    QCOMPARE(countRows(*ctx().gBase, "FIM_IMOVEL"), 4);
    QVERIFY(countRows(*ctx().gBase, "CLIENTE") < kClients);
    // The damaged original is kept beside it, unchanged, and only once.
    QCOMPARE(bytesOf(path + QStringLiteral(".damaged")), damaged);
    QVERIFY(!QFile::exists(path + QStringLiteral(".damaged.1")));
    // No working file named .reparo is left behind.
    QVERIFY(!QFile::exists(path + QStringLiteral(".reparo")));

    // The next start opens the repaired file straight away.
    StartUp::closeDatabase();
    m_hints.clear();
    QCOMPARE(StartUp::sequence(false), Outcome::LoginShown);
    QVERIFY(!m_hints.contains(kReparando));
    QVERIFY(!QFile::exists(path + QStringLiteral(".damaged.1")));
}

// A text file under the database's name: repair is tried, as the repair hint shows, but nothing is
// recovered. Start-up stops with problem 3049, leaves the file unchanged and creates no other file
// beside it.
void TstStartUp::textFileNothingRecoverable()
{
    test::SeamGuard seams;
    storeWord(makeProgram(seams.dir.path()));
    const QString path = seams.dir.filePath(QStringLiteral("dados/DorvelNew.mdb"));
    const QByteArray text = "Lista de compras\r\n- pão\r\n- café\r\n" + QByteArray(5000, 'x');
    QVERIFY(writeFile(path, text));
    storeDb(path);

    QCOMPARE(StartUp::sequence(false), Outcome::Stopped);
    QCOMPARE(seams.messages.texts(), QStringList{StartUp::kMsgProblema + QStringLiteral("3049")});
    QCOMPARE(seams.messages.shown.first().title, kTitulo);
    QCOMPARE(bytesOf(path), text);
    const QStringList left = QDir(seams.dir.filePath(QStringLiteral("dados"))).entryList(QDir::Files);
    QCOMPARE(left, QStringList{QStringLiteral("DorvelNew.mdb")});
    QCOMPARE(m_hints, (QStringList{kIniciando, kReparando, QStringLiteral(" ")}));
    QVERIFY(ctx().gBase == nullptr);
    QVERIFY(StartUp::database() == nullptr);
    // The word processor is not asked for when start-up stops.
    QVERIFY(seams.files.asked.isEmpty());
}

// A sound SQLite file with another program's tables. Start-up stops with a single problem message,
// attempts no repair, and leaves the file unchanged.
void TstStartUp::otherProgramsDatabase()
{
    test::SeamGuard seams;
    storeWord(makeProgram(seams.dir.path()));
    const QString path = seams.dir.filePath(QStringLiteral("outro/DorvelNew.mdb"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        Database other;
        QVERIFY(other.createSqlite(path).ok());
        QVERIFY(other.exec(Sql("CREATE TABLE agenda (id INTEGER PRIMARY KEY, nome TEXT)")));
        QVERIFY(other.exec(Sql("INSERT INTO agenda (nome) VALUES (?)", {QStringLiteral("Maria")})));
    }
    const QByteArray before = bytesOf(path);
    storeDb(path);

    QCOMPARE(StartUp::sequence(false), Outcome::Stopped);
    QCOMPARE(seams.messages.shown.size(), 1);
    const QString msg = seams.messages.last();
    QVERIFY2(msg.startsWith(StartUp::kMsgProblema), qPrintable(msg));
    bool isNumber = false;
    // Takes the number from the text after the kMsgProblema prefix. For example, kMsgProblema +
    // "3049" gives 3049.
    const int number = msg.mid(StartUp::kMsgProblema.size()).toInt(&isNumber);
    QVERIFY(isNumber);
    QVERIFY(number > 0);
    QVERIFY(number != DbError::Damaged && number != DbError::NotFound);
    QCOMPARE(bytesOf(path), before);
    QVERIFY(!QFile::exists(path + QStringLiteral(".damaged")));
    QVERIFY(!m_hints.contains(kReparando));
    QVERIFY(ctx().gBase == nullptr);
}

// Copies a version-1 fixture and makes it writable for the owner. Start-up should bring it to the
// current version without any message.
void TstStartUp::earlierVersionBroughtForward()
{
    test::SeamGuard seams;
    storeWord(makeProgram(seams.dir.path()));
    const QString path = seams.dir.filePath(QStringLiteral("antigo/DorvelNew.mdb"));
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(QFile::copy(QStringLiteral(ZORVA_SOURCE_DIR "/tests/data/fixtures/DorvelNew-v1.mdb"), path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    storeDb(path);
    QCOMPARE(StartUp::sequence(false), Outcome::LoginShown);
    QVERIFY2(seams.messages.shown.isEmpty(), qPrintable(seams.messages.texts().join('\n')));
    QCOMPARE(Migrations::storedVersion(*ctx().gBase), Migrations::currentVersion());
    // The screens can write again: a client, through the search's index.
    QVERIFY(ctx().gBase->exec(Sql("UPDATE CLIENTE SET nm_Cliente = nm_Cliente")));
    QVERIFY(countRows(*ctx().gBase, "CLIENTE") > 10);
}

// The stored version is set to the current one plus 5. Start-up refuses the file with a Critical
// message, leaves its bytes as they were, and shows no login window.
void TstStartUp::newerVersionRefusedUntouched()
{
    test::SeamGuard seams;
    storeWord(makeProgram(seams.dir.path()));
    const QString path = seams.dir.filePath(QStringLiteral("novo/DorvelNew.mdb"));
    QVERIFY(makeDatabase(path));
    {
        Database db;
        QVERIFY(db.open(path).ok());
        // Kept in its own block, so this handle's lifetime ends before the bytes are taken for
        // comparison.
        QVERIFY(db.exec(Sql("UPDATE VERSAO_ESQUEMA SET nu_Versao = ?", {Migrations::currentVersion() + 5})));
    }
    const QByteArray before = bytesOf(path);
    storeDb(path);
    QCOMPARE(StartUp::sequence(false), Outcome::Stopped);
    QCOMPARE(seams.messages.shown.size(), 1);
    QVERIFY2(seams.messages.last().contains(QStringLiteral("versão mais nova do programa")), qPrintable(seams.messages.last()));
    QCOMPARE(seams.messages.shown.first().icon, MsgIcon::Critical);
    QCOMPARE(bytesOf(path), before);
    QVERIFY(ctx().gBase == nullptr);
    QVERIFY(loginWindows().isEmpty());
}

// Expected answers per platform. Off Windows, only an existing file that can be run is accepted;
// bare names, "0", empty paths, folders and Windows paths are not.
void TstStartUp::wordPathAccepted_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
#ifdef Q_OS_WIN
    QTest::newRow("upper drive") << "C:\\Arquivos de programas\\winword.exe" << true;
    QTest::newRow("lower drive") << "c:\\office\\winword.exe" << true;
    QTest::newRow("drive D") << "D:\\office\\winword.exe" << false;
    QTest::newRow("bare name") << "winword.exe" << false;
    QTest::newRow("default") << "0" << false;
#else
    QTest::newRow("an executable") << "/bin/sh" << true;
    QTest::newRow("bare name") << "winword.exe" << false;
    QTest::newRow("windows path") << "C:\\Arquivos de programas\\winword.exe" << false;
    QTest::newRow("default") << "0" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a folder") << "/bin" << false;
    QTest::newRow("missing") << "/nao/existe/soffice" << false;
#endif
}

void TstStartUp::wordPathAccepted()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QCOMPARE(StartUp::wordPathAccepted(path), accepted);
#ifndef Q_OS_WIN
    // A file that cannot be run is asked for again.
    QTemporaryDir dir;
    // A plain file the owner cannot run is refused, so the user is asked again.
    const QString plain = dir.filePath(QStringLiteral("leiame.txt"));
    QVERIFY(writeFile(plain, "texto"));
    QVERIFY(!StartUp::wordPathAccepted(plain));
#endif
}

// An accepted stored program is never asked for again. Two starts in a row open no dialog and
// leave the setting as it was.
void TstStartUp::acceptedWordPathNotAsked()
{
    test::SeamGuard seams;
    const QString path = seams.dir.filePath(QStringLiteral("DorvelNew.mdb"));
    QVERIFY(makeDatabase(path));
    storeDb(path);
    const QString program = makeProgram(seams.dir.path());
    QVERIFY(StartUp::wordPathAccepted(program));
    storeWord(program);
    for (int run = 0; run < 2; ++run) {
        QCOMPARE(StartUp::sequence(false), Outcome::LoginShown);
        QVERIFY(seams.files.asked.isEmpty());
        QCOMPARE(ctx().gCaminhoWord, program);
        QCOMPARE(wordSetting(), program);
        StartUp::closeDatabase();
    }
}

// No word-processor setting is stored and no answer is queued. Each start asks once and keeps the
// pre-filled winword.exe, which wordPathAccepted refuses, so the next start asks again.
void TstStartUp::cancelledWordAskedAgain()
{
    test::SeamGuard seams;
    const QString path = seams.dir.filePath(QStringLiteral("DorvelNew.mdb"));
    QVERIFY(makeDatabase(path));
    storeDb(path);
    for (int run = 1; run <= 2; ++run) {
        QCOMPARE(StartUp::sequence(false), Outcome::LoginShown);
        // Asked at every start, pre-filled, and the pre-filled name is kept.
        QCOMPARE(seams.files.asked.size(), run);
        QCOMPARE(askedNames(seams.files).last(), QStringLiteral("winword.exe"));
        QCOMPARE(wordSetting(), QStringLiteral("winword.exe"));
        QCOMPARE(ctx().gCaminhoWord, QStringLiteral("winword.exe"));
        StartUp::closeDatabase();
    }
}

// The stored D: path is refused on both platforms, so the first start asks once and stores the
// chosen program. The second start accepts that program, and the number of dialogs stays at 1.
void TstStartUp::chosenWordStored()
{
    test::SeamGuard seams;
    const QString path = seams.dir.filePath(QStringLiteral("DorvelNew.mdb"));
    QVERIFY(makeDatabase(path));
    storeDb(path);
    storeWord(QStringLiteral("D:\\office\\winword.exe"));
    const QString program = makeProgram(seams.dir.path());
    seams.files.answers << program;
    QCOMPARE(StartUp::sequence(false), Outcome::LoginShown);
    QCOMPARE(seams.files.asked.size(), 1);
    QCOMPARE(wordSetting(), program);
    QCOMPARE(ctx().gCaminhoWord, program);
    StartUp::closeDatabase();
    QCOMPARE(StartUp::sequence(false), Outcome::LoginShown);
    QCOMPARE(seams.files.asked.size(), 1);
}

// A file that is not a database is stored as the path. runStartUp reports failure and shows only
// problem 3049. It opens no login window and leaves the business menus disabled. Exit and help
// stay enabled, and no user is set.
void TstStartUp::stoppedLeavesMenusDisabled()
{
    test::SeamGuard seams;
    const QString path = seams.dir.filePath(QStringLiteral("DorvelNew.mdb"));
    QVERIFY(writeFile(path, "não é um banco de dados"));
    storeDb(path);
    MainWindow w(false);
    QVERIFY(!w.runStartUp());
    QVERIFY(w.startUpDone());
    QCOMPARE(seams.messages.texts(), QStringList{StartUp::kMsgProblema + QStringLiteral("3049")});
    QVERIFY(loginWindows().isEmpty());
    QVERIFY(!w.businessMenusEnabled());
    for (const char* name : {"mnuCadastro", "mnuConsultas", "mnuRecibos", "mnuRelatorios"})
        QVERIFY(!w.menuBar()->findChild<QMenu*>(QString::fromLatin1(name))->isEnabled());
    QVERIFY(w.action(QStringLiteral("mnuSair"))->isEnabled());
    QVERIFY(w.action(QStringLiteral("mnuHelp"))->isEnabled());
    QCOMPARE(w.msgPanel()->text(), QStringLiteral(" "));
    QVERIFY(ctx().gBase == nullptr);
    QCOMPARE(ctx().gCdUsuario, 0);
    // Start-up runs once per run.
    QVERIFY(!w.runStartUp());
    QCOMPARE(seams.messages.shown.size(), 1);
}

// On success, exactly one login window opens, and the business menus stay disabled while it is up.
void TstStartUp::startUpShowsLogin()
{
    test::SeamGuard seams;
    const QString path = seams.dir.filePath(QStringLiteral("DorvelNew.mdb"));
    QVERIFY(makeDatabase(path));
    storeDb(path);
    storeWord(makeProgram(seams.dir.path()));
    MainWindow w(false);
    QVERIFY(w.runStartUp());
    QCOMPARE(loginWindows().size(), 1);
    QVERIFY(!w.businessMenusEnabled());
    QVERIFY(ctx().gBase && ctx().gBase->isOpen());
    QCOMPARE(w.msgPanel()->text(), QStringLiteral(" "));
}

// QTEST_MAIN builds the application object and runs every slot. It does not choose a platform,
// unlike the paste test's own main.
QTEST_MAIN(TstStartUp)
#include "tst_startup.moc"
