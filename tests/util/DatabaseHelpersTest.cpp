// The helpers that read or write the database, against a real test database,
// and the two message boxes.
#include <gtest/gtest.h>

#include "support/QStringPrinter.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "util/Lookup.h"
#include "widgets/Messages.h"
#include "util/SqlText.h"
#include "util/Stock.h"
#include "support/TestDatabase.h"
#include "widgets/Dialogs.h"

using namespace dx;
using dx::util::AdjustStock;

// One database serves the whole suite. Its rows are committed once, and each test's changes are
// rolled back in TearDown, so every test starts from the same committed state.
class DatabaseHelpers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_file = new test::TestDatabase;
        // The connection is released from its unique_ptr so the static pointer can hold it.
        // TearDownTestSuite deletes it before the TestDatabase it came from.
        s_db = s_file->connect().release();
        auto run = [](const QString& sql) { db::Statement(*s_db, sql).execute(); };
        run("INSERT INTO N_AGENTS (ISN, GNOS, MAIL, IEVDAT) VALUES (7, 'Jānis Bērziņš', 'janis@firma.lv', "
            "'05.03.2024')");
        run("INSERT INTO N_AGENTS (ISN, GNOS, IEVDAT) VALUES (8, 'Ģirts', '06.03.2024 14:05:09')");
        run("INSERT INTO O_TEKATLIK (ISPRECE, ISNODALA, NELEGALIZ, ATLIKUMS) VALUES (10, 1, 'F', 5)");
        run("INSERT INTO O_TEKATLIK (ISPRECE, ISNODALA, NELEGALIZ, ATLIKUMS) VALUES (10, 1, 'T', 7)");
        // One stock row has a NULL flag and another a NULL balance, so the AdjustStock cases can
        // show how each is matched or counted.
        run("INSERT INTO O_TEKATLIK (ISPRECE, ISNODALA, NELEGALIZ, ATLIKUMS) VALUES (11, 1, NULL, 2)");
        run("INSERT INTO O_TEKATLIK (ISPRECE, ISNODALA, NELEGALIZ, ATLIKUMS) VALUES (12, 1, 'F', NULL)");
        s_db->defaultTransaction().commitRetaining();
    }
    static void TearDownTestSuite() {
        delete s_db;
        delete s_file;
    }
    // This undoes anything a test changed but did not commit. A test that commits has to restore
    // the values itself.
    void TearDown() override { s_db->defaultTransaction().rollbackRetaining(); }

    // The stock table as "goods/department/flag=balance", sorted.
    static QStringList stock(db::Database& db) {
        // NULL values print as "null". Balances pass through QString::number, so 1.5 stays "1.5"
        // and 8.0 prints "8".
        db::Statement q(db, "SELECT ISPRECE, ISNODALA, NELEGALIZ, ATLIKUMS FROM O_TEKATLIK");
        q.execute();
        QStringList rows;
        while (q.next())
            rows << QString("%1/%2/%3=%4")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).isNull() ? "null" : q.value(2).toString())
                        .arg(q.value(3).isNull() ? "null" : QString::number(q.value(3).toDouble()));
        rows.sort();
        return rows;
    }

    static test::TestDatabase* s_file;
    static db::Database* s_db;
};

test::TestDatabase* DatabaseHelpers::s_file = nullptr;
db::Database* DatabaseHelpers::s_db = nullptr;

// Table and column names are not case-sensitive. Dates print as dd.MM.yyyy, or with the time when
// one is stored. A NULL value and a missing row both give "". The first stock row, inserted
// without an ISN, is read back by ISN 1 with its balance 5.
TEST_F(DatabaseHelpers, GetNotUseStringReadsOneValueAsText) {
    widgets::DialogRecorder dialogs;
    const struct {
        QString table;
        qint64 isn;
        QString column, expected;
    } cases[] = {
        {"N_AGENTS", 7, "GNOS", "Jānis Bērziņš"},
        {"n_agents", 7, "mail", "janis@firma.lv"},
        {"N_AGENTS", 7, "IEVDAT", "05.03.2024"},
        {"N_AGENTS", 8, "IEVDAT", "06.03.2024 14:05:09"},
        {"N_AGENTS", 8, "MAIL", ""},       // NULL
        {"N_AGENTS", 8, "ISN", "8"},
        {"N_AGENTS", 999, "GNOS", ""},     // no such row
        {"O_TEKATLIK", 1, "ATLIKUMS", "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(util::GetNotUseString(*s_db, c.table, c.isn, c.column), c.expected)
            << qPrintable(c.table + "." + c.column);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DatabaseHelpers, GetNotUseStringRefusesNamesThatAreNotIdentifiers) {
    widgets::DialogRecorder dialogs;
    const struct {
        QString table, column;
    } refused[] = {
        {"N_AGENTS", "GNOS FROM N_AGENTS UNION SELECT PASWORD"},
        {"N_AGENTS", "GNOS,MAIL"},
        {"N_AGENTS", "a.GNOS"},
        {"N_AGENTS WHERE 1=1 --", "GNOS"},
        {"N_AGENTS;", "GNOS"},
        {"", "GNOS"},
        {"N_AGENTS", ""},
    };
    // Anything other than a single plain identifier for the table or column, including an empty
    // name, throws SqlTextError, and no dialog is shown.
    for (const auto& c : refused)
        EXPECT_THROW(util::GetNotUseString(*s_db, c.table, 7, c.column), util::SqlTextError)
            << qPrintable(c.table + " / " + c.column);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DatabaseHelpers, GetNotUseStringReportsADatabaseErrorAndReturnsEmpty) {
    widgets::DialogRecorder dialogs;
    // A database error does not throw. It shows one error box whose text starts with the fixed
    // prefix and names the failing column, and the call returns "".
    EXPECT_EQ(util::GetNotUseString(*s_db, "N_AGENTS", 7, "NO_SUCH_COLUMN"), "");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, widgets::MessageKind::Error);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("KĻŪDA FUNKCIJA : PAZIŅOJUMS GetNotUseString "))
        << qPrintable(dialogs.messages[0].text);
    EXPECT_TRUE(dialogs.messages[0].text.contains("NO_SUCH_COLUMN")) << qPrintable(dialogs.messages[0].text);
    // The connection is still usable afterwards.
    EXPECT_EQ(util::GetNotUseString(*s_db, "N_AGENTS", 7, "GNOS"), "Jānis Bērziņš");
}

TEST_F(DatabaseHelpers, AdjustStockUpdatesTheMatchingRowOrInsertsOne) {
    // Each case starts from these committed rows and is rolled back afterwards, so the cases do
    // not affect each other.
    const QStringList before = {"10/1/F=5", "10/1/T=7", "11/1/null=2", "12/1/F=null"};
    ASSERT_EQ(stock(*s_db), before);

    const struct {
        const char* what;
        qint64 goods, department;
        bool add;
        QString flag;
        double quantity;
        QStringList after;
    } cases[] = {
        {"adds to the official row only", 10, 1, true, "F", 3,
         {"10/1/F=8", "10/1/T=7", "11/1/null=2", "12/1/F=null"}},
        {"sets the unofficial row", 10, 1, false, "T", 1.5,
         {"10/1/F=5", "10/1/T=1.5", "11/1/null=2", "12/1/F=null"}},
        {"an empty flag means F, which also finds a NULL flag", 11, 1, true, "", 4,
         {"10/1/F=5", "10/1/T=7", "11/1/null=6", "12/1/F=null"}},
        {"a T flag does not take the NULL row", 11, 1, true, "T", 4,
         {"10/1/F=5", "10/1/T=7", "11/1/T=4", "11/1/null=2", "12/1/F=null"}},
        {"only the first character is the flag", 10, 1, true, "Tx", 1,
         {"10/1/F=5", "10/1/T=8", "11/1/null=2", "12/1/F=null"}},
        {"a NULL balance counts as 0", 12, 1, true, "F", 2.25,
         {"10/1/F=5", "10/1/T=7", "11/1/null=2", "12/1/F=2.25"}},
        {"a write-out lowers the balance", 10, 1, true, "F", -6,
         {"10/1/F=-1", "10/1/T=7", "11/1/null=2", "12/1/F=null"}},
        {"another department gets its own row", 10, 2, true, "F", 3,
         {"10/1/F=5", "10/1/T=7", "10/2/F=3", "11/1/null=2", "12/1/F=null"}},
        {"new goods without add also insert the quantity", 13, 1, false, "", 9,
         {"10/1/F=5", "10/1/T=7", "11/1/null=2", "12/1/F=null", "13/1/F=9"}},
    };
    // A few traced cases: 5 plus 3 gives 8. With add false the balance is set, so 7 becomes 1.5.
    // An empty flag means F and also matches the NULL-flag row, so 2 plus 4 gives 6. "Tx" matches
    // only by its first character, T, so 7 plus 1 gives 8. A NULL balance counts as 0, so adding
    // 2.25 gives 2.25. A new goods/department pair gets a new row holding the quantity.
    for (const auto& c : cases) {
        AdjustStock(c.goods, c.department, c.add, *s_db, c.flag, c.quantity);
        EXPECT_EQ(stock(*s_db), c.after) << c.what;
        s_db->defaultTransaction().rollbackRetaining();
    }
    EXPECT_EQ(stock(*s_db), before);
}

TEST_F(DatabaseHelpers, AdjustStockLeavesTheCommitToTheCaller) {
    auto other = s_file->connect();
    // Both changes run in the suite connection's open transaction. The second one sees the first
    // (5+1+1=7), while the other connection still reads 5 until the commit.
    AdjustStock(10, 1, true, *s_db, "F", 1);
    AdjustStock(10, 1, true, *s_db, "F", 1);  // a second change sees the first
    EXPECT_TRUE(stock(*s_db).contains("10/1/F=7"));
    EXPECT_TRUE(stock(*other).contains("10/1/F=5"));
    s_db->defaultTransaction().commitRetaining();
    EXPECT_TRUE(stock(*other).contains("10/1/F=7"));

    // Sets the committed balance back to 5 and commits. TearDown's rollback cannot undo a commit,
    // and later tests expect the original stock.
    AdjustStock(10, 1, false, *s_db, "F", 5);
    s_db->defaultTransaction().commitRetaining();
}

TEST(Messages, ErrorBoxAndQuestionGoThroughDialogs) {
    widgets::DialogRecorder dialogs;
    // The recorder answers the two questions in order: yes, then no.
    dialogs.answers = {true, false};
    widgets::ShowErrorBox("Nepareizs datums!");
    EXPECT_TRUE(widgets::AskYesNo("Vai turpināt ?"));
    EXPECT_FALSE(widgets::AskYesNo("Vai dzēst?"));

    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].kind, widgets::MessageKind::Error);
    EXPECT_EQ(dialogs.messages[0].caption, "Kļūda");
    EXPECT_EQ(dialogs.messages[0].text, "Nepareizs datums!");
    EXPECT_EQ(dialogs.messages[1].kind, widgets::MessageKind::Question);
    EXPECT_EQ(dialogs.messages[1].caption, "Jautājums");
    EXPECT_EQ(dialogs.messages[2].text, "Vai dzēst?");
}
