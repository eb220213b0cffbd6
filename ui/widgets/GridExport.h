#pragma once

#include "report/TableExport.h"
#include "widgets/TableFiles.h"

class QWidget;

namespace dx::data {
class Dataset;
}

namespace dx::widgets {

class DbGrid;

/// Reads every row of an open dataset (the rest beyond what is fetched)
/// page by page on this thread, keeping the windows painting; after half a
/// second a dialog "ExportProgress" shows the rows read and offers "Atcelt".
/// False when cancelled; a database error is shown as a system error and
/// gives false too.
bool ReadAllRows(QWidget* parent, data::Dataset& dataset);

/// What `grid` shows as a table: its columns in the order shown (hidden ones
/// left out) with their titles, and every row read so far in the list's
/// order. Numbers stay numbers, dates dates.
report::Table TableOfGrid(const DbGrid& grid);

/// The grid's export command: reads every row of its list, then asks where
/// to save and writes the file. Returns the path written, or empty.
QString ExportGrid(DbGrid& grid, TableFormat format);

/// The same to a known path, without asking; true when written.
bool ExportGridTo(DbGrid& grid, TableFormat format, const QString& path);

}  // namespace dx::widgets
