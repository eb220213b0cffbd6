#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVariantList>

#include "widgets/FieldLink.h"

namespace dx::widgets {

/// A group of radio buttons bound to a field: button i stands for
/// values[i]. The button of the field's value is checked; a value that no
/// button stands for checks none. Choosing a button writes its value.
class DbRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit DbRadioGroup(QWidget* parent = nullptr);

    void bind(data::Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    FieldLink& link() { return *m_link; }

    /// One button per caption, named objectName() + "_" + its index.
    void setItems(const QStringList& captions, const QVariantList& values);
    int count() const { return int(m_values.size()); }
    QRadioButton* button(int index) const;
    /// The index of the checked button, or -1.
    int checkedIndex() const { return m_buttons->checkedId(); }

private:
    void showField();

    FieldLink* m_link;
    QButtonGroup* m_buttons;
    QVariantList m_values;
};

}  // namespace dx::widgets
