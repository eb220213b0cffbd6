/*
 * Adapts a Dataset to Qt's table model interface: rows are the dataset's rows read so far, and
 * columns are a resolved list of dataset field indexes. The constructor relays each dataset
 * notification to the matching begin/end model call, so views see resets, inserts, removals and
 * edits in step with the data. Columns are resolved again from the wanted names after every
 * dataset reset and on setColumns. Cell roles come from the dataset's text and values and from an
 * optional row styler, whose results may be cached for the span of a style pass. Reading more
 * pages and on-demand blobs happens inside fetchMore and data, and errors from them go to
 * errorOccurred unless the connection was lost.
 */
#include "data/DatasetModel.h"

#include <QFont>

#include "db/DbError.h"

namespace dx::data {

DatasetModel::DatasetModel(Dataset* dataset, QObject* parent)
    : QAbstractTableModel(parent), m_dataset(dataset) {
    // Columns are resolved even without a dataset, so m_columnFields starts empty and columnCount
    // is 0.
    resolveColumns();
    if (!dataset) return;
    // Between resetStarting and resetDone the rows are being rebuilt, so m_resetting makes
    // rowCount report 0 to any view that queries during the reset.
    connect(dataset, &Dataset::resetStarting, this, [this] {
        m_resetting = true;
        beginResetModel();
    });
    connect(dataset, &Dataset::resetDone, this, [this] {
        // The fields may differ after a reopen, so columns are resolved before endResetModel lets
        // views query again. Wanted names that were unknown before can match now.
        resolveColumns();
        m_resetting = false;
        endResetModel();
    });
    // The model's begin/end calls must pair exactly, so each before-signal opens a change under
    // the root parent and the matching after-signal closes it.
    connect(dataset, &Dataset::rowsAboutToBeAppended, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(dataset, &Dataset::rowsAppended, this, [this] { endInsertRows(); });
    connect(dataset, &Dataset::rowAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(dataset, &Dataset::rowInserted, this, [this] { endInsertRows(); });
    connect(dataset, &Dataset::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataset, &Dataset::rowRemoved, this, [this] { endRemoveRows(); });
    // A whole-row change marks every column of the row. With no columns there is no valid index
    // range, so nothing is emitted.
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        if (row >= 0 && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // setColumns may name a field twice, so every column that maps to it is refreshed. A field
    // that no column shows emits nothing.
    connect(dataset, &Dataset::fieldChanged, this, [this](int row, int field) {
        for (int c = 0; c < int(m_columnFields.size()); ++c)
            if (m_columnFields[c] == field) emit dataChanged(index(row, c), index(row, c));
    });
    // m_dataset is a QPointer, so it reads null after destruction and rowCount and data return
    // empty. Clearing the columns inside a reset makes columnCount 0 as well.
    connect(dataset, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_columnFields.clear();
        endResetModel();
    });
}

// The column set and order may change entirely, so views are reset rather than told about single
// columns.
void DatasetModel::setColumns(const QStringList& fields) {
    beginResetModel();
    m_wanted = fields;
    resolveColumns();
    endResetModel();
}

// With no wanted list, every visible field is shown in dataset order. Otherwise the names are
// looked up in their given order and any name without a field (index -1) is dropped. For example,
// wanted {"B","X","A"} over fields A,B gives the columns [1,0].
void DatasetModel::resolveColumns() {
    m_columnFields.clear();
    if (!m_dataset) return;
    if (m_wanted.isEmpty()) {
        for (int f = 0; f < m_dataset->fieldCount(); ++f)
            if (m_dataset->field(f).visible) m_columnFields.push_back(f);
        return;
    }
    for (const QString& name : m_wanted)
        if (const int f = m_dataset->fieldIndex(name); f >= 0) m_columnFields.push_back(f);
}

QStringList DatasetModel::columnFields() const {
    QStringList names;
    for (int f : m_columnFields) names << m_dataset->field(f).name;
    return names;
}

int DatasetModel::fieldOfColumn(int column) const {
    return column >= 0 && column < int(m_columnFields.size()) ? m_columnFields[column] : -1;
}

// A field the dataset lacks has index -1, which no column holds, so the result is -1. If a field
// is shown twice, the first column wins.
int DatasetModel::columnOfField(const QString& field) const {
    if (!m_dataset) return -1;
    const int f = m_dataset->fieldIndex(field);
    for (int c = 0; c < int(m_columnFields.size()); ++c)
        if (m_columnFields[c] == f) return c;
    return -1;
}

// Titles are keyed by the upper-case name, so they match in any case and survive re-resolving the
// columns. The header is refreshed only if the field is shown now.
void DatasetModel::setTitle(const QString& field, const QString& title) {
    m_titles.insert(field.toUpper(), title);
    const int c = columnOfField(field);
    if (c >= 0) emit headerDataChanged(Qt::Horizontal, c, c);
}

// A new styler may change any row, so the whole grid is marked changed.
void DatasetModel::setRowStyler(RowStyler styler) {
    m_styler = std::move(styler);
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_dataset || m_resetting) return 0;
    return m_dataset->rowCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columnFields.size());
}

// Passes may nest. The cache is dropped only when the outermost pass ends, and an end without a
// matching begin is ignored.
void DatasetModel::beginStylePass() { ++m_passDepth; }

void DatasetModel::endStylePass() {
    if (m_passDepth > 0 && --m_passDepth == 0) m_passStyles.clear();
}

// Inside a pass, the first call for a row runs the styler and caches the result, so the colour and
// font roles of every cell in that row share one styler run.
RowStyle DatasetModel::styleOf(int row) const {
    if (m_passDepth > 0) {
        const auto known = m_passStyles.constFind(row);
        if (known != m_passStyles.constEnd()) return *known;
    }
    RowStyle style;
    if (m_styler) m_styler(row, style);
    if (m_passDepth > 0) m_passStyles.insert(row, style);
    return style;
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    // A view may ask for a row past the dataset's count while rows change. Such a row gives an
    // empty value.
    if (!m_dataset || !index.isValid() || index.row() >= m_dataset->rowCount()) return {};
    const int f = fieldOfColumn(index.column());
    if (f < 0) return {};
    // Only the roles that read the value load blobs. If the load fails, the error is reported and
    // the role is still answered from what the dataset holds.
    if (m_dataset->field(f).onDemand &&
        (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::UserRole)) {
        // A blob column in a grid: the page's blobs come in one read.
        try {
            m_dataset->loadBlobsOfPage(index.row());
        } catch (const db::DbError& e) {
            // A lost connection reaches the user by its own path (db::SetLossHook).
            if (!dynamic_cast<const db::ConnectionLost*>(&e))
                emit const_cast<DatasetModel*>(this)->errorOccurred(e.message());
        }
    }
    switch (role) {
        case Qt::DisplayRole:
            return m_dataset->displayText(index.row(), f);
        case Qt::EditRole:
        case Qt::UserRole:
            return m_dataset->value(index.row(), f);
        case Qt::TextAlignmentRole:
            return int(m_dataset->field(f).effectiveAlignment());
        case Qt::BackgroundRole: {
            const QColor c = styleOf(index.row()).background;
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::ForegroundRole: {
            const QColor c = styleOf(index.row()).foreground;
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::FontRole: {
            // Without a styler, FontRole stays empty and the view keeps its own font.
            if (!m_styler || !styleOf(index.row()).bold) return {};
            QFont font;
            font.setBold(true);
            return font;
        }
        default:
            return {};
    }
}

// Vertical headers fall back to the base class, which numbers the rows.
QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int f = fieldOfColumn(section);
    if (f < 0) return {};
    const Field& field = m_dataset->field(f);
    switch (role) {
        case Qt::DisplayRole:
            // A title set through setTitle or setHeaderData takes precedence over the field's own
            // title.
            return m_titles.value(field.name.toUpper(), field.title());
        case Qt::UserRole:
            return field.name;
        case Qt::TextAlignmentRole:
            return int(field.effectiveAlignment());
        case Qt::FontRole: {
            QFont font;
            // Every header gets an explicit font with bold on or off, so a column that loses bold
            // repaints as normal.
            font.setBold(!m_boldTitle.isEmpty() && field.name.toUpper() == m_boldTitle);
            return font;
        }
        default:
            return {};
    }
}

void DatasetModel::setBoldTitle(const QString& field) {
    m_boldTitle = field.toUpper();
    // Both the old and the new bold column change, so every header is refreshed.
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

bool DatasetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                 int role) {
    // Only horizontal titles are editable. The title is stored under the field name, so it follows
    // the field to whatever column shows it.
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    const int f = fieldOfColumn(section);
    if (f < 0) return false;
    m_titles.insert(m_dataset->field(f).name.toUpper(), value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

// There is no ItemIsEditable flag, because the model is read-only.
Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const {
    // A view keeps calling fetchMore while this is true and stops once the dataset has read every
    // row.
    return !parent.isValid() && m_dataset && !m_dataset->allFetched();
}

// New rows reach views through the dataset's append signals, so this only starts the read. DbError
// and DataError are reported through errorOccurred, except a lost connection; any other exception
// propagates.
void DatasetModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !m_dataset) return;
    try {
        m_dataset->fetchMore();
    } catch (const db::DbError& e) {
        if (!dynamic_cast<const db::ConnectionLost*>(&e)) emit errorOccurred(e.message());
    } catch (const DataError& e) {
        emit errorOccurred(e.message());
    }
}

}  // namespace dx::data
