#pragma once

#include <QByteArray>
#include <QString>

namespace dx::db {

/// Conversion between QString and the windows-1257 (Baltic) code page that
/// the database stores text in.

/// Encodes text as windows-1257 bytes. Throws EncodingError naming the first
/// character that the code page cannot hold; never substitutes "?".
QByteArray toWin1257(const QString& text);

/// Decodes windows-1257 bytes. Byte values the code page leaves undefined are
/// kept as the code point of the same number, so they survive a round trip.
QString fromWin1257(const QByteArray& bytes);
QString fromWin1257(const char* data, int size);

}  // namespace dx::db
