// The list over the six kinds on the fixture: which records each choice of
// the upper panel lists, the shown time and text of each kind, the title
// clicks and what the store may give back as an order.
#include <gtest/gtest.h>

#include <QSet>

#include "LinkFixture.h"
#include "datamanagement/TDatVadData.h"
#include "datamanagement/logic/DataList.h"
#include "db/Win1257Text.h"
#include "support/FirmDatabase.h"

using namespace dx;
using namespace dx::datamanagement;

namespace {

// Ticks all six kinds and nothing else, so each case below starts from a filter with no period,
// state, person or due date, and narrows only what its own function sets.
DataFilter AllKinds() {
    DataFilter f;
    for (const char* flag : {"PR", "DR", "SP", "SI", "RP", "RI"}) f.Tick(flag, true);
    return f;
}

// One row of the table in EachChoiceListsItsRecords: the trace name, a function that changes the
// AllKinds filter, and the set of "FLAG:ISN" keys that the resulting statement must return.
struct ListCase {
    const char* name;
    std::function<void(DataFilter&)> choose;
    QSet<QString> listed;
};

class DataListTest : public test::LinkFixture {
protected:
    // The list through its dataset, read page by page as a grid scrolls, in
    // every order either way: the same rows as the whole union of every kind
    // sorted by the server, the same values in the same order (ties may come
    // in any order). Returns the rows of the union.
    static int ExpectEveryOrderAsTheWholeUnion(db::Database& database) {
        // The statement with no order and no missing-name keys is used as a subquery, and the
        // server sorts that whole union to give the reference order for each column.
        const DataFilter f = AllKinds();
        const QString plain = DataListSql(f, {}, {}).text;
        TDatVadData data(database);
        data::Dataset& list = data.ibqDatVad;
        int rows = 0;
        for (const QString& field :
             {"NUMURS", "DATUMS", "KLIENTS", "TERMINS", "FLAG", "PIETEICEJS", "IZPILDITAJS"}) {
            for (const bool descending : {false, true}) {
                SCOPED_TRACE(qPrintable(field + (descending ? " DESC" : "")));
                // Name columns are sorted in the reference through db::LatvianOrder, so the
                // expected order uses the same collation that the list is expected to use.
                const bool name =
                    field == "KLIENTS" || field == "PIETEICEJS" || field == "IZPILDITAJS";
                db::Statement whole(database, "SELECT * FROM (" + plain + ") D ORDER BY " +
                                                  (name ? db::LatvianOrder(field) : field) +
                                                  (descending ? " DESC" : ""));
                whole.execute();
                QStringList wanted;
                QSet<QString> wantedKeys;
                // Values are compared as strings, with "<null>" for NULL so that it cannot match
                // an empty string. Keys are gathered as a set because tied rows may come back in
                // any order.
                while (whole.next()) {
                    const QVariant v = whole.value(field);
                    wanted << (v.isNull() ? "<null>" : v.toString());
                    wantedKeys << whole.value("FLAG").toString() + ":" +
                                      whole.value("ISN").toString();
                }
                // Every pass reads the same union, so the count from the last pass is the count
                // returned.
                rows = int(wanted.size());

                // From an empty sort one click gives the ascending order and a second click on the
                // same column gives DESC. A column that does not sort yields nothing, which fails
                // the next check and skips the column.
                std::optional<DataSort> sort = ClickedSort({}, field);
                if (descending && sort) sort = ClickedSort(*sort, field);
                EXPECT_TRUE(sort && sort->text.endsWith("DESC") == descending);
                if (!sort) continue;
                // The list statement is rebuilt with the clicked order and with whatever
                // MissingNameKeys reports for that order on this database.
                data.SetListStatement(
                    DataListSql(f, sort->text, MissingNameKeys(database, sort->text)));
                list.open();
                // Reads page by page until fetchMore returns 0, as a grid scrolled to its end
                // would, crossing every row bound.
                while (list.fetchMore() > 0) {
                }
                QStringList shown;
                QSet<QString> shownKeys;
                for (int r = 0; r < list.rowCount(); ++r) {
                    const QVariant v = list.value(r, field);
                    shown << (v.isNull() ? "<null>" : v.toString());
                    shownKeys << list.value(r, "FLAG").toString() + ":" +
                                     list.value(r, "ISN").toString();
                }
                EXPECT_EQ(shown, wanted);
                EXPECT_EQ(shownKeys, wantedKeys);
                // The set comparison alone would hide a row read twice across a bound. Equal
                // counts together with equal key sets show that each row comes once.
                EXPECT_EQ(list.rowCount(), wanted.size());  // each row once
                // Closed so that the next pass opens with its own statement.
                list.close();
            }
        }
        return rows;
    }

    // Binds each parameter by its key from the fragment's map, runs the statement and returns
    // "FLAG:ISN" in the order read. FLAG is trimmed because the list may pad it.
    QStringList Read(const data::SqlFragment& statement) {
        db::Statement st(db(), statement.text);
        for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it)
            st.set(it.key(), it.value());
        st.execute();
        QStringList rows;
        while (st.next())
            rows << st.value("FLAG").toString().trimmed() + ":" + st.value("ISN").toString();
        return rows;
    }
};

TEST_F(DataListTest, EachChoiceListsItsRecords) {
    const QDate march1(2024, 3, 1), march31(2024, 3, 31);
    const std::vector<ListCase> cases = {
        {"March, every kind: no rejected ones, no day marks",
         [&](DataFilter& f) {
             f.periodCheck = true;
             f.periodFrom = march1;
             f.periodTo = march31;
         },
         {"PR:501", "DR:601", "DR:701", "SP:701", "SP:702", "SI:801", "RP:901", "RI:951"}},
        {"one day counts whole, service requests only",
         [&](DataFilter& f) {
             // Replaces the filter entirely, so only service requests are ticked. With from and to
             // on the same day, the whole of 5 March counts.
             f = DataFilter();
             f.serviceRequests = true;
             f.periodCheck = true;
             f.periodFrom = f.periodTo = QDate(2024, 3, 5);
         },
         {"SP:701", "SP:702"}},
        {"done: kinds without a state are all listed",
         [](DataFilter& f) { f.state = 1; },
         {"DR:601", "DR:701", "SP:701", "SI:801"}},
        {"not done",
         [](DataFilter& f) { f.state = 2; },
         {"PR:501", "DR:601", "DR:701", "SP:702", "SP:704", "SI:801", "RP:901", "RI:951"}},
        {"client",
         [](DataFilter& f) {
             f.clientCheck = true;
             f.client = 11;
         },
         {"DR:701", "SP:702", "RP:901", "RI:951"}},
        {"executor: projects have none and stay",
         [](DataFilter& f) {
             f.executorCheck = true;
             f.executor = 2;
         },
         {"PR:501", "DR:701", "SP:702"}},
        {"requester: kinds without one stay",
         [](DataFilter& f) {
             f.requesterCheck = true;
             f.requester = 3;
         },
         {"PR:501", "SP:702", "SI:801", "RI:951"}},
        {"a person filter ticked with nobody chosen narrows nothing",
         [](DataFilter& f) { f.clientCheck = true; },
         {"PR:501", "DR:601", "DR:701", "SP:701", "SP:702", "SP:704", "SI:801", "RP:901",
          "RI:951"}},
        {"due date: the planned date of requests",
         [](DataFilter& f) {
             f.dueCheck = true;
             f.dueFrom = f.dueTo = QDate(2024, 3, 8);
         },
         {"SP:701"}},
    };
    // Each case starts from AllKinds. The size check catches a record listed twice, which the set
    // comparison would miss.
    for (const ListCase& c : cases) {
        DataFilter f = AllKinds();
        c.choose(f);
        const QStringList rows = Read(DataListSql(f, {}, {}));
        EXPECT_EQ(QSet<QString>(rows.begin(), rows.end()), c.listed) << c.name;
        EXPECT_EQ(rows.size(), c.listed.size()) << c.name;
    }
}

TEST_F(DataListTest, NoKindTickedGivesNoStatement) {
    DataFilter f;
    f.periodCheck = true;
    f.periodFrom = QDate(2024, 3, 1);
    f.periodTo = QDate(2024, 3, 31);
    // With no kind ticked the text is empty, even when a period and an order are given.
    EXPECT_TRUE(DataListSql(f, "3", {}).text.isEmpty());
}

TEST_F(DataListTest, DatesTravelAsParametersAndTheOrderApplies) {
    DataFilter f = AllKinds();
    f.periodCheck = true;
    f.periodFrom = QDate(2024, 3, 1);
    f.periodTo = QDate(2024, 3, 31);
    // "3" is the DATUMS column, as the title-click test shows. The dates must travel as
    // parameters, so neither format may appear in the text.
    const data::SqlFragment s = DataListSql(f, "3 DESC", {});
    EXPECT_FALSE(s.text.contains("2024"));
    EXPECT_FALSE(s.text.contains("01.03"));
    const QStringList rows = Read(s);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first(), "DR:701");  // 20.03, the latest
    // Both requests fall on the same day, so the time decides the order: 23:30 comes first under
    // DESC.
    EXPECT_LT(rows.indexOf("SP:702"), rows.indexOf("SP:701"));  // 23:30 before 08:00
}

TEST_F(DataListTest, EveryOrderListsTheRowsOfTheWholeSortedUnionAlsoPastTheFirstBounds) {
    // Hundreds of service requests and sheets and sales sheets more, with
    // numbers, dates, planned dates, clients and people repeated and missing,
    // so that each order has ties and empty values across several bounds.
    db::Statement request(db(),
                          "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS,"
                          " ISIZPILDITAJS, DATUMS, PLAN_DAT) VALUES (:ISN, :NR, :K, :P, :I, :D, :T)");
    db::Statement sheet(db(),
                        "INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, ISKLIENT, DATUMS)"
                        " VALUES (:ISN, :I, :K, :D)");
    db::Statement sale(db(),
                       "INSERT INTO O_REALIZ_IZP (ISN, NUMURS, ISKLIENT, ISIZPILDITAJS, ISNODALA, DATUMS)"
                       " VALUES (:ISN, :NR, :K, :I, 1, :D)");
    // Keys of names no longer there: 99 above the last, 15 and the agents' 5
    // between two, the clients' 5 below the first.
    run("INSERT INTO N_KLIENT (ISN, GNOS) VALUES (20, 'Ūdens SIA')");
    // These keys exist, but 99, 15 and the clients' 5 have no name rows. This gives the name
    // columns missing values at both ends and in between.
    run("INSERT INTO N_AGENTS (ISN, GNOS) VALUES (7, 'Zane Ābele')");
    const QDateTime march(QDate(2024, 3, 1), QTime(0, 0));
    // A missing value becomes a null QVariant, so the column holds real NULLs rather than empty
    // strings.
    const auto orNull = [](bool missing, const QVariant& v) { return missing ? QVariant() : v; };
    // Worked example: i=0 gives a NULL number, client 99, requester 99 and a NULL planned date.
    // i=5 gives number "5005" padded to 15, client 20 (5 % 5 == 0) and requester 3 (2 + 5 % 2).
    for (int i = 0; i < 260; ++i) {
        request.set("ISN", 20000 + i)
            .set("NR", orNull(i % 10 == 0, QString::number(5000 + i).rightJustified(15, ' ')))
            .set("K", i % 13 == 0   ? 99
                      : i % 19 == 0 ? 5
                      : i % 17 == 0 ? 15
                      : i % 5 == 0  ? 20
                                    : 10 + i % 2)
            .set("P", i % 7 == 0    ? 99
                      : i % 11 == 0 ? 5
                      : i % 4 == 0  ? 7
                                    : 2 + i % 2)
            .set("I", 2 + i % 2)
            .set("D", march.addDays(i % 37))
            .set("T", orNull(i % 3 == 0, march.addDays(i % 11)))
            .execute();
        // The sheet agent is 5 when i is a multiple of 9, 7 when it is a multiple of 4, and
        // otherwise 2 or 3. Dates repeat every 29 days, which gives ties on DATUMS.
        sheet.set("ISN", 30000 + i)
            .set("I", i % 9 == 0   ? 5
                      : i % 4 == 0 ? 7
                                   : 2 + i % 2)
            .set("K", 10 + i % 2)
            .set("D", march.addDays(i % 29))
            .execute();
        // Only 130 sales are added, and their numbers repeat every 50, so NUMURS has ties across
        // kinds.
        if (i < 130)
            sale.set("ISN", 40000 + i)
                .set("NR", QString::number(i % 50).rightJustified(15, ' '))
                .set("K", 10 + i % 2)
                .set("I", 3)
                .set("D", march.addDays(i % 19))
                .execute();
    }
    commit();

    // past the bounds of the first rows and four times as many
    EXPECT_GT(ExpectEveryOrderAsTheWholeUnion(db()), 4 * kListFirstRows);
}

TEST_F(DataListTest, EveryOrderListsTheRowsOfTheWholeSortedUnionOnTheFirmsDatabase) {
    // Runs the same check on the firm database both as it stands and prepared. Each copy is
    // detached before the next one is opened.
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "as it stands");
        test::TestDatabase firm(prepared ? test::preparedFirmDatabasePath()
                                         : test::firmDatabasePath());
        auto database = firm.connect();
        EXPECT_GT(ExpectEveryOrderAsTheWholeUnion(*database), 5);
        database->detach();
    }
}

TEST_F(DataListTest, ShownTimeAndTextOfEachKind) {
    TDatVadData data(db());
    DataFilter f = AllKinds();
    f.periodCheck = true;
    f.periodFrom = QDate(2024, 3, 1);
    f.periodTo = QDate(2024, 3, 31);
    // March, every kind, read to the end, so that each kind's LAIKS and DOK_NOS can be looked up
    // by "FLAG:ISN".
    data.SetListStatement(DataListSql(f, {}, {}));
    data::Dataset& list = data.ibqDatVad;
    list.open();
    list.fetchAll();
    QMap<QString, std::pair<QString, QString>> shown;
    for (int r = 0; r < list.rowCount(); ++r)
        shown[list.value(r, "FLAG").toString().trimmed() + ":" + list.value(r, "ISN").toString()] =
            {list.value(r, "LAIKS").toString(), list.value(r, "DOK_NOS").toString()};
    using P = std::pair<QString, QString>;
    EXPECT_EQ(shown["PR:501"], P("09:00", "Jumts"));
    EXPECT_EQ(shown["DR:601"], P("09:15", "Vēstule"));
    EXPECT_EQ(shown["SP:701"], P("10:00", "Nomainīt printeri"));
    EXPECT_EQ(shown["SI:801"], P("01:30", "Printeris nomainīts"));
    EXPECT_EQ(shown["RP:901"], P("14:00", "Datori skolai"));
    // A sheet without notes: its goods lines, the heading left out.
    EXPECT_EQ(shown["RI:951"], P("01:15", "Kabelis cena: 1.5ls skaits: 2, Pele cena: 10ls skaits: 1"));
}

// For sheets (SI, RI) the time shown is the span between two valid times: 09:00 to 10:30 gives
// 01:30. A blank, partial or unreadable time gives an empty string. SP shows its start time alone,
// and an unknown flag shows nothing.
TEST(DataListRules, RowTimeOfSheetsNeedsTwoValidTimes) {
    struct Case {
        const char* flag;
        const char* from;
        const char* to;
        const char* shown;
    } cases[] = {
        {"SI", "09:00", "10:30", "01:30"}, {"RI", "13:00", "14:15", "01:15"},
        {"SI", "09:00", "  :  ", ""},      {"RI", "", "14:00", ""},
        {"SI", "xx", "10:00", ""},         {"SP", "10:00", "", "10:00"},
        {"XX", "10:00", "11:00", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowTime(c.flag, c.from, c.to, {}), c.shown) << c.flag << " " << c.from;
    // An unknown kind gets a fixed message instead of its text.
    EXPECT_EQ(RowText("ZZ", "teksts", {}), "Nezināms dokumenta tips!");
}

// A click on the current ascending column turns it to DESC and clears the bold title. A click on
// any other column starts ascending. Field names are matched whatever their case: "Izpilditajs"
// becomes IZPILDITAJS, "8".
TEST(DataListRules, TitleClicksToggleTheDirection) {
    DataSort sort;
    // "Datums" twice: ascending with a bold title, then descending, plain.
    sort = *ClickedSort(sort, "DATUMS");
    EXPECT_EQ(sort, (DataSort{"3", "DATUMS"}));
    EXPECT_EQ(sort.BoldField(), "DATUMS");
    sort = *ClickedSort(sort, "DATUMS");
    EXPECT_EQ(sort, (DataSort{"3 DESC", "DATUMS"}));
    EXPECT_EQ(sort.BoldField(), "");
    // Another column starts ascending again; a third click on it too.
    sort = *ClickedSort(sort, "Izpilditajs");
    EXPECT_EQ(sort, (DataSort{"8", "IZPILDITAJS"}));
    sort = *ClickedSort(DataSort{"3 DESC", "DATUMS"}, "DATUMS");
    EXPECT_EQ(sort, (DataSort{"3", "DATUMS"}));
    // The computed columns do not sort.
    EXPECT_FALSE(ClickedSort(sort, "LAIKS"));
    EXPECT_FALSE(ClickedSort(sort, "DOK_NOS"));
    EXPECT_FALSE(ClickedSort(sort, "ISN"));
}

// Only the offered orders are restored: "5" maps to TERMINS and "2 DESC" to NUMURS. An empty
// value, an unoffered column number, extra text, several columns or a column name all give the
// default DataSort, so a stored value is never put into the statement as it stands.
TEST(DataListRules, OnlyOfferedOrdersComeBackFromTheStore) {
    EXPECT_EQ(RestoreSort("5"), (DataSort{"5", "TERMINS"}));
    EXPECT_EQ(RestoreSort("2 DESC"), (DataSort{"2 DESC", "NUMURS"}));
    for (const char* stored : {"", "1", "9", "3; DELETE FROM O_PROJEKTI", "3 DESC, 1", "DATUMS"})
        EXPECT_EQ(RestoreSort(stored), DataSort{}) << stored;
}

}  // namespace
