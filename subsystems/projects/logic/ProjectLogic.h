#pragma once

#include <QDate>
#include <QImage>
#include <QString>
#include <optional>

#include "data/ListQuery.h"
#include "data/SqlFragment.h"
#include "report/Definition.h"
#include "report/Rows.h"
#include "settings/ChoiceTable.h"
#include "util/CheckResult.h"

namespace dx::db {
class Database;
}

namespace dx::projects {

/// The three statuses a project may have.
inline constexpr const char* kNotFinished = "Nav pabeigts";
inline constexpr const char* kFinished = "Pabeigts";
inline constexpr const char* kRejected = "Noraidīts";

/// The choices of "Projektu atlase".
struct ProjectFilter {
    QDate from;
    QDate to;
    int client = -1;
    int requester = -1;
    int executor = -1;
    /// 0 "Visi", 1 "Nepabeigtie", 2 "Pabeigtie", 3 "Nenoraidītie", 4 "Noraidītitie".
    int status = 0;
};

/// The first and last day of `today`'s month, nothing else chosen.
ProjectFilter DefaultProjectFilter(const QDate& today);
/// Section "ProjFiltrs": dat_no, dat_lidz, isklient, ispieteicejs,
/// isizpilditajs, statuss.
const settings::ChoiceTable<ProjectFilter>& ProjectFilterChoices();
/// The WHERE fragment: the project's date in the period (whole days, bound),
/// the chosen keys, the status.
data::SqlFragment BuildProjectFilter(const ProjectFilter& filter);

/// The project list: every column of O_PROJEKTI but the blobs, with the
/// client's name (KLIENTS) and telephone (KLIENTTEL); the orders "Datums",
/// "Klients", "Nosaukums" (always ascending).
data::ListQuery ProjectListQuery();
/// One project again by key, its blobs too.
QString ProjectRecordSql();
QString ProjectInsertSql();
QString ProjectModifySql();

/// The linked works of a project (parameter ISN): V_SERV_REAL_PROJ by
/// request date.
QString RelatedWorksSql();

/// What saving a project checks, in order.
struct ProjectValues {
    std::optional<int> client;
    std::optional<int> requester;
    QString status;
    QString notes;
    QDate date;
};
/// The first failing check with its message and control, or Ok. Reads the
/// period lock. Throws db::DbError.
util::CheckResult CheckProjectSave(db::Database& db, const ProjectValues& values);

/// The printout's header (STATUSS, PROJDAT, NOSAUKUMS, PROJ_PIEZ, KLIENTS)
/// and lines (DEP, PIETDATUMS, NUMURS, PIET_PIEZ, IZPVARDS, IZPDAT): a line
/// per execution sheet of each linked request, one with an empty execution
/// date for a request without a sheet. Throws db::DbError.
struct ProjectPrintout {
    report::Rows header;
    report::Rows lines;
    QImage logo;
};
ProjectPrintout ReadProjectPrintout(db::Database& db, int project);
/// "Projekta atskaite": the title band with the logo and the project's
/// header, the column headers, a line per work and the print time in the
/// page footer; with no works the header alone.
report::Definition ProjectPrintoutDefinition(const ProjectPrintout& printout);

}  // namespace dx::projects
