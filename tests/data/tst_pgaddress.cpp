// The postgresql:// address is honoured as written: its parameters reach
// libpq, unknown keys and bad values are refused by name, and the TLS an
// office asks for is either had or the connection is refused. The TLS cases
// run against a private server that the test starts itself (no TLS first,
// then TLS with a certificate the test makes).
#include "TestSupport.h"

#include "data/Database.h"
#include "data/PgAddress.h"
#include "data/Schema.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zorva;
using namespace zorva::test;

namespace {

// Finds a server program by walking /usr/lib/postgresql recursively for executable files with
// exactly this name, then sorting the paths character by character and taking the last one; for
// example ".../15/bin/initdb" sorts before ".../16/bin/initdb", so 16 is chosen. If nothing is
// found there it falls back to a PATH lookup, which returns an empty string when the program is
// absent.
QString serverBinary(const QString& name)
{
    QStringList found;
    QDirIterator it(QStringLiteral("/usr/lib/postgresql"), {name}, QDir::Files | QDir::Executable,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0; // highest version last
    });
    return found.isEmpty() ? QStandardPaths::findExecutable(name) : found.last();
}

// Binding to port 0 on loopback lets the kernel choose an unused port, which getsockname then
// reports. The socket is closed before returning, so the port is only known to be free at that
// moment. Returns 0 if the bind or the lookup fails.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// Runs a program; as root, the server's programs run as the postgres user,
// since they refuse to run as root.
bool run(const QString& program, const QStringList& args, bool asServerUser, QString* output = nullptr)
{
    QProcess p;
    // Merging stderr into stdout lets the warning below show the program's complete complaint.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (asServerUser && ::geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                       QStringLiteral("--"), program}
                                               + args);
    else
        p.start(program, args);
    // Allows up to two minutes, which leaves room for initdb and for pg_ctl's wait on start and
    // stop.
    const bool done = p.waitForStarted() && p.waitForFinished(120000);
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (output)
        *output = out;
    // Counts as failure a program that never started, ran past the timeout, crashed, or exited
    // with a nonzero code; the command line and its output go to the test log.
    if (!done || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s %s: %s", qPrintable(program), qPrintable(args.join(QLatin1Char(' '))), qPrintable(out));
        return false;
    }
    return true;
}

// A PostgreSQL cluster of the test's own in a temporary folder, on a free
// port, listening on localhost and on a socket in that folder.
class PrivateCluster {
public:
    // The folder holds the data directory, the server log, the Unix socket and the TLS files, and
    // is removed when the object is destroyed.
    QTemporaryDir dir;
    // Stays 0 until the first start picks a port; later restarts reuse it, so addresses built
    // before a restart stay valid.
    int port = 0;
    // Set only when initdb cannot be found; the other failures are reported by run's warning
    // instead.
    QString problem;

    // The destructor body runs before the members are destroyed, so the server is stopped before
    // its temporary folder is deleted underneath it.
    ~PrivateCluster() { stop(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Must succeed before start, because it records the folder that pg_ctl is later taken from,
    // which keeps pg_ctl at the same version as initdb.
    bool init()
    {
        const QString initdb = serverBinary(QStringLiteral("initdb"));
        if (initdb.isEmpty()) {
            problem = QStringLiteral("initdb not found");
            return false;
        }
        m_bin = QFileInfo(initdb).absolutePath();
        // The folder has to belong to the server user before initdb, which runs as that user and
        // writes inside it.
        if (!dir.isValid() || !handToServerUser())
            return false;
        // Trust authentication with superuser postgres means every address the test builds can
        // connect without a password.
        return run(initdb,
                   {QStringLiteral("-D"), path(QStringLiteral("data")), QStringLiteral("-A"), QStringLiteral("trust"),
                    QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("--no-sync"),
                    QStringLiteral("-E"), QStringLiteral("UTF8")},
                   true);
    }

    // Files made by the test become the server user's (the key must be its own).
    bool handToServerUser()
    {
        // When not running as root, the test user runs the server itself and already owns every
        // file.
        if (::geteuid() != 0)
            return true;
        return run(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres:postgres"), dir.path()},
                   false);
    }

    bool start(const QStringList& settings)
    {
        // Picks a port only the first time, so a stop followed by a start stays on the same port.
        if (port == 0)
            port = freePort();
        // The -k option places the Unix socket in the temporary folder, so the cluster never
        // touches the system socket directory. fsync=off makes the test quicker.
        QString opts = QStringLiteral("-p %1 -k %2 -c listen_addresses=localhost -c fsync=off").arg(port).arg(dir.path());
        // Each setting is passed as its own -c option after the fixed ones, for example "ssl=on".
        for (const QString& s : settings)
            opts += QStringLiteral(" -c ") + s;
        // With -w, pg_ctl returns only once the server accepts connections, so opening right after
        // start is valid. m_running records whether stop has anything to do.
        m_running = run(m_bin + QStringLiteral("/pg_ctl"),
                        {QStringLiteral("-D"), path(QStringLiteral("data")), QStringLiteral("-l"),
                         path(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-o"), opts,
                         QStringLiteral("start")},
                        true);
        return m_running;
    }

    void stop()
    {
        // Does nothing unless start succeeded. Fast mode ends open sessions instead of waiting for
        // them to close.
        if (m_running)
            run(m_bin + QStringLiteral("/pg_ctl"),
                {QStringLiteral("-D"), path(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("fast"),
                 QStringLiteral("-w"), QStringLiteral("stop")},
                true);
        // Cleared even if pg_ctl stop failed, so the destructor does not try again.
        m_running = false;
    }

    QString address(const QString& host, const QString& query) const
    {
        return QStringLiteral("postgresql://postgres@%1:%2/zorva%3")
            .arg(host)
            .arg(port)
            .arg(query.isEmpty() ? QString() : QLatin1Char('?') + query);
    }

private:
    // The bin folder holding initdb; it stays empty until init has found initdb.
    QString m_bin;
    bool m_running = false;
};

bool openssl(const QStringList& args) { return run(QStringLiteral("openssl"), args, false); }

// A certificate authority: key and self-signed certificate.
bool makeAuthority(const QString& base, const QString& name)
{
    // Creates a P-256 key with no passphrase (-nodes) and a self-signed certificate that is valid
    // for two days. It is marked as a CA that may sign certificates, and is written to base.key
    // and base.crt.
    return openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                    QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), base + QStringLiteral(".key"), QStringLiteral("-out"),
                    base + QStringLiteral(".crt"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=") + name, QStringLiteral("-addext"),
                    QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                    QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

// The server's key and a certificate for "localhost" signed by the authority.
bool makeServerCertificate(const QString& folder, const QString& authority)
{
    const QString ext = folder + QStringLiteral("/server.ext");
    QFile f(ext);
    // write returns the number of bytes written, or -1 on error, so anything not positive counts
    // as failure.
    if (!f.open(QIODevice::WriteOnly) || f.write("subjectAltName=DNS:localhost\n") <= 0)
        return false;
    f.close();
    // Makes a key and a signing request for localhost, then has the authority sign it with the
    // extension file. The chained && stops at the first failure.
    return openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                    folder + QStringLiteral("/server.key"), QStringLiteral("-out"), folder + QStringLiteral("/server.csr"),
                    QStringLiteral("-subj"), QStringLiteral("/CN=localhost")})
        && openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    folder + QStringLiteral("/server.csr"), QStringLiteral("-CA"), authority + QStringLiteral(".crt"),
                    QStringLiteral("-CAkey"), authority + QStringLiteral(".key"), QStringLiteral("-CAcreateserial"),
                    QStringLiteral("-out"), folder + QStringLiteral("/server.crt"), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-extfile"), ext})
        && QFile::setPermissions(folder + QStringLiteral("/server.key"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Runs the program's database check on an address; returns the exit code.
int checkCommand(const QString& address, QString* out, const QProcessEnvironment& extra = {})
{
    // Output is merged so the checks can look for the program's messages in a single string.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The caller's extra variables are added over the whole current environment, which still has
    // the Unset and EnvGuard changes made in this process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    p.setProcessEnvironment(env);
    // The program path comes from ZORVA_TEST_BIN; the caller tests that it is set.
    p.start(qEnvironmentVariable("ZORVA_TEST_BIN"), {QStringLiteral("--check-database"), address});
    // Returns -1 if the program does not start or runs past 60 seconds, and leaves *out unchanged
    // in that case.
    if (!p.waitForStarted() || !p.waitForFinished(60000))
        return -1;
    *out = QString::fromLocal8Bit(p.readAll());
    return p.exitCode();
}

// Removes a variable of libpq's environment for the lifetime of the object
// (an empty one would count as set).
class Unset {
public:
    // Records whether the variable was set and its value before removing it, so the destructor can
    // restore the exact previous state.
    explicit Unset(const char* name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qunsetenv(name);
    }
    ~Unset()
    {
        // m_had tells an unset variable apart from one set to an empty value, since qgetenv
        // returns an empty array for both.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Runs the query and returns its single value as text.
QString scalarText(Database& db, const char* sql) { return db.scalar(Sql(sql)).toString(); }

} // namespace

// QtTest runs the slots in declaration order and feeds each test the rows of its _data function.
class TestPgAddress : public QObject {
    Q_OBJECT
private slots:
    void parsesAddresses_data();
    void parsesAddresses();
    void refusesBadParameters_data();
    void refusesBadParameters();
    void defaultsGiveWayToAddressAndEnvironment();
    void privateServer();
};

void TestPgAddress::parsesAddresses_data()
{
    // Hosts and ports are expected as comma-joined lists, and options as the space-separated
    // key='value' text that goes to the driver.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("hosts");
    QTest::addColumn<QString>("ports");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("options");
    // When the address gives no connect_timeout or application_name, the parser adds
    // connect_timeout='10' and application_name='zorva' after the address's own keys.
    QTest::newRow("plain") << "postgresql://imob@servidor/imobiliaria" << "servidor" << "" << "imob"
                           << "imobiliaria" << "connect_timeout='10' application_name='zorva'";
    QTest::newRow("port, no user") << "postgres://servidor:5433/banco" << "servidor" << "5433" << "" << "banco"
                                   << "connect_timeout='10' application_name='zorva'";
    QTest::newRow("local socket") << "postgresql:///banco" << "" << "" << "" << "banco"
                                  << "connect_timeout='10' application_name='zorva'";
    QTest::newRow("tls across the network")
        << "postgresql://imob@srv.imob.lan/imob?sslmode=verify-full&sslrootcert=/etc/zorva/ca%20da%20imob.crt"
        << "srv.imob.lan" << "" << "imob" << "imob"
        << "sslmode='verify-full' sslrootcert='/etc/zorva/ca da imob.crt' connect_timeout='10' application_name='zorva'";
    // The brackets are removed from the IPv6 host. With two ports, the port list also appears in
    // the options. connect_timeout=3 from the address replaces the default 10.
    QTest::newRow("two servers, the writable one")
        << "postgresql://imob@a:5432,[::1]:5433/imob?target_session_attrs=read-write&connect_timeout=3"
        << "a,::1" << "5432,5433" << "imob" << "imob"
        << "port='5432,5433' target_session_attrs='read-write' connect_timeout='3' application_name='zorva'";
    QTest::newRow("quotes and backslashes stay quoted")
        << "postgresql://u@h/d?application_name=posto%20d'Ávila%5C1&options=-c%20search_path%3Dimob"
        << "h" << "" << "u" << "d"
        << "application_name='posto d\\'Ávila\\\\1' options='-c search_path=imob' connect_timeout='10'";
}

void TestPgAddress::parsesAddresses()
{
    QFETCH(QString, address);
    // Both variables are removed because either one being set would keep its default out of
    // driverOptions, as the test below shows.
    Unset noTimeout("PGCONNECT_TIMEOUT");
    Unset noName("PGAPPNAME");
    PgAddress a;
    QString error;
    QVERIFY2(PgAddress::parse(address, &a, &error), qPrintable(error));
    QTEST(a.hosts, "hosts");
    QTEST(a.ports, "ports");
    QTEST(a.user, "user");
    QTEST(a.database, "database");
    QTEST(a.driverOptions(), "options");
}

void TestPgAddress::refusesBadParameters_data()
{
    QTest::addColumn<QString>("address");
    // For every row except the last, the expected text is the offending key or value in double
    // quotes.
    QTest::addColumn<QString>("named"); // what the message must name
    QTest::newRow("unknown key") << "postgresql://u@h/d?sslmod=require" << "\"sslmod\"";
    QTest::newRow("key of libpq not accepted") << "postgresql://u@h/d?password=segredo" << "\"password\"";
    QTest::newRow("bad sslmode") << "postgresql://u@h/d?sslmode=sim" << "\"sslmode\"";
    QTest::newRow("bad timeout") << "postgresql://u@h/d?connect_timeout=10s" << "\"connect_timeout\"";
    QTest::newRow("bad session attrs") << "postgresql://u@h/d?target_session_attrs=any-one"
                                       << "\"target_session_attrs\"";
    QTest::newRow("key without value") << "postgresql://u@h/d?sslrootcert" << "\"sslrootcert\"";
    QTest::newRow("empty value") << "postgresql://u@h/d?sslcert=" << "\"sslcert\"";
    QTest::newRow("twice") << "postgresql://u@h/d?sslmode=require&sslmode=disable" << "\"sslmode\"";
    QTest::newRow("semicolon") << "postgresql://u@h/d?options=-c%20a%3D1;b" << "\"options\"";
    // The bad port is named by its text rather than by a key.
    QTest::newRow("bad port") << "postgresql://u@h:54x/d" << "\"54x\"";
    // With no database path, the expected text is the program's own wording for the missing
    // database.
    QTest::newRow("no database") << "postgresql://u@h" << "banco de dados";
}

void TestPgAddress::refusesBadParameters()
{
    QFETCH(QString, address);
    QFETCH(QString, named);
    QString error;
    // Passing nullptr as the output is accepted, so parse can be used only to check an address.
    QVERIFY(!PgAddress::parse(address, nullptr, &error));
    QVERIFY2(error.contains(named), qPrintable(error));
    // Opening refuses it the same way, before any connection is tried.
    Database db;
    // open must fail with BadPath and the same message as parse, and must stay closed, so a bad
    // address never reaches the network.
    const OpenResult r = db.open(address);
    QCOMPARE(r.errorNumber, DbError::BadPath);
    QCOMPARE(r.detail, error);
    QVERIFY(!db.isOpen());
}

void TestPgAddress::defaultsGiveWayToAddressAndEnvironment()
{
    PgAddress a;
    // The same parsed object is used under two environments, which shows that driverOptions reads
    // the environment each time it is called, not at parse time.
    QVERIFY(PgAddress::parse(QStringLiteral("postgresql://u@h/d?sslmode=require"), &a, nullptr));
    {
        EnvGuard timeout("PGCONNECT_TIMEOUT", "30");
        EnvGuard name("PGAPPNAME", "caixa");
        QCOMPARE(a.driverOptions(), QStringLiteral("sslmode='require'"));
        // conninfo puts host, user and dbname before the options, and here adds no defaults
        // because both variables are set.
        QCOMPARE(a.conninfo(), QStringLiteral("host='h' user='u' dbname='d' sslmode='require'"));
    }
    Unset timeout("PGCONNECT_TIMEOUT");
    Unset name("PGAPPNAME");
    QCOMPARE(a.driverOptions(), QStringLiteral("sslmode='require' connect_timeout='10' application_name='zorva'"));
}

void TestPgAddress::privateServer()
{
    // Setting ZORVA_TEST_PG_REQUIRED=1 turns a missing server or openssl into a failure instead of
    // a skip.
    const bool required = qEnvironmentVariableIntValue("ZORVA_TEST_PG_REQUIRED") == 1;
    if (serverBinary(QStringLiteral("initdb")).isEmpty() || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
        if (required)
            QFAIL("the PostgreSQL server programs and openssl are needed for the TLS tests");
        QSKIP("PostgreSQL server programs or openssl not installed");
    }
    // Removes the host's libpq variables so they cannot change which mode or name a connection
    // uses; the sections below set them only where needed.
    Unset noMode("PGSSLMODE");
    Unset noRoot("PGSSLROOTCERT");
    Unset noName("PGAPPNAME");
    PrivateCluster cluster;
    QVERIFY2(cluster.init(), qPrintable(cluster.problem));
    // The first run has TLS off, so that asking for TLS can be shown to be refused.
    QVERIFY(cluster.start({QStringLiteral("ssl=off")}));

    // A database of the program on it.
    {
        Database admin;
        // Connects to the built-in postgres database first, because the zorva database named in
        // cluster.address does not exist yet.
        admin.open(QStringLiteral("postgresql://postgres@localhost:%1/postgres").arg(cluster.port));
        QVERIFY(admin.isOpen());
        QVERIFY(admin.exec(Sql("CREATE DATABASE zorva")));
        Database db;
        db.open(cluster.address(QStringLiteral("localhost"), {}));
        QVERIFY(db.isOpen());
        QString err;
        QVERIFY2(Schema::create(db, &err), qPrintable(err));
        QVERIFY(db.exec(Sql("INSERT INTO USUARIO (cd_Usuario, nm_Usuario, tp_Usuario, cd_Privilegio)"
                            " VALUES (1, 'Administrador', 4, 0)")));
    }

    // Without TLS on the server: a connection that asks for it is refused,
    // in the program's words, by the command and by the data layer.
    {
        Database db;
        // With ssl=off, sslmode=require must fail as an Io error, with a message that names the
        // mode the address asked for.
        const OpenResult r = db.open(cluster.address(QStringLiteral("localhost"), QStringLiteral("sslmode=require")));
        QCOMPARE(r.errorNumber, DbError::Io);
        QVERIFY2(r.detail.startsWith(QStringLiteral("o servidor não aceita conexão criptografada (TLS), que o endereço"
                                                   " exige (sslmode=require)")),
                 qPrintable(r.detail));
        QVERIFY(!db.isOpen());
        // The command checks run only when the program's binary is supplied through
        // ZORVA_TEST_BIN.
        if (!qEnvironmentVariableIsEmpty("ZORVA_TEST_BIN")) {
            QString out;
            QCOMPARE(checkCommand(cluster.address(QStringLiteral("localhost"), QStringLiteral("sslmode=require")), &out),
                     1);
            QVERIFY2(out.contains(QStringLiteral("não aceita conexão criptografada")), qPrintable(out));
            QVERIFY2(!out.contains(QStringLiteral("Nenhum problema encontrado")), qPrintable(out));
            // An unknown parameter is refused by name, nothing is checked.
            QCOMPARE(checkCommand(cluster.address(QStringLiteral("localhost"), QStringLiteral("sslmod=require")), &out),
                     1);
            QVERIFY2(out.contains(QStringLiteral("Parâmetro desconhecido no endereço PostgreSQL: \"sslmod\"")),
                     qPrintable(out));
            QVERIFY2(!out.contains(QStringLiteral("Nenhum problema encontrado")), qPrintable(out));
            // The same address without the parameter is checked.
            QCOMPARE(checkCommand(cluster.address(QStringLiteral("localhost"), {}), &out), 0);
            QVERIFY2(out.contains(QStringLiteral("Nenhum problema encontrado")), qPrintable(out));
        }
    }
    // libpq's environment still counts where the address is silent, and the
    // address wins where it speaks.
    {
        // The address leaves sslmode out here, so PGSSLMODE from the environment applies and the
        // connection is refused.
        EnvGuard mode("PGSSLMODE", "require");
        Database db;
        OpenResult r = db.open(cluster.address(QStringLiteral("localhost"), {}));
        QCOMPARE(r.errorNumber, DbError::Io);
        QVERIFY2(r.detail.contains(QStringLiteral("(sslmode=require)")), qPrintable(r.detail));
        // The same Database object is reopened; the address's sslmode=disable takes precedence
        // over PGSSLMODE=require.
        r = db.open(cluster.address(QStringLiteral("localhost"), QStringLiteral("sslmode=disable")));
        QVERIFY2(r.ok(), qPrintable(r.detail));
    }
    // The administrator sees the workstations by name.
    {
        Database db;
        QVERIFY(db.open(cluster.address(QStringLiteral("localhost"), {})).ok());
        // Without PGAPPNAME or an application_name key, the session carries the default name.
        QCOMPARE(scalarText(db, "SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()"),
                 QStringLiteral("zorva"));
        // "%20" is decoded, so the server sees "caixa 2".
        QVERIFY(db.open(cluster.address(QStringLiteral("localhost"), QStringLiteral("application_name=caixa%202")))
                    .ok());
        QCOMPARE(scalarText(db, "SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()"),
                 QStringLiteral("caixa 2"));
        // PGAPPNAME is used because the address names no application, and the default is then left
        // out.
        EnvGuard name("PGAPPNAME", "posto-3");
        QVERIFY(db.open(cluster.address(QStringLiteral("localhost"), {})).ok());
        QCOMPARE(scalarText(db, "SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()"),
                 QStringLiteral("posto-3"));
    }

    // TLS on, with a certificate made here.
    cluster.stop();
    const QString tls = cluster.path(QStringLiteral("tls"));
    QVERIFY(QDir().mkpath(tls));
    QVERIFY(makeAuthority(tls + QStringLiteral("/ca"), QStringLiteral("Autoridade da imobiliaria")));
    QVERIFY(makeAuthority(tls + QStringLiteral("/outra"), QStringLiteral("Outra autoridade")));
    QVERIFY(makeServerCertificate(tls, tls + QStringLiteral("/ca")));
    // Runs again after the TLS files are made, so that as root the key belongs to the server user
    // before the server reads it.
    QVERIFY(cluster.handToServerUser());
    QVERIFY(cluster.start({QStringLiteral("ssl=on"), QStringLiteral("ssl_cert_file=") + tls + QStringLiteral("/server.crt"),
                           QStringLiteral("ssl_key_file=") + tls + QStringLiteral("/server.key")}));
    // verify-full checks both the certificate's chain up to the given authority and the host name
    // against the certificate.
    const QString ca = QStringLiteral("sslmode=verify-full&sslrootcert=") + tls + QStringLiteral("/ca.crt");
    {
        Database db;
        const OpenResult r = db.open(cluster.address(QStringLiteral("localhost"), ca));
        QVERIFY2(r.ok(), qPrintable(r.detail));
        // pg_stat_ssl for this backend confirms that the open connection really is encrypted.
        QCOMPARE(scalarText(db, "SELECT CASE WHEN ssl THEN 'sim' ELSE 'nao' END FROM pg_stat_ssl"
                                " WHERE pid = pg_backend_pid()"),
                 QStringLiteral("sim"));
    }
    {
        // Another authority: refused.
        Database db;
        // The certificate is signed by ca, not by outra, so the chain cannot be confirmed.
        const OpenResult r = db.open(cluster.address(
            QStringLiteral("localhost"), QStringLiteral("sslmode=verify-full&sslrootcert=") + tls + QStringLiteral("/outra.crt")));
        QCOMPARE(r.errorNumber, DbError::Io);
        QVERIFY2(r.detail.startsWith(QStringLiteral("o certificado do servidor não foi confirmado")), qPrintable(r.detail));
        QVERIFY(!db.isOpen());
    }
    {
        // The right authority, but a name the certificate does not carry.
        Database db;
        const OpenResult r = db.open(cluster.address(QStringLiteral("127.0.0.1"), ca));
        QCOMPARE(r.errorNumber, DbError::Io);
        QVERIFY2(r.detail.startsWith(QStringLiteral("o certificado do servidor não foi confirmado")), qPrintable(r.detail));
    }
    {
        // The authority's file missing.
        Database db;
        // The file does not exist; the message has to name sslrootcert so the user knows which
        // parameter to fix.
        const OpenResult r = db.open(cluster.address(
            QStringLiteral("localhost"), QStringLiteral("sslmode=verify-full&sslrootcert=") + tls + QStringLiteral("/nada.crt")));
        QCOMPARE(r.errorNumber, DbError::Io);
        QVERIFY2(r.detail.contains(QStringLiteral("sslrootcert")), qPrintable(r.detail));
    }
}

// Runs the tests without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestPgAddress)
#include "tst_pgaddress.moc"
