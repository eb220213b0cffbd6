#pragma once

// Pieces the time reports share: the fixed conditions of their statements,
// the period's parameters, the page header and the names band.
#include <QDate>
#include <QString>
#include <utility>
#include <vector>

#include "report/Definition.h"
#include "reports/logic/Selection.h"

namespace dx::db {
class Statement;
}

namespace dx::reports::parts {

// Entries that are work done: no day mark (kinds 0, 1, 2: presence, away,
// away for the day) and not rejected.
inline const QString kWorkOnly = QStringLiteral(
    " AND O_SERVIS_IZP.DATU_VEIDS<>0 AND O_SERVIS_IZP.DATU_VEIDS<>1"
    " AND O_SERVIS_IZP.DATU_VEIDS<>2");
inline const QString kNotRejected =
    QStringLiteral(" AND (O_SERVIS_IZP.NOR_STATUS IS NULL OR O_SERVIS_IZP.NOR_STATUS<>'T')");
// A day is a whole day: entries may carry a time of day.
inline const QString kPeriod =
    QStringLiteral(" O_SERVIS_IZP.DATUMS >= :DAT_NO AND O_SERVIS_IZP.DATUMS < :DAT_PEC ");

inline const report::Format kHours{report::FormatKind::Duration};
inline const report::Format kWhole{report::FormatKind::Number, 0};

int MonthIndex(const QDate& d);
QString ShortDate(const QDate& d);
/// DAT_NO = the first day, DAT_PEC = the day after the last.
void BindPeriod(db::Statement& st, const QDate& from, const QDate& to);
/// The client, client-group and agent conditions, each on its table.
QString ClientAgentConditions(const SelectionOutputs& s, const QString& clientColumn);
report::Band PageHeader(const QString& organisation, const QString& title, double width);
report::Band NamesBand(const std::vector<std::pair<QString, QString>>& lines, double width);
/// A report of `title` on a page of `orientation` with the page header and
/// a names band of the client-group, client and agent names followed by
/// `more` lines.
report::Definition TitledReport(const QString& title, const QString& organisation,
                                report::Orientation orientation, const SelectionOutputs& s,
                                const QString& groupCaption, const QString& agentCaption,
                                const std::vector<std::pair<QString, QString>>& more = {});
std::vector<std::pair<QString, QString>> ClientNames(const SelectionOutputs& s,
                                                     const QString& groupCaption,
                                                     const QString& agentCaption);

}  // namespace dx::reports::parts
