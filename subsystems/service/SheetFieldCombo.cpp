/*
 * An editable combo box whose text mirrors one dataset field through a FieldLink. `showField` puts
 * the field's value into the edit part. Typing and picking from the list both go through
 * `onTextEdited`, which writes back to the field. `m_showing` is set while the widget changes its
 * own text, so those changes are not written back. A write that the link refuses brings the
 * field's value back into view.
 */
#include "service/SheetFieldCombo.h"

#include <QLineEdit>

namespace dx::service {

SheetFieldCombo::SheetFieldCombo(QWidget* parent, bool numeric)
    : QComboBox(parent), m_link(new widgets::FieldLink(this)), m_numeric(numeric) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(m_link, &widgets::FieldLink::changed, this, &SheetFieldCombo::showField);
    connect(lineEdit(), &QLineEdit::textEdited, this, &SheetFieldCombo::onTextEdited);
    connect(this, &QComboBox::activated, this, &SheetFieldCombo::onActivated);
    showField();
}

void SheetFieldCombo::setChoices(const QStringList& values) {
    m_showing = true;
    clear();
    addItems(values);
    m_showing = false;
    showField();
}

void SheetFieldCombo::showField() {
    // While the link is writing, the field's change signal is ignored, so the text the user is
    // typing is not replaced by its own echo.
    if (m_link->isWriting()) return;
    const int width = m_link->maxTextLength();
    // A field with no text width gets 32767, QLineEdit's default maximum length.
    lineEdit()->setMaxLength(width > 0 ? width : 32767);
    m_showing = true;
    const QVariant value = m_link->value();
    QString text = value.toString();
    // A numeric value is shown in its shortest form; for example, a stored 12.50 appears as
    // "12.5".
    if (m_numeric && !value.isNull()) text = QString::number(value.toDouble());
    // The index is cleared first, so the shown text is not tied to a list entry of the same text.
    setCurrentIndex(-1);
    setEditText(text);
    m_showing = false;
}

void SheetFieldCombo::onTextEdited(const QString& text) {
    if (m_showing) return;
    if (m_numeric) {
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        // Partial input such as "1," or "" is neither written nor reset, so the user can keep
        // typing.
        if (!ok) return;
        // When the link refuses the write, the field's stored value is shown again.
        if (!m_link->write(number)) showField();
        return;
    }
    if (!m_link->write(text)) showField();
}

void SheetFieldCombo::onActivated(int index) {
    if (m_showing || index < 0) return;
    // The edit part shows what fits of the entry; that is what is written.
    const int width = m_link->maxTextLength();
    onTextEdited(width > 0 ? itemText(index).left(width) : itemText(index));
}

}  // namespace dx::service
