/*
 * Converts values to and from a field's column type. coerceToField turns user or query input into
 * the QVariant that a column of that type holds, throwing DataError or ValueOutOfRange on bad
 * input, and displayText turns a stored value back into grid text. Whole numbers are parsed and
 * then range-checked for their type. Floating and exact numerics are checked against limits
 * derived from storage size and scale. Dates are parsed from a short list of text formats. Masked
 * numbers are formatted by decimal rounding of the value's 15 significant digits.
 */
#include "data/Field.h"

#include <cmath>
#include <limits>

namespace dx::data {

using db::FieldType;

bool Field::isNumeric() const {
    switch (type) {
        case FieldType::Integer:
        case FieldType::SmallInt:
        case FieldType::BigInt:
        case FieldType::Double:
        case FieldType::Numeric:
            return true;
        default:
            return false;
    }
}

Qt::Alignment Field::effectiveAlignment() const {
    // An explicit alignment wins. Otherwise numbers are right-aligned and everything else
    // left-aligned, both centred vertically.
    if (alignment) return alignment;
    return (isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

namespace {

QDateTime parseDateText(const QString& text, bool* ok) {
    const QString t = text.trimmed();
    // The formats are tried in order and the first that parses wins. The two-digit day/month form
    // comes before the one-digit form, times with seconds come before times without, and the ISO
    // form is tried last.
    for (const char* format :
         {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "yyyy-MM-dd"}) {
        const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(format));
        if (dt.isValid()) {
            *ok = true;
            return dt;
        }
    }
    *ok = false;
    return {};
}

}  // namespace

// The delegated constructor builds the message with the field's title in place of %1. The raw
// template, the field name and the dataset name are then kept alongside it.
DataError::DataError(const QString& text, const Field& field, const QString& dataset)
    : DataError(QString(text).arg(field.title())) {
    m_text = text;
    m_field = field.name;
    m_dataset = dataset;
}

ValueOutOfRange::ValueOutOfRange(const Field& field)
    : DataError(QString("Lauka \"%1\" vērtība ir ārpus pieļaujamā diapazona."), field, {}) {}

namespace {

// An optional sign and at least one digit: a whole number, however long.
bool isWholeNumberText(const QString& text) {
    // A lone sign is not a number, so at least one digit must follow it.
    qsizetype i = text.startsWith('-') || text.startsWith('+') ? 1 : 0;
    if (i >= text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The whole number a value gives, before the column's range is looked at.
qint64 wholeNumber(const Field& field, const QVariant& value) {
    bool ok = false;
    switch (value.typeId()) {
        case QMetaType::QString: {
            const QString text = value.toString().trimmed();
            // toLongLong fails both for non-numbers and for digit strings too long for qint64. The
            // second case is told apart so that it reports out of range instead of "not a whole
            // number".
            const qint64 n = text.toLongLong(&ok);
            if (ok) return n;
            if (isWholeNumberText(text)) throw ValueOutOfRange(field);
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            // std::round rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
            const double rounded = std::round(value.toDouble());
            // -2^63 and 2^63 are exact doubles; everything between converts.
            if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 ||
                rounded >= 9223372036854775808.0)
                throw ValueOutOfRange(field);
            return qint64(rounded);
        }
        case QMetaType::ULongLong:
            // An unsigned value above the qint64 maximum cannot be held, even in a BigInt column.
            if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                throw ValueOutOfRange(field);
            return qint64(value.toULongLong());
        // Other types convert through toLongLong. Their failure, like a non-numeric string, ends
        // in the not-a-whole-number error below.
        default: {
            const qint64 n = value.toLongLong(&ok);
            if (ok) return n;
        }
    }
    throw DataError(QString("\"%1\" nav vesels skaitlis.").arg(value.toString()));
}

template <class T>
bool fits(qint64 n) {
    // For example, fits<qint16>(40000) is false because 40000 exceeds 32767.
    return n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max();
}

// The largest magnitude an exact numeric of `bytes` storage and `scale`
// decimal places holds; 0 when the storage is not known.
double exactNumericLimit(int bytes, int scale) {
    // The limit is 2^(bytes*8-1) / 10^|scale|. With 4 bytes and scale 2 that is 2147483648/100 =
    // 21474836.48. Other sizes give 0, which the caller takes as no limit.
    if (bytes != 2 && bytes != 4 && bytes != 8) return 0;
    return std::ldexp(1.0, bytes * 8 - 1) / std::pow(10.0, std::abs(scale));
}

double floatingNumber(const Field& field, const QVariant& value) {
    bool ok = false;
    // Strings are trimmed first, so surrounding blanks are accepted.
    const double d = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                          : value.toDouble(&ok);
    // A number too large for a double reads as infinite and not ok.
    if (!ok && !std::isinf(d))
        throw DataError(QString("\"%1\" nav skaitlis.").arg(value.toString()));
    if (!std::isfinite(d)) throw ValueOutOfRange(field);
    if (field.type == FieldType::Numeric) {
        const double limit = exactNumericLimit(field.size, field.scale);
        // The comparison is >=, because the limit itself does not fit the scaled storage.
        if (limit > 0 && std::fabs(d) >= limit) throw ValueOutOfRange(field);
    } else if (field.size == int(sizeof(float)) &&
               std::fabs(d) > std::numeric_limits<float>::max()) {
        // A double column stored in 4 bytes rejects magnitudes beyond the float maximum.
        throw ValueOutOfRange(field);
    }
    return d;
}

}  // namespace

QVariant coerceToField(const Field& field, const QVariant& value) {
    // Null or invalid input always yields a null QVariant, so clearing a field never throws.
    if (value.isNull() || !value.isValid()) return QVariant();
    const bool isString = value.typeId() == QMetaType::QString;
    switch (field.type) {
        case FieldType::Text:
        case FieldType::TextBlob:
            return value.toString();
        case FieldType::BinaryBlob:
            return value.toByteArray();
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt: {
            // Blank text in a numeric column means null, not an error.
            if (isString && value.toString().trimmed().isEmpty()) return QVariant();
            const qint64 n = wholeNumber(field, value);
            // BigInt values are returned as qint64. Smaller types are returned as int after the
            // range check, so 40000 into a SmallInt column throws.
            if (field.type == FieldType::BigInt) return n;
            const bool inRange =
                field.type == FieldType::SmallInt ? fits<qint16>(n) : fits<qint32>(n);
            if (!inRange) throw ValueOutOfRange(field);
            return int(n);
        }
        case FieldType::Double:
        case FieldType::Numeric: {
            if (isString && value.toString().trimmed().isEmpty()) return QVariant();
            return floatingNumber(field, value);
        }
        case FieldType::Timestamp:
        case FieldType::Date: {
            QDateTime dt;
            if (value.typeId() == QMetaType::QDate) {
                // A bare date becomes midnight, so dates and timestamps share the checks below.
                dt = QDateTime(value.toDate(), QTime(0, 0));
            } else if (value.typeId() == QMetaType::QDateTime) {
                dt = value.toDateTime();
            } else {
                if (value.toString().trimmed().isEmpty()) return QVariant();
                bool ok = false;
                dt = parseDateText(value.toString(), &ok);
                if (!ok) throw DataError(QString("\"%1\" nav datums.").arg(value.toString()));
            }
            // An invalid QDateTime that was passed in is treated as null.
            if (!dt.isValid()) return QVariant();
            if (field.type == FieldType::Date) return dt.date();
            return dt;
        }
        default:
            // Other types, such as Time, pass through unchanged.
            return value;
    }
}

namespace {

// |value| to 15 significant digits (what a double holds reliably), rounded
// half away from zero to `decimals` places, as integer digits and fraction.
void roundedDigits(double value, int decimals, QString& whole, QString& fraction) {
    // The 'e' format with 14 decimals gives 15 significant digits. For 1234.5 that is
    // "1.23450000000000e+03", which yields point 4, whole "1234" and fraction "50000000000".
    const QString e = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = e.indexOf('e');
    QString digits = e.left(ePos);
    digits.remove('.');
    const int point = e.mid(ePos + 1).toInt() + 1;  // digits before the decimal point
    if (point <= 0) {
        whole = "0";
        fraction = QString(-point, '0') + digits;
    } else if (point >= digits.size()) {
        whole = digits + QString(point - digits.size(), '0');
        fraction.clear();
    } else {
        whole = digits.left(point);
        fraction = digits.mid(point);
    }
    // Only the first dropped digit decides rounding. A carry turns trailing 9s into 0s and
    // prepends a 1 if every digit was 9: "99"+".96" to 1 decimal gives "999" -> "1000", so whole
    // is "100" and fraction is "0".
    if (fraction.size() > decimals) {
        const bool up = fraction[decimals] >= '5';
        fraction.truncate(decimals);
        if (up) {
            QString all = whole + fraction;
            qsizetype i = all.size() - 1;
            for (; i >= 0; --i) {
                if (all[i] == '9') {
                    all[i] = '0';
                } else {
                    all[i] = QChar(all[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0) all.prepend('1');
            // With 0 decimals, all.right(0) is empty and whole takes every digit.
            whole = all.left(all.size() - decimals);
            fraction = all.right(decimals);
        }
    }
    while (fraction.size() < decimals) fraction += '0';
    while (whole.size() > 1 && whole.startsWith('0')) whole.remove(0, 1);
}

}  // namespace

// In the mask, '0' after the point is a required decimal and '#' an optional one. '0' before the
// point sets a minimum digit count, and any ',' there groups digits in threes with spaces. For
// example, 1234.5 with "#,##0.00" gives "1 234.50".
QString formatFloat(double value, const QString& mask) {
    const qsizetype point = mask.indexOf('.');
    const QString intPart = point < 0 ? mask : mask.left(point);
    const QString fracPart = point < 0 ? QString() : mask.mid(point + 1);
    const int minDecimals = int(fracPart.count('0'));
    const int maxDecimals = minDecimals + int(fracPart.count('#'));
    const int minIntDigits = int(intPart.count('0'));
    const bool grouped = intPart.contains(',');

    QString whole, fraction;
    roundedDigits(value, maxDecimals, whole, fraction);
    while (fraction.size() > minDecimals && fraction.endsWith('0')) fraction.chop(1);
    // With no required integer digit, 0.5 under the mask "#.##" shows as ".5".
    if (minIntDigits == 0 && whole == "0" && !fraction.isEmpty()) whole.clear();
    while (whole.size() < minIntDigits) whole.prepend('0');
    if (grouped)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, ' ');

    QString result = whole;
    if (!fraction.isEmpty()) result += '.' + fraction;
    // The minus sign is kept only if a nonzero digit survives rounding, so -0.001 under "0.00"
    // gives "0.00".
    const bool zero =
        std::none_of(result.begin(), result.end(), [](QChar c) { return c >= '1' && c <= '9'; });
    if (value < 0 && !zero) result.prepend('-');
    return result;
}

QString displayText(const Field& field, const QVariant& value) {
    if (value.isNull() || !value.isValid()) return QString();
    switch (field.type) {
        case FieldType::Double:
        case FieldType::Numeric:
            if (!field.displayFormat.isEmpty())
                return formatFloat(value.toDouble(), field.displayFormat);
            // Without a mask, numbers show up to 15 significant digits in the 'g' format.
            return QString::number(value.toDouble(), 'g', 15);
        case FieldType::Integer:
        case FieldType::SmallInt:
        case FieldType::BigInt:
            // Whole numbers with a mask go through formatFloat, so masks such as "#,##0" group
            // them too.
            if (!field.displayFormat.isEmpty())
                return formatFloat(value.toDouble(), field.displayFormat);
            return QString::number(value.toLongLong());
        case FieldType::Timestamp:
        case FieldType::Date: {
            const QDateTime dt = value.typeId() == QMetaType::QDate
                                     ? QDateTime(value.toDate(), QTime(0, 0))
                                     : value.toDateTime();
            if (!field.displayFormat.isEmpty()) return dt.toString(field.displayFormat);
            // A midnight time is shown as a date alone.
            if (dt.time() == QTime(0, 0)) return dt.toString("dd.MM.yyyy");
            return dt.toString("dd.MM.yyyy hh:mm:ss");
        }
        case FieldType::Time:
            return value.toTime().toString("hh:mm:ss");
        case FieldType::BinaryBlob:
            // Binary content is never shown. Any non-empty blob shows a fixed placeholder.
            return value.toByteArray().isEmpty() ? QString() : QStringLiteral("(BLOB)");
        default:
            return value.toString();
    }
}

}  // namespace dx::data
