#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "data/Dataset.h"

namespace dx::data {

/// How a grid row is drawn; an invalid colour keeps the grid's own.
struct RowStyle {
    QColor background;
    QColor foreground;
    bool bold = false;
};

/// A read-only table model over a dataset: one row per row read so far, one
/// column per chosen field. It reads further pages when a view scrolls to the
/// end (canFetchMore/fetchMore) and follows every change of the dataset.
///
/// Roles: DisplayRole is the field's display text, EditRole the value,
/// TextAlignmentRole the field's alignment, Background/Foreground/FontRole
/// come from the row styler. Horizontal header: DisplayRole the title,
/// Qt::UserRole the field name (the grid layout store keys columns by it).
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowStyler = std::function<void(int row, RowStyle& style)>;

    /// The dataset is not owned and may be destroyed first.
    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }

    /// The fields shown, in this order; empty: every visible field. Unknown
    /// names are skipped until a dataset with such a field is opened.
    void setColumns(const QStringList& fields);
    /// The field names of the columns shown now.
    QStringList columnFields() const;
    /// The dataset field index shown in a column, or -1.
    int fieldOfColumn(int column) const;
    /// The column showing a field, or -1.
    int columnOfField(const QString& field) const;
    /// A title for a field's column (kept across reopening).
    void setTitle(const QString& field, const QString& title);

    void setRowStyler(RowStyler styler);
    /// Between these two calls (a view painting its rows) the styler runs
    /// once per row for all of the row's cells and roles; outside them it runs
    /// for every call, so a style always follows what the styler reads.
    void beginStylePass();
    void endStylePass();
    /// Draws one field's title in bold (the column the list is sorted by);
    /// every other title is normal. An empty name makes them all normal.
    void setBoldTitle(const QString& field);
    QString boldTitle() const { return m_boldTitle; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    /// A database error while reading rows for a view.
    void errorOccurred(const QString& message);

private:
    void resolveColumns();
    RowStyle styleOf(int row) const;

    QPointer<Dataset> m_dataset;
    QStringList m_wanted;              // the chosen fields, or empty
    std::vector<int> m_columnFields;   // dataset field index per column
    QHash<QString, QString> m_titles;  // upper-case field name -> title
    QString m_boldTitle;               // upper-case field name, or empty
    RowStyler m_styler;
    mutable QHash<int, RowStyle> m_passStyles;  // rows styled in the current pass
    int m_passDepth = 0;
    bool m_resetting = false;
};

}  // namespace dx::data
