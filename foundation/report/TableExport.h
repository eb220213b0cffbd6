#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "report/Definition.h"
#include "report/Rows.h"

namespace dx::util {
class Progress;
}

namespace dx::report {

enum class ColumnType {
    Text,
    Number,    ///< `decimals` places shown (-1: as many as the value has)
    Date,      ///< "dd.mm.yyyy"
    DateTime,  ///< "dd.mm.yyyy hh:mm"
    Duration,  ///< hours; a time value "h:mm" in a spreadsheet
};

struct Column {
    QString title;
    ColumnType type = ColumnType::Text;
    int decimals = -1;
};

/// Rows of values under titled columns, as a spreadsheet receives them.
/// `totals` (when not empty) is one more row of computed values, written in
/// bold under the rows.
struct Table {
    QString name;  ///< the sheet's name
    std::vector<Column> columns;
    std::vector<QVariantList> rows;
    QVariantList totals;
};

/// The text of a value as the CSV file holds it: numbers with "." as the
/// decimal separator, dates "dd.mm.yyyy", durations "h:mm".
QString CsvText(const QVariant& value, const Column& column);

/// Writes the table as CSV: UTF-8 with a byte-order mark (so spreadsheet
/// programs take it for UTF-8), ";" between values, CR LF after each row,
/// a value holding ";", '"', CR or LF quoted with its quotes doubled
/// (RFC 4180). The titles come first. Whole or not at all (WriteError,
/// Cancelled as for WritePdf).
void WriteCsv(const Table& table, const QString& path, util::Progress* progress = nullptr);

/// Writes the table as an XLSX workbook of one sheet: titles in bold, text
/// as text, numbers as numbers, dates as dates, durations as times, the
/// totals as numbers. Whole or not at all.
void WriteXlsx(const Table& table, const QString& path, util::Progress* progress = nullptr);

/// The rows of a report as a table, so that it filters and pivots: first a
/// column per group whose value the detail band does not print (titled by
/// the group's caption, or its key), then one per field item of the detail
/// band, left to right, titled by the column header's caption above it
/// joined with the item's own caption where it has one (or the field's
/// name), typed by the item's format. Every title is unique: a repeated one
/// gets its field's name in brackets. Totals under the columns whose field
/// the summary sums over the report.
Table TableOfReport(const Definition& definition, const Rows& rows);

}  // namespace dx::report
