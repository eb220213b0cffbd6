#pragma once

#include <QString>
#include <QVariant>
#include <Qt>
#include <stdexcept>

#include "db/Statement.h"

namespace dx::data {

/// One field of a dataset: a column of its select statement or a calculated
/// field, with how it is shown and edited.
struct Field {
    QString name;  ///< as the statement (or the calculated-field declaration) names it
    db::FieldType type = db::FieldType::Other;
    int size = 0;      ///< characters for text fields
    int scale = 0;     ///< decimal places of exact numerics
    QString relation;  ///< the table the column comes from; empty for expressions
    bool calculated = false;
    bool onDemand = false;  ///< a blob read when first used (Dataset::setBlobsOnDemand)

    QString displayFormat;    ///< "#0.00" for numbers, a QDate/QDateTime format for dates
    QString editMask;         ///< an edit mask such as "!90:00;1;_" (see widgets/EditMask.h)
    QString displayLabel;     ///< a grid's default column title; empty: the name
    bool required = false;    ///< post refuses a row whose value is null
    bool readOnly = false;    ///< setValue and bound controls refuse to change it
    bool visible = true;      ///< shown by a grid's default column set
    Qt::Alignment alignment;  ///< empty: right for numbers, left otherwise

    bool isText() const { return type == db::FieldType::Text; }
    bool isNumeric() const;
    bool isDate() const { return type == db::FieldType::Timestamp || type == db::FieldType::Date; }
    bool isBlob() const {
        return type == db::FieldType::TextBlob || type == db::FieldType::BinaryBlob;
    }
    /// The alignment to show the field with: the set one, or the default.
    Qt::Alignment effectiveAlignment() const;
    /// The title for a grid column: displayLabel, or the name.
    QString title() const { return displayLabel.isEmpty() ? name : displayLabel; }
};

/// A misuse of a dataset (editing a read-only field, posting while not
/// editing, a required field left empty, an unknown field). The message is
/// meant for the user.
class DataError : public std::runtime_error {
public:
    explicit DataError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    /// About one field of `dataset`: `text` names it with "%1", which its
    /// title fills here; a window fills it with the field's caption on its
    /// form (namingField).
    DataError(const QString& text, const Field& field, const QString& dataset);
    const QString& message() const { return m_message; }
    /// The field the error is about (empty: none) and its dataset's name.
    const QString& fieldName() const { return m_field; }
    const QString& datasetName() const { return m_dataset; }
    /// The message with the field named by `caption` (the message as it is
    /// for an error about no field).
    QString namingField(const QString& caption) const {
        return m_field.isEmpty() ? m_message : QString(m_text).arg(caption);
    }

private:
    QString m_message;
    QString m_text, m_field, m_dataset;
};

/// A number the field's column cannot hold: outside the range of its column
/// type (SMALLINT, INTEGER, BIGINT, the scaled range of an exact numeric, a
/// FLOAT), or a floating value that is not finite. The message names the
/// field by its title.
class ValueOutOfRange : public DataError {
public:
    explicit ValueOutOfRange(const Field& field);
};

/// Converts a value to what the field stores: text for text fields, int for
/// SMALLINT and INTEGER, qint64 for BIGINT, double for floating and exact
/// numerics, QDateTime for timestamps (a QDate becomes that day at 00:00),
/// QDate for dates. Empty text is null for every field that is not text; a
/// floating value given to an integer field is rounded half away from zero.
/// Throws DataError for text that is not a number or a date ("dd.MM.yyyy"),
/// and ValueOutOfRange for a number the column cannot hold (digits too many
/// for any integer included); nothing is ever wrapped around.
QVariant coerceToField(const Field& field, const QVariant& value);

/// The field's value as text for a grid: numbers with its display format
/// ("#0.00", "#0"; "." as the decimal separator), dates with its format or
/// "dd.MM.yyyy" (with the time when it is not midnight), blobs as their text.
QString displayText(const Field& field, const QVariant& value);

/// Formats a number with a mask of the form "#,##0.00": as many decimals as
/// the mask has '0' after the point at least, and as many as it has '0' or
/// '#' at most; at least as many integer digits as '0' before the point.
/// Rounds half away from zero on the value's 15 significant digits. The
/// decimal separator is "."; a ',' in the integer part groups thousands with
/// a blank.
QString formatFloat(double value, const QString& mask);

}  // namespace dx::data
