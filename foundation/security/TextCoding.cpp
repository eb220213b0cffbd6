/*
 * Codes and decodes stored user names by shifting each windows-1257 byte by a position-dependent
 * amount.
 */
#include "security/TextCoding.h"

#include "db/Win1257.h"

namespace dx::security {
namespace {

constexpr int kMultiplier = 7;
constexpr int kConstant = 19;

QString shift(const QString& text, int direction) {
    QByteArray bytes = db::toWin1257(text);
    for (int i = 0; i < bytes.size(); ++i) {
        const int amount = (kMultiplier * (i + 1) + kConstant) * direction;
        // Adding 256*64 leaves the result unchanged modulo 256 while lifting the reverse shift
        // above zero: byte 10 at position 1 decodes to (10 - 26 + 16384) % 256 = 240.
        bytes[i] = char((static_cast<unsigned char>(bytes[i]) + amount + 256 * 64) % 256);
    }
    return db::fromWin1257(bytes);
}

}  // namespace

QString CodeText(const QString& plain) { return shift(plain, +1); }
QString DecodeText(const QString& coded) { return shift(coded, -1); }

}  // namespace dx::security
