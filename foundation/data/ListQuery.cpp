/*
 * Builds a list's select text from a base statement, the filter's fragment and one offered order,
 * and gives it with the filter's values to a dataset. The chosen order is kept in m_orderField,
 * which holds either the field of an offered order or nothing; sortBy and restoreOrder set it,
 * while orderText and sql read it. ReopenAtCurrent wraps the hand-over so that the former current
 * row is found again.
 */
#include "data/ListQuery.h"

#include <QRegularExpression>

#include "data/Dataset.h"
#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace dx::data {

ListQuery::ListQuery(QString base, std::vector<ListOrder> orders, QString defaultField)
    : m_base(std::move(base)), m_orders(std::move(orders)), m_defaultField(defaultField.toUpper()) {
    // A default that no order offers leaves the field empty, so sql adds no ORDER BY.
    m_orderField = find(m_defaultField) ? m_defaultField : QString();
}

const ListOrder* ListQuery::find(const QString& field) const {
    // Upper case because ListOrder::field is kept upper case, so "name" finds "NAME". The first
    // order with that field wins.
    const QString wanted = field.toUpper();
    for (const ListOrder& order : m_orders)
        if (order.field == wanted) return &order;
    return nullptr;
}

bool ListQuery::sortBy(const QString& field) {
    const ListOrder* order = find(field);
    if (!order) return false;
    m_orderField = order->field;
    return true;
}

void ListQuery::restoreOrder(const QString& stored) {
    // Reset first, so a stored text that matches nothing leaves the default order.
    m_orderField = find(m_defaultField) ? m_defaultField : QString();
    const QString text = stored.trimmed();
    for (const ListOrder& order : m_orders)
        if (order.sql.compare(text, Qt::CaseInsensitive) == 0 ||
            order.formerSql.contains(text, Qt::CaseInsensitive)) {
            m_orderField = order.field;
            return;
        }
}

QString ListQuery::orderText() const {
    const ListOrder* order = find(m_orderField);
    return order ? order->sql : QString();
}

QString ListQuery::sql() const { return sql(m_filter.text); }

QString ListQuery::sql(const QString& filterText) const {
    QString text = m_base;
    // The base ends in a WHERE clause: base "... WHERE X = 1", filter "A = :A" and order "NAME"
    // give "... WHERE X = 1 AND A = :A ORDER BY NAME".
    if (!filterText.isEmpty()) text += " AND " + filterText;
    const QString order = orderText();
    if (!order.isEmpty()) text += " ORDER BY " + order;
    return text;
}

QString ListQuery::filterTextFor(Dataset& list) const {
    QString text = m_filter.text;
    for (const DateRange& r : m_dateRanges) {
        const QVariant from = m_filter.params.value(r.fromParam);
        const QVariant to = m_filter.params.value(r.toParam);
        if (!from.toDate().isValid() || !to.toDate().isValid()) continue;
        // Whether a row's date lies outside the range, each side asked on its
        // own, so that the server looks only at the date index from that end
        // (from the earliest date on: rows without one come first in it).
        db::Database& db = list.database();
        // The probe reads the table itself, so a qualified column such as "L.D" is asked for as
        // "D".
        const QString column = r.column.section('.', -1);
        auto anyRow = [&](const QString& condition, const QVariantMap& values) {
            db::Statement st(
                db, db.readTransaction(),
                QStringLiteral("SELECT FIRST 1 1 FROM %1 WHERE %2").arg(r.table, condition));
            for (auto it = values.cbegin(); it != values.cend(); ++it) st.set(it.key(), it.value());
            st.execute();
            const bool found = st.next();
            st.close();
            return found;
        };
        // A row after the upper date means the range does not cover the table, so its indexed
        // condition stays.
        if (anyRow(column + " > :D_TO", {{"D_TO", to}})) continue;
        if (anyRow(column + " < :D_FROM AND " + column + " >= :D_EARLIEST",
                   {{"D_FROM", from}, {"D_EARLIEST", QDate(1, 1, 1)}}))
            continue;
        // "DATUMS + 0" is the same date, and no index's key.
        const QRegularExpression condition(
            QStringLiteral("(?<![\\w.$])(%1)(?=\\s*(?:between|>=|<=)\\s*:(?:%2|%3)\\b)")
                .arg(QRegularExpression::escape(r.column), QRegularExpression::escape(r.fromParam),
                     QRegularExpression::escape(r.toParam)),
            QRegularExpression::CaseInsensitiveOption);
        // Only the column as written, not part of a longer name and followed by between, >= or <=
        // and one of the range's parameters, becomes "column + 0": "L.D between :F and :T" turns
        // into "L.D + 0 between :F and :T".
        text.replace(condition, QStringLiteral("\\1 + 0"));
    }
    return text;
}

void ListQuery::applyTo(Dataset& list) const {
    SetSelect(list, {sql(filterTextFor(list)), m_filter.params});
}

void ListQuery::reopen(Dataset& list, const std::function<void()>& beforeOpen) const {
    ReopenAtCurrent(list, [&] {
        applyTo(list);
        if (beforeOpen) beforeOpen();
    });
}

void ReopenAtCurrent(Dataset& list, const std::function<void()>& setUp, const QString& keyField) {
    if (list.isEditing()) list.cancel();
    // With the list closed or without a current row, nothing is looked for after opening.
    const QVariant current =
        list.isOpen() && list.currentRow() >= 0 ? list.value(keyField) : QVariant();
    list.close();
    setUp();
    list.open();
    // (A new record never saved has no key to come back to.)
    if (!current.isNull() && current.toInt() >= 1) list.locate(keyField, current, kNearRows);
}

void SetSelect(Dataset& list, const SqlFragment& select) {
    list.setSelectSql(select.text);
    for (auto it = select.params.cbegin(); it != select.params.cend(); ++it)
        list.setParam(it.key(), it.value());
}

}  // namespace dx::data
