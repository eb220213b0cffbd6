#pragma once

// The sales request printout and the printout of any list as shown.
#include <QImage>
#include <QString>
#include <vector>

#include "report/Definition.h"
#include "report/Rows.h"

namespace dx::db {
class Database;
}

namespace dx::offers {

/// The organisation's details of the sales printouts (N_ISI).
struct OrganisationLines {
    QString name, address, phone, fax;
    QImage logo;
};

struct SalesRequestPrintout {
    OrganisationLines organisation;
    /// One row of the request with KLIENTS, ADRESE, TELEFONS, PERSONA, DATUMS,
    /// LAIKS, PIETEICEJS, Izpilditajs, PLAN_DAT, PLAN_LAIKS, PIEZIMES; none
    /// when the request is not there.
    report::Rows rows;
};

/// Throws db::DbError.
OrganisationLines ReadOrganisationLines(db::Database& db);
SalesRequestPrintout ReadSalesRequestPrintout(db::Database& db, int request);

/// `TPrRealizPiet` "Pieteikums realizācijas daļai".
report::Definition SalesRequestReport(const OrganisationLines& organisation);

/// One column of a list printout: its title, the field (its value already
/// the text shown), its width in any unit (only the widths' ratios count).
struct ListColumn {
    QString title;
    QString field;
    double width = 1;
    Qt::Alignment align = Qt::AlignLeft;
};

/// `TPrRealizPietSaraksts`: `title` over the columns, one line per row, the
/// columns' widths in the ratios given, filling the page's width. More than
/// seven columns print on a landscape page.
report::Definition ListReport(const QString& title, const std::vector<ListColumn>& columns);

}  // namespace dx::offers
