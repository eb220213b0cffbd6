#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace dx::data {
class Dataset;
}
namespace dx::db {
class Statement;
}
namespace dx::util {
class Progress;
}

namespace dx::report {

/// The rows a report prints, held in memory: field names (case-insensitive)
/// and one list of values per row. Read from the database on the GUI thread
/// (fromDataset, fromStatement), so that laying out and writing may happen
/// on a worker thread.
class Rows {
public:
    Rows() = default;
    explicit Rows(const QStringList& fields);

    void append(QVariantList values);
    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const QStringList& fields() const { return m_fields; }
    /// The index of a field, or -1.
    int fieldIndex(const QString& field) const;
    /// A row's value; null for an unknown field.
    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int field) const { return m_rows.at(row).value(field); }
    const QVariantList& row(int index) const { return m_rows.at(index); }

    /// Every row of an open dataset from the first (read on as needed), with
    /// `fields` (every field when empty). A dataset that is not open gives no
    /// rows. The dataset's current row stays where it was.
    static Rows fromDataset(data::Dataset& dataset, const QStringList& fields = {});
    /// The current row of a dataset only.
    static Rows fromCurrentRow(data::Dataset& dataset, const QStringList& fields = {});
    /// Every row of an executed statement, read to its end.
    static Rows fromStatement(db::Statement& statement);

private:
    QStringList m_fields;
    QHash<QString, int> m_index;  // upper-case name -> column
    std::vector<QVariantList> m_rows;
};

}  // namespace dx::report
