#pragma once

#include <QDate>
#include <QString>

#include "data/ListQuery.h"
#include "data/SqlFragment.h"
#include "settings/ChoiceTable.h"

namespace dx::data {
class Dataset;
}

namespace dx::upcoming {

/// What a row of "Gaidāmie darbi" is (the list's VEIDS).
enum class DueKind {
    Maintenance = 1,      ///< a maintenance plan's next visit
    ItemContract = 2,     ///< a serial item's service contract ends (LIG_TERM)
    ClientContract = 3,   ///< a client's contract ends (LIGLIDZ)
    ServiceContract = 4,  ///< a client's service contract ends (APKLIGLIDZ)
    UpkeepContract = 5,   ///< a client's upkeep contract ends (UZTURLIGLIDZ)
    Warranty = 6,         ///< a serial item's warranty ends
};

/// The choices of the list: which kinds, the next `days` days (overdue
/// maintenance always listed), one client and one executor (-1: all).
struct UpcomingFilter {
    bool maintenance = true;
    bool contracts = true;
    bool warranties = true;
    int days = 30;
    int client = -1;
    int executor = -1;
};

/// The stored choices (section "GaidamieDarbi").
const settings::ChoiceTable<UpcomingFilter>& UpcomingFilterChoices();

/// The list's WHERE fragment for `today`: the period bound, the kinds, the
/// client and the executor (the row's executor: the plan's, else the
/// client's agent), limited to the agents the user may see
/// (`allowedAgents`, the session's key list; empty or "0": all).
data::SqlFragment BuildUpcomingFilter(const UpcomingFilter& filter, const QDate& today,
                                      const QString& allowedAgents);

/// The list's statement: one row per due thing (key ISN a text), with the
/// client, goods and executor names joined; orders "DATUMS" (default),
/// "KLIENTS" and "IZPILDITAJS".
data::ListQuery UpcomingListQuery();

/// "What is due" of a row: the kind's words and the row's detail (the
/// maintenance's consultation type, the item contract's type).
QString DueText(DueKind kind, const QString& detail);

/// A row's item as a request and a mail name it: "goods, S/N serial" (either
/// part alone when the other is empty).
QString ItemText(const QString& goods, const QString& serial);

/// The list's columns beside the statement's: KAS (DueText) as a calculated
/// field, the date formats and the titles.
void SetUpUpcomingList(data::Dataset& list);

/// Whether a row is overdue on `today`: a maintenance due before it.
bool IsOverdue(int kind, const QDate& due, const QDate& today);

}  // namespace dx::upcoming
