#include "widgets/DbMemo.h"

#include <QTextCursor>

namespace dx::widgets {

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent), m_link(new FieldLink(this)) {
    connect(m_link, &FieldLink::changed, this, &DbMemo::showField);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_showing) return;
        keepWithinWidth();
        if (!m_link->write(toPlainText())) showField();
    });
    showField();
}

void DbMemo::keepWithinWidth() {
    const int width = m_link->maxTextLength();
    const int length = int(toPlainText().size());
    if (width <= 0 || length <= width) return;
    // What was just typed or pasted ends at the cursor: its last characters go.
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    cursor.setPosition(std::max(0, end - (length - width)));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_showing = true;
    cursor.removeSelectedText();
    if (toPlainText().size() > width) {
        // Anything still over (text put in ahead of the cursor) goes from the end.
        cursor.movePosition(QTextCursor::End);
        cursor.setPosition(width, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    m_showing = false;
    setTextCursor(cursor);
}

void DbMemo::showField() {
    setReadOnly(!m_link->isEditable());
    if (m_link->isWriting()) return;
    const QString text = m_link->value().toString();
    if (text == toPlainText()) return;
    m_showing = true;
    setPlainText(text);
    m_showing = false;
}

}  // namespace dx::widgets
