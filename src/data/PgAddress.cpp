#include "data/PgAddress.h"

#include <QByteArray>
#include <QUrl>

#include <algorithm>

namespace zorva {

namespace {

const char* const kSchemes[] = {"postgresql://", "postgres://"};

// Decoding happens after the text is split, so "%40" in a user name gives "@" without splitting
// the user information there.
QString decoded(const QString& part) { return QUrl::fromPercentEncoding(part.toUtf8()); }

// libpq's quoting inside a connection string.
QString quoted(const QString& v)
{
    // Backslashes are doubled before quotes are escaped; in the other order, the backslash added
    // before each quote would be doubled as well. Example: it's becomes 'it\'s', and a\b becomes
    // 'a\\b'.
    QString out = v;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

bool isWholeNumber(const QString& v)
{
    // At most nine digits keeps toInt within int, whose largest value has ten digits; empty text
    // is not a number.
    if (v.isEmpty() || v.size() > 9)
        return false;
    for (QChar c : v)
        if (!c.isDigit())
            return false;
    return true;
}

// Why a value is not acceptable for the key; empty when it is.
QString valueProblem(const QString& key, const QString& value)
{
    static const QStringList sslModes = {QStringLiteral("disable"), QStringLiteral("allow"),
                                         QStringLiteral("prefer"),  QStringLiteral("require"),
                                         QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    static const QStringList sessionAttrs = {QStringLiteral("any"),     QStringLiteral("read-write"),
                                             QStringLiteral("read-only"), QStringLiteral("primary"),
                                             QStringLiteral("standby"), QStringLiteral("prefer-standby")};
    // A pair written without "=" arrives here with a null value and is refused as empty. Only
    // sslmode, target_session_attrs and connect_timeout are checked further; other keys take any
    // value without ";".
    if (value.isEmpty())
        return QStringLiteral("sem valor");
    // The driver turns every ";" of its options into a blank.
    if (value.contains(QLatin1Char(';')))
        return QStringLiteral("o valor não pode conter \";\"");
    if (key == QLatin1String("sslmode") && !sslModes.contains(value))
        return QStringLiteral("use %1").arg(sslModes.join(QLatin1String(", ")));
    if (key == QLatin1String("target_session_attrs") && !sessionAttrs.contains(value))
        return QStringLiteral("use %1").arg(sessionAttrs.join(QLatin1String(", ")));
    if (key == QLatin1String("connect_timeout") && !isWholeNumber(value))
        return QStringLiteral("informe os segundos como um número inteiro");
    return {};
}

// Returns false so that callers can end with return fail(...); the message is written only when
// error points somewhere.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool PgAddress::isAddress(const QString& text)
{
    for (const char* s : kSchemes)
        if (text.startsWith(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    return false;
}

QStringList PgAddress::allowedKeys()
{
    // parse matches keys against this list exactly, case included, so "SSLMODE" is refused.
    return {QStringLiteral("sslmode"),         QStringLiteral("sslrootcert"),     QStringLiteral("sslcert"),
            QStringLiteral("sslkey"),          QStringLiteral("sslcrl"),          QStringLiteral("connect_timeout"),
            QStringLiteral("application_name"), QStringLiteral("target_session_attrs"), QStringLiteral("options")};
}

bool PgAddress::parse(const QString& text, PgAddress* out, QString* error)
{
    PgAddress a;
    QString rest;
    for (const char* s : kSchemes)
        if (text.startsWith(QLatin1String(s), Qt::CaseInsensitive)) {
            rest = text.mid(int(qstrlen(s)));
            break;
        }
    // When no scheme matches, rest stays empty, and this check refuses the text before rest is
    // used.
    if (!isAddress(text))
        return fail(error, QStringLiteral("O endereço deve começar com postgresql://."));
    // The query is cut off before the path is looked at, so a "/" inside a parameter value never
    // changes the database name.
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    const QString query = question >= 0 ? rest.mid(question + 1) : QString();
    if (question >= 0)
        rest.truncate(question);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    QString authority = slash >= 0 ? rest.left(slash) : rest;
    a.database = slash >= 0 ? decoded(rest.mid(slash + 1)) : QString();
    if (a.database.isEmpty())
        return fail(error, QStringLiteral("O endereço PostgreSQL não diz o banco de dados"
                                          " (postgresql://usuario@servidor/banco)."));
    // The last "@" ends the user information, so an unescaped "@" in a password stays in it. The
    // first ":" then separates user from password; without one, the password stays null.
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
        a.user = decoded(colon >= 0 ? userInfo.left(colon) : userInfo);
        if (colon >= 0)
            a.password = decoded(userInfo.mid(colon + 1));
    }
    // One or more "host[:port]", "[ipv6][:port]", separated by commas.
    QStringList hosts, ports;
    bool anyPort = false;
    if (!authority.isEmpty()) {
        for (const QString& hostPort : authority.split(QLatin1Char(','))) {
            QString host = hostPort, port;
            // Brackets hold an IPv6 host, whose colons would otherwise be read as a port; after
            // "]", only ":port" or nothing may follow.
            if (hostPort.startsWith(QLatin1Char('['))) {
                const qsizetype close = hostPort.indexOf(QLatin1Char(']'));
                if (close < 0)
                    return fail(error, QStringLiteral("Servidor inválido no endereço PostgreSQL: \"%1\".").arg(hostPort));
                host = hostPort.mid(1, close - 1);
                const QString after = hostPort.mid(close + 1);
                if (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))
                    return fail(error, QStringLiteral("Servidor inválido no endereço PostgreSQL: \"%1\".").arg(hostPort));
                port = after.mid(1);
            } else if (const qsizetype colon = hostPort.indexOf(QLatin1Char(':')); colon >= 0) {
                host = hostPort.left(colon);
                port = hostPort.mid(colon + 1);
            }
            host = decoded(host);
            if (!port.isEmpty()) {
                // Text that is not all digits becomes 0, and the range check refuses it, as it
                // does 0 and 65536.
                const int p = isWholeNumber(port) ? port.toInt() : 0;
                if (p < 1 || p > 65535)
                    return fail(error, QStringLiteral("Porta inválida no endereço PostgreSQL: \"%1\".").arg(port));
                anyPort = true;
            }
            hosts << host;
            // hosts and ports grow together, with an empty port for a host that names none, so
            // positions stay paired: "a:5433,b" gives hosts "a,b" and ports "5433,".
            ports << port;
        }
    }
    // No host named at all: the local socket.
    if (std::any_of(hosts.cbegin(), hosts.cend(), [](const QString& h) { return !h.isEmpty(); }))
        a.hosts = hosts.join(QLatin1Char(','));
    // ports stays empty unless some host named one, so then every host uses the default.
    if (anyPort)
        a.ports = ports.join(QLatin1Char(','));

    if (!query.isEmpty()) {
        for (const QString& pair : query.split(QLatin1Char('&'))) {
            // Empty pairs, as from "?&sslmode=require" or a trailing "&", are skipped.
            if (pair.isEmpty())
                continue;
            const qsizetype eq = pair.indexOf(QLatin1Char('='));
            const QString key = decoded(eq >= 0 ? pair.left(eq) : pair);
            if (!allowedKeys().contains(key))
                return fail(error, QStringLiteral("Parâmetro desconhecido no endereço PostgreSQL: \"%1\"."
                                                  " Os aceitos são: %2.")
                                       .arg(key, allowedKeys().join(QLatin1String(", "))));
            // Values that parse has accepted are never empty, so any earlier pair with this key
            // shows here as non-null.
            if (!a.parameter(key).isNull())
                return fail(error,
                            QStringLiteral("O parâmetro \"%1\" aparece mais de uma vez no endereço PostgreSQL.").arg(key));
            const QString value = eq >= 0 ? decoded(pair.mid(eq + 1)) : QString();
            if (const QString why = valueProblem(key, value); !why.isEmpty())
                return fail(error, QStringLiteral("Valor inválido para o parâmetro \"%1\" do endereço PostgreSQL:"
                                                  " \"%2\" (%3).")
                                       .arg(key, value, why));
            a.parameters.append({key, value});
        }
    }
    // A failure returns before this line, leaving *out as it was.
    if (out)
        *out = a;
    return true;
}

QString PgAddress::parameter(const QString& key) const
{
    // The first pair with the key wins; parse keeps keys unique.
    for (const auto& [k, v] : parameters)
        if (k == key)
            return v;
    return {};
}

QString PgAddress::driverOptions() const
{
    QStringList opts;
    // A single port travels as the driver's own setting; a list as an option.
    if (ports.contains(QLatin1Char(',')))
        opts << QStringLiteral("port=") + quoted(ports);
    for (const auto& [k, v] : parameters)
        opts << k + QLatin1Char('=') + quoted(v);
    // A workstation whose server is down says so within seconds, and the
    // administrator sees the workstations by name; libpq's environment still
    // wins over these defaults, as it does for every key not written here.
    if (parameter(QStringLiteral("connect_timeout")).isNull() && qEnvironmentVariableIsEmpty("PGCONNECT_TIMEOUT"))
        opts << QStringLiteral("connect_timeout='10'");
    if (parameter(QStringLiteral("application_name")).isNull() && qEnvironmentVariableIsEmpty("PGAPPNAME"))
        opts << QStringLiteral("application_name='zorva'");
    return opts.join(QLatin1Char(' '));
}

QString PgAddress::conninfo() const
{
    QStringList opts;
    if (!hosts.isEmpty())
        opts << QStringLiteral("host=") + quoted(hosts);
    // A port list is written by driverOptions instead, so a port appears only once.
    if (!ports.isEmpty() && !ports.contains(QLatin1Char(',')))
        opts << QStringLiteral("port=") + quoted(ports);
    if (!user.isEmpty())
        opts << QStringLiteral("user=") + quoted(user);
    // dbname is always written, since parse refuses an address without a database.
    opts << QStringLiteral("dbname=") + quoted(database);
    const QString rest = driverOptions();
    if (!rest.isEmpty())
        opts << rest;
    return opts.join(QLatin1Char(' '));
}

} // namespace zorva
