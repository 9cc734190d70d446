/*
 * Wraps one named Qt SQL connection that reaches either a SQLite file or a PostgreSQL server,
 * chosen by the form of the address given to open. Opening checks that the store holds this
 * program's tables and tunes the session. query returns a RecordSet that RecordSetLoader fills: on
 * SQLite straight from the native statement into a byte arena, elsewhere through QSqlQuery.
 * openTable and openKeyed bind a set to its table's definition so it can write back. Transactions
 * nest through numbered savepoints counted in m_txDepth, and repairSqlite rebuilds a damaged file
 * from whatever rows are still readable.
 */
#include "data/Database.h"

#include "data/PgAddress.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStorageInfo>
#include <QUrl>
#include <QUuid>
#include <sqlite3.h>

namespace zorva {

namespace {

// Only the low byte, the primary result code, is looked at, so an extended code such as
// SQLITE_IOERR_SHORT_READ maps to Io. An unlisted code gives Other plus its primary code, which
// keeps distinct causes apart.
int mapSqliteError(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_OK: return DbError::None;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT: return DbError::Damaged;
    case SQLITE_CANTOPEN: return DbError::NotFound;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PROTOCOL: return DbError::Io;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH: return DbError::BadPath;
    default: return DbError::Other + (rc & 0xff);
    }
}

// Invalid or null values bind as SQL NULL. A QDateTime keeps only its date, stored as ISO
// yyyy-MM-dd text like a QDate. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed
// because each buffer here dies at the end of its case.
void bindSqlite(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: sqlite3_bind_int64(st, i, v.toBool() ? 1 : 0); return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: sqlite3_bind_int64(st, i, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(st, i, v.toDouble()); return;
    case QMetaType::QDate: {
        const QByteArray b = v.toDate().toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray b = v.toDateTime().date().toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray b = v.toString().toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

// Finalizes the statement when it leaves scope on every return path; finalizing a null statement
// does nothing, so an unprepared Stmt is harmless.
struct Stmt {
    sqlite3_stmt* st = nullptr;
    ~Stmt() { sqlite3_finalize(st); }
};

} // namespace

// Fills record sets straight from SQLite's rows, without a QVariant per cell.
class RecordSetLoader {
public:
    // Rejects the statement when its placeholder count differs from the values given, before any
    // binding. Each column's declared type marks DATE and BOOLEAN columns; expressions have no
    // declared type and stay unmarked. Every row appends n cells, and each cell records the offset
    // and length of its bytes appended to m_arena. m_order receives each new row index in read
    // order, and m_dead gets one cleared flag per row, even when stepping stops on an error.
    static bool loadSqlite(RecordSet& rs, sqlite3* h, const Sql& sql, QString* err)
    {
        Stmt s;
        const QByteArray text = sql.text.toUtf8();
        int rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &s.st, nullptr);
        if (rc != SQLITE_OK) {
            *err = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
        if (sqlite3_bind_parameter_count(s.st) != sql.binds.size()) {
            *err = QStringLiteral("número de valores não confere com a instrução");
            return false;
        }
        for (int i = 0; i < sql.binds.size(); ++i)
            bindSqlite(s.st, i + 1, sql.binds[i]);
        const int n = sqlite3_column_count(s.st);
        rs.m_names.clear();
        rs.m_declared.clear();
        for (int i = 0; i < n; ++i) {
            rs.m_names << QString::fromUtf8(sqlite3_column_name(s.st, i));
            const char* decl = sqlite3_column_decltype(s.st, i);
            RecordSet::Kind k = RecordSet::Kind::Null;
            if (decl) {
                // Declared types are compared without regard to case, so "date" and "Date" both
                // mark a date column.
                if (qstricmp(decl, "DATE") == 0)
                    k = RecordSet::Kind::Date;
                else if (qstricmp(decl, "BOOLEAN") == 0)
                    k = RecordSet::Kind::Bool;
            }
            rs.m_declared << k;
        }
        rs.rebuildIndex();
        while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
            const size_t base = rs.m_cells.size();
            rs.m_cells.resize(base + size_t(n));
            for (int i = 0; i < n; ++i) {
                RecordSet::Cell& c = rs.m_cells[base + size_t(i)];
                c.off = uint32_t(rs.m_arena.size());
                switch (sqlite3_column_type(s.st, i)) {
                case SQLITE_INTEGER: {
                    const qint64 v = sqlite3_column_int64(s.st, i);
                    rs.m_arena.append(reinterpret_cast<const char*>(&v), sizeof v);
                    c.len = sizeof v;
                    // SQLite keeps booleans as integers; the column's declared type turns them
                    // back into Bool.
                    c.kind = rs.m_declared[i] == RecordSet::Kind::Bool ? RecordSet::Kind::Bool : RecordSet::Kind::Int;
                    break;
                }
                case SQLITE_FLOAT: {
                    const double v = sqlite3_column_double(s.st, i);
                    rs.m_arena.append(reinterpret_cast<const char*>(&v), sizeof v);
                    c.len = sizeof v;
                    c.kind = RecordSet::Kind::Real;
                    break;
                }
                case SQLITE_TEXT: {
                    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(s.st, i));
                    const int len = sqlite3_column_bytes(s.st, i);
                    rs.m_arena.append(p, len);
                    c.len = uint32_t(len);
                    // Text in a DATE column counts as a date only when it has at least the ten
                    // characters of yyyy-MM-dd; shorter text stays Text.
                    c.kind = rs.m_declared[i] == RecordSet::Kind::Date && len >= 10 ? RecordSet::Kind::Date
                                                                                     : RecordSet::Kind::Text;
                    break;
                }
                case SQLITE_BLOB: {
                    const char* p = static_cast<const char*>(sqlite3_column_blob(s.st, i));
                    const int len = sqlite3_column_bytes(s.st, i);
                    rs.m_arena.append(p, len);
                    c.len = uint32_t(len);
                    c.kind = RecordSet::Kind::Blob;
                    break;
                }
                // NULL cells take no arena bytes; only the offset set above is kept.
                default: c.kind = RecordSet::Kind::Null; c.len = 0; break;
                }
            }
            rs.m_order.push_back(rs.m_rows++);
        }
        rs.m_dead.assign(size_t(rs.m_rows), 0);
        if (rc != SQLITE_DONE) {
            *err = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
        return true;
    }

    // Called only after a load has succeeded, so a set whose load failed is never valid.
    static void finish(RecordSet& rs)
    {
        rs.m_valid = true;
        rs.m_pos = 0; // on the first row, or eof when there is none
    }

    // A QDateTime column counts as a date, like QDate. One row vector is reused, each field
    // overwritten before the row is appended.
    static void loadQt(RecordSet& rs, QSqlQuery& q)
    {
        const QSqlRecord rec = q.record();
        const int n = rec.count();
        for (int i = 0; i < n; ++i) {
            rs.m_names << rec.fieldName(i);
            const int t = rec.field(i).metaType().id();
            rs.m_declared << (t == QMetaType::QDate || t == QMetaType::QDateTime ? RecordSet::Kind::Date
                              : t == QMetaType::Bool                             ? RecordSet::Kind::Bool
                                                                                 : RecordSet::Kind::Null);
        }
        rs.rebuildIndex();
        QVector<QVariant> row(n);
        while (q.next()) {
            for (int i = 0; i < n; ++i)
                row[i] = q.value(i);
            rs.appendRow(row);
        }
    }

    // A table known to Schema takes the definition's name, key and column list. An unknown one
    // keeps the name as given, gets no key, and uses the result's own column names.
    static void makeUpdatable(RecordSet& rs, Database* db, const QString& table)
    {
        const TableDef* def = Schema::table(table);
        rs.m_db = db;
        rs.m_table = def ? def->name : table;
        rs.m_keyCols = def ? def->key : QStringList();
        rs.m_tableCols = def ? def->columnNames() : rs.m_names;
    }
};

// Each instance gets its own connection name, so several Database objects never share one of Qt's
// named connections.
Database::Database() : m_connName(QStringLiteral("zorva-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

Database::~Database() { close(); }

void Database::close()
{
    if (QSqlDatabase::contains(m_connName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connName);
    }
    // Resetting the depth means a transaction left open on a closed connection is not carried into
    // the next one.
    m_engine = Engine::None;
    m_txDepth = 0;
}

bool Database::isOpen() const
{
    return m_engine != Engine::None && QSqlDatabase::contains(m_connName)
        && QSqlDatabase::database(m_connName, false).isOpen();
}

QSqlDatabase Database::qt() const { return QSqlDatabase::database(m_connName, false); }

// Null for PostgreSQL, and also when the driver's handle is not of type sqlite3*; openSqlite
// treats that second case as a failed open.
sqlite3* Database::sqliteHandle() const
{
    if (m_engine != Engine::Sqlite)
        return nullptr;
    const QVariant v = qt().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Any earlier connection is closed first. A PostgreSQL address goes to the server, and anything
// else is a file path that must already exist.
OpenResult Database::open(const QString& path)
{
    close();
    if (PgAddress::isAddress(path))
        return openPostgres(path);
    return openSqlite(path, false);
}

OpenResult Database::createSqlite(const QString& path)
{
    close();
    return openSqlite(path, true);
}

// m_path is recorded before any check, so it holds the path even when opening fails.
OpenResult Database::openSqlite(const QString& path, bool create)
{
    OpenResult r;
    m_path = path;
    if (path.trimmed().isEmpty()) {
        r.errorNumber = DbError::BadPath;
        r.detail = QStringLiteral("caminho vazio");
        return r;
    }
    const QFileInfo fi(path);
    if (fi.isDir()) {
        r.errorNumber = DbError::BadPath;
        r.detail = QStringLiteral("o caminho é uma pasta");
        return r;
    }
    // Creating refuses an existing file and a missing folder. Opening refuses a missing file,
    // because SQLite would otherwise create an empty one there.
    if (create) {
        if (fi.exists()) {
            r.errorNumber = DbError::BadPath;
            r.detail = QStringLiteral("o arquivo já existe");
            return r;
        }
        if (!fi.absoluteDir().exists()) {
            r.errorNumber = DbError::NotFound;
            r.detail = QStringLiteral("a pasta não existe");
            return r;
        }
    } else if (!fi.exists()) {
        // Opening must never create a file where none was.
        r.errorNumber = DbError::NotFound;
        r.detail = QStringLiteral("arquivo não encontrado");
        return r;
    } else if (!fi.isReadable()) {
        r.errorNumber = DbError::Io;
        r.detail = QStringLiteral("sem permissão de leitura");
        return r;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connName);
    db.setDatabaseName(path);
    // With the busy timeout, a statement that meets another workstation's lock waits up to
    // kBusyTimeoutMs before failing.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open()) {
        r.errorNumber = DbError::Io;
        r.detail = db.lastError().text();
        // The local handle is emptied before close, so close's removeDatabase finds no copy still
        // in use.
        db = QSqlDatabase();
        close();
        return r;
    }
    m_engine = Engine::Sqlite;
    db = QSqlDatabase(); // only the named connection stays
    sqlite3* h = sqliteHandle();
    if (!h) {
        r.errorNumber = DbError::Other;
        r.detail = QStringLiteral("driver SQLite sem acesso nativo");
        close();
        return r;
    }
    if (create)
        return r;

    // The file must read as a database (its header and catalogue), hold this
    // program's tables, and each table's first page must be readable.
    {
        Stmt s;
        // Reading the catalogue already fails on a file that is not a database or whose header is
        // damaged. The error then comes from the extended code through mapSqliteError.
        int rc = sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &s.st, nullptr);
        QStringList found;
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(s.st)) == SQLITE_ROW)
                found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0))).toUpper();
        // rc is SQLITE_DONE only when every catalogue row was read; a failed prepare leaves its
        // own code here and is reported too.
        if (rc != SQLITE_DONE) {
            r.errorNumber = mapSqliteError(sqlite3_extended_errcode(h));
            r.detail = QString::fromUtf8(sqlite3_errmsg(h));
            close();
            return r;
        }
        // found holds upper-case names, and the comparison is case-sensitive, so requiredTables
        // must list its names in upper case.
        for (const QString& t : Schema::requiredTables()) {
            if (!found.contains(t)) {
                r.errorNumber = DbError::Unrecognized;
                r.detail = QStringLiteral("a tabela %1 não existe").arg(t);
                close();
                return r;
            }
        }
        // Tables the program knows but the file lacks are skipped here; only the required ones had
        // to exist.
        for (const TableDef& t : Schema::tables()) {
            if (!found.contains(t.name.toUpper()))
                continue;
            Stmt probe;
            const QByteArray q = QByteArray("SELECT * FROM ") + t.name.toUtf8() + " LIMIT 1";
            int prc = sqlite3_prepare_v2(h, q.constData(), -1, &probe.st, nullptr);
            if (prc == SQLITE_OK)
                prc = sqlite3_step(probe.st);
            // A probe that returns neither a row nor the end means the table's first page could
            // not be read.
            if (prc != SQLITE_ROW && prc != SQLITE_DONE) {
                r.errorNumber = mapSqliteError(sqlite3_extended_errcode(h));
                r.detail = QString::fromUtf8(sqlite3_errmsg(h));
                close();
                return r;
            }
        }
    }
    // The file may lie on a shared folder: keep the rollback journal.
    sqlite3_exec(h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    // With a rollback journal only FULL syncs the journal header again before
    // the database pages are overwritten; NORMAL can leave a damaged file after
    // a power cut in the middle of a save. Set here so that no library build's
    // default can weaken it.
    sqlite3_exec(h, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // A page cache of 64 MB instead of 2 MB: the lists and screens of a large
    // register read their indexes again and again. It is this connection's
    // own memory; with the rollback journal SQLite still drops it whenever
    // another workstation has written, so nothing stale is ever read.
    sqlite3_exec(h, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);
    // Sorts that do not fit the cache stay in memory rather than in
    // temporary files beside the program.
    sqlite3_exec(h, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    // Reads through a memory map only on a local disk: on a shared folder a
    // failing network turns a mapped read into a crash instead of an error,
    // and the file's other users would not see the map's view kept coherent.
    if (onLocalDisk(path))
        sqlite3_exec(h, "PRAGMA mmap_size=1073741824", nullptr, nullptr, nullptr);
    return r;
}

// Used to decide whether memory-mapped reads are allowed; every doubtful case returns false, so
// mapping stays off.
bool Database::onLocalDisk(const QString& path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    // A Windows share named by its server ("\\servidor\pasta" or "//servidor/pasta").
    for (const QString& p : {path, abs})
        if (p.startsWith(QLatin1String("//")) || p.startsWith(QLatin1String("\\\\")))
            return false;
    // The storage of the file's folder is asked for, and the answer is invalid when it cannot be
    // determined.
    const QStorageInfo where(QFileInfo(abs).absolutePath());
    if (!where.isValid())
        return false;
    // Only the file systems known to be on a disk of this machine; anything
    // else (nfs, cifs, smb3, sshfs, 9p, an unknown fuse mount) counts as shared.
    const QString type = QString::fromLatin1(where.fileSystemType()).toLower();
    static const QStringList local = {QStringLiteral("ext2"),  QStringLiteral("ext3"),   QStringLiteral("ext4"),
                                      QStringLiteral("xfs"),   QStringLiteral("btrfs"),  QStringLiteral("f2fs"),
                                      QStringLiteral("jfs"),   QStringLiteral("zfs"),    QStringLiteral("tmpfs"),
                                      QStringLiteral("overlay"), QStringLiteral("apfs"), QStringLiteral("hfs"),
                                      QStringLiteral("ntfs"),  QStringLiteral("ntfs3"),  QStringLiteral("refs"),
                                      QStringLiteral("vfat"),  QStringLiteral("exfat"),  QStringLiteral("fuseblk")};
#ifdef Q_OS_WIN
    // A mapped drive letter reports the server's file system: the root of a
    // local drive is its own device, a mapped one a share.
    if (where.device().startsWith("\\\\"))
        return false;
#endif
    return local.contains(type);
}

// m_path keeps the address even when it cannot be parsed, and a parse failure leaves no connection
// registered.
OpenResult Database::openPostgres(const QString& address)
{
    OpenResult r;
    m_path = address;
    PgAddress a;
    if (!PgAddress::parse(address, &a, &r.detail)) {
        r.errorNumber = DbError::BadPath;
        return r;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connName);
    // Without a host, libpq connects through the local socket.
    if (!a.hosts.isEmpty())
        db.setHostName(a.hosts);
    // A single port is set on the connection; when the address lists several, separated by commas,
    // no port is set here.
    if (!a.ports.isEmpty() && !a.ports.contains(QLatin1Char(',')))
        db.setPort(a.ports.toInt());
    db.setDatabaseName(a.database);
    if (!a.user.isEmpty())
        db.setUserName(a.user);
    // Without a password in the address, libpq takes it from ~/.pgpass.
    if (!a.password.isEmpty())
        db.setPassword(a.password);
    db.setConnectOptions(a.driverOptions());
    if (!db.open()) {
        const QString text = db.lastError().text();
        r.detail = text;
        // A connection that could not be secured as asked is a network failure.
        const bool tls = text.contains(QLatin1String("SSL")) || text.contains(QLatin1String("certificate"));
        if (!tls && text.contains(QLatin1String("does not exist")))
            r.errorNumber = DbError::NotFound;
        else if (!tls && (text.contains(QLatin1String("authentication")) || text.contains(QLatin1String("password"))))
            r.errorNumber = DbError::AccessDenied;
        else if (tls || text.contains(QLatin1String("connect")) || text.contains(QLatin1String("timeout"))
                 || text.contains(QLatin1String("translate host")))
            r.errorNumber = DbError::Io;
        else
            r.errorNumber = DbError::Other;
        // What the office asked of the connection and did not get is said
        // in its own words; libpq's text follows for the administrator.
        if (text.contains(QLatin1String("does not support SSL")))
            r.detail = QStringLiteral("o servidor não aceita conexão criptografada (TLS), que o endereço exige"
                                      " (sslmode=%1): %2")
                           .arg(a.parameter(QStringLiteral("sslmode")).isNull()
                                    ? qEnvironmentVariable("PGSSLMODE")
                                    : a.parameter(QStringLiteral("sslmode")),
                                text);
        else if (text.contains(QLatin1String("certificate verify failed"))
                 || text.contains(QLatin1String("does not match host name")))
            r.detail = QStringLiteral("o certificado do servidor não foi confirmado pela autoridade certificadora"
                                      " indicada (sslrootcert): %1")
                           .arg(text);
        else if (text.contains(QLatin1String("root certificate file")))
            r.detail = QStringLiteral("o arquivo da autoridade certificadora (sslrootcert) não pôde ser lido: %1")
                           .arg(text);
        db = QSqlDatabase();
        close();
        return r;
    }
    // From here on, the session settings apply to this connection only; their own failures are not
    // checked.
    m_engine = Engine::Postgres;
    QSqlQuery q(qt());
    // A save waits for another workstation's save as long as on SQLite.
    q.exec(QStringLiteral("SET lock_timeout = %1").arg(kBusyTimeoutMs));
    // The screens' statements are short: compiling one to machine code (the
    // server's JIT, on by default for any statement the planner costs high,
    // such as a list over a million instalments) takes longer than running
    // it. A list's sort stays in memory up to 16 MB instead of spilling to disk.
    q.exec(QStringLiteral("SET jit = off"));
    q.exec(QStringLiteral("SET work_mem = '16MB'"));
    QStringList found;
    // Only the current schema is searched, and its names are upper-cased to match the required
    // list.
    if (q.exec(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()")))
        while (q.next())
            found << q.value(0).toString().toUpper();
    for (const QString& t : Schema::requiredTables()) {
        if (!found.contains(t)) {
            // An empty database is left for the creation command to fill.
            r.errorNumber = DbError::Unrecognized;
            r.detail = QStringLiteral("a tabela %1 não existe").arg(t);
            return r; // stays open so that the creation command can use it
        }
    }
    return r;
}

// On SQLite, dates become ISO text with an invalid date as NULL, a QDateTime keeps only its date,
// and booleans become 1 or 0, matching what bindSqlite stores. On other engines an invalid QDate
// becomes a null QVariant still typed as QDate.
QVariant Database::bindable(const QVariant& v) const
{
    if (m_engine == Engine::Sqlite) {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant();
        if (v.typeId() == QMetaType::QDateTime)
            return QVariant(v.toDateTime().date().toString(Qt::ISODate));
        if (v.typeId() == QMetaType::Bool)
            return QVariant(v.toBool() ? 1 : 0);
    }
    if (v.typeId() == QMetaType::QDate && !v.toDate().isValid())
        return QVariant(QMetaType::fromType<QDate>());
    return v;
}

bool Database::prepareAndRun(const Sql& sql, QSqlQuery& q)
{
    // A forward-only query keeps no cache of rows already read; every caller reads the result
    // once, from start to end.
    q.setForwardOnly(true);
    // Statements without values run as they are (PostgreSQL cannot prepare DDL).
    if (sql.binds.isEmpty()) {
        if (!q.exec(sql.text)) {
            m_lastError = q.lastError().text();
            return false;
        }
        return true;
    }
    // Values are bound in order to positional placeholders, each first converted by bindable for
    // the engine in use.
    if (!q.prepare(sql.text)) {
        m_lastError = q.lastError().text();
        return false;
    }
    for (const QVariant& v : sql.binds)
        q.addBindValue(bindable(v));
    if (!q.exec()) {
        m_lastError = q.lastError().text();
        return false;
    }
    return true;
}

// The last error is cleared first, so after a success lastError is empty. rowsAffected is written
// only on success.
bool Database::exec(const Sql& sql, int* rowsAffected)
{
    m_lastError.clear();
    if (!isOpen()) {
        m_lastError = QStringLiteral("banco de dados não aberto");
        return false;
    }
    QSqlQuery q(qt());
    if (!prepareAndRun(sql, q))
        return false;
    if (rowsAffected)
        *rowsAffected = q.numRowsAffected();
    return true;
}

// On failure a fresh set carrying only the message is returned, so rows already read into the
// partial set are dropped.
RecordSet Database::loadSqlite(const Sql& sql)
{
    RecordSet rs;
    QString err;
    if (!RecordSetLoader::loadSqlite(rs, sqliteHandle(), sql, &err)) {
        m_lastError = err;
        RecordSet bad;
        bad.m_error = err;
        return bad;
    }
    RecordSetLoader::finish(rs);
    return rs;
}

RecordSet Database::loadQt(const Sql& sql)
{
    RecordSet rs;
    QSqlQuery q(qt());
    if (!prepareAndRun(sql, q)) {
        rs.m_error = m_lastError;
        return rs;
    }
    RecordSetLoader::loadQt(rs, q);
    RecordSetLoader::finish(rs);
    return rs;
}

// The engine opened decides the loader; a closed database yields an invalid set carrying the
// message.
RecordSet Database::query(const Sql& sql)
{
    m_lastError.clear();
    if (!isOpen()) {
        m_lastError = QStringLiteral("banco de dados não aberto");
        RecordSet rs;
        rs.m_error = m_lastError;
        return rs;
    }
    return m_engine == Engine::Sqlite ? loadSqlite(sql) : loadQt(sql);
}

// Only a valid set is bound to the table; a failed read comes back unchanged with its error.
RecordSet Database::openTable(const QString& table, const Sql& sql)
{
    RecordSet rs = query(sql);
    if (rs.isValid())
        RecordSetLoader::makeUpdatable(rs, this, table);
    return rs;
}

// Reads the key list at once but the rows one at a time. The key statement's first column gives
// the keys; the row statement is run once with the first key, to learn the columns and keep that
// row. For example, keys 7, 9 and 12 give m_rows 3, cells for one row, and m_cachedId 0 for the
// row of key 7.
RecordSet Database::openKeyed(const QString& table, const Sql& keys)
{
    const TableDef* def = Schema::table(table);
    // A table without a single-column key cannot be read by key, and the message is also left in
    // m_lastError.
    if (!def || def->key.size() != 1) {
        RecordSet bad;
        bad.m_error = m_lastError = QStringLiteral("a tabela %1 não tem chave de uma coluna").arg(table);
        return bad;
    }
    const RecordSet keySet = query(keys);
    if (!keySet.isValid()) {
        RecordSet bad;
        bad.m_error = keySet.error();
        return bad;
    }
    // The columns come from the row statement itself (an empty read when the
    // set is empty), as a set that holds rows would have them.
    const QString rowSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(def->name, def->key.first());
    const int n = keySet.recordCount();
    RecordSet rs = query(Sql(rowSql, {n > 0 ? keySet.valueAt(0, 0) : QVariant()}));
    if (!rs.isValid())
        return rs;
    RecordSetLoader::makeUpdatable(rs, this, table);
    rs.m_keyed = true;
    rs.m_rowSql = rowSql;
    rs.m_keys.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        rs.m_keys[size_t(i)] = keySet.valueAt(i, 0).toLongLong();
    // The row read for the column names is the first one of the set.
    const bool firstRead = rs.m_rows > 0;
    // Cells are kept for one row only, the cached one; the remaining rows are read later through
    // m_rowSql.
    rs.m_cells.resize(firstRead ? size_t(rs.m_names.size()) : 0);
    rs.m_cachedId = firstRead ? 0 : -1;
    rs.m_rows = n;
    rs.m_order.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        rs.m_order[size_t(i)] = i;
    rs.m_dead.assign(size_t(n), 0);
    rs.m_pos = 0;
    return rs;
}

// ok reports only whether the statement ran; an empty result also returns a null QVariant with ok
// true. A set just loaded stands on its first row, so value(0) is the first column of that row.
QVariant Database::scalar(const Sql& sql, bool* ok)
{
    RecordSet rs = query(sql);
    if (ok)
        *ok = rs.isValid();
    if (!rs.isValid() || rs.isEmpty() || rs.fieldCount() == 0)
        return {};
    return rs.value(0);
}

int Database::nextCode(const QString& table, const QString& column)
{
    const TableDef* def = Schema::table(table);
    const ColumnDef* col = def ? def->column(column) : nullptr;
    // Table and column names reach the statement text only through Schema's definitions; an
    // unknown name gives 1 without querying.
    if (!col)
        return 1; // only known tables and columns reach the statement text
    const QVariant v = scalar(Sql(QStringLiteral("SELECT MAX(%1) AS maior FROM %2").arg(col->name, def->name)));
    // MAX over an empty table is NULL, so the first code is 1; a highest code of 41 gives 42.
    return v.isNull() ? 1 : v.toInt() + 1;
}

bool Database::beginTransaction()
{
    if (!isOpen())
        return false;
    // Inside a transaction, each further begin opens a savepoint named by the current depth: depth
    // 1 creates sp1 and moves to depth 2.
    if (m_txDepth > 0) {
        if (!exec(Sql(QStringLiteral("SAVEPOINT sp%1").arg(m_txDepth))))
            return false;
        ++m_txDepth;
        return true;
    }
    // BEGIN IMMEDIATE takes SQLite's write lock when the transaction starts, not at its first
    // write, so two workstations cannot both read and then collide when they save.
    bool ok = m_engine == Engine::Sqlite ? exec(Sql("BEGIN IMMEDIATE")) : qt().transaction();
    if (!ok && m_engine == Engine::Postgres)
        m_lastError = qt().lastError().text();
    // On the server too one workstation saves at a time, as on a shared
    // file: codes counted inside the save stay free and rows read inside it
    // stay as read. The lock ends with the transaction; lock_timeout bounds
    // the wait.
    if (ok && m_engine == Engine::Postgres && !exec(Sql("SELECT pg_advisory_xact_lock(7267)"))) {
        // The error is saved because rollback can overwrite it with its own.
        const QString err = m_lastError;
        qt().rollback();
        m_lastError = err;
        return false;
    }
    if (ok)
        m_txDepth = 1;
    return ok;
}

bool Database::commit()
{
    if (m_txDepth <= 0)
        return false;
    // Depth 3 drops to 2 and releases sp2, the savepoint that the begin at depth 2 created.
    if (m_txDepth > 1) {
        --m_txDepth;
        return exec(Sql(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_txDepth)));
    }
    // exec clears m_lastError, so the commit's error is kept across the rollback and put back
    // afterwards.
    bool ok = m_engine == Engine::Sqlite ? exec(Sql("COMMIT")) : qt().commit();
    if (!ok) {
        if (m_engine == Engine::Postgres)
            m_lastError = qt().lastError().text();
        const QString err = m_lastError;
        rollback();
        m_lastError = err;
        return false;
    }
    m_txDepth = 0;
    return true;
}

bool Database::rollback()
{
    if (m_txDepth <= 0)
        return false;
    // The savepoint is rolled back and then released, so its name is gone. Only the release's
    // result is returned.
    if (m_txDepth > 1) {
        --m_txDepth;
        exec(Sql(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(m_txDepth)));
        return exec(Sql(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_txDepth)));
    }
    // The depth is cleared before the rollback runs, so even a failed rollback leaves no
    // transaction counted.
    m_txDepth = 0;
    return m_engine == Engine::Sqlite ? exec(Sql("ROLLBACK")) : qt().rollback();
}

// Works on the file itself, read-only and outside the named connection. Readable rows are copied
// into a new file built from the schema, the damaged original is kept under a new name, and the
// copy takes its place. The original is untouched unless the copy was committed.
bool Database::repairSqlite(const QString& path, QString* detail)
{
    sqlite3* src = nullptr;
    const QByteArray p = QFile::encodeName(path);
    if (sqlite3_open_v2(p.constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        if (detail) *detail = QStringLiteral("não foi possível ler o arquivo");
        sqlite3_close(src);
        return false;
    }
    QStringList present;
    {
        Stmt s;
        int rc = sqlite3_prepare_v2(src, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &s.st, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(s.st)) == SQLITE_ROW)
                present << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0))).toUpper();
        // An empty catalogue counts as nothing readable as well, and the file is left as it is.
        if (rc != SQLITE_DONE || present.isEmpty()) {
            if (detail) *detail = QString::fromUtf8(sqlite3_errmsg(src));
            sqlite3_close(src);
            return false; // nothing readable: the file stays as it is
        }
    }

    // Any repaired copy left by an earlier attempt is removed so the new one starts empty.
    const QString tmpPath = path + QStringLiteral(".reparo");
    QFile::remove(tmpPath);
    sqlite3* dst = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(tmpPath).constData(), &dst,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (detail) *detail = QStringLiteral("não foi possível criar a cópia reparada");
        sqlite3_close(dst);
        sqlite3_close(src);
        return false;
    }
    // One transaction around all the inserts; errors of single statements are not checked, and
    // only the commit decides success.
    sqlite3_exec(dst, "BEGIN", nullptr, nullptr, nullptr);
    for (const QString& stmt : Schema::createStatements(false))
        sqlite3_exec(dst, stmt.toUtf8().constData(), nullptr, nullptr, nullptr);
    int recovered = 0;
    for (const TableDef& t : Schema::tables()) {
        if (!present.contains(t.name.toUpper()))
            continue;
        // Only the columns the damaged table still has.
        QStringList cols;
        {
            Stmt info;
            const QByteArray q = "PRAGMA table_info(" + t.name.toUtf8() + ")";
            // Column names are matched against the definition and written with its spelling;
            // columns the definition does not know are left out.
            if (sqlite3_prepare_v2(src, q.constData(), -1, &info.st, nullptr) == SQLITE_OK)
                while (sqlite3_step(info.st) == SQLITE_ROW) {
                    const QString c = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.st, 1)));
                    if (t.column(c))
                        cols << t.column(c)->name;
                }
        }
        if (cols.isEmpty())
            continue;
        const QString list = cols.join(QLatin1String(", "));
        Stmt rd, wr;
        const QByteArray sel = QStringLiteral("SELECT %1 FROM %2").arg(list, t.name).toUtf8();
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        // OR IGNORE skips a row whose key is already present instead of stopping the copy. Such a
        // row still counts as recovered, because its step ends in SQLITE_DONE.
        const QByteArray ins = QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                                   .arg(t.name, list, marks.join(QLatin1String(", ")))
                                   .toUtf8();
        // A table whose read or insert cannot be prepared is skipped, and the others are still
        // copied.
        if (sqlite3_prepare_v2(src, sel.constData(), -1, &rd.st, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(dst, ins.constData(), -1, &wr.st, nullptr) != SQLITE_OK)
            continue;
        // Rows are copied until the first unreadable page of the table.
        while (sqlite3_step(rd.st) == SQLITE_ROW) {
            for (int i = 0; i < cols.size(); ++i)
                sqlite3_bind_value(wr.st, i + 1, sqlite3_column_value(rd.st, i));
            if (sqlite3_step(wr.st) == SQLITE_DONE)
                ++recovered;
            // Resetting lets the same insert run again for the next row; every value is bound anew
            // before each step.
            sqlite3_reset(wr.st);
        }
    }
    // The lookup rows every database must have.
    sqlite3_exec(dst,
                 "INSERT OR IGNORE INTO FIM_IMOVEL (cd_FimImovel, de_FimImovel) VALUES "
                 "(1, 'Locação anual'), (2, 'Temporada'), (3, 'Locação comercial'), (4, 'Venda')",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(dst,
                 "INSERT OR IGNORE INTO TIPO_IMOVEL (cd_TipoImovel, de_TipoImovel) VALUES "
                 "(1, 'Apartamento'), (2, 'Casa'), (3, 'Kitinete'), (4, 'Sala comercial'), (5, 'Loja'), "
                 "(6, 'Terreno'), (7, 'Galpão'), (8, 'Linha telefônica')",
                 nullptr, nullptr, nullptr);
    const int commitRc = sqlite3_exec(dst, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(dst);
    sqlite3_close(src);
    if (commitRc != SQLITE_OK) {
        QFile::remove(tmpPath);
        if (detail) *detail = QStringLiteral("falha ao gravar a cópia reparada");
        return false;
    }
    // Keep the damaged original beside the repaired file.
    QString keep = path + QStringLiteral(".damaged");
    // An earlier damaged copy is never overwritten: the names run .damaged, then .damaged.1,
    // .damaged.2, and so on.
    for (int i = 1; QFile::exists(keep); ++i)
        keep = path + QStringLiteral(".damaged.%1").arg(i);
    if (!QFile::rename(path, keep)) {
        QFile::remove(tmpPath);
        if (detail) *detail = QStringLiteral("não foi possível guardar o arquivo danificado");
        return false;
    }
    // When the copy cannot take the original's name, the original is renamed back so the path
    // still holds a file.
    if (!QFile::rename(tmpPath, path)) {
        QFile::rename(keep, path);
        if (detail) *detail = QStringLiteral("não foi possível colocar a cópia reparada");
        return false;
    }
    // A leftover journal of the damaged file would be taken as a hot journal and played back into
    // the new one, so it is deleted.
    QFile::remove(path + QStringLiteral("-journal"));
    if (detail) *detail = QStringLiteral("%1 registros recuperados").arg(recovered);
    return true;
}

namespace Dialect {

// Puts a backslash before %, _ and the backslash itself, so "50%_a" becomes "50\%\_a". The
// statements that use it must treat the backslash as LIKE's escape character.
static QString escapeLike(const QString& x)
{
    QString out;
    out.reserve(x.size() + 4);
    for (QChar c : x) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString likeContains(const QString& x) { return QLatin1Char('%') + escapeLike(x) + QLatin1Char('%'); }
QString likeStartsWith(const QString& x) { return escapeLike(x) + QLatin1Char('%'); }

// A half-open range: match with date >= first and date < second, so the whole of year Y's last day
// is included and the range never reaches into year Y+1.
std::pair<QDate, QDate> yearRange(int year) { return {QDate(year, 1, 1), QDate(year + 1, 1, 1)}; }

} // namespace Dialect

} // namespace zorva
