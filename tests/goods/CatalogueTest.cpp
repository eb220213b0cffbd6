// The goods statements on a real database: the catalogue's list with stock
// and serial numbers, serial searches, price entries, and the warehouse
// documents written from a sheet's parts.
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/Statement.h"
#include "goods/logic/Catalogue.h"
#include "goods/logic/Prices.h"
#include "goods/logic/WarehouseDocuments.h"
#include "support/CommitRefusal.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "tests/goods/GoodsFixture.h"

namespace dx::goods {
namespace {

using test::Scalar;

// Each test gets its own fixture object, so `file` and `db` are new for every test. The connection
// is made first because test::Fill writes the goods data through it.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        test::Fill(*db);
    }
    // One row of the goods list, holding only the columns these tests compare: goods id, current
    // stock and the serial-number text.
    struct Row {
        int goods;
        double stock;
        QString serials;
    };
    // Binds the group and the department to GoodsListSql and collects the rows in the order the
    // statement returns them. The tests index rows[0] as the printer, so they rely on that order.
    std::vector<Row> List(int group, int department) {
        db::Statement s(*db, GoodsListSql());
        s.set("ISPRGRUPA", group).set("ISNODALA", department);
        s.execute();
        std::vector<Row> rows;
        while (s.next())
            rows.push_back({s.value("ISPRECE").toInt(), s.value("TEKATLIK").toDouble(),
                            s.value("SN").toString()});
        return rows;
    }

    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
};

// Every case lists group 12, and the list always has two rows, even for department 1, which has no
// stock and no serials. Department 0's 11 equals department 2's 7 plus department 3's 4.
TEST_F(Catalogue, ListShowsStockAndSerialsOfTheDepartment) {
    struct Case {
        int department;
        double printerStock;
        const char* printerSerials;
    } cases[] = {
        {2, 7, "SN-AAA1"},  // both balance rows of the department
        {3, 4, "SN-AAA2"},
        {0, 11, "SN-BBB"},  // every department's stock; serials without a department
        {1, 0, ""},
    };
    for (const Case& c : cases) {
        const std::vector<Row> rows = List(12, c.department);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].goods, 100);  // by name: "Printeris A", "Toneris"
        EXPECT_EQ(rows[0].stock, c.printerStock) << c.department;
        EXPECT_EQ(rows[0].serials, QString::fromUtf8(c.printerSerials)) << c.department;
        EXPECT_EQ(rows[1].stock, 0);
    }
    // Group 2 has nothing listed for department 2.
    EXPECT_EQ(List(2, 2).size(), 0u);
    // Two numbers of one department are joined with a comma.
    EXPECT_EQ(List(12, 2)[1].serials, "DUP,DUP");
}

// A serial with no department comes back with department 0, not as an empty result.
TEST_F(Catalogue, SerialSearchFindsTheItemsGroupAndDepartment) {
    const std::optional<SerialPlace> printer = FindSerial(*db, "SN-AAA2");
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->goods, 100);
    EXPECT_EQ(printer->group, 12);
    EXPECT_EQ(printer->department, 3);
    const std::optional<SerialPlace> noDepartment = FindSerial(*db, "SN-B");
    ASSERT_TRUE(noDepartment);
    EXPECT_EQ(noDepartment->department, 0);
    // An unknown number gives an empty optional rather than an error.
    EXPECT_FALSE(FindSerial(*db, "ZZZ"));
    // A typed "%" is a character, not a wildcard.
    EXPECT_FALSE(FindSerial(*db, "%AAA"));
    // Longer than the column, escapes included: found nowhere, refused by nothing.
    EXPECT_FALSE(FindSerial(*db, QString(29, '_') + "%%"));
    // Goods that have no serial items count 0 rather than failing.
    EXPECT_EQ(CountSerials(*db, 100), 3);
    EXPECT_EQ(CountSerials(*db, 999), 0);
}

// The typed text is trimmed before the check: " DUP " is reported as "DUP" and " PC-77 " finds
// item 505. A failing check carries a message and item 0, and a passing one has an empty message.
TEST_F(Catalogue, TypedSerialIsCheckedAgainstTheRegister) {
    struct Case {
        const char* typed;
        bool ok;
        const char* message;
        int item;
    } cases[] = {
        {"  ", false, "S/n ir tukšs!", 0},
        {"NAV", false, "Nav preces ar s/n: NAV !", 0},
        {" DUP ", false, "Dubultajs s/n: DUP !", 0},
        {" PC-77 ", true, "", 505},
    };
    for (const Case& c : cases) {
        const SerialCheck check = CheckSerial(*db, c.typed);
        EXPECT_EQ(check.ok, c.ok) << c.typed;
        EXPECT_EQ(check.message, QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(check.serialItem, c.item) << c.typed;
    }
}

TEST_F(Catalogue, PriceEntriesFollowTheUsersRightsAndTheLinesClient) {
    // Collects only the captions, which join the list's name and its price. `forbidden` lists in
    // "|n|" form the price lists the user may not see.
    auto captions = [&](int goods, int client, const QString& forbidden) {
        QStringList list;
        for (const PriceEntry& e : ReadPriceEntries(*db, goods, client, forbidden))
            list << e.caption;
        return list;
    };
    // List 3 is 0 and never offered; the client's special prices above 0 follow.
    EXPECT_EQ(captions(100, 10, ""),
              (QStringList{"Mazumtirdzn. 11.8", "Vairumtirdzn. 20", "sp.cena 9.5"}));
    // With lists 1 and 2 forbidden, only client 11's special price of 8 is left.
    EXPECT_EQ(captions(100, 11, "|1||2|"), (QStringList{"sp.cena 8"}));
    // Client 0 has no special prices, and with list 2 forbidden only the retail price remains.
    EXPECT_EQ(captions(100, 0, "|2|"), (QStringList{"Mazumtirdzn. 11.8"}));
    EXPECT_TRUE(captions(101, 10, "").isEmpty());
    // Special prices follow the lists, so index 2 is client 10's 9.5.
    EXPECT_EQ(ReadPriceEntries(*db, 100, 10, "")[2].price, 9.5);
    // This matches the 7 that the list shows for department 2.
    EXPECT_EQ(ReadStock(*db, 100, 2), 7);
    EXPECT_EQ(ReadStock(*db, 101, 2), 0);
    EXPECT_EQ(ReadGoodsName(*db, 102), "Dators");
}

TEST_F(Catalogue, ProposedInvoiceNumberPassesOverTextsThatAreNotNumbers) {
    // With no invoices, no number is proposed.
    EXPECT_EQ(ProposedInvoiceNumber(*db), "");
    // These rows stay uncommitted, but the same connection sees them.
    for (const char* number : {"DX9", "DX12", "DXabc", "DX1.5", "AB999", "DX", "DX 7"})
        db::Statement(*db, QString("INSERT INTO O_PAVOUT (NR_PAVADZ) VALUES ('%1')").arg(number))
            .execute();
    // 13 is DX12's 12 plus one. AB999 does not raise it, and the texts with letters, a point, a
    // space or nothing after "DX" do not stop the search.
    EXPECT_EQ(ProposedInvoiceNumber(*db), "13");
    EXPECT_TRUE(InvoiceExists(*db, "DX12"));
    // Only an exact number matches: DX12 exists and DX13 does not.
    EXPECT_FALSE(InvoiceExists(*db, "DX13"));
}

// Adds agent 3 and sheet 70 (client 10, department 2), then fills `sheet` with the same values as
// the row written.
class Documents : public Catalogue {
protected:
    void SetUp() override {
        Catalogue::SetUp();
        for (const char* sql : {
                 "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
                 "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, ISNODALA, DATUMS, ADRESE) "
                 "VALUES (70, 10, 3, 2, '05.03.2024', 'Rīga, Brīvības 1')",
             })
            db::Statement(*db, QString::fromUtf8(sql)).execute();
        // Committed so that the other connections the tests open can see the agent and the sheet.
        db->defaultTransaction().commit();
        sheet.sheet = 70;
        sheet.client = 10;
        sheet.department = 2;
        sheet.agent = 3;
        sheet.date = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
        sheet.address = QString::fromUtf8("Rīga, Brīvības 1");
    }
    // Warehouse triggers that refuse one goods item's lines in `tables`.
    void RefuseLinesOf(int goods, const QStringList& tables) {
        // The exception is committed before any trigger names it, and each trigger is committed
        // before the next table's.
        db::Statement(*db, "CREATE EXCEPTION E_REFUSED 'line refused'").execute();
        db->defaultTransaction().commit();
        for (const QString& table : tables) {
            db::Statement(*db, QString("CREATE TRIGGER T_REFUSE_%1 FOR %1 BEFORE INSERT AS BEGIN "
                                       "IF (NEW.ISPRECE = %2) THEN EXCEPTION E_REFUSED; END")
                                   .arg(table)
                                   .arg(goods))
                .execute();
            db->defaultTransaction().commit();
        }
    }
    // Counts only rows with NELEGALIZ = 'F', so the result can differ from the list's stock
    // column.
    double Stock(int goods, int department) {
        return Scalar(*db, QString("SELECT SUM(ATLIKUMS) FROM O_TEKATLIK WHERE ISPRECE = %1 AND "
                                   "ISNODALA = %2 AND NELEGALIZ = 'F'")
                               .arg(goods)
                               .arg(department))
            .toDouble();
    }
    SheetSource sheet;
    // Goods 100 at 11.80 × 2 and goods 101 at 5.90 × 3. Goods 101 is second, which lets a refused
    // 101 line fail after the first line is written.
    const std::vector<DocumentLine> lines = {{100, 11.80, 2}, {101, 5.90, 3}};
};

// Everything is read through a second connection, so only committed data counts.
TEST_F(Documents, OrderIsWrittenWholeAndSeenByAnotherConnection) {
    const int order = WriteOrder(*db, sheet, lines);
    auto other = file.connect();
    // The order head carries department 1 and agent 1, not the sheet's 2 and 3.
    EXPECT_EQ(
        Scalar(*other, QString("SELECT ISKLIENT FROM O_PASPAV WHERE ISN = %1 AND ISNODALA = 1 "
                               "AND ISAGENTS = 1 AND PIEGADPIRCEJS = 2")
                           .arg(order))
            .toInt(),
        10);
    db::Statement l(*other, QString("SELECT ISPRECE, DAUDZUMS, APSTIPRIN_DAUDZ, CENA, NODOKLIS, "
                                    "ATLAIDE FROM O_PASPRC WHERE ISPASPAV = %1 ORDER BY ISPRECE")
                                .arg(order));
    l.execute();
    ASSERT_TRUE(l.next());
    EXPECT_EQ(l.value(0).toInt(), 100);
    EXPECT_EQ(l.value(1).toDouble(), 2);
    EXPECT_EQ(l.value(2).toDouble(), 2);
    // The line prices are stored without the 18% tax: 11.80 / 1.18 = 10.00 and 5.90 / 1.18 = 5.00.
    EXPECT_NEAR(l.value(3).toDouble(), 10.00, 1e-9);
    EXPECT_EQ(l.value(4).toDouble(), 18);
    EXPECT_EQ(l.value(5).toDouble(), 0);
    ASSERT_TRUE(l.next());
    EXPECT_NEAR(l.value(3).toDouble(), 5.00, 1e-9);
    EXPECT_FALSE(l.next());
    // An order marks only IR_VEIDOTS_PAS on the sheet.
    EXPECT_TRUE(SheetMarked(*other, 70, "IR_VEIDOTS_PAS"));
    EXPECT_FALSE(SheetMarked(*other, 70, "IR_VEIDOTS_IZR"));
}

TEST_F(Documents, WriteOutAddsToStockOrCreatesTheRow) {
    const int invoice =
        WriteInvoice(*db, sheet, "DX5",
                     {"VERYLONGUSERNAME", QDateTime(QDate(2024, 3, 13), QTime(10, 5, 7))}, lines);
    auto other = file.connect();
    db::Statement h(*other, QString("SELECT NR_PAVADZ, ISKLIENT, ISNODALA, ISAGENTS, APM_LIDZ, "
                                    "APMAKSVEID, ADRESEFREE, IEVKODS, IEVLAIKS, DATUMS, DAT_ATKR "
                                    "FROM O_PAVOUT WHERE ISN = %1")
                                .arg(invoice));
    h.execute();
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString(), "DX5");
    EXPECT_EQ(h.value(1).toInt(), 10);
    EXPECT_EQ(h.value(2).toInt(), 2);
    EXPECT_EQ(h.value(3).toInt(), 3);
    EXPECT_EQ(h.value(4).toDateTime().date(), QDate(2024, 3, 19));  // 14 days of credit
    EXPECT_EQ(h.value(5).toInt(), 2);
    EXPECT_EQ(h.value(6).toString(), QString::fromUtf8("Rīga, Brīvības 1"));
    // The user name is cut to eight characters.
    EXPECT_EQ(h.value(7).toString(), "VERYLONG");
    EXPECT_EQ(h.value(8).toString(), "10:05:07");
    // DATUMS takes the sheet's date, not the time of writing.
    EXPECT_EQ(h.value(9).toDateTime().date(), QDate(2024, 3, 5));
    EXPECT_EQ(Scalar(*other, QString("SELECT COUNT(*) FROM O_PRCOUT WHERE ISPAVOUT = %1 AND "
                                     "NODOKLIS = 18")
                                 .arg(invoice))
                  .toInt(),
              2);
    EXPECT_EQ(Stock(100, 2), 5 + 2);  // the row of department 2 grew
    EXPECT_EQ(Stock(101, 2), 3);      // a new row
    // The department's other balance row, ISN 2, keeps its 2, so only one row takes the quantity.
    EXPECT_EQ(Scalar(*other, "SELECT ATLIKUMS FROM O_TEKATLIK WHERE ISN = 2").toDouble(), 2);
    EXPECT_TRUE(SheetMarked(*other, 70, "IR_VEIDOTS_IZR"));
}

// Both documents are tried in turn on one database, so the second case also shows that the first
// failure left nothing behind.
TEST_F(Documents, FailureHalfWayLeavesNothing) {
    // The second line of each document is refused.
    struct Case {
        const char* name;
        bool invoice;
    } cases[] = {{"order", false}, {"invoice", true}};
    RefuseLinesOf(101, {"O_PASPRC", "O_PRCOUT"});
    for (const Case& c : cases) {
        if (c.invoice)
            EXPECT_THROW(
                WriteInvoice(*db, sheet, "DX1", {"ADMIN", QDateTime::currentDateTime()}, lines),
                db::DbError)
                << c.name;
        else
            EXPECT_THROW(WriteOrder(*db, sheet, lines), db::DbError) << c.name;
        // The first line, the head and the stock change went with it.
        db->defaultTransaction().commit();
        EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM O_PASPAV").toInt(), 0) << c.name;
        EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM O_PASPRC").toInt(), 0) << c.name;
        EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM O_PAVOUT").toInt(), 0) << c.name;
        EXPECT_EQ(Scalar(*db, "SELECT COUNT(*) FROM O_PRCOUT").toInt(), 0) << c.name;
        EXPECT_EQ(Stock(100, 2), 5) << c.name;
        EXPECT_FALSE(SheetMarked(*db, 70, "IR_VEIDOTS_PAS")) << c.name;
        EXPECT_FALSE(SheetMarked(*db, 70, "IR_VEIDOTS_IZR")) << c.name;
    }
}

// RefuseCommitsWhen makes a commit fail while O_PAVOUT has rows, so the invoice's own final commit
// is refused.
TEST_F(Documents, RefusedCommitLeavesNothing) {
    dx::test::RefuseCommitsWhen(*db, "EXISTS (SELECT 1 FROM O_PAVOUT)");
    EXPECT_THROW(WriteInvoice(*db, sheet, "DX1", {"ADMIN", QDateTime::currentDateTime()}, lines),
                 db::DbError);
    auto other = file.connect();
    EXPECT_EQ(Scalar(*other, "SELECT COUNT(*) FROM O_PRCOUT").toInt(), 0);
    // Row 1 is the row that WriteOut would grow, and it keeps its 5.
    EXPECT_EQ(Scalar(*other, "SELECT ATLIKUMS FROM O_TEKATLIK WHERE ISN = 1").toDouble(), 5);
    EXPECT_FALSE(SheetMarked(*other, 70, "IR_VEIDOTS_IZR"));
}

}  // namespace
}  // namespace dx::goods
