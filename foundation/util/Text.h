#pragma once

#include <QString>

namespace dx::util {

/// `count` blanks; empty for a count of 0 or less.
QString Spaces(int count);

/// The text preceded by blanks up to 15 characters, the width of the request
/// number columns; a longer text comes back unchanged.
QString PadLeft15(const QString& text);

}  // namespace dx::util
