#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "db/Database.h"

namespace dx::tools {

/// How much history the demo firm gets.
///  Small: one year of an eight-person firm, a few hundred requests.
///  Medium: three years of a 30-agent firm, ~30 000 requests, ~100 000 sheets.
///  Large: ten years, ~100 000 requests, ~400 000 sheets.
enum class DemoSize { Small, Medium, Large };

/// Raised whenever a change to the generator changes the rows it makes, so
/// that demo databases kept for benchmarks are made again.
inline constexpr int kDemoGeneratorVersion = 1;

/// "small", "medium", "large" (case-insensitive); nothing for other texts.
std::optional<DemoSize> parseDemoSize(const QString& text);
QString demoSizeName(DemoSize size);

/// Fills a freshly created database (schema applied, ADMIN added) with a
/// demo firm: organisation settings, departments, agents and their users,
/// kinds, client groups, clients with structural units and contact persons,
/// goods with prices and stock, special prices, serial items with warranties
/// and contracts, receipts and invoices, and then, day by day up to `today`,
/// service requests with execution sheets and parts, day marks, sales
/// requests with contact sheets and goods lines, orders and write-outs,
/// registered documents and projects; plus the calendar of days.
///
/// Deterministic: the same size, seed and `today` give the same rows (keys
/// included, since the generators of a fresh database start alike). The
/// history ends on `today`; only planned dates and reminders lie after it.
///
/// Statements are prepared once and re-executed; work is committed in
/// batches. Not thread-safe; the database must not be used by others while
/// this runs.
class DemoData {
public:
    DemoData(db::Database& db, DemoSize size, quint32 seed, const QDate& today);
    ~DemoData();
    DemoData(const DemoData&) = delete;
    DemoData& operator=(const DemoData&) = delete;

    /// Receives a line of progress now and then (phase names, years done).
    void setProgress(std::function<void(const QString&)> progress);

    /// The password given to the demo users (each demo agent has a user; the
    /// ADMIN user exists already). Without it the users get no usable
    /// password. Never stored in plain text.
    void setUserPassword(const QString& password);

    /// Generates and commits everything. Throws db::DbError on a database
    /// failure; what was committed before stays.
    void generate();

    /// Rows written per table, after generate().
    const std::map<QString, int>& rowCounts() const;

    /// The user names of the demo users with their roles ("JBERZINS" ->
    /// "vadītājs"), after generate().
    const std::map<QString, QString>& users() const;

private:
    class Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace dx::tools
