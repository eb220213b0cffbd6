#pragma once

#include "reports/logic/HoursReports.h"

namespace dx::reports {

// The maker's own report forms, offered when the organisation is the maker
// itself (Session::IsPelnaksOrg).

/// "Grevo ", "TALMOR ", "VESKO ", "BRUDIN ", "KASVIO " for each changed
/// system flag set to 1, in that order.
QString ChangedSystems(const QVariant& grevo, const QVariant& talmor, const QVariant& vesko,
                       const QVariant& brudin, const QVariant& kasvio);

/// The own expanded list: every work entry of the period with its work kind
/// and the systems changed, in client order.
QString OwnExpandedSql(const HoursInput& input);
/// Nr, KLIENTS, DATUMS, Stundas (normal interval), DARBINIEKS, LabotasSist,
/// PIEZIMES, DATU_VEIDS_GNOS.
report::Rows ReadOwnExpanded(db::Database& db, const HoursInput& input);
report::Definition OwnExpandedReport(const HoursInput& input);

/// The entries with their route-sheet numbers.
QString RouteSheetsTitle(const QDate& from, const QDate& to);
QString RouteSheetsSql(const HoursInput& input);
/// MARS_LAPAS_NUM, LAIKS ("start - end"), DARBINIEKS, KLIENTS, DATUMS, Nr.
report::Rows ReadRouteSheets(db::Database& db, const HoursInput& input);
report::Definition RouteSheetsReport(const HoursInput& input);

}  // namespace dx::reports
