/*
 * Holds a report's rows in memory as a list of field names, a case-insensitive index from name to
 * column, and one list of values per row. The constructor builds the index, append pads each row
 * to the field count, and the static builders copy rows from a dataset or a statement into a new
 * instance.
 */
#include "report/Rows.h"

#include "data/Dataset.h"
#include "db/Statement.h"

namespace dx::report {

Rows::Rows(const QStringList& fields) : m_fields(fields) {
    // Names are stored upper-cased; for two names equal but for case, insert keeps the later
    // column.
    for (int i = 0; i < fields.size(); ++i) m_index.insert(fields[i].toUpper(), i);
}

void Rows::append(QVariantList values) {
    while (values.size() < m_fields.size()) values.append(QVariant());
    m_rows.push_back(std::move(values));
}

int Rows::fieldIndex(const QString& field) const { return m_index.value(field.toUpper(), -1); }

QVariant Rows::value(int row, const QString& field) const {
    const int f = fieldIndex(field);
    // The row must exist (at throws otherwise); a field past the row's end gives a null value.
    return f < 0 ? QVariant() : m_rows.at(row).value(f);
}

namespace {

QStringList chosenFields(data::Dataset& dataset, const QStringList& fields) {
    return fields.isEmpty() ? dataset.fieldNames() : fields;
}

QVariantList rowValues(data::Dataset& dataset, int row, const QStringList& fields) {
    QVariantList values;
    values.reserve(fields.size());
    for (const QString& f : fields)
        values.append(dataset.fieldIndex(f) < 0 ? QVariant() : dataset.value(row, f));
    return values;
}

}  // namespace

Rows Rows::fromDataset(data::Dataset& dataset, const QStringList& fields) {
    const QStringList names = chosenFields(dataset, fields);
    Rows rows(names);
    if (!dataset.isOpen()) return rows;
    for (int row = 0;; ++row) {
        // At the end of the fetched rows, more are fetched; the loop ends when the dataset reports
        // all rows fetched or a fetch adds none.
        if (row >= dataset.rowCount() && (dataset.allFetched() || dataset.fetchMore() == 0)) break;
        rows.append(rowValues(dataset, row, names));
    }
    return rows;
}

Rows Rows::fromCurrentRow(data::Dataset& dataset, const QStringList& fields) {
    const QStringList names = chosenFields(dataset, fields);
    Rows rows(names);
    if (dataset.isOpen() && dataset.currentRow() >= 0)
        rows.append(rowValues(dataset, dataset.currentRow(), names));
    return rows;
}

Rows Rows::fromStatement(db::Statement& statement) {
    QStringList names;
    for (int i = 0; i < statement.columnCount(); ++i) names << statement.field(i).name;
    Rows rows(names);
    while (statement.next()) {
        QVariantList values;
        values.reserve(names.size());
        for (int i = 0; i < names.size(); ++i) values.append(statement.value(i));
        rows.append(std::move(values));
    }
    return rows;
}

}  // namespace dx::report
