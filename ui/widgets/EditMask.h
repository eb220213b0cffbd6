#pragma once

#include <QChar>
#include <QString>
#include <vector>

namespace dx::widgets {

/// The edit masks of the system's fields, written in three parts
/// "mask;save-literals;blank" (for example the time mask "!90:00;1;_"):
/// '0' a digit that must be typed, '9' a digit that may be left out, 'L'/'l'
/// a letter, 'A'/'a' a letter or digit, 'C'/'c' any character (upper case:
/// required), '#' a digit or sign, ':' the time separator, '/' the date
/// separator ("." here), '\' makes the next character literal, '!', '>' and
/// '<' adjust blanks and case. "1" in the second part keeps the literals in
/// the stored text; the third part is the character shown for a blank.
struct EditMask {
    QString inputMask;          ///< the same mask for QLineEdit::setInputMask
    QChar blank = '_';          ///< shown for a position not typed
    bool saveLiterals = true;   ///< whether the stored text keeps the separators
    std::vector<bool> literal;  ///< per shown position: a separator, not typed
    QString emptyText;          ///< what the control shows with nothing typed, e.g. "__:__"

    bool isEmpty() const { return inputMask.isEmpty(); }
};

/// The time of day mask of the service records: an empty time reads "  :  ".
inline constexpr char kTimeMask[] = "!90:00;1;_";
/// The date masks.
inline constexpr char kDateMask[] = "!90/90/0099;1;_";
inline constexpr char kDateMaskRequired[] = "!99/99/0099;1;_";

/// Parses a mask; an empty text gives an empty mask.
EditMask parseEditMask(const QString& mask);

/// The text a masked control stores: its shown text with each blank as a
/// space, without the separators unless the mask keeps them. A time edit
/// left empty stores "  :  ".
QString maskedValue(const QString& shownText, const EditMask& mask);

/// The text to show for a stored value: spaces become blanks, and
/// separators are put in when the stored text does not keep them.
QString maskedShownText(const QString& value, const EditMask& mask);

}  // namespace dx::widgets
