#include "widgets/DbGrid.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <limits>

#include "widgets/Dialogs.h"
#include "widgets/GridExport.h"
#include "widgets/Looks.h"
#include "widgets/WindowSettings.h"

namespace dx::widgets {
namespace {

/// Digits with at most a sign, separators and a decimal point: a number as
/// a list shows it (amounts "1 234.50", padded request numbers).
bool IsNumberText(const QString& text) {
    bool digit = false;
    for (const QChar ch : text) {
        if (ch.isDigit())
            digit = true;
        else if (ch != QLatin1Char('.') && ch != QLatin1Char(',') && ch != QLatin1Char('-') &&
                 !ch.isSpace())
            return false;
    }
    return digit;
}

}  // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    // A selected row would mark every title (the header draws the sections
    // of selected cells bold): only the sorted column's title is bold.
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(true);
    // No empty room at the right: the last column takes what the others leave.
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (m_model)
            emit titleClicked(m_model->headerData(logical, Qt::Horizontal, Qt::UserRole).toString(),
                              logical);
    });
    m_exportXlsx = new QAction(QStringLiteral("Eksportēt uz XLSX..."), this);
    m_exportXlsx->setObjectName("miEksportsXlsx");
    m_exportCsv = new QAction(QStringLiteral("Eksportēt uz CSV..."), this);
    m_exportCsv->setObjectName("miEksportsCsv");
    m_exportXlsx->setIcon(ThemeIcon("x-office-spreadsheet"));
    m_exportCsv->setIcon(ThemeIcon("text-x-generic"));
    connect(m_exportXlsx, &QAction::triggered, this,
            [this] { ExportGrid(*this, TableFormat::Xlsx); });
    connect(m_exportCsv, &QAction::triggered, this,
            [this] { ExportGrid(*this, TableFormat::Csv); });
}

QMenu* DbGrid::makeContextMenu() {
    auto* menu = new QMenu(this);
    if (m_ownMenu && !m_ownMenu->actions().isEmpty()) {
        menu->addActions(m_ownMenu->actions());
        menu->addSeparator();
    }
    const bool rows = m_dataset && m_dataset->isOpen() && !m_dataset->isEditing();
    m_exportXlsx->setEnabled(rows);
    m_exportCsv->setEnabled(rows);
    menu->addAction(m_exportXlsx);
    menu->addAction(m_exportCsv);
    return menu;
}

void DbGrid::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void DbGrid::setDataset(data::Dataset* dataset) {
    for (auto& c : m_connections) disconnect(c);
    m_connections.clear();
    QPointer<data::DatasetModel> previous = m_model;
    m_dataset = dataset;
    m_model = dataset ? new data::DatasetModel(dataset, this) : nullptr;
    if (m_model) {
        m_model->setColumns(m_columns);
        for (auto it = m_titles.begin(); it != m_titles.end(); ++it)
            m_model->setTitle(it.key(), it.value());
        if (m_styler) m_model->setRowStyler(m_styler);
        m_connections.push_back(
            connect(m_model, &data::DatasetModel::errorOccurred, this, &DbGrid::showError));
    }
    setModel(m_model);
    if (previous) previous->deleteLater();
    if (!dataset) return;
    m_connections.push_back(
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { onGridRowChanged(current); }));
    m_connections.push_back(
        connect(dataset, &data::Dataset::currentRowChanged, this, &DbGrid::selectCurrentRow));
    // The model is connected first, so it has taken the new rows by then.
    m_connections.push_back(
        connect(dataset, &data::Dataset::resetDone, this, &DbGrid::selectCurrentRow));
    m_connections.push_back(connect(dataset, &data::Dataset::resetDone, this,
                                    [this] { fitColumns(0, std::numeric_limits<int>::max(), false); }));
    m_connections.push_back(connect(m_model, &QAbstractItemModel::rowsInserted, this,
                                    [this](const QModelIndex&, int first, int last) {
                                        if (m_columnsFitted) fitColumns(first, last, true);
                                    }));
    m_connections.push_back(
        connect(dataset, &data::Dataset::errorOccurred, this, &DbGrid::showError));
    selectCurrentRow();
}

void DbGrid::setColumns(const QStringList& fields) {
    m_columns = fields;
    if (m_model) m_model->setColumns(fields);
    selectCurrentRow();
}

void DbGrid::setTitledColumns(const QList<std::pair<QString, QString>>& columns) {
    QStringList fields;
    for (const auto& c : columns) fields << c.first;
    setColumns(fields);
    for (const auto& [field, title] : columns) setColumnTitle(field, title);
}

void DbGrid::setColumnTitle(const QString& field, const QString& title) {
    m_titles.insert(field, title);
    if (m_model) m_model->setTitle(field, title);
}

void DbGrid::paintEvent(QPaintEvent* event) {
    // Each painted row asks its styler once, not once per cell and role.
    const QPointer<data::DatasetModel> model = m_model;
    if (model) model->beginStylePass();
    QTableView::paintEvent(event);
    if (model) model->endStylePass();
}

void DbGrid::setRowStyler(data::DatasetModel::RowStyler styler) {
    m_styler = std::move(styler);
    if (m_model) m_model->setRowStyler(m_styler);
}

void DbGrid::saveLayout() const { SaveGridLayout(*this); }

void DbGrid::restoreLayout() {
    // A layout the user left wins over widths from the content; values
    // longer than its widths still widen their columns (fitColumns).
    if (RestoreGridLayout(*this)) m_columnsFitted = true;
}

int DbGrid::neededWidth(int column, int firstRow, int lastRow) const {
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 4;
    // The title is never cut either.
    const QFontMetrics titles(horizontalHeader()->font());
    int width = titles.horizontalAdvance(
                    m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) +
                2 * margins;
    int longestNumber = 0;
    bool numbersOnly = true;
    for (int r = firstRow; r <= lastRow; ++r) {
        const QString text = m_model->index(r, column).data(Qt::DisplayRole).toString();
        width = std::max(width, textWidth(text) + margins);
        if (numbersOnly && !text.trimmed().isEmpty()) {
            numbersOnly = IsNumberText(text);
            longestNumber = std::max<int>(longestNumber, text.trimmed().size());
        }
    }
    // Numbers grow further down a list (requests 1 to 99 first, 100 and more
    // later): a column of numbers keeps room for two more digits.
    if (numbersOnly && longestNumber > 0)
        width = std::max(
            width, fontMetrics().horizontalAdvance(QString(longestNumber + 2, QLatin1Char('0'))) +
                       margins);
    return width;
}

int DbGrid::textWidth(const QString& text) const {
    auto found = m_textWidths.constFind(text);
    if (found != m_textWidths.cend()) return *found;
    // Bounded: a long list's distinct texts are not all kept.
    if (m_textWidths.size() > 5000) m_textWidths.clear();
    return *m_textWidths.insert(text, fontMetrics().horizontalAdvance(text));
}

void DbGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) m_textWidths.clear();
    QTableView::changeEvent(event);
}

void DbGrid::fitColumns(int firstRow, int lastRow, bool widenOnly) {
    // The first list the user sees decides, not one a window reads before
    // it is shown.
    if (!m_model || !isVisible()) return;
    // Wide enough for the rows' texts (the first ones, or those just read)
    // and the titles, none wider than a third of a usual screen; a longer
    // text shows whole as a tooltip.
    constexpr int kWidest = 380;
    constexpr int kRowsMeasured = 50;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min({lastRow, m_model->rowCount() - 1, firstRow + kRowsMeasured - 1});
    const bool first = !m_columnsFitted && !widenOnly;
    if (!widenOnly) m_columnsFitted = true;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        const int width = std::min(neededWidth(c, firstRow, lastRow), kWidest);
        // Once fitted, or laid out by the user, a column only widens: to
        // show a value whole that its width would cut.
        if (first || width > columnWidth(c)) setColumnWidth(c, width);
    }
}

void DbGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    // Rows read while the grid was hidden: no value or title of theirs is cut
    // when it shows (the widths it has are kept otherwise).
    if (m_model) fitColumns(0, std::numeric_limits<int>::max(), true);
}

bool DbGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
        if (!text.isEmpty() && IsCut(*this, index)) {
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QTableView::viewportEvent(event);
}

bool IsCut(const QTableView& grid, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    // The cell's text margins, as the item delegate leaves them.
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    return grid.fontMetrics().horizontalAdvance(text) + margins > grid.visualRect(index).width();
}

void DbGrid::selectCurrentRow() {
    if (!m_dataset || !m_model || m_syncing) return;
    m_syncing = true;
    const int row = m_dataset->currentRow();
    if (row < 0) {
        selectionModel()->clear();
    } else {
        const int column = std::max(currentIndex().column(), 0);
        const QModelIndex index =
            m_model->index(row, std::min(column, std::max(m_model->columnCount() - 1, 0)));
        selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    m_syncing = false;
}

void DbGrid::onGridRowChanged(const QModelIndex& current) {
    if (m_syncing || !m_dataset || !current.isValid()) return;
    // The grid has selected what the user chose (several rows where the grid
    // allows it); the dataset only follows.
    m_syncing = true;
    const bool moved = m_dataset->setCurrentRow(current.row());
    m_syncing = false;
    if (!moved) selectCurrentRow();
}

void DbGrid::showError(const QString& message) {
    // Reported after the painting or scrolling that met it has finished.
    QTimer::singleShot(0, this, [this, message] { Dialogs::systemError(this, message); });
}

}  // namespace dx::widgets
