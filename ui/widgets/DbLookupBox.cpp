/*
 * Keeps a combo box's current row in step with a key. showKey finds the row whose key field equals
 * the bound field's value, or the kept m_key when unbound, and makes it current. onActivated and
 * clearChoice carry a user's choice back into the field or m_key and emit keyChosen. The link's
 * changed signal and the list model's resets, inserts and removals all lead to showKey. The
 * m_showing and m_listChanging flags mark index changes made by showKey or by the combo box
 * itself, so onIndexChanged ignores them.
 */
#include "widgets/DbLookupBox.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

#include "data/Dataset.h"
#include "util/Optional.h"

namespace dx::widgets {

// activated fires only for a user's pick, while currentIndexChanged also fires for changes made in
// code, so the two are handled apart.
DbLookupBox::DbLookupBox(QWidget* parent) : QComboBox(parent), m_link(new FieldLink(this)) {
    setEditable(false);
    connect(m_link, &FieldLink::changed, this, &DbLookupBox::showKey);
    connect(this, &QComboBox::activated, this, &DbLookupBox::onActivated);
    connect(this, &QComboBox::currentIndexChanged, this, &DbLookupBox::onIndexChanged);
}

DbLookupBox::~DbLookupBox() = default;

bool DbLookupBox::readList(db::Database& db, const QString& sql) {
    return TryDataAction(this, [&] {
        // The own list is created on the first call only; later calls close and reopen the same
        // dataset under a new statement.
        if (!m_ownList) {
            m_ownList = std::make_unique<data::Dataset>(db, objectName() + "List");
            m_ownList->setKeyFields({"ISN"});
        }
        m_ownList->close();
        m_ownList->setSelectSql(sql);
        // setList runs on the first call, or when setList was last given another dataset;
        // otherwise the model made for the own list is kept.
        if (m_list != m_ownList.get()) setList(m_ownList.get(), "ISN", "GNOS");
        m_ownList->open();
        // The kept key is shown again over the new rows; an unbound box forgets it there when no
        // row has it.
        showKey();
    });
}

void DbLookupBox::setTypingFinds() {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    // The typed text is matched only when editing ends (Enter or focus leaving); picks from the
    // popup arrive through activated.
    connect(lineEdit(), &QLineEdit::editingFinished, this, &DbLookupBox::onTextTyped);
}

void DbLookupBox::onTextTyped() {
    // Qt::MatchFixedString compares the whole text without regard to case: with a row "Alpha",
    // typing "alpha" chooses it, while "Alp" left as it is clears the choice.
    const int row = findText(currentText(), Qt::MatchFixedString);
    if (row >= 0)
        onActivated(row);
    else
        clearChoice();
}

void DbLookupBox::setList(data::Dataset* list, const QString& keyField, const QString& listField) {
    m_list = list;
    m_keyField = keyField;
    m_listField = listField;
    // The model shows listField as its one column, so model column 0 is the display field.
    auto* model = new data::DatasetModel(list, this);
    model->setColumns({listField});
    QPointer<data::DatasetModel> previous = m_model;
    m_listChanging = true;  // until showKey: the combo box picks a row of its own
    setModel(model);
    setModelColumn(0);
    // The old model is deleted later, only after setModel has moved the box to the new one; the
    // QPointer is null if it was already gone.
    if (previous) previous->deleteLater();
    m_model = model;
    // The combo box picks its own current row when rows arrive; ours is the key.
    const auto changing = [this] { m_listChanging = true; };
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, changing);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, changing);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing);
    connect(model, &QAbstractItemModel::modelReset, this, &DbLookupBox::showKey);
    connect(model, &QAbstractItemModel::rowsInserted, this, &DbLookupBox::showKey);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &DbLookupBox::showKey);
    showKey();
}

std::optional<int> DbLookupBox::chosenKey() const {
    const std::optional<int> key = util::OptionalInt(keyValue());
    // -1, the no-choice value of keyValue, and any other negative key give nothing.
    if (key && *key < 0) return std::nullopt;
    return key;
}

QVariant DbLookupBox::keyValue() const {
    if (!isBound()) return m_key;
    const QVariant v = m_link->value();
    // A bound box reports an empty field as -1, so both kinds of box report no choice the same
    // way.
    return v.isNull() ? QVariant(-1) : v;
}

void DbLookupBox::setKeyValue(const QVariant& key) {
    m_key = key.isNull() ? QVariant(-1) : key;
    showKey();
}

void DbLookupBox::showKey() {
    // setCurrentIndex below emits currentIndexChanged; the flag ends nested calls and tells
    // onIndexChanged that the index is not a choice.
    if (m_showing) return;
    m_showing = true;
    const QVariant key = isBound() ? m_link->value() : m_key;
    int row = -1;
    if (m_list && m_list->isOpen() && !key.isNull() && m_list->fieldIndex(m_keyField) >= 0) {
        // Rows already read are searched first, so a key shown again does
        // not read the list further.
        const int k = m_list->fieldIndex(m_keyField);
        QVariant wanted;
        try {
            // A key that cannot be converted to the key field (DataError) leaves wanted null: no
            // row is searched and nothing is shown chosen.
            wanted = data::coerceToField(m_list->field(k), key);
        } catch (const data::DataError&) {
        }
        for (int r = 0; r < m_list->rowCount() && row < 0 && !wanted.isNull(); ++r)
            if (m_list->value(r, k) == wanted) row = r;
        // locate is asked only when the fetched rows lack the key and more rows remain; it moves
        // the list's current row to the match, which is then read back.
        if (row < 0 && !wanted.isNull() && !m_list->allFetched() &&
            m_list->locate(m_keyField, wanted))
            row = m_list->currentRow();
        if (row >= 0 && !m_list->isEditing()) m_list->setCurrentRow(row);
        // A key the rows no longer have (a record deleted since it was
        // chosen) is no choice.
        if (row < 0 && !isBound()) m_key = -1;
    }
    // Row -1 leaves nothing selected; an editable box also clears its text, so leftover typing
    // does not look like a choice.
    setCurrentIndex(row);
    if (row < 0 && isEditable()) setEditText(QString());
    m_showing = false;
    // m_listChanging is cleared only here, so index changes the combo box makes while rows come
    // and go are ignored until the key is shown again.
    m_listChanging = false;
}

void DbLookupBox::onIndexChanged(int row) {
    // Only an unbound box takes a row chosen in code; a bound one writes its
    // field on the user's choice alone.
    if (m_showing || m_listChanging || isBound() || !m_list) return;
    m_key = row < 0 ? QVariant(-1) : m_list->value(row, m_keyField);
}

void DbLookupBox::onActivated(int row) {
    if (!m_list || row < 0) return;
    const QVariant key = m_list->value(row, m_keyField);
    if (isBound()) {
        // A refused write shows the field's value again and emits nothing.
        if (!m_link->write(key)) {
            showKey();
            return;
        }
    } else {
        m_key = key;
    }
    if (!m_list->isEditing()) m_list->setCurrentRow(row);
    emit keyChosen(key);
}

void DbLookupBox::clearChoice() {
    if (isBound()) {
        // Writing null empties a bound field; unbound, -1 is the no-choice value, which is also
        // what keyChosen then reports.
        if (!m_link->write(QVariant())) {
            showKey();
            return;
        }
    } else {
        m_key = -1;
    }
    showKey();
    emit keyChosen(isBound() ? QVariant() : QVariant(-1));
}

void DbLookupBox::showPopup() {
    emit popupVisible(true);
    QComboBox::showPopup();
}

void DbLookupBox::hidePopup() {
    QComboBox::hidePopup();
    emit popupVisible(false);
}

void DbLookupBox::keyPressEvent(QKeyEvent* event) {
    // Only a non-editable box treats Delete and Backspace as clearing; in an editable one they
    // edit the typed text.
    if (!isEditable() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        clearChoice();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

}  // namespace dx::widgets
