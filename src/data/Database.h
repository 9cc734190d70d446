#pragma once
// The one open database of the run (`gBase`): SQLite by default, PostgreSQL
// when the stored path is a postgresql:// address. Every statement goes
// through here with bound values; open failures are reported with the engine
// numbers that start-up tells apart.
#include "data/RecordSet.h"
#include "data/Sql.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <utility>

struct sqlite3;

namespace zorva {

// Engine numbers start-up reacts to.
namespace DbError {
constexpr int None = 0;
constexpr int NotFound = 3024;      // missing file or folder
constexpr int Io = 3043;            // disk or network failure
constexpr int BadPath = 3044;       // unusable path (a folder, an empty name)
constexpr int Damaged = 3049;       // not a database, or corrupt
constexpr int AccessDenied = 3029;  // server refused the account
constexpr int Unrecognized = 3343;  // a database, but not one of this program
constexpr int Other = 3000;
} // namespace DbError

struct OpenResult {
    int errorNumber = DbError::None;
    QString detail;
    bool ok() const { return errorNumber == DbError::None; }
};

class Database {
public:
    enum class Engine { None, Sqlite, Postgres };

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the database at `path` shared and writable. A SQLite file must
    // exist already and hold this program's tables; nothing is ever created
    // or written while opening.
    OpenResult open(const QString& path);
    // Creates a new, empty SQLite file (database creation only).
    OpenResult createSqlite(const QString& path);
    void close();
    bool isOpen() const;
    Engine engine() const { return m_engine; }
    bool isPostgres() const { return m_engine == Engine::Postgres; }
    QString path() const { return m_path; }
    QSqlDatabase qt() const;
    sqlite3* sqliteHandle() const; // null on PostgreSQL

    // Runs a statement that returns no rows. False on failure, with lastError().
    bool exec(const Sql& sql, int* rowsAffected = nullptr);
    // Read-only record set.
    RecordSet query(const Sql& sql);
    // Updatable record set over one table; the statement selects from that table.
    RecordSet openTable(const QString& table, const Sql& sql);
    // Updatable set over one table with a one-column key that holds only the
    // keys `keys` selects (its first column, in its order) and reads the row
    // it is on when asked; for screens that browse a whole table.
    RecordSet openKeyed(const QString& table, const Sql& keys);
    // First column of the first row (null when there is none or on failure).
    QVariant scalar(const Sql& sql, bool* ok = nullptr);
    // Greatest value of a code column plus one (1 on an empty table).
    int nextCode(const QString& table, const QString& column);

    // Transactions. The write lock is taken at the start (SQLite: BEGIN
    // IMMEDIATE; PostgreSQL: a transaction-level advisory lock), so that a
    // second workstation waits (busy timeout) instead of failing mid-way.
    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const { return m_txDepth > 0; }

    QString lastError() const { return m_lastError; }
    // Case-insensitive pattern match, as the screens' searches expect.
    QString likeOperator() const { return isPostgres() ? QStringLiteral("ILIKE") : QStringLiteral("LIKE"); }
    // Milliseconds a statement waits for another workstation's lock.
    static constexpr int kBusyTimeoutMs = 10000;

    // Values ready for binding on this engine (dates as ISO text on SQLite).
    QVariant bindable(const QVariant& v) const;

    // Copies what can still be read of a damaged SQLite file into a fresh file
    // of the same name, keeping the damaged one beside it as "<name>.damaged".
    // Returns false, touching nothing, when nothing can be read.
    static bool repairSqlite(const QString& path, QString* detail = nullptr);

    // True when the file lies on a disk of this machine (not a shared
    // folder), where SQLite may read it through a memory map.
    static bool onLocalDisk(const QString& path);

private:
    friend class RecordSet;
    bool prepareAndRun(const Sql& sql, class QSqlQuery& q);
    RecordSet loadSqlite(const Sql& sql);
    RecordSet loadQt(const Sql& sql);
    OpenResult openSqlite(const QString& path, bool create);
    OpenResult openPostgres(const QString& url);

    QString m_connName;
    QString m_path;
    Engine m_engine = Engine::None;
    QString m_lastError;
    int m_txDepth = 0;
};

// Rolls back on destruction unless commit() was called.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db), m_active(db.beginTransaction()) {}
    ~Transaction()
    {
        if (m_active)
            m_db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool started() const { return m_active; }
    bool commit()
    {
        if (!m_active)
            return false;
        m_active = false;
        return m_db.commit();
    }
    void rollback()
    {
        if (m_active) {
            m_active = false;
            m_db.rollback();
        }
    }

private:
    Database& m_db;
    bool m_active;
};

// The statement dialect of the screens, mapped onto portable SQL.
namespace Dialect {
// `like '*x*'`: the value for "col LIKE ? ESCAPE '\'", with % and _ escaped.
QString likeContains(const QString& x);
QString likeStartsWith(const QString& x);
inline const char* kLikeEscape = " ESCAPE '\\'";
// `year(d) = y`: the first day of the year and the first day of the next, for
// "d >= ? AND d < ?".
std::pair<QDate, QDate> yearRange(int year);
} // namespace Dialect

} // namespace zorva
