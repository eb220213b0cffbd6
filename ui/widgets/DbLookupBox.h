#pragma once

#include <QComboBox>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <optional>

#include "data/DatasetModel.h"
#include "widgets/FieldLink.h"

namespace dx::db {
class Database;
}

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
///
/// The list is a dataset of the caller's, or one the box reads itself
/// (readList) from a statement of "ISN, GNOS" rows. An unbound box also
/// takes a row chosen by setCurrentIndex, and forgets a key its read rows do
/// not have.
class DbLookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit DbLookupBox(QWidget* parent = nullptr);
    ~DbLookupBox() override;

    void bind(data::Dataset* dataset, const QString& field) { m_link->bind(dataset, field); }
    FieldLink& link() { return *m_link; }

    /// The list to choose from: its rows, the field holding each row's key
    /// and the one shown. The list is not owned.
    void setList(data::Dataset* list, const QString& keyField, const QString& listField);
    data::Dataset* list() const { return m_list; }
    /// Makes the list a dataset of the box's own over `sql` (rows "ISN,
    /// GNOS"), read now; the chosen key is kept when it is still there.
    /// Reading it again (the same call) shows rows changed meanwhile. A
    /// database error reaches the user; false then.
    bool readList(db::Database& db, const QString& sql);
    /// Typing finds a row by any part of its name (the box becomes
    /// editable); text that names no row leaves nothing chosen.
    void setTypingFinds();

    /// The chosen key; -1 when nothing is chosen.
    QVariant keyValue() const;
    /// The chosen key as a whole number; nothing when none is chosen.
    std::optional<int> chosenKey() const;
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
    void onIndexChanged(int row);
    void onTextTyped();
    bool isBound() const { return m_link->dataset() != nullptr; }

    FieldLink* m_link;
    QPointer<data::Dataset> m_list;
    QPointer<data::DatasetModel> m_model;
    QString m_keyField;
    QString m_listField;
    QVariant m_key = -1;  // unbound: the chosen key
    bool m_showing = false;
    bool m_listChanging = false;  // rows arriving or going: the index is not the user's
    std::unique_ptr<data::Dataset> m_ownList;
};

}  // namespace dx::widgets
