#include <gtest/gtest.h>

#include "settings/SettingsStore.h"
#include "support/TestDatabase.h"

using namespace dx::settings;

class SettingsTest : public ::testing::Test {
protected:
    dx::test::ScopedSettings store;
};

TEST_F(SettingsTest, MissingOrUnreadableValuesGiveMinusOneAndEmptyText) {
    EXPECT_EQ(ReadSettingInt("never", "Nowhere"), -1);
    EXPECT_EQ(ReadSettingString("never", "Nowhere"), QString());
    EXPECT_TRUE(ReadSettingNames("Nowhere").isEmpty());
    WriteSettingString("abc", "text", "Filtrs");
    EXPECT_EQ(ReadSettingInt("text", "Filtrs"), -1);
    WriteSettingInt(42, "n", "Filtrs");
    EXPECT_EQ(ReadSettingInt("n", "Filtrs"), 42);
    EXPECT_EQ(ReadSettingString("n", "Filtrs"), "42");
}

TEST_F(SettingsTest, SectionsAreSeparateAndTheEmptySectionIsTheRoot) {
    WriteSettingInt(1, "piet_order", "");
    WriteSettingInt(2, "piet_order", "Realiz");
    WriteSettingString(QString::fromUtf8("Rīga"), "DX_DB", "Bazes");
    EXPECT_EQ(ReadSettingInt("piet_order", ""), 1);
    EXPECT_EQ(ReadSettingInt("piet_order", "Realiz"), 2);
    EXPECT_EQ(ReadSettingString("DX_DB", "Bazes"), QString::fromUtf8("Rīga"));
    EXPECT_EQ(ReadSettingNames("Bazes"), QStringList{"DX_DB"});
    EXPECT_FALSE(ReadSettingNames("").contains("DX_DB"));
}

