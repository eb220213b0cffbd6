/*
 * Factory for a form's controls. Make creates a control with m_parent as its parent and sets its
 * objectName. Field also binds the control to m_record, and the named helpers build on these two.
 * Radios combines Group and RadioButtons into a RadioGroup. RadioGroup then reads or sets the
 * chosen item by position, from 0.
 */
#include "kit/FormBuilder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/DbCheckBox.h"
#include "widgets/DbLookupBox.h"

namespace dx::kit {

int RadioGroup::Checked() const {
    // Scans in list order and returns the first checked position; an empty list also gives -1.
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

void RadioGroup::Check(int index) const {
    if (buttons.isEmpty()) return;
    // An exclusive group cannot show none chosen; it is lifted for the change.
    QButtonGroup* group = buttons.first()->group();
    // All buttons are taken to share the first button's group, as Radios makes them. Example:
    // Check(5) on three buttons leaves every button unchecked.
    group->setExclusive(false);
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(i == index);
    // With exclusivity back on, a group with none checked stays so until the user clicks a button.
    group->setExclusive(true);
}

widgets::DbLookupBox* FormBuilder::Lookup(const QString& name, const QString& field,
                                          data::Dataset& list, int rows) const {
    // Builds on the list-backed Choice, then adds the binding to the record.
    auto* box = Choice(name, list);
    box->bind(m_record, field);
    // A rows value of 0 or less leaves the box's own row limit.
    if (rows > 0) box->setMaxVisibleItems(rows);
    return box;
}

widgets::DbLookupBox* FormBuilder::Choice(const QString& name, data::Dataset& list) const {
    auto* box = Make<widgets::DbLookupBox>(name);
    box->setList(&list, "ISN", "GNOS");
    return box;
}

widgets::DbLookupBox* FormBuilder::Choice(const QString& name) const {
    auto* box = Make<widgets::DbLookupBox>(name);
    // Without a list to size it by, the box gets a fixed 260-pixel minimum width and 20 visible
    // rows.
    box->setMinimumWidth(260);
    box->setMaxVisibleItems(20);
    return box;
}

widgets::DbCheckBox* FormBuilder::Tick(const QString& name, const QString& caption,
                                       const QString& field) const {
    // The binding comes from Field; the caption is set after it.
    auto* box = Field<widgets::DbCheckBox>(name, field);
    box->setText(caption);
    return box;
}

QCheckBox* FormBuilder::Check(const QString& name, const QString& caption) const {
    auto* box = Make<QCheckBox>(name);
    box->setText(caption);
    return box;
}

QDateEdit* FormBuilder::Date(const QString& name, const QDate& date) const {
    auto* edit = Make<QDateEdit>(name);
    // The default, invalid date leaves QDateEdit's own initial date in place.
    if (date.isValid()) edit->setDate(date);
    edit->setDisplayFormat("dd.MM.yyyy");
    edit->setCalendarPopup(true);
    return edit;
}

QToolButton* FormBuilder::ClearButton(const QString& name, const QString& hint) const {
    auto* button = Make<QToolButton>(name);
    button->setText("X");
    button->setToolTip(hint);
    return button;
}

QHBoxLayout* FormBuilder::WithClearButton(QWidget* control, const QString& clearName,
                                          const QString& hint,
                                          const std::function<void()>& clear) const {
    QToolButton* button = ClearButton(clearName, hint);
    // The control is the connection's context, so the connection is dropped when the control is
    // destroyed.
    QObject::connect(button, &QToolButton::clicked, control, clear);
    auto* row = new QHBoxLayout;
    // Stretch 1 gives the control all extra width while the button keeps its size.
    row->addWidget(control, 1);
    row->addWidget(button);
    return row;
}

QHBoxLayout* FormBuilder::WithClearButton(widgets::DbLookupBox* box, const QString& clearName,
                                          const QString& hint) const {
    // The lambda holds only the pointer. Because box is also the connection context, the lambda
    // cannot run after the box is gone.
    return WithClearButton(box, clearName, hint, [box] { box->clearChoice(); });
}

QPushButton* FormBuilder::Button(const QString& name, const QString& caption) const {
    auto* button = Make<QPushButton>(name);
    button->setText(caption);
    return button;
}

// Unlike the other controls, labels get no objectName.
QLabel* FormBuilder::Label(const QString& text) const { return new QLabel(text, m_parent); }

QGroupBox* FormBuilder::Group(const QString& name, const QString& title) const {
    auto* box = Make<QGroupBox>(name);
    box->setTitle(title);
    return box;
}

RadioGroup FormBuilder::Radios(const QString& name, const QString& title, const QStringList& items,
                               const QStringList& buttonNames) const {
    RadioGroup group;
    group.box = Group(name, title);
    // The cast holds because RadioButtons puts only QRadioButtons in the group.
    for (QAbstractButton* b : RadioButtons(group.box, name, items, buttonNames)->buttons())
        group.buttons << static_cast<QRadioButton*>(b);
    return group;
}

QButtonGroup* FormBuilder::RadioButtons(QGroupBox* box, const QString& name,
                                        const QStringList& items,
                                        const QStringList& buttonNames) const {
    auto* layout = new QVBoxLayout(box);
    // The button group is a child of the box and is destroyed with it. Being exclusive by default,
    // it lets only one button be checked.
    auto* buttons = new QButtonGroup(box);
    buttons->setObjectName(name);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        // Example: name "rg", buttonNames {"a"}, three items gives "a", "rg_1" and "rg_2".
        b->setObjectName(i < buttonNames.size() ? buttonNames[i] : name + "_" + QString::number(i));
        // Ids equal item positions, so the group's checkedId() gives the item's index.
        buttons->addButton(b, i);
        layout->addWidget(b);
    }
    return buttons;
}

}  // namespace dx::kit
