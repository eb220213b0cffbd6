/*
 * Converts between QString and the windows-1257 code page, one UTF-16 unit per byte, using a
 * 128-entry table for the high half. Decoding never fails: bytes the table marks undefined become
 * the code point of the same number, and encoding maps those code points back, so such bytes
 * survive a round trip. Encoding searches the table for each character and throws EncodingError on
 * the first one that has no byte.
 */
#include "db/Win1257.h"

#include <array>

#include "db/DbError.h"

namespace dx::db {
namespace {

// Unicode code points of bytes 0x80..0xFF; 0 marks a byte the code page leaves
// undefined.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0000, 0x2039,
    0x0000, 0x00A8, 0x02C7, 0x00B8, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0000, 0x203A, 0x0000, 0x00AF, 0x02DB, 0x0000, 0x00A0, 0x0000, 0x00A2, 0x00A3,
    0x00A4, 0x0000, 0x00A6, 0x00A7, 0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00F8, 0x00B9, 0x0157, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00E6, 0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,
    0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B, 0x0160, 0x0143, 0x0145, 0x00D3,
    0x014C, 0x00D5, 0x00D6, 0x00D7, 0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,
    0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113, 0x010D, 0x00E9, 0x017A, 0x0117,
    0x0123, 0x0137, 0x012B, 0x013C, 0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,
    0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9};

char16_t decodeByte(unsigned char b) {
    // ASCII maps to itself in both directions.
    if (b < 0x80) return b;
    const char16_t u = kHighHalf[b - 0x80];
    return u ? u : char16_t(b);
}

int encodeChar(char16_t u) {
    if (u < 0x80) return u;
    // The early return for u below 0x80 keeps the table's zero markers from ever matching here.
    for (int i = 0; i < 128; ++i)
        if (kHighHalf[i] == u) return 0x80 + i;
    // Undefined bytes decode to their own number; let them go back the same way.
    if (u <= 0xFF && kHighHalf[u - 0x80] == 0) return u;
    return -1;
}

}  // namespace

QByteArray toWin1257(const QString& text) {
    QByteArray out;
    // Each UTF-16 unit yields at most one byte, so text.size() covers the whole output.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const int b = encodeChar(c.unicode());
        if (b < 0) {
            // A character past U+FFFF (an emoji) is named whole.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                throw EncodingError(QChar::surrogateToUcs4(c, text[i + 1]));
            throw EncodingError(c.unicode());
        }
        out.append(char(b));
    }
    return out;
}

QString fromWin1257(const char* data, int size) {
    // Each byte fills exactly one QChar, so the string is sized once and written in place.
    QString out(size, Qt::Uninitialized);
    QChar* to = out.data();
    for (int i = 0; i < size; ++i) to[i] = QChar(decodeByte(static_cast<unsigned char>(data[i])));
    return out;
}

QString fromWin1257(const QByteArray& bytes) { return fromWin1257(bytes.constData(), bytes.size()); }

}  // namespace dx::db
