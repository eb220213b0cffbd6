#pragma once

// The sales request printout and the printout of any list as shown.
#include <QImage>
#include <QString>
#include <vector>

#include "core/Organisation.h"
#include "report/Definition.h"
#include "report/Rows.h"

namespace dx::db {
class Database;
}

namespace dx::offers {

/// The organisation's details of the sales printouts (N_ISI).
struct SalesRequestPrintout {
    core::Organisation organisation;
    /// One row of the request with KLIENTS, ADRESE, TELEFONS, PERSONA, DATUMS,
    /// LAIKS, PIETEICEJS, Izpilditajs, PLAN_DAT, PLAN_LAIKS, PIEZIMES; none
    /// when the request is not there.
    report::Rows rows;
};

/// Throws db::DbError.
SalesRequestPrintout ReadSalesRequestPrintout(db::Database& db, int request);

/// `TPrRealizPiet` "Pieteikums realizācijas daļai".
report::Definition SalesRequestReport(const core::Organisation& organisation);

/// One column of a list printout: its title, the field (its value already
/// the text shown), its width in any unit (only the widths' ratios count).
struct ListColumn {
    QString title;
    QString field;
    double width = 1;
    Qt::Alignment align = Qt::AlignLeft;
};

/// The printed widths (mm) of list columns over `pageWidth`: in the ratios
/// given, except that no column is narrower than its title or the longest
/// word of its cells in `rows` (a time or a date is never broken inside);
/// the room they take comes from the wider columns. Only when even that does
/// not fit are the columns in the ratios of those least widths.
std::vector<double> ListColumnWidths(const std::vector<ListColumn>& columns,
                                     const report::Rows& rows, double pageWidth);

/// `TPrRealizPietSaraksts`: `title` over the columns, one line per row, the
/// columns' widths as `ListColumnWidths` gives them, filling the page's
/// width. More than seven columns print on a landscape page.
report::Definition ListReport(const QString& title, const std::vector<ListColumn>& columns,
                              const report::Rows& rows);

}  // namespace dx::offers
