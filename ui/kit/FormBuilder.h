#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace dx::data {
class Dataset;
}
namespace dx::widgets {
class DbCheckBox;
class DbLookupBox;
}  // namespace dx::widgets

namespace dx::kit {

/// A group of radio buttons in a titled box, one chosen at most. Its items
/// are numbered from 0; -1 means none is chosen.
struct RadioGroup {
    QGroupBox* box = nullptr;
    QList<QRadioButton*> buttons;

    int Checked() const;
    /// Chooses item `index`; an index out of range leaves none chosen.
    void Check(int index) const;
};

/// Makes the controls of a window or dialog: each named (its objectName, by
/// which tests and focus rules find it), a child of the builder's parent,
/// and, for the data-aware ones, bound to a field of the builder's record.
/// A window's layout code then reads as a list of its fields.
class FormBuilder {
public:
    /// `record` (not owned, may be null for unbound dialogs) is the dataset
    /// whose fields the bound controls show.
    explicit FormBuilder(QWidget* parent, data::Dataset* record = nullptr)
        : m_parent(parent), m_record(record) {}

    /// The same record with controls made inside another parent (a group box).
    FormBuilder In(QWidget* parent) const { return FormBuilder(parent, m_record); }
    QWidget* Parent() const { return m_parent; }

    /// A control of any kind, named.
    template <class Control>
    Control* Make(const QString& name) const {
        auto* control = new Control(m_parent);
        control->setObjectName(name);
        return control;
    }
    /// A data-aware control bound to `field` of the record.
    template <class Control>
    Control* Field(const QString& name, const QString& field) const {
        Control* control = Make<Control>(name);
        control->bind(m_record, field);
        return control;
    }

    /// A lookup box bound to `field`, offering the names ("GNOS") of `list`
    /// by their keys ("ISN"); `rows` limits the rows dropped down (0: Qt's).
    widgets::DbLookupBox* Lookup(const QString& name, const QString& field, data::Dataset& list,
                                 int rows = 0) const;
    /// The same without a field: a choice a dialog reads by its key.
    widgets::DbLookupBox* Choice(const QString& name, data::Dataset& list) const;
    /// A choice whose rows the box reads itself (DbLookupBox::readList).
    widgets::DbLookupBox* Choice(const QString& name) const;
    /// A tick box bound to `field`.
    widgets::DbCheckBox* Tick(const QString& name, const QString& caption,
                              const QString& field) const;

    QCheckBox* Check(const QString& name, const QString& caption) const;
    /// A date edit showing "dd.MM.yyyy" with a drop-down calendar, on `date`
    /// when it is given.
    QDateEdit* Date(const QString& name, const QDate& date = {}) const;
    /// The small "X" button that clears a choice.
    QToolButton* ClearButton(const QString& name, const QString& hint) const;
    /// `control` with its clear button beside it, as one row; the button
    /// runs `clear`.
    QHBoxLayout* WithClearButton(QWidget* control, const QString& clearName, const QString& hint,
                                 const std::function<void()>& clear) const;
    /// A choice with its clear button: the button clears the choice.
    QHBoxLayout* WithClearButton(widgets::DbLookupBox* box, const QString& clearName,
                                 const QString& hint) const;
    QPushButton* Button(const QString& name, const QString& caption) const;
    QLabel* Label(const QString& text) const;
    /// A titled group box (lay its controls out with In(box)).
    QGroupBox* Group(const QString& name, const QString& title) const;
    /// Radio buttons named `name` + "_" + index (or by `buttonNames` when
    /// given) in a box named `name`.
    RadioGroup Radios(const QString& name, const QString& title, const QStringList& items,
                      const QStringList& buttonNames = {}) const;
    /// Radio buttons of `items` laid out in `box` (named as by Radios), in
    /// one button group named `name` whose ids are the items' positions.
    QButtonGroup* RadioButtons(QGroupBox* box, const QString& name, const QStringList& items,
                               const QStringList& buttonNames = {}) const;

private:
    QWidget* m_parent;
    data::Dataset* m_record;
};

}  // namespace dx::kit
