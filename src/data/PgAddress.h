#pragma once
// A postgresql:// address as the administrator wrote it: hosts, ports, user,
// database, and the connection parameters after "?", which go to libpq as
// they are. Only the parameters an administrator needs are accepted; any
// other key, or a value libpq would not take, is refused by name instead of
// being dropped, so that "sslmode=require" never turns silently into a
// connection in clear.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zorva {

struct PgAddress {
    QString hosts;    // libpq's host list ("a,b"); empty: the local socket
    QString ports;    // libpq's port list; empty: the default
    QString user;
    QString password; // only when written in the address (~/.pgpass is the way)
    QString database;
    QList<QPair<QString, QString>> parameters; // as written, in order

    // True for a postgresql:// or postgres:// address.
    static bool isAddress(const QString& text);
    // The keys accepted after "?".
    static QStringList allowedKeys();
    // False with a Portuguese message naming the offending part.
    static bool parse(const QString& text, PgAddress* out, QString* error);

    QString parameter(const QString& key) const; // null when absent
    // Every libpq option of the connection except host, user, database and
    // password (which the driver is given apart): the address's parameters,
    // a port list, and connect_timeout=10 and application_name=zorva unless
    // the address or libpq's environment (PGCONNECT_TIMEOUT, PGAPPNAME)
    // already says. In libpq's "key='value'" form.
    QString driverOptions() const;
    // The whole connection in libpq's "key='value'" form, without the
    // password (for programs such as pg_dump, which read ~/.pgpass).
    QString conninfo() const;
};

} // namespace zorva
