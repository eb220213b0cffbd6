#include "widgets/DbLineEdit.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "data/Dataset.h"
#include "data/Field.h"
#include "widgets/Dialogs.h"

namespace dx::widgets {

using data::Field;

namespace {

// The field's value for an edit: a text field as it is, anything else as
// the grid shows it.
QString editText(const Field* field, const QVariant& value) {
    if (!field) return value.toString();
    if (field->isText() || field->type == db::FieldType::TextBlob) return value.toString();
    return data::displayText(*field, value);
}

}  // namespace

DbLineEdit::DbLineEdit(QWidget* parent) : QLineEdit(parent), m_link(new FieldLink(this)) {
    connect(m_link, &FieldLink::changed, this, &DbLineEdit::showField);
    connect(this, &QLineEdit::textEdited, this, &DbLineEdit::onTextEdited);
    // A key a number field cannot take ("." in a whole number) is said,
    // never dropped silently ("12.5" would become 125).
    connect(this, &QLineEdit::inputRejected, this, [this] {
        const Field* f = m_link->field();
        if (!f || m_numberKind == NumberKind::None || isReadOnly()) return;
        Dialogs::error(this, m_numberKind == NumberKind::Whole
                                 ? QString("Laukā \"%1\" var ievadīt tikai veselu skaitli.")
                                       .arg(f->title())
                                 : QString("Laukā \"%1\" var ievadīt tikai skaitli.")
                                       .arg(f->title()));
    });
    showField();
}

void DbLineEdit::showField() {
    setReadOnly(!m_link->isEditable());
    if (m_link->isWriting()) return;
    const Field* f = m_link->field();
    const int width = m_link->maxTextLength();
    setMaxLength(width > 0 ? width : 32767);
    const bool whole =
        f && (f->type == db::FieldType::Integer || f->type == db::FieldType::SmallInt ||
              f->type == db::FieldType::BigInt);
    const bool fraction =
        f && (f->type == db::FieldType::Double || f->type == db::FieldType::Numeric);
    const NumberKind kind = whole      ? NumberKind::Whole
                            : fraction ? NumberKind::Fraction
                                       : NumberKind::None;
    if (kind != m_numberKind) {
        m_numberKind = kind;
        QValidator* old = const_cast<QValidator*>(validator());
        if (kind == NumberKind::Whole) {
            // Digits of any length: a number the column cannot hold is
            // refused by the dataset with a message, never cut silently.
            static const QRegularExpression whole(QStringLiteral("[-+]?[0-9]*"));
            setValidator(new QRegularExpressionValidator(whole, this));
        } else if (kind == NumberKind::Fraction) {
            auto* v = new QDoubleValidator(this);
            v->setLocale(QLocale::c());
            v->setNotation(QDoubleValidator::StandardNotation);
            setValidator(v);
        } else {
            setValidator(nullptr);
        }
        delete old;
    }
    QString text = editText(f, m_link->value());
    if (m_trimmed) text = text.trimmed();
    setText(m_upperCase ? text.toUpper() : text);
}

void DbLineEdit::onTextEdited(const QString& typed) {
    QString text = typed;
    if (m_upperCase && text != text.toUpper()) {
        const int pos = cursorPosition();
        text = text.toUpper();
        setText(text);
        setCursorPosition(pos);
    }
    const Field* f = m_link->field();
    QVariant value = text;
    if (f) {
        try {
            value = data::coerceToField(*f, text);
        } catch (const data::ValueOutOfRange&) {
            // A whole number the column cannot hold: the dataset refuses it
            // below, the message is shown and the field's value comes back.
        } catch (const data::DataError&) {
            // Not a whole number yet ("-", "1e"): start editing, write later.
            if (!m_link->beginChange()) showField();
            return;
        }
    }
    if (!m_link->write(value)) showField();
}

void DbLineEdit::focusOutEvent(QFocusEvent* event) {
    if (const Field* f = m_link->field()) {
        try {
            data::coerceToField(*f, text());
        } catch (const data::DataError&) {
            showField();
        }
    }
    QLineEdit::focusOutEvent(event);
}

DbMaskEdit::DbMaskEdit(QWidget* parent) : QLineEdit(parent), m_link(new FieldLink(this)) {
    connect(m_link, &FieldLink::changed, this, &DbMaskEdit::showField);
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!m_link->write(maskedValue(displayText(), m_mask))) showField();
    });
    showField();
}

void DbMaskEdit::setEditMask(const QString& mask) {
    m_ownMask = mask;
    showField();
}

void DbMaskEdit::applyMask(const QString& mask) {
    if (mask == m_appliedMask) return;
    m_appliedMask = mask;
    m_mask = parseEditMask(mask);
    setInputMask(m_mask.inputMask);
}

void DbMaskEdit::showField() {
    const Field* f = m_link->field();
    applyMask(!m_ownMask.isEmpty() ? m_ownMask : f ? f->editMask : QString());
    setReadOnly(!m_link->isEditable());
    if (m_link->isWriting()) return;
    setText(maskedShownText(m_link->value().toString(), m_mask));
}

DbDateEdit::DbDateEdit(QWidget* parent) : QLineEdit(parent), m_link(new FieldLink(this)) {
    connect(m_link, &FieldLink::changed, this, &DbDateEdit::showField);
    connect(this, &QLineEdit::textEdited, this, &DbDateEdit::takeTyped);
    showField();
}

util::TypedDate DbDateEdit::typedDate() const {
    const QStringList parts = maskedValue(displayText(), m_mask).split('.');
    if (parts.size() != 3) {
        const bool blank = maskedValue(displayText(), m_mask).remove('.').trimmed().isEmpty();
        return {blank ? util::TypedDate::Kind::Empty : util::TypedDate::Kind::Incomplete, {}};
    }
    return util::ReadTypedDate(parts[0], parts[1], parts[2]);
}

QVariant DbDateEdit::shownDate() const {
    const util::TypedDate typed = typedDate();
    if (typed.kind == util::TypedDate::Kind::Empty) return QVariant();
    return typed.kind == util::TypedDate::Kind::Date ? typed.date : QDate();
}

void DbDateEdit::takeTyped() {
    const util::TypedDate typed = typedDate();
    const bool taken =
        typed.kind == util::TypedDate::Kind::Empty || typed.kind == util::TypedDate::Kind::Date;
    if (taken) {
        m_link->clearInputError();
        if (!m_link->write(shownDate())) showField();
        markRefused(false);
        return;
    }
    // Not a date (yet): the field keeps its value, and a save is refused
    // with the reason until the date is whole and real.
    if (!m_link->beginChange()) {
        showField();
        return;
    }
    m_link->setInputError(
        util::TypedDateRefusal(typed, m_link->caption(), displayText().trimmed()));
    markRefused(true);
}

void DbDateEdit::markRefused(bool refused) {
    QPalette p = palette();
    p.setColor(QPalette::Text,
               refused ? QColor(Qt::red) : QApplication::palette(this).color(QPalette::Text));
    setPalette(p);
}

void DbDateEdit::showField() {
    const Field* f = m_link->field();
    const QString mask = f && !f->editMask.isEmpty() ? f->editMask : QString(kDateMask);
    if (mask != m_appliedMask) {
        m_appliedMask = mask;
        m_mask = parseEditMask(mask);
        setInputMask(m_mask.inputMask);
    }
    setReadOnly(!m_link->isEditable());
    if (m_link->isWriting()) return;
    // What the user typed and the dataset refused stays shown until the
    // edit ends.
    data::Dataset* d = m_link->dataset();
    if (d && d->isEditing() && d->hasInputError(m_link->fieldName())) return;
    markRefused(false);
    const QVariant v = m_link->value();
    const QDate date = v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
    setText(maskedShownText(v.isNull() ? QString() : date.toString("dd.MM.yyyy"), m_mask));
}

void DbDateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
        reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        // After the mouse press has placed the cursor.
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) selectAll();
        });
}

void DbDateEdit::keyPressEvent(QKeyEvent* event) {
    static const QString separators = QStringLiteral(".,/-");
    const QString text = event->text();
    if (text.size() == 1 && separators.contains(text) && !isReadOnly()) {
        // The month and the year start at 3 and 6: a separator typed inside
        // a part goes on to the next one, whatever of this one was typed; at
        // a part's start (the mask moved there after two digits) it is the
        // separator the user types anyway.
        const int at = hasSelectedText() ? selectionStart() : cursorPosition();
        if (at < 3)
            setCursorPosition(3);
        else if (at > 3 && at < 6)
            setCursorPosition(6);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace dx::widgets
