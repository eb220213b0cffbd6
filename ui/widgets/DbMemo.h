#pragma once

#include <QPlainTextEdit>

#include "widgets/FieldLink.h"

namespace dx::widgets {

/// A multi-line plain text edit bound to a text field or text blob (a
/// problem description, notes); every change is written to the field. Over
/// a text column it takes at most the column's width, as a one-line edit
/// does: what does not fit of a typed or pasted text is dropped.
class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

    void bind(data::Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    FieldLink& link() { return *m_link; }

private:
    void showField();
    void keepWithinWidth();

    FieldLink* m_link;
    bool m_showing = false;
};

}  // namespace dx::widgets
