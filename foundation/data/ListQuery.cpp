#include "data/ListQuery.h"

#include "data/Dataset.h"

namespace dx::data {

ListQuery::ListQuery(QString base, std::vector<ListOrder> orders, QString defaultField)
    : m_base(std::move(base)), m_orders(std::move(orders)), m_defaultField(defaultField.toUpper()) {
    m_orderField = find(m_defaultField) ? m_defaultField : QString();
}

const ListOrder* ListQuery::find(const QString& field) const {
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

QString ListQuery::sql() const {
    QString text = m_base;
    if (!m_filter.text.isEmpty()) text += " AND " + m_filter.text;
    const QString order = orderText();
    if (!order.isEmpty()) text += " ORDER BY " + order;
    return text;
}

void ListQuery::applyTo(Dataset& list) const {
    list.setSelectSql(sql());
    for (auto it = m_filter.params.cbegin(); it != m_filter.params.cend(); ++it)
        list.setParam(it.key(), it.value());
}

void ListQuery::reopen(Dataset& list, const std::function<void()>& beforeOpen) const {
    ReopenAtCurrent(list, [&] {
        applyTo(list);
        if (beforeOpen) beforeOpen();
    });
}

void ReopenAtCurrent(Dataset& list, const std::function<void()>& setUp) {
    if (list.isEditing()) list.cancel();
    const QVariant current =
        list.isOpen() && list.currentRow() >= 0 ? list.value("ISN") : QVariant();
    list.close();
    setUp();
    list.open();
    // (A new record never saved has no key to come back to.)
    if (!current.isNull() && current.toInt() >= 1) list.locate("ISN", current, kNearRows);
}

}  // namespace dx::data
