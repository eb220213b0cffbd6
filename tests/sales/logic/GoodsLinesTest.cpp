// Goods lines of sales requests and sheets over a real database: which
// dialog lines are added, edits, moves as exchanged contents, deletion
// undone by the rollback, and the copies with keys from the database.
#include <gtest/gtest.h>

#include "SalesDb.h"
#include "db/Statement.h"
#include "sales/logic/GoodsLines.h"
#include "service/logic/ClientContacts.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::sales;

// Built once for the suite: goods 5, requests 11 and 12, and sheet 21, committed before any test
// runs.
class GoodsLines : public dx::sales::test::SalesDb {
protected:
    static void SetUpTestSuite() {
        SalesDb::SetUpTestSuite();
        run("INSERT INTO N_KLPREC (ISN, GNOS) VALUES (5, 'Printeris')");
        addSalesRequest({{"ISN", 11}});
        addSalesRequest({{"ISN", 12}});
        addSalesSheet({{"ISN", 21}});
        database().defaultTransaction().commitRetaining();
    }
    // Line texts of one owner in key order, which is also the order the lines are listed in.
    // ownerColumn is ISRPIET for requests and ISRIZP for sheets.
    static QStringList texts(const QString& ownerColumn, int owner) {
        QStringList out;
        for (const QVariant& v : column("SELECT TEXT FROM O_DETALAS WHERE " + ownerColumn +
                                            " = :O ORDER BY ISN",
                                        {{"O", owner}}))
            out << v.toString();
        return out;
    }
    // SKAITS of one line; the QVariant is null when the column is empty.
    static QVariant quantity(int line) {
        return column("SELECT SKAITS FROM O_DETALAS WHERE ISN = :I", {{"I", line}}).value(0);
    }
};

// Every line is offered to request 11 and to sheet 21. A request takes goods only with a positive
// quantity, and free text only when its flag is set. A sheet also takes a zero or missing quantity
// and empty text, but never a negative quantity.
TEST_F(GoodsLines, DialogLinesFollowTheOwnersRules) {
    struct Case {
        const char* what;
        DialogLine line;
        bool toRequest;
        bool toSheet;
    };
    const std::vector<Case> cases = {
        {"goods with quantity 2", {5, "A", 10.0, 2.0, false}, true, true},
        {"goods with quantity 0", {5, "B", 10.0, 0.0, false}, false, true},
        {"goods with no quantity", {5, "C", 10.0, std::nullopt, false}, false, true},
        {"goods with a negative quantity", {5, "D", 10.0, -1.0, false}, false, false},
        {"free text", {0, "Virsraksts", std::nullopt, std::nullopt, true}, true, true},
        {"empty free text", {0, "", std::nullopt, std::nullopt, false}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddGoodsLine(database(), LineOwner::Request, 11, c.line).has_value(), c.toRequest)
            << c.what;
        EXPECT_EQ(AddGoodsLine(database(), LineOwner::Sheet, 21, c.line).has_value(), c.toSheet)
            << c.what;
    }
    // Only the accepted lines remain, in the order they were added.
    EXPECT_EQ(texts("ISRPIET", 11), (QStringList{"A", "Virsraksts"}));
    EXPECT_EQ(texts("ISRIZP", 21), (QStringList{"A", "B", "C", "Virsraksts", ""}));
    const QList<QVariant> bold =
        column("SELECT IZCELT FROM O_DETALAS WHERE ISRPIET = 11 ORDER BY ISN");
    ASSERT_EQ(bold.size(), 2);
    // The last DialogLine flag is stored in IZCELT as "0" or "1".
    EXPECT_EQ(bold[0].toString(), "0");
    EXPECT_EQ(bold[1].toString(), "1");
    // No quantity typed on a sheet leaves it null; 0 is stored as 0.
    EXPECT_EQ(column("SELECT COUNT(*) FROM O_DETALAS WHERE ISRIZP = 21 AND ISPRECE = 5 AND "
                     "SKAITS IS NULL")
                  .value(0)
                  .toInt(),
              1);
}

TEST_F(GoodsLines, EditingAFreeTextLine) {
    // Both lines start as goods with price 10 and quantity 2, and are then rewritten as the same
    // free text.
    const int r = *AddGoodsLine(database(), LineOwner::Request, 11, {5, "A", 10.0, 2.0, false});
    const int s = *AddGoodsLine(database(), LineOwner::Sheet, 21, {5, "A", 10.0, 2.0, false});
    const DialogLine text{0, "Teksts ar 'pēdiņām'", std::nullopt, std::nullopt, true};
    UpdateGoodsLine(database(), LineOwner::Request, r, text);
    UpdateGoodsLine(database(), LineOwner::Sheet, s, text);
    EXPECT_EQ(texts("ISRPIET", 11), QStringList{"Teksts ar 'pēdiņām'"});
    EXPECT_EQ(quantity(r).toDouble(), 2.0);  // a request keeps quantity and price
    EXPECT_TRUE(quantity(s).isNull());       // a sheet empties them
    // Editing a sheet line back to goods stores the new quantity again.
    UpdateGoodsLine(database(), LineOwner::Sheet, s, {5, "Jauns", 3.0, 4.0, false});
    EXPECT_EQ(quantity(s).toDouble(), 4.0);
}

// ExchangeGoodsLines swaps the contents of two lines and returns the key that now holds the moved
// contents. The keys stay the same, so there are still four lines.
TEST_F(GoodsLines, MovingExchangesContentsAndKeepsKeys) {
    std::vector<int> keys;
    for (const char* t : {"L1", "L2", "L3", "L4"})
        keys.push_back(*AddGoodsLine(database(), LineOwner::Sheet, 21, {0, t, {}, {}, false}));
    // The first line has nowhere to go up; the last nowhere down.
    EXPECT_EQ(GoodsLineNeighbour(database(), LineOwner::Sheet, 21, keys[0], true), std::nullopt);
    EXPECT_EQ(GoodsLineNeighbour(database(), LineOwner::Sheet, 21, keys[3], false), std::nullopt);

    // L1 down twice: two lines lower, its contents travelling with it.
    int at = keys[0];
    // Each step asks for the next line down from where L1 now is; it moves from keys[0] to
    // keys[2].
    for (int step = 0; step < 2; ++step) {
        const std::optional<int> next =
            GoodsLineNeighbour(database(), LineOwner::Sheet, 21, at, false);
        ASSERT_TRUE(next);
        at = ExchangeGoodsLines(database(), at, *next);
    }
    EXPECT_EQ(at, keys[2]);
    EXPECT_EQ(texts("ISRIZP", 21), (QStringList{"L2", "L3", "L1", "L4"}));
    EXPECT_EQ(column("SELECT ISN FROM O_DETALAS WHERE ISRIZP = 21 ORDER BY ISN").size(), 4);
    // One step up moves L1 back to keys[1] and L2 stays first.
    at = ExchangeGoodsLines(database(), at,
                            *GoodsLineNeighbour(database(), LineOwner::Sheet, 21, at, true));
    EXPECT_EQ(texts("ISRIZP", 21), (QStringList{"L2", "L1", "L3", "L4"}));
}

// The line is committed first, so the rollback undoes only the deletion. The final delete and
// commit leave request 11 without it for later use of the suite's rows.
TEST_F(GoodsLines, DeletionIsUndoneByTheRollback) {
    const int line = *AddGoodsLine(database(), LineOwner::Request, 11, {0, "Paliek", {}, {}, false});
    database().defaultTransaction().commitRetaining();
    DeleteGoodsLine(database(), line);
    EXPECT_TRUE(texts("ISRPIET", 11).isEmpty());
    database().defaultTransaction().rollbackRetaining();
    EXPECT_EQ(texts("ISRPIET", 11), QStringList{"Paliek"});
    run("DELETE FROM O_DETALAS WHERE ISN = :I", {{"I", line}});
    database().defaultTransaction().commitRetaining();
}

// Three goods lines are added in order. The middle one gets ISSN 77 to show that fields are copied
// beyond text and quantity.
TEST_F(GoodsLines, QuickCopyTakesThreeLinesInOrderWithNewKeys) {
    for (const char* t : {"Pirmā", "Otrā", "Trešā"})
        AddGoodsLine(database(), LineOwner::Request, 11, {5, t, 1.5, 1.0, false});
    run("UPDATE O_DETALAS SET ISSN = 77 WHERE ISRPIET = 11 AND TEXT = 'Otrā'");
    // A line the target already has keeps its place; the copies follow it.
    const int foreign = *AddGoodsLine(database(), LineOwner::Request, 12, {0, "cits", {}, {}, false});
    // The copies are appended after the target's existing line with higher keys. The source keeps
    // its three lines unchanged.
    EXPECT_EQ(CopyRequestLines(database(), 11, 12), 3);
    EXPECT_EQ(texts("ISRPIET", 12), (QStringList{"cits", "Pirmā", "Otrā", "Trešā"}));
    const QList<QVariant> copied =
        column("SELECT ISN FROM O_DETALAS WHERE ISRPIET = 12 AND ISN > :F ORDER BY ISN",
               {{"F", foreign}});
    EXPECT_EQ(copied.size(), 3);
    EXPECT_EQ(
        column("SELECT ISSN FROM O_DETALAS WHERE ISRPIET = 12 AND TEXT = 'Otrā'").value(0).toInt(),
        77);
    EXPECT_EQ(texts("ISRPIET", 11), (QStringList{"Pirmā", "Otrā", "Trešā"}));

    // Copying the same request's lines to sheet 21 also returns 3 and keeps their order.
    EXPECT_EQ(CopyRequestLinesToSheet(database(), 11, 21), 3);
    EXPECT_EQ(texts("ISRIZP", 21), (QStringList{"Pirmā", "Otrā", "Trešā"}));
}

// Persons are read from the ATBILDPERSONA columns of the client's units. Each name is kept once,
// in first-seen order, so unit 2's "Jānis" is dropped. agentAt gives the first unit's ISSERVISS
// (4) and gives 0 when a unit has none. phoneAt gives the phone beside the kept name, or an empty
// text.
TEST_F(GoodsLines, PersonsOfAllUnitsOnceWithTheirAgents) {
    addAgent(4, "Atbildīgais");
    addClient(2, "Alfa");
    run("UPDATE N_KLIENT SET ADRESE = 'Galvenā 1' WHERE ISN = 2");
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, ADRESE, ATBILDPERSONA1, TELEFONS1, ATBILDPERSONA2, "
        "TELEFONS2, ISSERVISS) VALUES (1, 2, 'Filiāle', 'Ilze', '111', 'Jānis', '222', 4)");
    run("INSERT INTO N_KL_STRV (ISN, ISKLIENT, ADRESE, ATBILDPERSONA1, ATBILDPERSONA2, "
        "ATBILDPERSONA3) VALUES (2, 2, 'Noliktava', 'Pēteris', 'Jānis', 'Līga')");
    const service::ClientContacts c = service::LoadClientContacts(database(), 2);
    EXPECT_EQ(c.persons, (QStringList{"Ilze", "Jānis", "Pēteris", "Līga"}));
    EXPECT_EQ(c.agentAt(int(c.persons.indexOf("Jānis"))), 4);
    EXPECT_EQ(c.phoneAt(int(c.persons.indexOf("Jānis"))), "222");
    EXPECT_EQ(c.agentAt(int(c.persons.indexOf("Līga"))), 0);
    EXPECT_TRUE(c.phoneAt(int(c.persons.indexOf("Līga"))).isEmpty());
}
