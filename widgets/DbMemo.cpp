/*
 * Keeps the text edit and its FieldLink in step both ways. Changes to the field call showField,
 * and user edits go back through write.
 */
#include "widgets/DbMemo.h"

namespace dx::widgets {

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent), m_link(new FieldLink(this)) {
    connect(m_link, &FieldLink::changed, this, &DbMemo::showField);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // This skips the write-back while showField itself is setting the text, so the field's own
        // value is not written back to it.
        if (m_showing) return;
        // A refused write reloads the field, which discards the edit.
        if (!m_link->write(toPlainText())) showField();
    });
    showField();
}

void DbMemo::showField() {
    setReadOnly(!m_link->isEditable());
    // While the link is writing, the editor's text is left as it is.
    if (m_link->isWriting()) return;
    const QString text = m_link->value().toString();
    // Skipping identical text avoids setPlainText, which would reset the cursor and the undo
    // history.
    if (text == toPlainText()) return;
    m_showing = true;
    setPlainText(text);
    m_showing = false;
}

}  // namespace dx::widgets
