#pragma once

#include <QPlainTextEdit>

#include "widgets/FieldLink.h"

namespace dx::widgets {

/// A multi-line plain text edit bound to a text field or text blob (a
/// problem description, notes); every change is written to the field.
class DbMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

    void bind(data::Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    FieldLink& link() { return *m_link; }

private:
    void showField();

    FieldLink* m_link;
    bool m_showing = false;
};

}  // namespace dx::widgets
