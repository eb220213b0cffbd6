#pragma once

#include <QString>

namespace dx::util {

/// `count` blanks; empty for a count of 0 or less.
QString Spaces(int count);

/// The text preceded by blanks up to 15 characters, the width of the request
/// number columns; a longer text comes back unchanged.
QString PadLeft15(const QString& text);

/// Compares two texts in the Latvian order (Ā right after A, Č after C, ...
/// Ž after Z; capitals beside small letters), as the database's Latvian
/// collation sorts names: negative, 0 or positive.
int LatvianCompare(const QString& a, const QString& b);

}  // namespace dx::util
