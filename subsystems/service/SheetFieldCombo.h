#pragma once

#include <QComboBox>

#include "widgets/FieldLink.h"

namespace dx::service {

/// An editable drop-down list bound to a field of the sheet (address,
/// person, transport percentage): the list offers values, the text is the
/// field's value, and what the user types or picks is written to the field.
/// With `numeric` set, a text that is not a number is not written. Over a
/// text column the edit part takes at most the column's width; of a longer
/// entry, what fits is written.
class SheetFieldCombo : public QComboBox {
    Q_OBJECT
public:
    explicit SheetFieldCombo(QWidget* parent = nullptr, bool numeric = false);

    void bind(data::Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    widgets::FieldLink& link() { return *m_link; }

    /// Replaces the offered values; the shown text stays the field's value.
    void setChoices(const QStringList& values);

private:
    void showField();
    void onTextEdited(const QString& text);
    void onActivated(int index);

    widgets::FieldLink* m_link;
    bool m_numeric;
    bool m_showing = false;
};

}  // namespace dx::service
