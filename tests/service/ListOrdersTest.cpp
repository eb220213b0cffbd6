// The orders the request and sheet lists offer, on a demo firm with its
// index statistics: each is served by walking an index (no sort of the
// table), and each lists the rows the order lists before its tie-breaks
// followed the first column's direction.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/ListQuery.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/Schema.h"
#include "service/TServisaPietDati.h"
#include "service/logic/RequestFilter.h"
#include "service/logic/SheetFilter.h"
#include "support/TestDatabase.h"
#include "tools/dorvinex-db/DemoData.h"

namespace dx::service {
namespace {

// Checks, on a small demo firm built once per suite with refreshed index statistics, that every
// order the request and sheet lists offer is served from an index. lists() pairs each list's SQL
// texts and offered orders with two filters built from fixed-date default filters, and indexFor
// names the index each list and field must walk. The fixture's statement() joins a base text, a
// filter and an order and binds the filter's parameters. rows() runs that statement and keeps each
// row's ISN with chosen column values. The three tests use these helpers to compare plan text,
// listed rows and the order of tied rows.
const QDate kToday(2024, 6, 14);

// The lists' base statements as they were before the lists walked indexes.
const QString kFormerRequestBase =
    "SELECT O_SERVIS_PIET.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS IZPILDITAJS "
    "FROM O_SERVIS_PIET, N_KLIENT, N_AGENTS "
    "WHERE O_SERVIS_PIET.ISKLIENT = N_KLIENT.ISN AND O_SERVIS_PIET.ISIZPILDITAJS = N_AGENTS.ISN";
const QString kFormerSheetBase =
    "SELECT O_SERVIS_IZP.*, N_KLIENT.GNOS KLIENTS, N_AGENTS.GNOS AGENTS, N_VEIDI.GNOS LapasVeids "
    "FROM O_SERVIS_IZP, N_KLIENT, N_AGENTS, N_VEIDI "
    "WHERE O_SERVIS_IZP.ISKLIENT = N_KLIENT.ISN AND O_SERVIS_IZP.ISAGENTS = N_AGENTS.ISN "
    "AND O_SERVIS_IZP.DATU_VEIDS = N_VEIDI.ISN";

// One offered list. Its name and table feed indexFor and the plan check, and the reference members
// alias the SQL texts and the order list without copying them.
struct List {
    const char* name;
    const char* table;
    const QString& list;  // what the window runs: the grid's columns
    const QString& base;  // the whole records, over the same rows
    const QString& formerBase;
    const std::vector<data::ListOrder>& orders;
    data::SqlFragment firstScreen;  // this month, nothing else chosen
    data::SqlFragment history;      // the two years up to today
};

// firstScreen is built from the default filters before dateFrom is moved back, so the two
// fragments differ only in their start date. Building both after the assignment would give two
// history filters.
std::vector<List> lists() {
    RequestFilter requests = DefaultRequestFilter(kToday);
    SheetFilter sheets = DefaultSheetFilter(kToday);
    const data::SqlFragment requestsNow = BuildRequestFilter(requests);
    const data::SqlFragment sheetsNow = BuildSheetFilter(sheets);
    // Moving the start back two years, from 2024-06-14 to 2022-06-14, widens only the history
    // fragments built after this line.
    requests.dateFrom = sheets.dateFrom = kToday.addYears(-2);
    return {
        {"requests", "O_SERVIS_PIET", kPietListSql, kPietBaseSql, kFormerRequestBase, RequestOrders(),
         requestsNow, BuildRequestFilter(requests)},
        {"sheets", "O_SERVIS_IZP", kIzpListSql, kIzpBaseSql, kFormerSheetBase, SheetOrders(), sheetsNow,
         BuildSheetFilter(sheets)},
    };
}

// The index each offered order walks, by list and field.
QString indexFor(const QString& list, const QString& field) {
    // Keys are the list name and the field joined by a space, for example "sheets AGENTS". A field
    // with no entry yields an empty string, which the first test fails on.
    static const std::map<QString, QString> indexes = {
        {"requests KLIENTS", "IX_O_SERVIS_PIET_KLIENT_DAT"},
        {"requests IZPILDITAJS", "IX_O_SERVIS_PIET_IZPILD_DAT"},
        {"requests DATUMS", "IX_O_SERVIS_PIET_DATUMS_DESC"},
        {"requests NUMURS", "IX_O_SERVIS_PIET_NUMURS_DAT"},
        {"requests PLAN_DAT", "IX_O_SERVIS_PIET_PLAN_DAT_ISN"},
        {"requests APST_DATUMS", "IX_O_SERVIS_PIET_APST_DATUMS"},
        {"sheets KLIENTS", "IX_O_SERVIS_IZP_KLIENT_DAT"},
        {"sheets AGENTS", "IX_O_SERVIS_IZP_AGENTS_DAT_ISN"},
        {"sheets DATUMS", "IX_O_SERVIS_IZP_DATUMS_DESC"},
        {"sheets PASUT_NR", "IX_O_SERVIS_IZP_PASUT_NR_DAT"},
        {"sheets PASUT_DAT", "IX_O_SERVIS_IZP_PASUT_DAT"},
    };
    const auto it = indexes.find(list + " " + field);
    return it == indexes.end() ? QString() : it->second;
}

class ListOrders : public ::testing::Test {
protected:
    // The database is generated once under the key "list-orders", with demo data for kToday. Its
    // index statistics are then refreshed so the planner chooses from current figures, and every
    // test shares the one connection.
    static void SetUpTestSuite() {
        const QString demo =
            test::sharedDatabase("list-orders", [](db::Database& db, const QString&) {
                tools::DemoData(db, tools::DemoSize::Small, 1, kToday).generate();
                schema::updateIndexStatistics(db);
            });
        s_file = new test::TestDatabase(demo);
        // release() hands the connection to a static raw pointer. TearDownTestSuite deletes it
        // before the file it came from.
        s_db = s_file->connect().release();
    }
    static void TearDownTestSuite() {
        delete s_db;
        delete s_file;
    }

    // The filter is appended with AND, so base must already end in a WHERE condition. An empty
    // order leaves the statement unordered, and each filter parameter is bound by its name.
    static std::unique_ptr<db::Statement> statement(const QString& base,
                                                    const data::SqlFragment& filter,
                                                    const QString& order) {
        QString sql = base + " AND " + filter.text;
        if (!order.isEmpty()) sql += " ORDER BY " + order;
        auto st = std::make_unique<db::Statement>(*s_db, sql);
        for (auto it = filter.params.cbegin(); it != filter.params.cend(); ++it)
            st->set(it.key(), it.value());
        return st;
    }

    // Each row's key and its values of `columns`, in the order listed.
    static std::vector<std::pair<int, QVariantList>> rows(const QString& base,
                                                          const data::SqlFragment& filter,
                                                          const QString& order,
                                                          const QStringList& columns) {
        auto st = statement(base, filter, order);
        st->execute();
        std::vector<std::pair<int, QVariantList>> result;
        while (st->next()) {
            QVariantList values;
            for (const QString& column : columns) values << st->value(column);
            // The key is read by the name ISN, so every base text run here must return that
            // column.
            result.emplace_back(st->value("ISN").toInt(), values);
        }
        return result;
    }

    // The columns of an order text before its key ISN.
    static QStringList columnsBeforeKey(const QString& order) {
        // For "DATUMS DESC, ISN DESC", each comma part's first word is taken, which gives DATUMS,
        // and the loop stops at ISN. An order without ISN returns all its columns.
        QStringList columns;
        for (const QString& part : order.split(',')) {
            const QString column = part.trimmed().section(' ', 0, 0);
            if (column == "ISN") break;
            columns << column;
        }
        return columns;
    }

    static inline test::TestDatabase* s_file = nullptr;
    static inline db::Database* s_db = nullptr;
};

TEST_F(ListOrders, EveryOfferedOrderWalksItsIndexWithoutSortingTheTable) {
    for (const List& list : lists()) {
        for (const data::ListOrder& order : list.orders) {
            // The plan is taken for the grid's list text under the first-screen filter, the
            // statement the window runs when it opens.
            const QString plan = statement(list.list, list.firstScreen, order.sql)->plan();
            const QString index = indexFor(list.name, order.field);
            ASSERT_FALSE(index.isEmpty()) << list.name << " " << qPrintable(order.field);
            // The plan must name the table walked in the order of the mapped index, for example
            // "O_SERVIS_PIET ORDER IX_O_SERVIS_PIET_DATUMS_DESC". Any SORT anywhere in the plan
            // fails the order.
            EXPECT_TRUE(plan.contains(QString(list.table) + " ORDER " + index))
                << list.name << " " << qPrintable(order.sql) << "\n"
                << qPrintable(plan);
            EXPECT_FALSE(plan.contains("SORT")) << qPrintable(order.sql) << "\n"
                                                << qPrintable(plan);
        }
    }
}

TEST_F(ListOrders, EveryOrderListsTheRowsItListedBeforeInTheSameOrderOfItsFirstColumn) {
    for (const List& list : lists()) {
        for (const data::ListOrder& order : list.orders) {
            // Only the order's first column is compared: "DATUMS DESC, ISN DESC" gives DATUMS.
            // Rows tied on that column may come in another sequence from the two statements.
            const QStringList firstColumn{order.sql.section(',', 0, 0).section(' ', 0, 0)};
            const auto now = rows(list.base, list.history, order.sql, firstColumn);
            // An empty or tiny history would pass the comparisons below without testing much.
            ASSERT_GT(now.size(), 100u) << list.name << ": the demo firm's history is short";
            // Before: the former base statement with the text the order had.
            const QString formerText =
                order.formerSql.isEmpty() ? order.sql : order.formerSql.first();
            const auto before = rows(list.formerBase, list.history, formerText, firstColumn);
            // The same first-column values in the same sequence ...
            ASSERT_EQ(now.size(), before.size()) << qPrintable(formerText);
            for (size_t i = 0; i < now.size(); ++i)
                ASSERT_EQ(now[i].second, before[i].second)
                    << qPrintable(formerText) << " row " << i;
            // ... and the same rows.
            auto keys = [](const auto& listed) {
                std::vector<int> k;
                for (const auto& row : listed) k.push_back(row.first);
                std::sort(k.begin(), k.end());
                return k;
            };
            EXPECT_EQ(keys(now), keys(before)) << list.name << " " << qPrintable(order.sql);
        }
    }
}

TEST_F(ListOrders, TiesAreBrokenByTheKeyInTheFirstColumnsDirection) {
    for (const List& list : lists()) {
        for (const data::ListOrder& order : list.orders) {
            // Only orders that end with the key have an ISN tie-break to check.
            if (!order.sql.endsWith("ISN") && !order.sql.endsWith("ISN DESC")) continue;
            // The direction comes from the first comma part. For "DATUMS DESC, ISN DESC" it is
            // descending, so tied rows must have falling keys.
            const bool descending = order.sql.section(',', 0, 0).endsWith(" DESC");
            const auto now = rows(list.base, list.history, order.sql, columnsBeforeKey(order.sql));
            for (size_t i = 1; i < now.size(); ++i) {
                // Only neighbours equal on every column before the key are checked. In a
                // descending order, keys 40 then 37 on the same DATUMS pass.
                if (now[i].second != now[i - 1].second) continue;
                EXPECT_EQ(now[i].first > now[i - 1].first, !descending)
                    << list.name << " " << qPrintable(order.sql) << " row " << i;
            }
        }
    }
}

}  // namespace
}  // namespace dx::service
