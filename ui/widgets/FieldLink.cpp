/*
 * Binds a data-aware control to one field of a dataset and runs data actions so that their
 * failures reach the user as messages. A FieldLink, owned by its control, re-emits the dataset's
 * signals as changed() only when the current value or the editability of its field may differ. It
 * sends typing through beginChange() and write(), which raise m_writing so the control does not
 * reload the old value during the state change. MessageNamingField finds the FieldLink for an
 * error's field and names the field by caption().
 */
#include "widgets/FieldLink.h"

#include <QFormLayout>
#include <QLabel>

#include "db/DbError.h"
#include "widgets/Dialogs.h"
#include "widgets/LostConnection.h"

namespace dx::widgets {

// ConnectionLost is caught first because it is also a DbError, and the later handler would
// otherwise take it and skip recovery. Exceptions of other types pass on to the caller.
bool TryDataAction(QWidget* parent, const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const db::ConnectionLost& e) {
        RecoverConnection(parent, e);
    } catch (const db::DbError& e) {
        Dialogs::databaseError(parent, e);
    } catch (const data::DataError& e) {
        Dialogs::error(parent, MessageNamingField(parent, e));
    }
    return false;
}

QString MessageNamingField(QWidget* parent, const data::DataError& error) {
    if (error.fieldName().isEmpty() || !parent) return error.message();
    // The control showing the field names it by its caption on the form.
    for (const FieldLink* link : parent->window()->findChildren<FieldLink*>()) {
        // The first link whose field matches case-insensitively and whose dataset has the error's
        // dataset name gives the caption. When no link matches, the plain message is kept.
        if (link->fieldName().compare(error.fieldName(), Qt::CaseInsensitive) != 0 ||
            !link->dataset() || link->dataset()->objectName() != error.datasetName())
            continue;
        return error.namingField(link->caption());
    }
    return error.message();
}

// Parented to the control, so the link is deleted with it.
FieldLink::FieldLink(QWidget* control) : QObject(control), m_control(control) {}

void FieldLink::bind(data::Dataset* dataset, const QString& field) {
    // Old connections are cut first so the previous dataset stops triggering changed(). changed()
    // is emitted even when the binding is unchanged.
    for (auto& c : m_connections) disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    m_field = field;
    connectDataset();
    emit changed();
}

void FieldLink::connectDataset() {
    data::Dataset* ds = m_dataset;
    if (!ds) return;
    auto refresh = [this] { emit changed(); };
    m_connections.push_back(connect(ds, &data::Dataset::currentRowChanged, this, refresh));
    m_connections.push_back(connect(ds, &data::Dataset::resetDone, this, refresh));
    m_connections.push_back(connect(ds, &data::Dataset::stateChanged, this, refresh));
    // Row and field changes matter only for the current row, and field changes only for the bound
    // field.
    m_connections.push_back(connect(ds, &data::Dataset::rowChanged, this, [this](int row) {
        if (m_dataset && row == m_dataset->currentRow()) emit changed();
    }));
    m_connections.push_back(connect(ds, &data::Dataset::fieldChanged, this, [this](int row, int f) {
        if (!m_dataset || row != m_dataset->currentRow()) return;
        if (f == m_dataset->fieldIndex(m_field)) emit changed();
    }));
    m_connections.push_back(connect(ds, &QObject::destroyed, this, [this] { emit changed(); }));
}

const data::Field* FieldLink::field() const {
    if (!m_dataset) return nullptr;
    const int f = m_dataset->fieldIndex(m_field);
    return f < 0 ? nullptr : &m_dataset->field(f);
}

int FieldLink::maxTextLength() const {
    const data::Field* f = field();
    // Example: a text column of size 15 gives 15; a numeric field or a size of 0 gives 0.
    return f && f->isText() && f->size > 0 ? f->size : 0;
}

QVariant FieldLink::value() const {
    if (!m_dataset || !m_dataset->isOpen() || m_dataset->currentRow() < 0) return {};
    const int f = m_dataset->fieldIndex(m_field);
    return f < 0 ? QVariant() : m_dataset->value(m_dataset->currentRow(), f);
}

bool FieldLink::isEditable() const {
    const data::Field* f = field();
    // A non-null field() means m_dataset is set. Outside edit state, a change is taken only when
    // the dataset both edits automatically and allows modification.
    if (!f || f->readOnly || f->calculated || !m_dataset->isOpen() || m_dataset->currentRow() < 0)
        return false;
    if (m_dataset->isEditing()) return true;
    return m_dataset->autoEdit() && m_dataset->canModify();
}

bool FieldLink::beginChange() {
    if (!isEditable()) return false;
    if (m_dataset->isEditing()) return true;
    // The control already shows what was typed: the state change must not
    // put the old value back into it.
    const bool wasWriting = std::exchange(m_writing, true);
    // True only when edit() threw nothing and left the dataset in edit state.
    const bool ok =
        TryDataAction(m_control, [this] { m_dataset->edit(); }) && m_dataset->isEditing();
    m_writing = wasWriting;
    return ok;
}

bool FieldLink::write(const QVariant& value) {
    const bool wasWriting = std::exchange(m_writing, true);
    // When beginChange() refuses, setValue is skipped. A failing setValue is reported by
    // TryDataAction and gives false.
    const bool ok =
        beginChange() && TryDataAction(m_control, [&] { m_dataset->setValue(m_field, value); });
    m_writing = wasWriting;
    return ok;
}

namespace {

// Whether `layout` holds `control`, at any depth.
bool holds(QLayout* layout, const QWidget* control) {
    // A null layout, such as a widget item's, ends the loop at once and gives false.
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == control || holds(item->layout(), control)) return true;
    }
    return false;
}

// A label's text as a caption: "Datums, laiks:" → "Datums, laiks".
QString captionText(const QLabel* label) {
    QString text = label->text().remove('&').trimmed();
    if (text.endsWith(':')) text.chop(1);
    return text.trimmed();
}

}  // namespace

QString FieldLink::caption() const {
    // Order: a label whose buddy is the control, then a form row whose field item is a layout that
    // holds the control, then the display label, then the field name.
    if (QWidget* window = m_control->window()) {
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() == m_control && !captionText(label).isEmpty())
                return captionText(label);
        // A form row holding the control beside others (a date and a time).
        for (QFormLayout* form : window->findChildren<QFormLayout*>()) {
            for (int row = 0; row < form->rowCount(); ++row) {
                QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
                QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
                if (!field || !label || !holds(field->layout(), m_control)) continue;
                if (const auto* text = qobject_cast<QLabel*>(label->widget());
                    text && !captionText(text).isEmpty())
                    return captionText(text);
            }
        }
    }
    if (const data::Field* f = field(); f && !f->displayLabel.isEmpty()) return f->displayLabel;
    return m_field;
}

void FieldLink::setInputError(const QString& message) {
    if (m_dataset) m_dataset->setInputError(m_field, message);
}

void FieldLink::clearInputError() {
    if (m_dataset) m_dataset->clearInputError(m_field);
}

}  // namespace dx::widgets
