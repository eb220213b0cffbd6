/*
 * Builds a list's SELECT text from a base, a filter and a sort, and loads it with the filter's
 * parameters into a dataset.
 */
#include "service/ListStatement.h"

#include "data/Dataset.h"

namespace dx::service {

QString ListStatement(const QString& base, const QString& where, const QString& order) {
    QString sql = base;
    // Joined with AND, so the base must already end inside a WHERE clause.
    if (!where.isEmpty()) sql += " AND " + where;
    if (!order.isEmpty()) sql += " ORDER BY " + order;
    return sql;
}

void SetListStatement(data::Dataset& list, const QString& base, const SqlFragment& filter,
                      const QString& order) {
    list.setSelectSql(ListStatement(base, filter.text, order));
    for (auto it = filter.params.cbegin(); it != filter.params.cend(); ++it)
        list.setParam(it.key(), it.value());
}

}  // namespace dx::service
