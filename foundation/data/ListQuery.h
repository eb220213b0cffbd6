#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "data/SqlFragment.h"

namespace dx::data {

class Dataset;

/// A date condition of a list's filter: `column` of the list's table `table`
/// between the filter's values `fromParam` and `toParam` (written "column
/// between :from AND :to" or "column >= :from ... column <= :to").
struct DateRange {
    QString table;
    QString column;
    QString fromParam;
    QString toParam;
};

/// One order a list offers: a click on the title of `field` sorts by `sql`
/// (an ORDER BY text of the program's own, never typed by a user).
struct ListOrder {
    QString field;  ///< the grid column's field name, upper case
    QString sql;
    /// Texts this order had in earlier versions of the program, still found
    /// in settings stores: restoreOrder takes each of them for this order.
    QStringList formerSql = {};
};

/// The statement of a list: a base select (ending in a WHERE clause), the
/// filter's WHERE fragment with its bound values, and one of the orders the
/// list offers. Only offered orders reach SQL: an order read back from the
/// settings store that is not one of them gives the default order, so a
/// stored value can neither change the statement nor stop the list opening.
class ListQuery {
public:
    /// `defaultField` names the offered order used when none is chosen;
    /// empty means the base statement's own order (no ORDER BY).
    ListQuery(QString base, std::vector<ListOrder> orders, QString defaultField = {});

    void setFilter(SqlFragment filter) { m_filter = std::move(filter); }
    const SqlFragment& filter() const { return m_filter; }
    /// A date condition of the filter. When its dates take in the earliest
    /// and the latest date of the table, the statement applyTo gives writes
    /// it so that no index serves it: the server would otherwise read the
    /// whole date index into a bitmap before the first row, only to pass
    /// every row, instead of walking the index of the order. The rows are
    /// the same. A filter may have several (each is looked at on its own).
    void addDateRange(DateRange range) { m_dateRanges.push_back(std::move(range)); }

    /// Sorts by the order offered for the column `field` (case-insensitive).
    /// False, changing nothing, when the list offers none for it.
    bool sortBy(const QString& field);
    /// Takes back an order text as orderText() gave it (from the settings
    /// store): an offered order's text, or one of its former texts, selects
    /// it; anything else the default.
    void restoreOrder(const QString& stored);
    /// The ORDER BY text in use, for the settings store; empty for the base
    /// statement's own order.
    QString orderText() const;
    /// The field whose title shows the order (bold); empty for none.
    QString orderField() const { return m_orderField; }

    /// The whole select text: base, " AND " + filter, " ORDER BY " + order.
    QString sql() const;
    /// Gives a closed dataset the select text and the filter's values; the
    /// caller opens it. Asks the table of each date range (addDateRange)
    /// whether a dated row lies outside it.
    void applyTo(Dataset& list) const;
    /// Reads `list` again with this query (an edit in progress is cancelled),
    /// back on the row whose key ("ISN") was current when the list still has
    /// it within its first kNearRows rows (ReopenAtCurrent). `beforeOpen`
    /// runs with the list closed.
    void reopen(Dataset& list, const std::function<void()>& beforeOpen = {}) const;

private:
    const ListOrder* find(const QString& field) const;
    QString sql(const QString& filterText) const;
    // The filter's text with its date condition served by no index, when
    // its dates take in every date of the table; else the text as it is.
    QString filterTextFor(Dataset& list) const;

    QString m_base;
    std::vector<ListOrder> m_orders;
    QString m_defaultField;
    QString m_orderField;
    SqlFragment m_filter;
    std::vector<DateRange> m_dateRanges;
};

/// Rows a list read again looks through for the row that was current: after
/// a change of order its place may be anywhere, and finding it reads every
/// row before it, so a row further down leaves the list at its top. A list's
/// first page (Dataset's page size): a title click reads no more rows than
/// the first screen needs, however long the list.
inline constexpr int kNearRows = 100;

/// Reads `list` again (an edit in progress is cancelled) after `setUp` has
/// run with it closed, back on the row whose key (`keyField`) was current
/// when the list has it within its first kNearRows rows; otherwise at the top.
void ReopenAtCurrent(Dataset& list, const std::function<void()>& setUp,
                     const QString& keyField = QStringLiteral("ISN"));

/// Sets `list`'s select statement to `select`'s text and its parameters.
void SetSelect(Dataset& list, const SqlFragment& select);

}  // namespace dx::data
