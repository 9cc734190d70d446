#include "data/Password.h"

#include <sodium.h>

namespace zorva::Password {

namespace {
// Above libsodium's interactive floor, so that one check costs a noticeable
// fraction of a second on an office machine.
constexpr unsigned long long kOps = 12;
constexpr size_t kMem = 64u * 1024u * 1024u;

bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

QString hash(const QString& plain)
{
    if (!ready())
        return {};
    QByteArray pw = plain.toUpper().toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, pw.constData(), size_t(pw.size()), kOps, kMem);
    sodium_memzero(pw.data(), size_t(pw.size()));
    if (rc != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verify(const QString& typed, const QString& stored)
{
    if (!ready() || stored.isEmpty() || !stored.startsWith(QLatin1String("$argon2")))
        return false;
    QByteArray pw = typed.toUpper().toUtf8();
    const QByteArray st = stored.toLatin1();
    const bool ok = crypto_pwhash_str_verify(st.constData(), pw.constData(), size_t(pw.size())) == 0;
    sodium_memzero(pw.data(), size_t(pw.size()));
    return ok;
}

} // namespace zorva::Password
