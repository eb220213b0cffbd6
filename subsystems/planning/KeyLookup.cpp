/*
 * An editable, searchable combo box filled from a statement whose rows give the key first and the
 * name second. SetKey remembers the key in m_wanted, so a Reload run before any rows exist still
 * chooses it.
 */
#include "planning/KeyLookup.h"

#include <QCompleter>
#include <QLineEdit>

#include "db/Database.h"
#include "db/Statement.h"
#include "widgets/FieldLink.h"

namespace dx::planning {

KeyLookup::KeyLookup(const QString& name, const QString& sql, QWidget* parent)
    : QComboBox(parent), m_sql(sql) {
    setObjectName(name);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumWidth(260);
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    // Text typed that names no row leaves nothing chosen.
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // MatchFixedString compares the whole text without regard to case; with no match, found is
        // -1 and the choice is cleared.
        const int found = findText(currentText(), Qt::MatchFixedString);
        setCurrentIndex(found);
    });
}

bool KeyLookup::Reload(db::Database& db) {
    // Before the first load there are no rows, so the key last given to SetKey is used; after
    // that, the current choice or -1.
    const int chosen = count() > 0 ? Key() : m_wanted;
    return widgets::TryDataAction(this, [&] {
        db::Statement st(db, db.readTransaction(), m_sql);
        st.execute();
        // The list is cleared only after execute, so the old rows remain if the statement fails
        // first.
        clear();
        while (st.next()) addItem(st.value(1).toString(), st.value(0).toInt());
        SetKey(chosen);
    });
}

int KeyLookup::Key() const {
    return currentIndex() >= 0 ? currentData().toInt() : -1;
}

void KeyLookup::SetKey(int key) {
    m_wanted = key;
    const int index = key < 0 ? -1 : findData(key);
    setCurrentIndex(index);
    if (index < 0) setEditText(QString());
}

}  // namespace dx::planning
