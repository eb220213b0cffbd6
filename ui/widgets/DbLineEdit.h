#pragma once

#include <QLineEdit>

#include "util/Dates.h"
#include "widgets/EditMask.h"
#include "widgets/FieldLink.h"

namespace dx::widgets {

/// A one-line edit bound to a dataset field. It shows the current row's
/// value, takes at most as many characters as a text field holds, accepts
/// only numbers for a number field, and writes every change to the field
/// (see FieldLink for when a change is taken). A text that is not yet a
/// whole number when the edit loses focus is replaced by the field's value.
/// A number the field's column cannot hold is refused with a message naming
/// the field, and the field's value is shown again.
class DbLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbLineEdit(QWidget* parent = nullptr);

    void bind(data::Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    FieldLink& link() { return *m_link; }

    /// Shows and writes the text in upper case (what is typed included).
    void setUpperCase(bool on) {
        m_upperCase = on;
        showField();
    }
    bool upperCase() const { return m_upperCase; }
    /// Shows the value without its leading and trailing blanks (a number
    /// stored padded); what is typed is written as it stands.
    void setTrimmed(bool on) {
        m_trimmed = on;
        showField();
    }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField();
    void onTextEdited(const QString& text);

    enum class NumberKind { None, Whole, Fraction };

    FieldLink* m_link;
    bool m_upperCase = false;
    bool m_trimmed = false;
    NumberKind m_numberKind = NumberKind::None;
};

/// A line edit with an edit mask over a text field, such as a time of day
/// "hh:mm". The mask is the field's edit mask unless one is set here. What
/// is stored is the shown text with blanks as spaces: a time left empty is
/// stored as "  :  ".
class DbMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbMaskEdit(QWidget* parent = nullptr);

    void bind(data::Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    FieldLink& link() { return *m_link; }
    /// A mask in the system's notation (see EditMask), used instead of the field's.
    void setEditMask(const QString& mask);
    const EditMask& editMask() const { return m_mask; }

private:
    void showField();
    void applyMask(const QString& mask);

    FieldLink* m_link;
    QString m_ownMask;
    QString m_appliedMask;
    EditMask m_mask;
};

/// A masked edit for a time of day with the mask "!90:00;1;_".
class DbTimeEdit : public DbMaskEdit {
    Q_OBJECT
public:
    explicit DbTimeEdit(QWidget* parent = nullptr) : DbMaskEdit(parent) { setEditMask(kTimeMask); }
};

/// A masked edit for a date field, shown "dd.mm.yyyy" (mask "!90/90/0099;1;_"
/// unless the field has its own). A complete valid date is written as it is
/// typed (a two-digit year is of this century); clearing every digit makes
/// the field empty; an incomplete date is replaced by the field's value when
/// the edit loses focus.
class DbDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbDateEdit(QWidget* parent = nullptr);

    void bind(data::Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    FieldLink& link() { return *m_link; }

    /// The date shown: valid, null when empty, and invalid when incomplete,
    /// not a date or outside the accepted years.
    QVariant shownDate() const;
    /// The date shown as read: see util::ReadTypedDate.
    util::TypedDate typedDate() const;

protected:
    // A click or Tab into the field selects it whole, so a date typed goes
    // in whole; a separator typed (".", ",", "/", "-") moves to the next part.
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void takeTyped();
    void markRefused(bool refused);

    FieldLink* m_link;
    EditMask m_mask;
    QString m_appliedMask;
};

}  // namespace dx::widgets
