#pragma once

#include <QComboBox>

#include "widgets/FieldLink.h"

namespace dx::widgets {

/// An editable drop-down list bound to a text field: the field's value is
/// shown in the edit part, typing or picking an entry writes the field, and
/// the entries are offered only as suggestions (a client's addresses or
/// contact persons). The entries are set by the owner. While the field
/// cannot be changed (no edit, no right), nothing can be picked either. The edit part takes
/// at most the column's width; of a longer entry, what fits is written.
class DbTextCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DbTextCombo(QWidget* parent = nullptr);
    void bind(data::Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    FieldLink& link() { return *m_link; }
    /// Replaces the entries; the text shown stays the field's value.
    void setEntries(const QStringList& entries);

    /// The list opens only while the field can be changed.
    void showPopup() override;

signals:
    /// The user picked the entry at `index`.
    void entryChosen(int index);

protected:
    // Wheel and arrow keys pick entries only while the field can be changed.
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    FieldLink* m_link;
    bool m_showing = false;
};

}  // namespace dx::widgets
