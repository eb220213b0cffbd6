/*
 * Converts a rights string to a 10×4 flag matrix and back. Right and setRight ignore any group or
 * flag outside the matrix.
 */
#include "core/Rights.h"

namespace dx::core {

void Rights::ParseRights(const QString& text, bool isAdmin) {
    for (auto& group : m_flags) group.fill(isAdmin);
    if (isAdmin) return;
    // Only whole 7-character chunks are read. Example: 23 characters give 3 chunks, and the last 2
    // characters are ignored.
    for (qsizetype k = 0; k < text.size() / 7; ++k) {
        const QString chunk = text.mid(7 * k, 7);
        bool ok = false;
        const int group = chunk.left(2).toInt(&ok);
        // The digit checks refuse a leading sign or space that toInt alone could accept.
        if (!ok || group < 0 || group >= kGroups || !chunk[0].isDigit() || !chunk[1].isDigit()) continue;
        // The separator at index 2 is never checked. Any character other than 'F' grants the flag.
        for (int j = 0; j < kFlags; ++j) m_flags[group][j] = chunk[3 + j] != QChar('F');
    }
}

QString Rights::BuildRights() const {
    QString out;
    for (int g = 0; g < kGroups; ++g) {
        out += QString("%1_").arg(g, 2, 10, QChar('0'));
        for (int j = 0; j < kFlags; ++j) out += m_flags[g][j] ? 'T' : 'F';
    }
    return out;
}

bool Rights::Right(int group, int flag) const {
    if (group < 0 || group >= kGroups || flag < 0 || flag >= kFlags) return false;
    return m_flags[group][flag];
}

void Rights::setRight(int group, int flag, bool granted) {
    if (group < 0 || group >= kGroups || flag < 0 || flag >= kFlags) return;
    m_flags[group][flag] = granted;
}

}  // namespace dx::core
