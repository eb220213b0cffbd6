#pragma once

// The requests report: the service (or sales) requests the request filter
// chooses, with the filter's choices in the title.
#include <QImage>
#include <QString>

#include "report/Definition.h"
#include "report/Rows.h"
#include "service/logic/RequestFilter.h"

namespace dx::db {
class Database;
}

namespace dx::reports {

/// The statement of the requests of `mode` that have an executor, narrowed
/// by the request filter's WHERE fragment (BuildRequestFilter; its
/// parameters come with it).
data::SqlFragment RequestsQuery(service::RequestFilterMode mode, const data::SqlFragment& where);

/// "Visi", "Bez izpildītāja", ... "Noraidīts" for the status choice 0-6;
/// empty for any other.
QString StatusChoiceText(int status);
/// A stored status as printed: "1" is "Nav izpildīts", "2" "Ir izpildīts",
/// any other text as it is.
QString ShownStatus(const QString& stored);

/// What the title prints besides the rows.
struct RequestsHeading {
    QString title;  ///< "ATSKAITE PAR PIETEIKUMIEM (Serviss)" / "(Realizācija)"
    QString period;  ///< registration dates "from - to"
    QString status;
    QString client, requester, kind, executor;  ///< names of the chosen keys
    QString planPeriod;  ///< plan dates when that filter is on, else empty
    QString organisation, address, phoneFax;  ///< the footer's three lines
    QImage logo;
};

/// Reads the names of the filter's chosen keys and the organisation's
/// details (one statement each).
RequestsHeading ReadRequestsHeading(db::Database& db, const service::RequestFilter& filter);

/// Npk, NUMURS (without its padding), DATUMS, LAIKS, KLIENTS, PLAN_DAT,
/// PLAN_LAIKS, AGENTS, ShStatuss, PIEZIMES.
report::Rows ReadRequests(db::Database& db, service::RequestFilterMode mode,
                          const data::SqlFragment& where);
/// A4 landscape; every detail line but the last has a bottom line.
report::Definition RequestsReport(const RequestsHeading& heading, int rowCount);

}  // namespace dx::reports
