/*
 * Tests the splitting of SQL scripts, and tests that a newly created database holds the expected
 * schema, seed rows, key generation, foreign keys and helper functions. NewDatabase opens one test
 * database for the whole suite and shares it across the tests. Each test's changes are rolled back
 * in TearDown, so every test starts from the database's own rows. The schema test reads the
 * expected-objects file line by line and checks each line against the system tables. It then
 * checks the reverse direction, so an index created but not listed also fails.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/Schema.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

using namespace dx;
using db::Statement;

// Traced: the lines holding only comments yield nothing, and ';' inside quotes or a block comment
// does not split. Each SET TERM line yields no statement. While '^' is the terminator, the
// trigger's inner ';' stays in its body, and every terminator is stripped, which leaves four
// statements.
TEST(SplitScript, HonoursTerminatorChangesQuotesAndComments) {
    const QString script =
        "-- heading\n"
        "CREATE TABLE A (X VARCHAR(5) DEFAULT ';');\n"
        "/* block; comment */ INSERT INTO A VALUES ('a;b');\n"
        "-- before the terminator change\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'x'; END^\n"
        "SET TERM ; ^\n"
        "DROP TABLE A;\n"
        "-- trailing comment only\n";
    const QStringList statements = schema::splitScript(script);
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], "CREATE TABLE A (X VARCHAR(5) DEFAULT ';')");
    EXPECT_EQ(statements[1], "/* block; comment */ INSERT INTO A VALUES ('a;b')");
    EXPECT_EQ(statements[2], "CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'x'; END");
    EXPECT_EQ(statements[3], "DROP TABLE A");
}

class NewDatabase : public ::testing::Test {
protected:
    // connect().release() moves the connection into a raw static pointer that only
    // TearDownTestSuite frees. It frees the connection before the file, so the connection is
    // closed before its database goes away.
    static void SetUpTestSuite() {
        file = new test::TestDatabase();
        database = file->connect().release();
    }
    static void TearDownTestSuite() {
        delete database;
        delete file;
    }
    // rollbackRetaining undoes the test's inserts but keeps the default transaction open for the
    // next test, which relies on not seeing rows such as the N_VEIDI kinds 10 and 11 again.
    void TearDown() override { database->defaultTransaction().rollbackRetaining(); }

    // Builds a new Statement for each call, so it suits one-off queries that return a single
    // value.
    static QVariant scalar(const QString& sql) { return Statement(*database, sql).scalar(); }

    static inline test::TestDatabase* file = nullptr;
    static inline db::Database* database = nullptr;
};

namespace {

// Maps RDB$FIELD_TYPE codes to the family names the expected file uses, with two codes each for
// DATE and VARCHAR. Any other code comes back as its number, for example 16 gives "16", so it
// mismatches every family name and the failure shows the code.
QString typeFamily(int fieldType) {
    switch (fieldType) {
        case 7: return "SMALLINT";
        case 8: return "INTEGER";
        case 27: return "DOUBLE";
        case 35:
        case 12: return "DATE";
        case 37:
        case 14: return "VARCHAR";
        case 261: return "BLOB";
        default: return QString::number(fieldType);
    }
}

}  // namespace

// The expected file holds one tab-separated line per object, kind first. A column line adds table,
// column and type family, an index line is described below, and every other kind gives only a
// name.
TEST_F(NewDatabase, HoldsEveryExpectedTableColumnGeneratorTriggerViewFunctionAndIndex) {
    QFile expected(DX_SCHEMA_EXPECTED);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // The probes are prepared once and rebound per line with set(), instead of being rebuilt for
    // every object.
    Statement column(*database,
                     "SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                     "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                     "WHERE RF.RDB$RELATION_NAME = :T AND RF.RDB$FIELD_NAME = :C");
    Statement generator(*database, "SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :N");
    Statement trigger(*database, "SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :N AND RDB$TRIGGER_INACTIVE = 0");
    Statement view(*database, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :N AND RDB$VIEW_BLR IS NOT NULL");
    Statement function(*database, "SELECT COUNT(*) FROM RDB$FUNCTIONS WHERE UPPER(RDB$FUNCTION_NAME) = UPPER(:N)");
    Statement index(
        *database,
        "SELECT TRIM(I.RDB$RELATION_NAME), COALESCE(I.RDB$INDEX_TYPE, 0), "
        "COALESCE(I.RDB$INDEX_INACTIVE, 0), COALESCE(TRIM(S.RDB$FIELD_NAME), 'COMPUTED') "
        "FROM RDB$INDICES I LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
        "WHERE I.RDB$INDEX_NAME = :N ORDER BY S.RDB$FIELD_POSITION");
    QStringList expectedIndexes;
    int checked = 0;
    for (const QByteArray& line : expected.readAll().split('\n')) {
        const QStringList parts = QString::fromUtf8(line).trimmed().split('\t');
        // Lines with fewer than two fields, such as blank lines or the empty piece after the final
        // newline, are skipped.
        if (parts.size() < 2) continue;
        // checked counts the lines that were processed, so an empty or unreadable file fails at
        // the EXPECT_GT below instead of passing with nothing checked.
        ++checked;
        const QString& kind = parts[0];
        if (kind == "column") {
            ASSERT_EQ(parts.size(), 4) << line.toStdString();
            column.set("T", parts[1]).set("C", parts[2]);
            const QVariant type = column.scalar();
            // ASSERT stops here, since typeFamily of a null type would only report a meaningless
            // mismatch.
            ASSERT_FALSE(type.isNull()) << "missing column " << qPrintable(parts[1] + "." + parts[2]);
            EXPECT_EQ(typeFamily(type.toInt()), parts[3]) << qPrintable(parts[1] + "." + parts[2]);
        } else if (kind == "index") {
            // index, name, table, segments joined by "," (COMPUTED for an
            // expression's), ASC or DESC
            ASSERT_EQ(parts.size(), 5) << line.toStdString();
            expectedIndexes << parts[1];
            // The query yields one row per segment in field-position order. An expression index
            // has no segments, so the LEFT JOIN gives a single row whose field COALESCE turns into
            // COMPUTED.
            index.set("N", parts[1]).execute();
            QString table, direction;
            QStringList segments;
            while (index.next()) {
                table = index.value(0).toString();
                // Index type 1 reads as DESC; anything else, including NULL turned into 0, reads
                // as ASC. Every row repeats the table and type, so the values from the last row
                // stand.
                direction = index.value(1).toInt() == 1 ? "DESC" : "ASC";
                EXPECT_EQ(index.value(2).toInt(), 0) << "inactive index " << qPrintable(parts[1]);
                segments << index.value(3).toString();
            }
            // Joining both sides into one string, for example "N_KLIENT GNOS ASC", makes a failure
            // show the whole index at once. An index with no rows gives an empty table and fails.
            EXPECT_EQ(QStringList({table, segments.join(','), direction}).join(' '),
                      QStringList({parts[2], parts[3], parts[4]}).join(' '))
                << "index " << qPrintable(parts[1]);
        } else {
            // Any kind other than generator, trigger or view falls to the function probe. A
            // misspelt kind therefore fails with a count of 0, unless a function happens to bear
            // that name.
            Statement* probe = kind == "generator" ? &generator
                               : kind == "trigger" ? &trigger
                               : kind == "view"    ? &view
                                                   : &function;
            // The count must be exactly 1. For a trigger it must also be active, a view needs view
            // BLR, and a function name is compared case-insensitively.
            EXPECT_EQ(probe->set("N", parts[1]).scalar().toInt(), 1) << qPrintable(kind + " " + parts[1]);
        }
    }
    EXPECT_GT(checked, 0);
    // Every index the definition creates is listed (those of key
    // constraints come with the constraints).
    Statement created(*database,
                      "SELECT TRIM(I.RDB$INDEX_NAME) FROM RDB$INDICES I "
                      "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
                      "RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME)");
    // Lists user indexes that back no constraint. Both lists are sorted before comparing, so only
    // membership counts, not file order.
    created.execute();
    QStringList named;
    while (created.next()) named << created.value(0).toString();
    named.sort();
    expectedIndexes.sort();
    EXPECT_EQ(named.join(' '), expectedIndexes.join(' '));
}

// Every user index must have statistics (RDB$STATISTICS not null); the names of any without them
// are printed.
TEST_F(NewDatabase, EveryIndexHasItsStatistics) {
    Statement missing(*database,
                      "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$STATISTICS IS NULL");
    missing.execute();
    QStringList names;
    while (missing.next()) names << missing.value(0).toString();
    EXPECT_TRUE(names.isEmpty()) << qPrintable(names.join(", "));
}

TEST_F(NewDatabase, HoldsTheRowsEveryDatabaseNeeds) {
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM N_KLIENT WHERE ISN = 1").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM N_AGENTS WHERE ISN = 1").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM N_VEIDI WHERE ISN IN (0, 1, 2)").toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM N_ISI").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM N_ISI2").toInt(), 1);
    EXPECT_EQ(scalar("SELECT GNOS FROM N_VEIDI WHERE ISN = 1").toString(), QString::fromUtf8("Prombūtne"));

    // The ADMIN user: coded name, hashed password (never the password
    // itself) in the program's own table, no coded password in PASWORD.
    Statement admin(*database,
                    "SELECT U.GNOS, U.PASWORD, P.PAROLE FROM O_USERS U "
                    "JOIN DX_PAROLES P ON P.ISUSERS = U.ISN");
    // The join needs a DX_PAROLES row for the user, and the second next() below must fail, so
    // exactly one user may have one.
    admin.execute();
    ASSERT_TRUE(admin.next());
    EXPECT_EQ(security::DecodeText(admin.value("GNOS").toString()), "ADMIN");
    EXPECT_TRUE(admin.value("PASWORD").isNull());
    const QString stored = admin.value("PAROLE").toString();
    // The stored value must not contain the password text, and it must verify the right password
    // and reject a wrong one. This proves verifyPassword does not accept everything.
    EXPECT_FALSE(stored.contains(test::kAdminPassword));
    EXPECT_TRUE(security::verifyPassword(test::kAdminPassword, stored));
    EXPECT_FALSE(security::verifyPassword("TESTPASS", stored));
    EXPECT_FALSE(admin.next());
}

// Traced: a NULL key gives the generator's next value g, and 0 also takes a generator value,
// greater than g. The key g+100 is stored as given, and a later NULL gets a value above g+100.
TEST_F(NewDatabase, KeysComeFromTheGeneratorUnlessARealKeyIsGiven) {
    Statement insert(*database,
                     "INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, DATUMS, DATU_VEIDS) "
                     "VALUES (:ISN, 1, '01.02.2024', 0) RETURNING ISN");
    const int generated = insert.set("ISN", QVariant()).scalar().toInt();
    const int placeholder = insert.set("ISN", 0).scalar().toInt();
    EXPECT_GT(placeholder, generated);
    const int given = generated + 100;
    EXPECT_EQ(insert.set("ISN", given).scalar().toInt(), given);
    // A key given by hand moves the generator, so the next one cannot collide.
    EXPECT_GT(insert.set("ISN", QVariant()).scalar().toInt(), given);
}

TEST_F(NewDatabase, DeletingAKindStillNamedFailsWithAForeignKeyError) {
    Statement(*database, "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (10, 'Remonts')").execute();
    Statement(*database, "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (11, 'Neizmantots')").execute();
    // The NULL ISN takes a generated key. DATU_VEIDS 10 references kind 10, which blocks its
    // delete, while kind 11 stays unreferenced and can be deleted.
    Statement(*database, "INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, DATU_VEIDS) VALUES (NULL, 1, 10)").execute();
    try {
        Statement(*database, "DELETE FROM N_VEIDI WHERE ISN = 10").execute();
        // Reached only if the delete did not throw.
        FAIL() << "the kind was deleted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("FOREIGN KEY")) << qPrintable(e.message());
    }
    EXPECT_NO_THROW(Statement(*database, "DELETE FROM N_VEIDI WHERE ISN = 11").execute());
}

// from and to are 1-based, inclusive character positions.
struct SubstrCase {
    const char* text;
    int from;
    int to;
    const char* expected;
};

TEST_F(NewDatabase, SubstrAndStrlenBehaveLikeTheClassicFunctions) {
    // Traced: "ABCDEF" from 2 to 4 gives "BCD". A to past the end is clipped, so "ABC" 2..10 gives
    // "BC". A from past the end, to before from, or from 0 all give an empty string rather than an
    // error.
    const SubstrCase cases[] = {{"ABCDEF", 2, 4, "BCD"}, {"ABC", 2, 10, "BC"}, {"ABC", 4, 5, ""},
                                {"ABC", 3, 2, ""},       {"ABC", 0, 2, ""},    {"ABC", 1, 1, "A"},
                                {"", 1, 1, ""}};
    Statement substr(*database, "SELECT substr(CAST(:S AS VARCHAR(50)), :A, :B) FROM RDB$DATABASE");
    for (const SubstrCase& c : cases) {
        substr.set("S", c.text).set("A", c.from).set("B", c.to);
        EXPECT_EQ(substr.scalar().toString(), QString(c.expected)) << c.text << " " << c.from << " " << c.to;
    }
    // A and B keep the last case's 1 and 1; only S becomes NULL, and a NULL text gives a NULL
    // result.
    EXPECT_TRUE(substr.set("S", QVariant()).scalar().isNull());
    EXPECT_EQ(scalar("SELECT strlen('ABC') FROM RDB$DATABASE").toInt(), 3);
    EXPECT_EQ(scalar("SELECT strlen('') FROM RDB$DATABASE").toInt(), 0);
}

// NUMURS holds numbers right-justified to 15 characters, so comparing them as strings orders them
// as numbers. Padded "10" has '1' at position 14 where padded "9" still has a space, which sorts
// lower, so "10" wins over "9" and "7".
TEST_F(NewDatabase, MaximumOfPaddedNumbersIsTheNumericMaximum) {
    Statement insert(*database,
                     "INSERT INTO O_SERVIS_PIET (NUMURS, ISKLIENT, ISPIETEICEJS) VALUES (:N, 1, 1)");
    for (const char* n : {"9", "10", "7"}) insert.set("N", QString(n).rightJustified(15, ' ')).execute();
    EXPECT_EQ(scalar("SELECT MAX(NUMURS) FROM O_SERVIS_PIET").toString(), QString("10").rightJustified(15, ' '));
}
