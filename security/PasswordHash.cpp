/*
 * Stores passwords as PBKDF2-SHA256 keys derived through QPasswordDigestor from the UTF-8 password
 * and a random salt, written as four '$'-separated fields: scheme, iteration count, salt and key
 * in base64. Verifying splits that text, checks each field, derives again with the stored count
 * and salt, and compares the keys in constant time. Generated passwords draw each character from a
 * fixed 32-character alphabet.
 */
#include "security/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace dx::security {
namespace {

constexpr char kScheme[] = "PBKDF2-SHA256";
// Used only for new hashes; verifyPassword takes the count from the stored text, so changing this
// keeps older hashes valid.
constexpr int kIterations = 60000;
// Must be a multiple of 4, because the salt is filled as whole 32-bit words: 16 / 4 = 4 words.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyBytes);
}

// A length mismatch returns at once; otherwise every byte pair is XORed into diff, so the loop
// runs the full length whatever position the first difference is at.
bool equalConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

QString hashPassword(const QString& password) {
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = derive(password, salt, kIterations);
    // Base64 has no '$', so the split in verifyPassword is unambiguous; the 16-byte salt gives 24
    // characters and the 32-byte key 44.
    return QString("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool verifyPassword(const QString& password, const QString& stored) {
    const QStringList parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Bounds the work one stored value can ask of derive.
    if (!ok || iterations < 1 || iterations > 10'000'000) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != kKeyBytes) return false;
    return equalConstantTime(derive(password, salt, iterations), expected);
}

QString generatePassword(int length) {
    static const QString alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString result;
    for (int i = 0; i < length; ++i)
        result += alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))];
    return result;
}

}  // namespace dx::security
