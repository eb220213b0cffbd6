#pragma once

#include <QMenu>
#include <QPointer>
#include <QTableView>

#include "data/DatasetModel.h"

class QAction;

namespace dx::widgets {

/// A read-only grid over a dataset: whole rows are selected, the selected
/// row is the dataset's current row (both ways; while the dataset edits a
/// row the selection stays on it), rows are read as the grid scrolls, a click
/// on a column title is reported with the column's field, rows may be
/// coloured by a handler, and the column layout (order, widths, visibility,
/// titles) is saved and restored in the settings store under the grid's
/// objectName. Errors met while reading rows are shown as system errors.
///
/// Its context menu holds the owner's commands (setContextMenu) and the
/// export of what it shows to XLSX or CSV ("miEksportsXlsx",
/// "miEksportsCsv"): the columns as shown, every row of the list.
/// Whether the cell's text is wider than the cell shows.
bool IsCut(const QTableView& grid, const QModelIndex& index);

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    /// Shows a dataset (not owned); nullptr shows nothing.
    void setDataset(data::Dataset* dataset);
    data::Dataset* dataset() const { return m_dataset; }
    data::DatasetModel* datasetModel() const { return m_model; }

    /// The fields shown as columns, in order (empty: every visible field).
    void setColumns(const QStringList& fields);
    void setColumnTitle(const QString& field, const QString& title);
    /// The columns shown, in order, each with its title: (field, title).
    void setTitledColumns(const QList<std::pair<QString, QString>>& columns);
    void setRowStyler(data::DatasetModel::RowStyler styler);

    /// The owner's commands, shown in the context menu above the export
    /// commands (not owned).
    void setContextMenu(QMenu* menu) { m_ownMenu = menu; }
    /// The menu the context menu shows now: the owner's commands and the
    /// exports (owned by the caller).
    QMenu* makeContextMenu();

    /// Writes the column layout to the settings store (section "GridSetup").
    void saveLayout() const;
    /// Applies a stored layout; one stored for another column set is ignored.
    void restoreLayout();
    /// Fits the columns to rows firstRow..lastRow (at most 50 of them) and
    /// their titles, up to a limit: the first time a list is read while the
    /// grid shows and no layout was stored, exactly; otherwise (`widenOnly`,
    /// a stored layout, later readings) only widening a column whose width
    /// would cut a value or its title.
    void fitColumns(int firstRow, int lastRow, bool widenOnly);
    int neededWidth(int column, int firstRow, int lastRow) const;

signals:
    /// A column title was clicked.
    void titleClicked(const QString& field, int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

protected:
    /// A cell whose text is cut shows the whole text as its tooltip.
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// The width of a cell's text in the grid's font: a list repeats its
    /// dates, names and numbers, so each text is measured once.
    int textWidth(const QString& text) const;
    void selectCurrentRow();
    void onGridRowChanged(const QModelIndex& current);
    void showError(const QString& message);

    QPointer<data::Dataset> m_dataset;
    QPointer<data::DatasetModel> m_model;
    QStringList m_columns;
    QHash<QString, QString> m_titles;
    data::DatasetModel::RowStyler m_styler;
    std::vector<QMetaObject::Connection> m_connections;
    bool m_syncing = false;
    bool m_columnsFitted = false;
    mutable QHash<QString, int> m_textWidths;
    QPointer<QMenu> m_ownMenu;
    QAction* m_exportXlsx = nullptr;
    QAction* m_exportCsv = nullptr;
};

}  // namespace dx::widgets
