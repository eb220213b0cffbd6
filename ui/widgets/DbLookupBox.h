#pragma once

#include <QComboBox>
#include <QPointer>
#include <QVariant>

#include "data/DatasetModel.h"
#include "widgets/FieldLink.h"

namespace dx::widgets {

/// A drop-down list over a list dataset (agents, clients, kinds): it shows
/// the list's display field and stands for the key field of the chosen row.
///
/// Bound to a field, it shows the row whose key is the field's value and
/// writes the key of the row the user chooses; a value that no row has shows
/// nothing chosen. Delete or Backspace clears the choice: the field becomes
/// empty. Without a bound field it keeps the key itself (keyValue), which is
/// -1 when nothing is chosen.
///
/// Showing or choosing a key also makes that row the list dataset's current
/// row, so code reading the list's current row sees the client chosen last.
class DbLookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbLookupBox(QWidget* parent = nullptr);

    void bind(data::Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    FieldLink& link() { return *m_link; }

    /// The list to choose from: its rows, the field holding each row's key
    /// and the one shown. The list is not owned.
    void setList(data::Dataset* list, const QString& keyField, const QString& listField);
    data::Dataset* list() const { return m_list; }

    /// The chosen key; -1 when nothing is chosen.
    QVariant keyValue() const;
    /// Chooses the row with this key (nothing when no row has it). For a
    /// bound box this only shows it; the field is written by user choices.
    void setKeyValue(const QVariant& key);
    /// Clears the choice as the user would: a bound field becomes empty.
    void clearChoice();

signals:
    /// The user chose a row or cleared the choice.
    void keyChosen(const QVariant& key);
    /// The list dropped down (true) or closed again (false).
    void popupVisible(bool shown);

public:
    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showKey();
    void onActivated(int row);
    bool isBound() const { return m_link->dataset() != nullptr; }

    FieldLink* m_link;
    QPointer<data::Dataset> m_list;
    QPointer<data::DatasetModel> m_model;
    QString m_keyField;
    QString m_listField;
    QVariant m_key = -1;  // unbound: the chosen key
    bool m_showing = false;
};

}  // namespace dx::widgets
