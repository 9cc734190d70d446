#pragma once
// Passwords are kept only as Argon2id hashes of the upper-cased password
// (logins compare passwords without regard to case).
#include <QString>

namespace zorva::Password {

// Hash for storage; empty on failure (out of memory).
QString hash(const QString& plain);
// True when the typed password, upper-cased, matches the stored hash.
bool verify(const QString& typed, const QString& stored);

} // namespace zorva::Password
