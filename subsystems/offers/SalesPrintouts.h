#pragma once

#include <QString>

class QWidget;

namespace dx::db {
class Database;
}
namespace dx::widgets {
class DbGrid;
}

namespace dx::offers {

/// The offer of one sales execution sheet, previewed; "Atskaite ir tukša!"
/// when the sheet is not there. False when nothing was shown.
bool PreviewOffer(QWidget* parent, db::Database& db, int sheet, bool withTotal);

/// "Pieteikums realizācijas daļai" of one sales request, previewed.
bool PreviewSalesRequest(QWidget* parent, db::Database& db, int request);

/// A list's printout: every row of the grid's dataset (read to its end, as
/// filtered and sorted), its visible columns in the order shown with their
/// titles and relative widths, each cell's text as the grid shows it.
bool PreviewList(QWidget* parent, const QString& title, widgets::DbGrid& grid);

}  // namespace dx::offers
