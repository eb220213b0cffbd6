#pragma once

#include <QString>

namespace dx::security {

/// Stored passwords (O_USERS.PASWORD) are salted, slow hashes, never the
/// password itself: "PBKDF2-SHA256$<iterations>$<salt, base64>$<key, base64>"
/// (PBKDF2-HMAC-SHA256, 16 bytes of salt, 32 bytes of key). The stored form
/// names its own iteration count, so hashes made with an earlier count
/// (60 000 before) still verify; the login rewrites them with the current
/// count (needsRehash).

/// The iteration count of new and changed passwords.
inline constexpr int kPasswordIterations = 600000;

/// Hashes `password` with a fresh random salt and the current iteration count
/// (kPasswordIterations, unless a test lowered it).
QString hashPassword(const QString& password);
/// The same with a given iteration count (1 .. 10 000 000).
QString hashPassword(const QString& password, int iterations);

/// True when `password` is the one `stored` was made from. Compares in
/// constant time; false for a stored value that is not a hash of this form.
bool verifyPassword(const QString& password, const QString& stored);

/// The iteration count a stored hash names, or 0 when it is not a hash of
/// this form.
int storedIterations(const QString& stored);

/// True when a stored hash was made with fewer iterations than new hashes get
/// (or is not a hash of this form): rewrite it after the password verified.
bool needsRehash(const QString& stored);

/// A random password of upper-case letters and digits (the login upper-cases
/// what is typed, so lower-case letters could never be entered).
QString generatePassword(int length = 12);

/// For tests only: new hashes get `iterations` instead of kPasswordIterations
/// (600 000 costs about 0.15 s a hash here; the suites create many users).
/// 0 restores kPasswordIterations. The program never calls this.
void setPasswordIterationsForTests(int iterations);

/// For tests only: sets the iteration count of new hashes for its lifetime and
/// restores the previous one afterwards.
class ScopedPasswordIterationsForTests {
public:
    explicit ScopedPasswordIterationsForTests(int iterations);
    ~ScopedPasswordIterationsForTests();
    ScopedPasswordIterationsForTests(const ScopedPasswordIterationsForTests&) = delete;
    ScopedPasswordIterationsForTests& operator=(const ScopedPasswordIterationsForTests&) = delete;

private:
    int m_previous;
};

/// The iteration count new hashes get now.
int currentPasswordIterations();

}  // namespace dx::security
