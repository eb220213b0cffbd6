#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

#include "data/Dataset.h"

class QWidget;

namespace dx::widgets {

/// Runs `action`; a database error is shown as "Sistēmas kļūda: " followed by
/// the server's text, a refusal of a dataset (a required field, a row that
/// cannot be edited) as an error message. A lost connection takes the one
/// path of lost connections (RecoverConnection, widgets/LostConnection.h):
/// attached anew (open lists reopen, a record being edited stays so) and the
/// user told once that the action was not finished and may be repeated, or
/// that the connection could not be restored. Returns false after an error;
/// what the user typed stays where it was (a dataset keeps its row in edit).
/// GUI thread only.
bool TryDataAction(QWidget* parent, const std::function<void()>& action);

/// A data error's message with its field named by the caption of the
/// control showing it in `parent`'s window (its label on the form), not by
/// the column's name.
QString MessageNamingField(QWidget* parent, const data::DataError& error);

/// What a data-aware control shares: the dataset and field it shows, and the
/// rules for changing it. The control shows the current row's value and is
/// told (changed()) whenever that value or whether it may be edited can have
/// changed. A change typed by the user goes through write(): a dataset in
/// browse state is put into edit when it allows that by itself (auto-edit);
/// otherwise the change is refused and the control shows the field again.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QWidget* control);

    /// Binds to a field (nullptr unbinds). The dataset is not owned.
    void bind(data::Dataset* dataset, const QString& field);
    data::Dataset* dataset() const { return m_dataset; }
    const QString& fieldName() const { return m_field; }
    /// The bound field, or nullptr when unbound or the dataset has no such field.
    const data::Field* field() const;

    /// The most characters the bound field holds: a text column's width; 0
    /// when nothing limits it (a text blob, a number, no field). Every text
    /// control bound to a field takes no more than this.
    int maxTextLength() const;

    /// The current row's value; null without a dataset, a row or the field.
    QVariant value() const;
    /// Whether a change typed now would be taken.
    bool isEditable() const;
    /// Whether a change typed into the control is being written: the control
    /// already shows its value and should only update its editability.
    bool isWriting() const { return m_writing; }

    /// Puts the dataset into edit for a change, when it may be. False when
    /// the change is refused.
    bool beginChange();
    /// Writes a value the user gave. False when refused; a dataset refusal
    /// (a value the field cannot hold) is shown to the user.
    bool write(const QVariant& value);

    /// What the user calls the field: the caption of the control's label
    /// (a form row's "Izp. datums:" without its colon), else the field's
    /// display label, else its name.
    QString caption() const;
    /// Marks what the control shows as not taken (the dataset refuses to
    /// save until it is mended, see data::Dataset::setInputError), or clears
    /// the mark.
    void setInputError(const QString& message);
    void clearInputError();

signals:
    /// The value shown or the editability may have changed.
    void changed();

private:
    void connectDataset();

    QWidget* m_control;
    QPointer<data::Dataset> m_dataset;
    QString m_field;
    bool m_writing = false;
    std::vector<QMetaObject::Connection> m_connections;
};

}  // namespace dx::widgets
