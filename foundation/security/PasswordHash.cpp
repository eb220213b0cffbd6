/*
 * Turns passwords into self-describing "PBKDF2-SHA256$iterations$salt$key" texts and checks a
 * password by deriving the key again with the salt and count read back from the stored text. New
 * hashes use the count from a process-wide atomic that only tests set; when it is 0,
 * kPasswordIterations applies. needsRehash compares a stored count with that current one.
 */
#include "security/PasswordHash.h"

#include <openssl/evp.h>

#include <QRandomGenerator>
#include <QStringList>
#include <atomic>

namespace dx::security {
namespace {

constexpr char kScheme[] = "PBKDF2-SHA256";
// The upper limit for both new hashes and parsed ones, so a stored text cannot demand more work
// than this.
constexpr int kMaxIterations = 10'000'000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

// 0: kPasswordIterations. Only tests set it.
std::atomic<int> g_testIterations{0};

// PBKDF2-HMAC-SHA256 through OpenSSL's libcrypto: the same key as Qt's
// QPasswordDigestor gives, in about a fifth of its time, which matters at
// 600 000 iterations (the user waits for it at every login; an attacker's
// speed does not depend on ours).
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray secret = password.toUtf8();
    QByteArray key(kKeyBytes, '\0');
    // On failure the key comes back empty; parse() then rejects it and equalConstantTime() fails
    // on the size.
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kKeyBytes,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

bool equalConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Every byte difference is ORed in, without stopping at the first mismatch, so the time
    // depends only on the length.
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// The parts of a stored hash; iterations 0 when it is not one of this form.
Parsed parse(const QString& stored) {
    const QStringList parts = stored.split('$');
    // "PBKDF2-SHA256$600000$<salt>$<key>" splits into exactly four parts; base64 never contains
    // "$".
    if (parts.size() != 4 || parts[0] != kScheme) return {};
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations) return {};
    Parsed p;
    p.salt = QByteArray::fromBase64(parts[2].toLatin1());
    p.key = QByteArray::fromBase64(parts[3].toLatin1());
    // The key must decode to exactly 32 bytes; otherwise the empty result signals "not a hash"
    // through iterations 0.
    if (p.salt.isEmpty() || p.key.size() != kKeyBytes) return {};
    p.iterations = iterations;
    return p;
}

}  // namespace

int currentPasswordIterations() {
    const int test = g_testIterations.load();
    return test > 0 ? test : kPasswordIterations;
}

void setPasswordIterationsForTests(int iterations) {
    // A count above the limit is clamped; zero or a negative count stores 0, which restores
    // kPasswordIterations.
    g_testIterations.store(iterations > 0 ? qMin(iterations, kMaxIterations) : 0);
}

ScopedPasswordIterationsForTests::ScopedPasswordIterationsForTests(int iterations)
    : m_previous(g_testIterations.load()) {
    setPasswordIterationsForTests(iterations);
}

ScopedPasswordIterationsForTests::~ScopedPasswordIterationsForTests() {
    g_testIterations.store(m_previous);
}

QString hashPassword(const QString& password) {
    return hashPassword(password, currentPasswordIterations());
}

QString hashPassword(const QString& password, int iterations) {
    // Out-of-range counts are clamped, e.g. 0 becomes 1.
    iterations = qBound(1, iterations, kMaxIterations);
    QByteArray salt(kSaltBytes, '\0');
    // The 16 salt bytes are filled as four 32-bit words.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = derive(password, salt, iterations);
    return QString("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool verifyPassword(const QString& password, const QString& stored) {
    const Parsed p = parse(stored);
    if (p.iterations == 0) return false;
    return equalConstantTime(derive(password, p.salt, p.iterations), p.key);
}

int storedIterations(const QString& stored) { return parse(stored).iterations; }

bool needsRehash(const QString& stored) {
    // A non-hash gives 0 and so needs rehashing, as does an older count such as 60000 below
    // 600000.
    return storedIterations(stored) < currentPasswordIterations();
}

QString generatePassword(int length) {
    // 32 symbols, leaving out I, O, 0 and 1; bounded() picks each one uniformly.
    static const QString alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString result;
    for (int i = 0; i < length; ++i)
        result += alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))];
    return result;
}

}  // namespace dx::security
