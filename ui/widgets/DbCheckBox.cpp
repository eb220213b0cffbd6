/*
 * Keeps a check box and its bound field in step. A change to the field calls showField, which
 * ticks the box only when the stored value matches the checked value. A user click writes the
 * checked or unchecked value, and a refused write shows the field's value again.
 */
#include "widgets/DbCheckBox.h"

namespace dx::widgets {

DbCheckBox::DbCheckBox(QWidget* parent) : QCheckBox(parent), m_link(new FieldLink(this)) {
    connect(m_link, &FieldLink::changed, this, &DbCheckBox::showField);
    // clicked comes only from the user (mouse or keyboard), never from setChecked.
    connect(this, &QCheckBox::clicked, this, [this](bool on) {
        // A refused write would leave the box showing a state the field does not hold.
        if (!m_link->write(on ? m_checked : m_unchecked)) showField();
    });
    showField();
}

void DbCheckBox::setValues(const QVariant& checked, const QVariant& unchecked) {
    m_checked = checked;
    m_unchecked = unchecked;
    showField();
}

bool DbCheckBox::sameValue(const QVariant& stored, const QVariant& value) {
    // Two nulls match, but a null never matches a non-null value.
    if (stored.isNull() || value.isNull()) return stored.isNull() && value.isNull();
    bool storedNumber = false, valueNumber = false;
    const double a = stored.toString().trimmed().toDouble(&storedNumber);
    const double b = value.toString().trimmed().toDouble(&valueNumber);
    // Numbers compare by value, so "1.0" matches 1.
    if (storedNumber && valueNumber) return a == b;
    return stored.toString().trimmed().compare(value.toString().trimmed(), Qt::CaseInsensitive) ==
           0;
}

void DbCheckBox::showField() {
    // During the link's own write the box already shows what the user clicked.
    if (m_link->isWriting()) return;
    setChecked(sameValue(m_link->value(), m_checked));
}

}  // namespace dx::widgets
