#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "core/Organisation.h"
#include "report/Chart.h"
#include "report/Definition.h"
#include "report/Rows.h"

namespace dx::db {
class Database;
}
namespace dx::core {
struct Session;
}

namespace dx::overview {

// --- Open service requests by age and executor ---------------------------------

/// The age groups of open requests, by days since registration.
inline constexpr int kAgeGroups = 4;
/// "0–2 d.", "3–7 d.", "8–30 d.", "virs 30 d."
const QStringList& AgeCaptions();
/// The registration dates of age group `group` (0..3) on `today`: the
/// newest group ends today, the oldest starts at 01.01.1900.
struct DateRange {
    QDate from, to;
};
DateRange AgeGroupDates(int group, const QDate& today);

/// The open service requests (status not "Ir izpildīts.", not rejected, with
/// a registration date up to today) of the executors the user may see,
/// counted per executor (0 for none, listed last) and age group; and the
/// overdue planned visits: open requests planned before today.
struct ServiceAges {
    std::vector<int> executors;  ///< N_AGENTS.ISN, 0 for "Bez izpildītāja"
    QStringList names;
    std::vector<std::array<int, kAgeGroups>> counts;
    int overdueVisits = 0;
    int total() const;
};
ServiceAges ReadServiceAges(db::Database& db, const QString& allowedAgents, const QDate& today);

// --- Hours of work per agent -----------------------------------------------------

/// The hours of work (normal, travel, overtime and overtime travel) of each
/// agent the user may see in `today`'s month so far and in the whole month
/// before, as the hours reports count them: day marks and rejected sheets
/// left out, an interval ending before it starts runs over midnight. An
/// entry whose time cannot be read is left out and counted.
struct AgentHours {
    int agent = 0;
    QString name;
    double thisMonth = 0;
    double lastMonth = 0;
};
struct HoursByAgent {
    std::vector<AgentHours> agents;  ///< by name
    int unreadable = 0;
};
HoursByAgent ReadHoursByAgent(db::Database& db, const QString& allowedAgents, const QDate& today);

// --- Sales ---------------------------------------------------------------------

/// The sales requests registered in the last twelve months (from the first
/// day of the month eleven months before `today`'s) by status, not rejected,
/// of the executors the user may see; an empty status counts as "Nav
/// izpildīts". And the open offers: the goods lines' value (price × quantity
/// rounded to cents; headings left out) of the sales sheets, not rejected,
/// of those requests still under way (empty status up to "Jāpiezvana pēc
/// laika"; not a contract, a refusal, a dealer or "Ir izpildīts.").
struct SalesState {
    QDate from;
    QStringList statuses;  ///< in the sales statuses' order, then others by name
    std::vector<int> counts;
    double openOffers = 0;
    int openOfferSheets = 0;
    QString currency = core::kDefaultCurrency;  ///< of the system settings
};
SalesState ReadSalesState(db::Database& db, const QString& allowedAgents, const QDate& today);

// --- Contracts and warranties ending ---------------------------------------------

/// What ends from `today` to 30 days later, both included: the clients'
/// contracts (contract, service and maintenance contract ends), the serial
/// items' contracts (LIGUMS = 1, LIG_TERM) and warranties (the start plus
/// the term in months, as the coverage card counts them).
struct Endings {
    DateRange range;
    int clientContracts = 0;
    int itemContracts = 0;
    int warranties = 0;
};
Endings ReadEndings(db::Database& db, const QDate& today);

// --- The overview ----------------------------------------------------------------

/// Which tiles a user's rights show: the service requests and the hours
/// (viewing service), sales (viewing sales), contracts and warranties
/// (viewing clients or serial items).
struct Tiles {
    bool service = false;
    bool hours = false;
    bool sales = false;
    bool endings = false;
};
Tiles TilesOf(const core::Session& session);

struct Overview {
    QDate today;
    std::optional<ServiceAges> service;
    std::optional<HoursByAgent> hours;
    std::optional<SalesState> sales;
    std::optional<Endings> endings;
};
/// Every tile the session may see, each by one statement (the endings by one
/// per table). Throws db::DbError.
Overview ReadOverview(db::Database& db, const core::Session& session, const QDate& today);

// --- Pictures and the printout ----------------------------------------------------

report::Chart AgesChart(const ServiceAges& ages);
report::Chart HoursChart(const HoursByAgent& hours, const QDate& today);
report::Chart SalesChart(const SalesState& sales);
/// The figure lines of the tiles: "Nokavēti plānotie apmeklējumi: 3", ...
QString OverdueText(const ServiceAges& ages);
QString OffersText(const SalesState& sales);
QStringList EndingsLines(const Endings& endings);

/// The month's name ("decembris") and the title of a month ("2026. gada decembris").
QString MonthName(int month);

/// "Pārskats" on one A4 landscape page: the title with the organisation and
/// the date, the tiles' charts in a grid and their figures. Print it with
/// `OverviewRows()`.
report::Definition OverviewReport(const Overview& overview, const QString& organisation);
report::Rows OverviewRows();

}  // namespace dx::overview
