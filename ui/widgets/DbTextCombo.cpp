/*
 * Keeps an editable combo box's text in step with a text field. Typed text is written on each
 * edit, and a picked entry is written cut to the column width. The link's changed signal runs
 * showField, which also sets the read-only state and the line edit's maximum length. While the
 * field cannot be edited, the popup, the wheel and the arrow, page and F4 keys are kept from
 * picking entries. m_showing marks index changes made by code, so the activated handler ignores
 * them.
 */
#include "widgets/DbTextCombo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace dx::widgets {

DbTextCombo::DbTextCombo(QWidget* parent) : QComboBox(parent), m_link(new FieldLink(this)) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(m_link, &FieldLink::changed, this, &DbTextCombo::showField);
    // textEdited fires only for typing, not for setEditText in showField, so the field is never
    // written back with its own value.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_link->write(text)) showField();
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_showing) return;
        // The edit part shows what fits of the entry; that is what is written.
        const int width = m_link->maxTextLength();
        const QString entry = itemText(index);
        if (!m_link->write(width > 0 ? entry.left(width) : entry)) {
            showField();
            return;
        }
        emit entryChosen(index);
    });
    showField();
}

void DbTextCombo::setEntries(const QStringList& entries) {
    m_showing = true;
    clear();
    addItems(entries);
    // No entry is left picked, so the text stays the field's value after showField.
    setCurrentIndex(-1);
    m_showing = false;
    showField();
}

void DbTextCombo::showPopup() {
    if (m_link->isEditable()) QComboBox::showPopup();
}

void DbTextCombo::wheelEvent(QWheelEvent* event) {
    if (m_link->isEditable())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

void DbTextCombo::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_F4:
            if (!m_link->isEditable()) {
                event->ignore();
                return;
            }
            break;
        default:
            break;
    }
    QComboBox::keyPressEvent(event);
}

void DbTextCombo::showField() {
    const bool editable = m_link->isEditable();
    lineEdit()->setReadOnly(!editable);
    const int width = m_link->maxTextLength();
    // Without a known width the line edit keeps 32767, Qt's default maximum length.
    lineEdit()->setMaxLength(width > 0 ? width : 32767);
    if (m_link->isWriting()) return;
    const QString text = m_link->value().toString();
    if (lineEdit()->text() == text) return;
    m_showing = true;
    // The index is cleared first so that no entry counts as picked; the text shown is the field's
    // value either way.
    setCurrentIndex(-1);
    setEditText(text);
    m_showing = false;
}

}  // namespace dx::widgets
