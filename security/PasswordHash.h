#pragma once

#include <QString>

namespace dx::security {

/// Stored passwords (O_USERS.PASWORD) are salted, slow hashes, never the
/// password itself: "PBKDF2-SHA256$<iterations>$<salt, base64>$<key, base64>".

/// Hashes `password` with a fresh random salt.
QString hashPassword(const QString& password);

/// True when `password` is the one `stored` was made from. Compares in
/// constant time; false for a stored value that is not a hash of this form.
bool verifyPassword(const QString& password, const QString& stored);

/// A random password of upper-case letters and digits (the login upper-cases
/// what is typed, so lower-case letters could never be entered).
QString generatePassword(int length = 12);

}  // namespace dx::security
