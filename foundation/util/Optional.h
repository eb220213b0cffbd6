#pragma once

#include <QVariant>
#include <optional>

namespace dx::util {

/// A whole number read from a database value; nothing when the value is NULL
/// or no number.
inline std::optional<int> OptionalInt(const QVariant& v) {
    bool ok = false;
    const int n = v.toInt(&ok);
    if (v.isNull() || !ok) return std::nullopt;
    return n;
}

/// A key read from a database value: nothing when it is NULL, no number, or
/// below 1 (the program's keys start at 1; 0 and -1 stand for none).
inline std::optional<int> OptionalKey(const QVariant& v) {
    const std::optional<int> n = OptionalInt(v);
    if (n && *n < 1) return std::nullopt;
    return n;
}

}  // namespace dx::util
