// Value conversion and display formats of dataset fields.
#include <gtest/gtest.h>

#include "support/QStringPrinter.h"
#include "data/Field.h"

using dx::data::DataError;
using dx::data::Field;
using dx::db::FieldType;

namespace {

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
    EXPECT_EQ(displayText(fieldOf(FieldType::Double), 0.1), "0.1");
    EXPECT_EQ(displayText(fieldOf(FieldType::Integer), 42), "42");
    EXPECT_EQ(displayText(fieldOf(FieldType::Timestamp), QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "05.03.2024");
    EXPECT_EQ(displayText(fieldOf(FieldType::Timestamp), QDateTime(QDate(2024, 3, 5), QTime(8, 7, 6))),
              "05.03.2024 08:07:06");
    EXPECT_EQ(displayText(fieldOf(FieldType::Timestamp, "dd.MM.yyyy"), QDateTime(QDate(2024, 3, 5), QTime(8, 7))),
              "05.03.2024");
    EXPECT_EQ(displayText(fieldOf(FieldType::Text), QVariant()), "");
    EXPECT_EQ(displayText(fieldOf(FieldType::Text), "  :  "), "  :  ");
}

TEST(FieldFormat, CoercionToTheFieldsType) {
    using dx::data::coerceToField;
    const Field integer = fieldOf(FieldType::Integer);
    EXPECT_EQ(coerceToField(integer, " 12 ").typeId(), QMetaType::Int);
    EXPECT_EQ(coerceToField(integer, " 12 ").toInt(), 12);
    EXPECT_TRUE(coerceToField(integer, "").isNull());
    EXPECT_THROW(coerceToField(integer, "12a"), DataError);

    const Field number = fieldOf(FieldType::Double);
    EXPECT_DOUBLE_EQ(coerceToField(number, "2.5").toDouble(), 2.5);
    EXPECT_THROW(coerceToField(number, "2,5"), DataError);

    const Field stamp = fieldOf(FieldType::Timestamp);
    EXPECT_EQ(coerceToField(stamp, QDate(2024, 2, 29)), QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
    EXPECT_EQ(coerceToField(stamp, "29.02.2024"), QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
    EXPECT_TRUE(coerceToField(stamp, " ").isNull());
    EXPECT_THROW(coerceToField(stamp, "31.02.2024"), DataError);

    // Text keeps blanks and the empty text: an empty masked time is "  :  ".
    const Field text = fieldOf(FieldType::Text);
    EXPECT_EQ(coerceToField(text, "  :  "), QVariant(QString("  :  ")));
    EXPECT_FALSE(coerceToField(text, QString("")).isNull());
}
