#pragma once

#include <QString>
#include <cstddef>

namespace dx::report {

/// A hash of a text for the engine's caches of widths and glyphs (FNV-1a
/// over the UTF-16 units): the short texts of a report hash several times
/// faster than by qHash's keyed hash. Texts made to collide could only slow
/// a report down, and no more than a cache's bound allows.
struct TextHash {
    std::size_t operator()(const QString& text) const noexcept {
        quint64 h = 14695981039346656037ull;
        for (const QChar c : text) h = (h ^ c.unicode()) * 1099511628211ull;
        return std::size_t(h);
    }
};

}  // namespace dx::report
