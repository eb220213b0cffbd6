/*
 * Ties a field to a column of radio buttons. setItems builds one button per caption with its index
 * as the group id, so a clicked id picks from m_values the value to write. showField checks the
 * button whose value DbCheckBox::sameValue finds equal to the field's.
 */
#include "widgets/DbRadioGroup.h"

#include <QVBoxLayout>

#include "widgets/DbCheckBox.h"

namespace dx::widgets {

DbRadioGroup::DbRadioGroup(QWidget* parent)
    : QGroupBox(parent), m_link(new FieldLink(this)), m_buttons(new QButtonGroup(this)) {
    new QVBoxLayout(this);
    connect(m_link, &FieldLink::changed, this, &DbRadioGroup::showField);
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int index) {
        // m_values.value gives an invalid QVariant for an id past the values' end, as when there
        // are more captions than values; a refused write shows the field again.
        if (!m_link->write(m_values.value(index))) showField();
    });
}

void DbRadioGroup::setItems(const QStringList& captions, const QVariantList& values) {
    // Old buttons leave the group before deletion, so the new ones take ids from 0.
    for (QAbstractButton* b : m_buttons->buttons()) {
        m_buttons->removeButton(b);
        delete b;
    }
    m_values = values;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], this);
        b->setObjectName(objectName() + "_" + QString::number(i));
        m_buttons->addButton(b, i);
        layout()->addWidget(b);
    }
    showField();
}

QRadioButton* DbRadioGroup::button(int index) const {
    return qobject_cast<QRadioButton*>(m_buttons->button(index));
}

void DbRadioGroup::showField() {
    // While the link writes, the clicked button already shows the new value.
    if (m_link->isWriting()) return;
    const QVariant value = m_link->value();
    int index = -1;
    // When values repeat, the first matching button is the one checked.
    for (int i = 0; i < m_values.size() && index < 0; ++i)
        if (DbCheckBox::sameValue(value, m_values[i])) index = i;
    // An exclusive group cannot uncheck its last button.
    m_buttons->setExclusive(false);
    for (QAbstractButton* b : m_buttons->buttons()) b->setChecked(m_buttons->id(b) == index);
    m_buttons->setExclusive(true);
}

}  // namespace dx::widgets
