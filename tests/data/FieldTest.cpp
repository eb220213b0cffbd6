// Value conversion and display formats of dataset fields.
#include <gtest/gtest.h>

#include <limits>

#include "data/Field.h"
#include "support/QStringPrinter.h"

using dx::data::DataError;
using dx::data::Field;
using dx::db::FieldType;

namespace {

// Builds a field named "F" with only its type and display format set. Every other member keeps its
// default, so tests that need a label, size or scale set them on the returned copy.
Field fieldOf(FieldType type, const QString& format = {}) {
    Field f;
    f.name = "F";
    f.type = type;
    f.displayFormat = format;
    return f;
}

}  // namespace

TEST(FieldFormat, FloatMasks) {
    struct Case {
        double value;
        const char* mask;
        const char* expected;
    };
    // Each row traces one mask rule. Under "#0.00", 12.345 rounds up to 12.35, and -0.001 rounds
    // to zero and loses its sign. Under "#0", 2.5 becomes 3. "#,##0.00" groups thousands with a
    // space. Optional "#" places after the point drop trailing zeros, so 2 shows as "2". A leading
    // "#" drops the zero before the point. "000" pads 7 to three digits.
    const Case cases[] = {
        {12.345, "#0.00", "12.35"},  {0.5, "#0.00", "0.50"},     {-3, "#0.00", "-3.00"},
        {2.5, "#0", "3"},            {1234567.8, "#,##0.00", "1 234 567.80"},
        {1.5, "#0.##", "1.5"},       {2, "#0.##", "2"},          {-0.001, "#0.00", "0.00"},
        {0.25, "#.00", ".25"},       {7, "000", "007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dx::data::formatFloat(c.value, c.mask), QString(c.expected)) << c.value << " " << c.mask;
}

TEST(FieldFormat, DisplayTextByType) {
    using dx::data::displayText;
    EXPECT_EQ(displayText(fieldOf(FieldType::Double, "#0.00"), 4.0), "4.00");
    // Without a mask a double keeps its shortest text, so 0.1 shows as "0.1" and is not padded to
    // a fixed number of places.
    EXPECT_EQ(displayText(fieldOf(FieldType::Double), 0.1), "0.1");
    EXPECT_EQ(displayText(fieldOf(FieldType::Integer), 42), "42");
    // An unmasked timestamp at midnight shows only its date; any other time adds hh:mm:ss.
    EXPECT_EQ(displayText(fieldOf(FieldType::Timestamp), QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "05.03.2024");
    EXPECT_EQ(displayText(fieldOf(FieldType::Timestamp), QDateTime(QDate(2024, 3, 5), QTime(8, 7, 6))),
              "05.03.2024 08:07:06");
    // A date-only mask cuts the time off even when it is not midnight.
    EXPECT_EQ(displayText(fieldOf(FieldType::Timestamp, "dd.MM.yyyy"), QDateTime(QDate(2024, 3, 5), QTime(8, 7))),
              "05.03.2024");
    // A null value shows as empty text, and text comes back with its blanks untouched.
    EXPECT_EQ(displayText(fieldOf(FieldType::Text), QVariant()), "");
    EXPECT_EQ(displayText(fieldOf(FieldType::Text), "  :  "), "  :  ");
}

TEST(FieldFormat, CoercionToTheFieldsType) {
    using dx::data::coerceToField;
    const Field integer = fieldOf(FieldType::Integer);
    // Blanks around the digits are trimmed and the result is a real Int, not text. Empty text
    // becomes null, and a trailing letter throws DataError rather than being read as 12.
    EXPECT_EQ(coerceToField(integer, " 12 ").typeId(), QMetaType::Int);
    EXPECT_EQ(coerceToField(integer, " 12 ").toInt(), 12);
    EXPECT_TRUE(coerceToField(integer, "").isNull());
    EXPECT_THROW(coerceToField(integer, "12a"), DataError);

    const Field number = fieldOf(FieldType::Double);
    EXPECT_DOUBLE_EQ(coerceToField(number, "2.5").toDouble(), 2.5);
    // Only a point is taken as the decimal separator, so "2,5" throws.
    EXPECT_THROW(coerceToField(number, "2,5"), DataError);

    const Field stamp = fieldOf(FieldType::Timestamp);
    // A bare date and dd.MM.yyyy text both become a midnight QDateTime. 29.02.2024 passes because
    // 2024 is a leap year, while 31.02.2024 is no real date and throws.
    EXPECT_EQ(coerceToField(stamp, QDate(2024, 2, 29)), QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
    EXPECT_EQ(coerceToField(stamp, "29.02.2024"), QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
    EXPECT_TRUE(coerceToField(stamp, " ").isNull());
    EXPECT_THROW(coerceToField(stamp, "31.02.2024"), DataError);

    // Text keeps blanks and the empty text: an empty masked time is "  :  ".
    const Field text = fieldOf(FieldType::Text);
    EXPECT_EQ(coerceToField(text, "  :  "), QVariant(QString("  :  ")));
    // Unlike the number and timestamp fields, an empty string here stays a non-null value.
    EXPECT_FALSE(coerceToField(text, QString("")).isNull());
}

// Every number a column cannot hold is refused, whichever way it comes:
// typed text, an integer, a floating value. Nothing wraps around.
TEST(FieldFormat, NumbersOutsideTheColumnsRangeAreRefused) {
    using dx::data::coerceToField;
    using dx::data::ValueOutOfRange;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        FieldType type;
        QVariant value;
        QVariant expected;  // null: refused as out of range
    } cases[] = {
        {FieldType::SmallInt, "32767", 32767},
        {FieldType::SmallInt, "-32768", -32768},
        {FieldType::SmallInt, "32768", {}},
        {FieldType::SmallInt, 40000, {}},
        {FieldType::SmallInt, -32769, {}},
        {FieldType::Integer, "2147483647", 2147483647},
        {FieldType::Integer, "2147483648", {}},
        {FieldType::Integer, "4294967297", {}},  // would be 1 once cut to 32 bits
        {FieldType::Integer, qint64(4294967297), {}},
        {FieldType::Integer, "-2147483649", {}},
        {FieldType::Integer, 2.5e9, {}},
        {FieldType::Integer, 2.5, 3},  // rounded half away from zero
        {FieldType::Integer, nan, {}},
        {FieldType::Integer, quint64(1) << 63, {}},
        {FieldType::BigInt, "9223372036854775807", qint64(9223372036854775807)},
        {FieldType::BigInt, "9223372036854775808", {}},
        {FieldType::BigInt, "-99999999999999999999999999", {}},
        {FieldType::BigInt, 9.3e18, {}},
        {FieldType::BigInt, -inf, {}},
        {FieldType::Double, "1e308", 1e308},
        {FieldType::Double, "1e400", {}},  // beyond a double: infinite
        {FieldType::Double, "inf", {}},
        {FieldType::Double, "nan", {}},
        {FieldType::Double, inf, {}},
        {FieldType::Double, nan, {}},
        {FieldType::Numeric, inf, {}},
    };
    // A case with a null expected value must throw ValueOutOfRange; any other must return exactly
    // the expected variant.
    for (const auto& c : cases) {
        Field f = fieldOf(c.type);
        // The refusal message names the field by this label, and the full message text is compared
        // below.
        f.displayLabel = "Kilometri";
        // Labels a failing case in the output by the type's number and the value.
        const QString what = QString("%1 %2").arg(int(c.type)).arg(c.value.toString());
        if (c.expected.isNull()) {
            try {
                coerceToField(f, c.value);
                ADD_FAILURE() << "taken: " << qPrintable(what);
            } catch (const ValueOutOfRange& e) {
                EXPECT_EQ(e.message(),
                          QString::fromUtf8(
                              "Lauka \"Kilometri\" vērtība ir ārpus pieļaujamā diapazona."));
            }
        } else {
            EXPECT_EQ(coerceToField(f, c.value), c.expected) << qPrintable(what);
        }
    }
    // Text that is no number at all stays a plain refusal, not a range one.
    try {
        // Text that is no number must throw a DataError that is not a ValueOutOfRange. The
        // ValueOutOfRange handler comes first, so a range refusal is caught there before the
        // general handler can take it.
        coerceToField(fieldOf(FieldType::Integer), "12a");
        ADD_FAILURE() << "taken";
    } catch (const ValueOutOfRange&) {
        ADD_FAILURE() << "a range refusal";
    } catch (const DataError&) {
    }
}

TEST(FieldFormat, ExactNumericsAndFloatsKeepToTheirStorage) {
    using dx::data::coerceToField;
    using dx::data::ValueOutOfRange;
    // NUMERIC(4,2) is stored in a SMALLINT scaled by 100; a FLOAT in 4 bytes.
    Field money = fieldOf(FieldType::Numeric);
    // Size 2 with scale -2 stores hundredths in 16 bits. 327.67 is 32767 hundredths, the largest
    // that fits. 327.68 would need 32768 and -400.0 would need -40000, both outside -32768..32767.
    money.size = 2;
    money.scale = -2;
    EXPECT_DOUBLE_EQ(coerceToField(money, "327.67").toDouble(), 327.67);
    EXPECT_THROW(coerceToField(money, "327.68"), ValueOutOfRange);
    EXPECT_THROW(coerceToField(money, -400.0), ValueOutOfRange);
    Field single = fieldOf(FieldType::Double);
    // Size 4 limits a double to the 4-byte float range. 3.0e38 fits, while 3.5e38 lies above the
    // largest float, about 3.4e38.
    single.size = 4;
    EXPECT_DOUBLE_EQ(coerceToField(single, 3.0e38).toDouble(), 3.0e38);
    EXPECT_THROW(coerceToField(single, 3.5e38), ValueOutOfRange);
}
