// The sales lists over a real database: what each filter choice lists, the
// orders of the title clicks, and the choices kept between runs.
#include <gtest/gtest.h>

#include <set>

#include "SalesDb.h"
#include "db/Statement.h"
#include "sales/logic/SalesFilters.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

using namespace dx;
using namespace dx::sales;

namespace {

// Reference day for the default filters; the tests expect its month to set the default ranges, so
// dates run from 1 March and the sheet contact range ends on 31 March 2024.
const QDate kMarch(2024, 3, 15);
// Stored status text that the request and sheet filters treat differently: the request filter
// matches it to empty or blank statuses, and the sheet filter only to rows stored with this text.
const QString kNotDone = QStringLiteral("Nav izpildīts");
const QString kDone = QStringLiteral("Ir izpildīts.");

}  // namespace

class SalesLists : public dx::sales::test::SalesDb {
protected:
    // Rows are added once for the whole suite, so every case below shares them and must not change
    // them.
    static void SetUpTestSuite() {
        SalesDb::SetUpTestSuite();
        addAgent(2, "Anna");
        addAgent(3, "Juris");
        addClient(2, "Alfa");
        addClient(3, "Beta", "F");  // not a buyer: still listed
        const QVariant none;
        // Request 101 is the only row with non-default client, executor and requester keys, so the
        // key filters and the name columns single it out; its number "25" is stored padded to 15
        // characters.
        addSalesRequest({{"ISN", 101}, {"NUMURS", "25"}, {"DATUMS", QDate(2024, 3, 5)},
                         {"PLAN_DAT", QDate(2024, 3, 6)}, {"ISKLIENT", 2}, {"ISIZPILDITAJS", 3},
                         {"ISPIETEICEJS", 2}});
        // Null dates: the default filter still lists this row, since empty dates always pass.
        addSalesRequest({{"ISN", 102}, {"DATUMS", none}, {"PLAN_DAT", none}});
        // January date, outside the March range, so no case lists 103.
        addSalesRequest({{"ISN", 103}, {"DATUMS", QDate(2024, 1, 10)}});
        // Blank status " " and the non-buyer client 3, for the status and client cases.
        addSalesRequest({{"ISN", 104}, {"DATUMS", QDate(2024, 3, 7)}, {"STATUSS", " "},
                         {"ISKLIENT", 3}});
        // Stored as kNotDone, yet the request filter for kNotDone leaves it out, because that
        // choice matches only empty or blank statuses.
        addSalesRequest({{"ISN", 105}, {"DATUMS", QDate(2024, 3, 8)}, {"STATUSS", kNotDone}});
        // Rejected (NOR_STATUS 'T'), so it is listed only with withRejected.
        addSalesRequest({{"ISN", 106}, {"DATUMS", QDate(2024, 3, 9)}, {"STATUSS", kDone},
                         {"NOR_STATUS", "T"}});
        // Planned for 2 April, past the default plan range; it shows once planTo is widened.
        addSalesRequest({{"ISN", 107}, {"DATUMS", QDate(2024, 3, 10)}, {"STATUSS", ""},
                         {"PLAN_DAT", QDate(2024, 4, 2)}});
        // The requester's row is missing: the inner join leaves it out.
        addSalesRequest({{"ISN", 108}, {"DATUMS", QDate(2024, 3, 11)}, {"ISPIETEICEJS", 99}});

        // 150-character notes, so the list's PIEZIMESSTR can be checked to hold only the first
        // 100.
        addSalesSheet({{"ISN", 201}, {"NUMURS", util::PadLeft15("1")},
                       {"DATUMS", QDate(2024, 3, 5)}, {"PED_DATUMS", QDate(2024, 3, 4)},
                       {"STATUSS", kNotDone}, {"KONT_VEIDS", "Izejošais zvans"},
                       {"ISKLIENT", 2}, {"ISIZPILDITAJS", 2},
                       {"PIEZIMES", QString(150, 'x')}});
        addSalesSheet({{"ISN", 202}, {"DATUMS", none}, {"PED_DATUMS", none}, {"STATUSS", ""}});
        // Last contact in 2023 lies outside the default contact range, so 203 shows only when
        // contactFrom is moved back.
        addSalesSheet({{"ISN", 203}, {"DATUMS", QDate(2024, 3, 6)}, {"PED_DATUMS", QDate(2023, 1, 1)}});
        addSalesSheet({{"ISN", 204}, {"DATUMS", QDate(2024, 3, 7)}, {"NOR_STATUS", "T"},
                       {"ISIZPILDITAJS", 3}, {"PIEZIMES", "īss"}});
        // Makes the rows visible to the statements the tests open on the same connection.
        database().defaultTransaction().commitRetaining();
    }

    // Runs the list's SQL with each filter parameter bound by name and returns the ISN of every
    // row in result order, so both the listed set and the order can be checked.
    static std::vector<int> keys(const data::ListQuery& q) {
        db::Statement select(database(), q.sql());
        for (auto it = q.filter().params.cbegin(); it != q.filter().params.cend(); ++it)
            select.set(it.key(), it.value());
        select.execute();
        std::vector<int> out;
        while (select.next()) out.push_back(select.value("ISN").toInt());
        return out;
    }
    // Same execution as keys, but maps each ISN to the requested columns, for checking joined
    // names and derived columns.
    static QMap<int, QVariantMap> rows(const data::ListQuery& q, const QStringList& columns) {
        db::Statement select(database(), q.sql());
        for (auto it = q.filter().params.cbegin(); it != q.filter().params.cend(); ++it)
            select.set(it.key(), it.value());
        select.execute();
        QMap<int, QVariantMap> out;
        while (select.next())
            for (const QString& c : columns) out[select.value("ISN").toInt()][c] = select.value(c);
        return out;
    }
    // A set, because the filter cases check only which rows are listed; the empty order leaves the
    // list's own order.
    static std::set<int> requests(const SalesRequestFilter& f) {
        const std::vector<int> k = keys(SalesRequestList(f, {}));
        return {k.begin(), k.end()};
    }
    static std::set<int> sheets(const SalesSheetFilter& f) {
        const std::vector<int> k = keys(SalesSheetList(f, {}));
        return {k.begin(), k.end()};
    }
};

TEST_F(SalesLists, RequestFilterChoicesListTheirRequests) {
    struct Case {
        const char* what;
        std::function<void(SalesRequestFilter&)> change;
        std::set<int> listed;
    };
    // Default with kMarch: 103 is from January, 106 is rejected, 107 is planned in April and 108
    // has no requester row, which leaves 101, 102, 104 and 105.
    const std::vector<Case> cases = {
        {"first start: this month, empty dates always, no rejected", [](auto&) {},
         {101, 102, 104, 105}},
        {"rejected too", [](auto& f) { f.withRejected = true; }, {101, 102, 104, 105, 106}},
        {"plan range widened", [](auto& f) { f.planTo = QDate(2024, 4, 30); },
         {101, 102, 104, 105, 107}},
        {"'Nav izpildīts' is an empty or blank status",
         [](auto& f) {
             // planTo is widened so that 107, with its empty status, joins 101, 102 and 104, while
             // 105 stays out.
             f.status = kNotDone;
             f.planTo = QDate(2024, 4, 30);
         },
         {101, 102, 104, 107}},
        {"another status as stored",
         [](auto& f) {
             // 106 is both the only kDone row and rejected, so withRejected is needed to list it.
             f.status = kDone;
             f.withRejected = true;
         },
         {106}},
        {"'25' finds the padded number", [](auto& f) { f.number = "25"; }, {101}},
        {"typed blanks around the number", [](auto& f) { f.number = " 25 "; }, {101}},
        {"a number longer than the column", [](auto& f) { f.number = QString(16, '2'); }, {}},
        {"a quote in the status is a value", [](auto& f) { f.status = "x' OR '1'='1"; }, {}},
        {"client", [](auto& f) { f.client = 3; }, {104}},
        {"requester and executor",
         [](auto& f) {
             // Only 101 has requester 2 and executor 3; the other rows took the default key 1.
             f.requester = 2;
             f.executor = 3;
         },
         {101}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh default, so no change carries over into the next case.
        SalesRequestFilter f = DefaultSalesRequestFilter(kMarch);
        c.change(f);
        EXPECT_EQ(requests(f), c.listed) << c.what;
    }
}

TEST_F(SalesLists, SheetFilterChoicesListTheirSheets) {
    struct Case {
        const char* what;
        std::function<void(SalesSheetFilter&)> change;
        std::set<int> listed;
    };
    // Default: 203's last contact is out of range and 204 is rejected, which leaves 201 and 202.
    const std::vector<Case> cases = {
        {"first start", [](auto&) {}, {201, 202}},
        {"last contact out of range unless widened",
         [](auto& f) { f.contactFrom = QDate(2023, 1, 1); }, {201, 202, 203}},
        {"rejected too", [](auto& f) { f.withRejected = true; }, {201, 202, 204}},
        {"'Nav izpildīts' only where stored so", [](auto& f) { f.status = kNotDone; }, {201}},
        {"contact kind", [](auto& f) { f.contactKind = "Izejošais zvans"; }, {201}},
        {"client and agent",
         [](auto& f) {
             f.client = 2;
             f.agent = 2;
         },
         {201}},
    };
    for (const Case& c : cases) {
        SalesSheetFilter f = DefaultSalesSheetFilter(kMarch);
        c.change(f);
        EXPECT_EQ(sheets(f), c.listed) << c.what;
    }
}

TEST_F(SalesLists, ListsCarryNamesAndTheCommentsStart) {
    SalesRequestFilter rf = DefaultSalesRequestFilter(kMarch);
    rf.number = "25";
    const QMap<int, QVariantMap> r =
        rows(SalesRequestList(rf, {}), {"KLIENTS", "PIETEICEJS", "IZPILDITAJS"});
    // Asserted first, because indexing the map with operator[] would insert an empty row instead
    // of failing.
    ASSERT_TRUE(r.contains(101));
    EXPECT_EQ(r[101]["KLIENTS"].toString(), "Alfa");
    EXPECT_EQ(r[101]["PIETEICEJS"].toString(), "Anna");
    EXPECT_EQ(r[101]["IZPILDITAJS"].toString(), "Juris");

    SalesSheetFilter sf = DefaultSalesSheetFilter(kMarch);
    sf.withRejected = true;
    const QMap<int, QVariantMap> s =
        rows(SalesSheetList(sf, "NUMURS,DATUMS DESC,ISN"), {"PIEZIMESSTR", "IZPILDITAJS"});
    // The 150 characters of notes come back cut to the first 100.
    EXPECT_EQ(s[201]["PIEZIMESSTR"].toString(), QString(100, 'x'));
    EXPECT_EQ(s[204]["PIEZIMESSTR"].toString(), "īss");
    EXPECT_EQ(s[204]["IZPILDITAJS"].toString(), "Juris");
    EXPECT_TRUE(s[202]["PIEZIMESSTR"].toString().isEmpty());
}

// For every title order, a second sortBy on the same field must give the same rows and leave
// orderText equal to that order's SQL.
TEST_F(SalesLists, EveryTitleOrderRunsAndASecondClickKeepsIt) {
    SalesRequestFilter rf = DefaultSalesRequestFilter(kMarch);
    for (const data::ListOrder& order : SalesRequestOrders()) {
        data::ListQuery q = SalesRequestList(rf, {});
        ASSERT_TRUE(q.sortBy(order.field)) << order.field.toStdString();
        const std::vector<int> once = keys(q);
        ASSERT_TRUE(q.sortBy(order.field));
        EXPECT_EQ(keys(q), once) << order.field.toStdString();
        EXPECT_EQ(q.orderText(), order.sql);
    }
    SalesSheetFilter sf = DefaultSalesSheetFilter(kMarch);
    for (const data::ListOrder& order : SalesSheetOrders()) {
        data::ListQuery q = SalesSheetList(sf, {});
        ASSERT_TRUE(q.sortBy(order.field)) << order.field.toStdString();
        // Sheet orders are only run, to show that their SQL executes.
        EXPECT_NO_THROW(keys(q)) << order.field.toStdString();
    }
    // Dates newest first; a column without an order changes nothing.
    data::ListQuery q = SalesRequestList(rf, "DATUMS DESC,ISN");
    // Under the default filter, 8, 7 and 5 March come in that order, and 102's null date comes
    // last.
    EXPECT_EQ(keys(q), (std::vector<int>{105, 104, 101, 102}));
    // LAIKS has no title order, so sortBy refuses it and DATUMS stays the order field.
    EXPECT_FALSE(q.sortBy("LAIKS"));
    EXPECT_EQ(q.orderField(), "DATUMS");
}

TEST(SalesFilterChoices, AreKeptBetweenRunsAndFirstStartsWithTheMonth) {
    dx::test::ScopedSettings settings;
    // With nothing stored, restoring gives exactly the default for that day.
    EXPECT_EQ(RestoreSalesRequestFilter(kMarch), DefaultSalesRequestFilter(kMarch));
    EXPECT_EQ(RestoreSalesRequestFilter(kMarch).dateFrom, QDate(2024, 3, 1));
    EXPECT_EQ(RestoreSalesSheetFilter(kMarch).contactTo, QDate(2024, 3, 31));

    SalesRequestFilter r = DefaultSalesRequestFilter(kMarch);
    r.dateFrom = QDate(2024, 2, 1);
    r.client = 5;
    r.requester = 0;  // a cleared box comes back as nothing chosen
    r.executor = 7;
    r.status = kDone;
    r.number = "  42 ";
    r.withRejected = true;
    StoreSalesRequestFilter(r);
    // Restored with a different day, yet the stored dates come back unchanged, so a stored choice
    // wins over the month default.
    SalesRequestFilter back = RestoreSalesRequestFilter(QDate(2025, 6, 1));
    // Expected round-trip changes: a requester of 0 is restored as -1, and the number is trimmed.
    r.requester = -1;
    r.number = "42";
    EXPECT_EQ(back, r);

    SalesSheetFilter s = DefaultSalesSheetFilter(kMarch);
    s.client = 4;
    s.agent = 6;
    s.status = kNotDone;
    s.contactKind = "Tiksanās";
    s.withRejected = true;
    StoreSalesSheetFilter(s);
    SalesSheetFilter sheetBack = RestoreSalesSheetFilter(kMarch);
    // The contact kind is not stored, so it comes back empty.
    s.contactKind.clear();  // never kept
    EXPECT_EQ(sheetBack, s);

    SalesDefaults d{3, 4, 5, 6, "DATUMS DESC,ISN", "PED_DATUMS,ISN"};
    WriteSalesDefaults(d);
    EXPECT_EQ(ReadSalesDefaults(), d);
}

TEST(SalesFilterChoices, OneRequestAndWidening) {
    // A filter for one request: the number is trimmed, the plan range is opened to 1900–3000, no
    // client is chosen and rejected rows stay out.
    const SalesRequestFilter one =
        SalesRequestFilterForOne(" 12 ", QDate(2024, 3, 5), QDate(2024, 3, 5), QDate(), QDate());
    EXPECT_EQ(one.number, "12");
    EXPECT_EQ(one.planFrom, QDate(1900, 1, 1));
    EXPECT_EQ(one.planTo, QDate(3000, 1, 1));
    EXPECT_EQ(one.client, -1);
    EXPECT_FALSE(one.withRejected);

    SalesRequestFilter f = DefaultSalesRequestFilter(kMarch);
    // Widening moves dateFrom back to 20 February, keeps dateTo at 31 March and pushes planTo out
    // to 1 May.
    WidenSalesRequestFilter(f, QDate(2024, 2, 20), QDate(2024, 5, 1));
    EXPECT_EQ(f.dateFrom, QDate(2024, 2, 20));
    EXPECT_EQ(f.dateTo, QDate(2024, 3, 31));
    EXPECT_EQ(f.planTo, QDate(2024, 5, 1));
}
