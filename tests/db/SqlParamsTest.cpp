#include <gtest/gtest.h>

#include "db/SqlParams.h"

using dx::db::parseNamedParams;

// One case holds the input SQL, the text expected back and the names expected in order, with
// duplicates kept.
struct ParamCase {
    const char* sql;
    const char* text;
    QStringList names;
};

class SqlParamsTest : public ::testing::TestWithParam<ParamCase> {};

TEST_P(SqlParamsTest, ReplacesNamesOutsideQuotesAndComments) {
    const ParamCase& c = GetParam();
    const auto parsed = parseNamedParams(c.sql);
    EXPECT_EQ(parsed.text, QString(c.text));
    EXPECT_EQ(parsed.names, c.names);
}

// The cases show that ':a' and ':A' both yield "A", and that a bare ? already in the text is
// listed with an empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlParamsTest,
    ::testing::Values(
        ParamCase{"SELECT * FROM T WHERE ISN=:isn", "SELECT * FROM T WHERE ISN=?", {"ISN"}},
        ParamCase{"UPDATE T SET A=:A WHERE ISN=:OLD_ISN AND B=:a", "UPDATE T SET A=? WHERE ISN=? AND B=?",
                  {"A", "OLD_ISN", "A"}},
        ParamCase{"SELECT ':NOT' FROM T WHERE X=:X", "SELECT ':NOT' FROM T WHERE X=?", {"X"}},
        ParamCase{"SELECT 'it''s :no' FROM T", "SELECT 'it''s :no' FROM T", {}},
        ParamCase{"SELECT \"A:B\" FROM T", "SELECT \"A:B\" FROM T", {}},
        ParamCase{"SELECT 1 -- :no\nFROM T WHERE A = :yes", "SELECT 1 -- :no\nFROM T WHERE A = ?", {"YES"}},
        ParamCase{"SELECT /* :no */ 1 FROM T", "SELECT /* :no */ 1 FROM T", {}},
        ParamCase{"SELECT '12:30' FROM T WHERE A=?", "SELECT '12:30' FROM T WHERE A=?", {""}},
        ParamCase{"SELECT A FROM T WHERE D >= :DAT_NO AND D <= :DAT_LIDZ",
                  "SELECT A FROM T WHERE D >= ? AND D <= ?", {"DAT_NO", "DAT_LIDZ"}}));
