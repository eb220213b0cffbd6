/*
 * Exports what a database grid shows to a table file. ReadAllRows first pulls the rest of the
 * dataset's rows in pages under a cancellable progress dialog. TableOfGrid then turns the grid's
 * visible columns, in the order shown, and every fetched row into a report::Table. ExportGrid and
 * ExportGridTo chain the two and hand the table to SaveTable or WriteTable. Titles come from the
 * model's header, and values are read from the dataset.
 */
#include "widgets/GridExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProgressDialog>

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "db/DbError.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"

namespace dx::widgets {
namespace {

constexpr int kRowsPerRead = 1000;

// Example: a display format "0.00" gives 2 and "0" gives 0. With no format, a positive scale is
// used; otherwise the result is -1.
int decimalsOf(const data::Field& field) {
    const QString& f = field.displayFormat;
    const int dot = f.indexOf('.');
    if (dot >= 0) return int(f.size() - dot - 1);
    if (!f.isEmpty()) return 0;
    return field.scale > 0 ? field.scale : -1;
}

}  // namespace

bool ReadAllRows(QWidget* parent, data::Dataset& dataset) {
    if (!dataset.isOpen() || dataset.allFetched()) return true;
    // A range of 0 to 0 makes the dialog a busy indicator. Auto close and auto reset are off so
    // that setValue cannot hide or reset it.
    QProgressDialog dialog(QStringLiteral("Nolasa rindas..."), QStringLiteral("Atcelt"), 0, 0,
                           parent);
    dialog.setObjectName("ExportProgress");
    dialog.setWindowTitle(QStringLiteral("Eksports"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    try {
        while (!dataset.allFetched()) {
            if (dialog.wasCanceled()) return false;
            // A page that returns no rows ends the loop even if allFetched() is still false, so
            // the loop cannot spin.
            if (dataset.fetchMore(kRowsPerRead) == 0) break;
            dialog.setLabelText(QStringLiteral("Nolasītas %1 rindas...").arg(dataset.rowCount()));
            dialog.setValue(0);  // shows the dialog once its delay has passed
            // Until the dialog blocks the window, no command may start.
            QCoreApplication::processEvents(dialog.isVisible()
                                                ? QEventLoop::AllEvents
                                                : QEventLoop::ExcludeUserInputEvents);
        }
    } catch (const db::DbError& e) {
        Dialogs::databaseError(parent, e);
        return false;
    } catch (const data::DataError& e) {
        Dialogs::error(parent, e.message());
        return false;
    }
    // A cancel pressed during the last page still gives false.
    return !dialog.wasCanceled();
}

report::Table TableOfGrid(const DbGrid& grid) {
    report::Table table;
    data::DatasetModel* model = grid.datasetModel();
    data::Dataset* dataset = grid.dataset();
    if (!model || !dataset) return table;
    table.name = grid.window() ? grid.window()->windowTitle() : QString();
    const QHeaderView* header = grid.horizontalHeader();
    std::vector<int> fields;
    // Visual positions are mapped to logical ones so the columns follow the order the user sees.
    // Columns without a dataset field are skipped, so fields stays parallel to table.columns.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical)) continue;
        const int field = model->fieldOfColumn(logical);
        if (field < 0) continue;
        const data::Field& f = dataset->field(field);
        report::Column column;
        column.title = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        if (f.isNumeric()) {
            column.type = report::ColumnType::Number;
            column.decimals = decimalsOf(f);
        } else if (f.isDate()) {
            column.type = report::ColumnType::Date;
        }
        table.columns.push_back(column);
        fields.push_back(field);
    }
    for (int row = 0; row < dataset->rowCount(); ++row) {
        QVariantList values;
        values.reserve(int(fields.size()));
        for (size_t c = 0; c < fields.size(); ++c) {
            QVariant v = dataset->value(row, fields[c]);
            // A date column becomes DateTime as soon as one value has a time other than midnight,
            // and it stays so for the remaining rows.
            if (table.columns[c].type == report::ColumnType::Date &&
                v.typeId() == QMetaType::QDateTime && v.toDateTime().time() != QTime(0, 0))
                table.columns[c].type = report::ColumnType::DateTime;
            // Blob bytes are exported as UTF-8 text.
            if (dataset->field(fields[c]).isBlob() && v.typeId() == QMetaType::QByteArray)
                v = QString::fromUtf8(v.toByteArray());
            // Padding (request numbers are blank-padded to 15 characters)
            // means nothing in a spreadsheet cell.
            if (v.typeId() == QMetaType::QString && dataset->field(fields[c]).isText())
                v = v.toString().trimmed();
            values.append(v);
        }
        table.rows.push_back(std::move(values));
    }
    return table;
}

bool ExportGridTo(DbGrid& grid, TableFormat format, const QString& path) {
    data::Dataset* dataset = grid.dataset();
    // Without a dataset this returns false and shows no message.
    if (!dataset || !ReadAllRows(&grid, *dataset)) return false;
    return WriteTable(&grid, TableOfGrid(grid), format, path);
}

QString ExportGrid(DbGrid& grid, TableFormat format) {
    data::Dataset* dataset = grid.dataset();
    if (!dataset || !dataset->isOpen()) {
        Dialogs::information(&grid, QStringLiteral("Sarakstā nav datu, ko eksportēt."));
        return {};
    }
    if (!ReadAllRows(&grid, *dataset)) return {};
    // The window title is the proposed file name, or "Saraksts" when the grid has no window.
    const QString name = grid.window() ? grid.window()->windowTitle() : QStringLiteral("Saraksts");
    return SaveTable(&grid, TableOfGrid(grid), format, name);
}

}  // namespace dx::widgets
