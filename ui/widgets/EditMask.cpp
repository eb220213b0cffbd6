/*
 * Translates the system's three-part edit masks into a QLineEdit input mask, and converts between
 * what a masked control shows and the text stored for it. parseEditMask walks the pattern once and
 * builds the Qt mask, a per-position literal flag and the empty display text. maskedValue and
 * maskedShownText index shown positions through that literal vector, so they need a mask made by
 * parseEditMask.
 */
#include "widgets/EditMask.h"

#include <QStringList>

namespace dx::widgets {
namespace {

// Characters with a meaning in a QLineEdit input mask, escaped when they are
// meant literally.
const QString kQtMaskChars = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");

}  // namespace

// Example "!90:00;1;_": saveLiterals is true and blank is '_'. '!' adds nothing, '9' becomes Qt
// '0', '0' becomes '9' and ':' is a literal, giving inputMask "09:99;_", literal [no,no,yes,no,no]
// and emptyText "__:__". A missing second part keeps saveLiterals true, and only the first
// character of the third part is used.
EditMask parseEditMask(const QString& text) {
    EditMask mask;
    if (text.isEmpty()) return mask;
    const QStringList parts = text.split(';');
    const QString pattern = parts.value(0);
    if (parts.size() > 1) mask.saveLiterals = parts[1].trimmed() != "0";
    if (parts.size() > 2 && !parts[2].isEmpty()) mask.blank = parts[2][0];

    QString qt;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        auto literal = [&](QChar ch) {
            if (kQtMaskChars.contains(ch)) qt += '\\';
            qt += ch;
            mask.literal.push_back(true);
            mask.emptyText += ch;
        };
        auto input = [&](char qtChar) {
            qt += QChar(qtChar);
            mask.literal.push_back(false);
            mask.emptyText += mask.blank;
        };
        // The directives '!', '>' and '<' add nothing to literal or emptyText, so those two keep
        // one entry per shown position.
        switch (c.unicode()) {
            case '!':
                break;  // blanks lead instead of trailing: no effect on what is shown
            case '>':
                qt += '>';
                break;
            case '<':
                // "<>" together switches case conversion off, which Qt writes as '!'.
                if (i + 1 < pattern.size() && pattern[i + 1] == '>') {
                    qt += '!';
                    ++i;
                } else {
                    qt += '<';
                }
                break;
            case '\\':
                // A trailing backslash with nothing after it is dropped.
                if (i + 1 < pattern.size()) literal(pattern[++i]);
                break;
            case '0':
                input('9');
                break;
            case '9':
                input('0');
                break;
            case '#':
                input('#');
                break;
            case 'L':
                input('A');
                break;
            case 'l':
                input('a');
                break;
            case 'A':
                input('N');
                break;
            case 'a':
                input('n');
                break;
            case 'C':
                input('X');
                break;
            case 'c':
                input('x');
                break;
            case '/':
                literal('.');
                break;
            case ':':
                literal(':');
                break;
            default:
                literal(c);
                break;
        }
    }
    mask.inputMask = qt + ';' + mask.blank;
    return mask;
}

QString maskedValue(const QString& shownText, const EditMask& mask) {
    if (mask.isEmpty()) return shownText;
    QString value;
    for (qsizetype i = 0; i < shownText.size(); ++i) {
        const bool isLiteral = i < qsizetype(mask.literal.size()) && mask.literal[i];
        if (isLiteral) {
            if (mask.saveLiterals) value += shownText[i];
        } else {
            // Positions past the literal vector count as typed. Example: with the time mask, shown
            // "1_:3_" gives "1 :3 "; with saveLiterals false it would give "1 3 ".
            value += shownText[i] == mask.blank ? QChar(' ') : shownText[i];
        }
    }
    return value;
}

QString maskedShownText(const QString& value, const EditMask& mask) {
    if (mask.isEmpty()) return value;
    QString shown = mask.emptyText;
    qsizetype v = 0;
    for (qsizetype pos = 0; pos < shown.size(); ++pos) {
        if (mask.literal[pos]) {
            // A stored text that keeps separators has one here too.
            if (mask.saveLiterals) ++v;
            continue;
        }
        // A value shorter than the mask fills the remaining typed positions with blanks, and
        // characters beyond the mask are ignored.
        const QChar c = v < value.size() ? value[v] : QChar(' ');
        shown[pos] = c == ' ' ? mask.blank : c;
        ++v;
    }
    return shown;
}

}  // namespace dx::widgets
