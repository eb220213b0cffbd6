#pragma once

#include <QString>

namespace dx::security {

/// The reversible coding of stored user names (O_USERS.GNOS). Works on the
/// windows-1257 byte of each character: the byte at position i (from 1) is
/// shifted up by 7*i + 19, wrapping within 0..255. The coded text has the
/// same length as the plain one. Throws db::EncodingError for a character
/// outside windows-1257.
QString CodeText(const QString& plain);

/// Reverses CodeText.
QString DecodeText(const QString& coded);

}  // namespace dx::security
