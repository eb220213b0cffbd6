// The maintenance due date as a table of cases, and the mail's placeholders.
#include <gtest/gtest.h>

#include "support/QStringPrinter.h"
#include "upcoming/logic/DueDates.h"
#include "upcoming/logic/MaintenancePlans.h"
#include "upcoming/logic/UpcomingSettings.h"

using namespace dx::upcoming;

namespace {

// Takes day, month and year in the order the cases are written, and hands them to QDate as year,
// month, day.
QDate D(int d, int m, int y) { return QDate(y, m, d); }

// The due date is the newest counted visit plus the interval. With no counted visit it is the
// plan's start, and it never falls before the start: a visit on 1 January 2020 plus 3 months gives
// 1 April 2020, so the 1 June 2024 start is kept. A day that is missing in the target month clamps
// to that month's last day.
TEST(DueDates, NextDueFromTheLastCountedVisitOrTheStart) {
    // Only visits of kCheck count toward the plan, so a newer kRepair sheet is passed over.
    const int kCheck = 4, kRepair = 5;
    const struct {
        const char* what;
        QDate start;
        int months;
        // Each visit is written as date, kind, rejected; a true third value marks a rejected
        // sheet, which is skipped.
        std::vector<ItemVisit> visits;
        QDate due;
    } cases[] = {
        {"no sheet yet: the plan's start", D(1, 4, 2024), 12, {}, D(1, 4, 2024)},
        {"the last sheet of another kind does not count",
         D(1, 1, 2023),
         6,
         {{D(10, 2, 2023), kCheck, false}, {D(1, 3, 2024), kRepair, false}},
         D(10, 8, 2023)},
        {"only sheets of another kind: the start",
         D(1, 1, 2024),
         6,
         {{D(1, 3, 2024), kRepair, false}},
         D(1, 1, 2024)},
        {"31 January and a month: 29 February of a leap year",
         D(1, 1, 2024),
         1,
         {{D(31, 1, 2024), kCheck, false}},
         D(29, 2, 2024)},
        {"31 January and a month: 28 February of another year",
         D(1, 1, 2023),
         1,
         {{D(31, 1, 2023), kCheck, false}},
         D(28, 2, 2023)},
        {"29 February and a year: 28 February",
         D(1, 1, 2024),
         12,
         {{D(29, 2, 2024), kCheck, false}},
         D(28, 2, 2025)},
        {"31 August and six months: the end of February",
         D(1, 1, 2023),
         6,
         {{D(31, 8, 2023), kCheck, false}},
         D(29, 2, 2024)},
        {"a rejected sheet does not count: the one before it does",
         D(1, 1, 2023),
         3,
         {{D(5, 1, 2024), kCheck, false}, {D(5, 3, 2024), kCheck, true}},
         D(5, 4, 2024)},
        {"the newest counted sheet, whatever the order",
         D(1, 1, 2023),
         3,
         {{D(5, 3, 2024), kCheck, false}, {D(5, 1, 2024), kCheck, false}},
         D(5, 6, 2024)},
        {"a visit long before the plan's start: the start",
         D(1, 6, 2024),
         3,
         {{D(1, 1, 2020), kCheck, false}},
         D(1, 6, 2024)},
    };
    for (const auto& c : cases) {
        // Labels any failure below with the case's text, so a failing row can be found.
        SCOPED_TRACE(c.what);
        // Visits are given in any order, so the newest one must be found by date, not by position.
        EXPECT_EQ(NextDueDate(c.start, c.months, LastCountedVisit(kCheck, c.visits)), c.due);
    }
}

// Each case breaks one field of a valid plan and expects the check to fail with focus on that
// field; a 120-month interval is allowed, 121 is not.
TEST(DueDates, PlanChecksNameTheField) {
    MaintenancePlan ok;
    ok.item = 7;
    ok.kind = 4;
    ok.start = D(1, 1, 2024);
    // Months is left at its default here, so that default must itself pass the check.
    EXPECT_TRUE(CheckPlanSave(ok).ok());
    const struct {
        const char* what;
        std::function<void(MaintenancePlan&)> change;
        QString focus;
    } cases[] = {
        {"no interval", [](MaintenancePlan& p) { p.months = 0; }, kMonthsField},
        {"over ten years", [](MaintenancePlan& p) { p.months = 121; }, kMonthsField},
        {"no start", [](MaintenancePlan& p) { p.start = {}; }, kStartField},
        {"no kind", [](MaintenancePlan& p) { p.kind.reset(); }, kKindField},
        {"a day mark's kind", [](MaintenancePlan& p) { p.kind = 1; }, kKindField},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps every other field valid, so only the changed one can be
        // blamed.
        MaintenancePlan p = ok;
        c.change(p);
        const auto check = CheckPlanSave(p);
        EXPECT_FALSE(check.ok());
        EXPECT_EQ(check.focus, c.focus);
    }
}

// Values not set in v, such as the number and the plan length, fill in as empty text. Substituted
// text is not scanned again, so an item named "<ORGNOS>" stays literal.
TEST(DueMail, PlaceholdersOfTheRequestMailsAndTheItemsOwn) {
    dx::mail::MailTemplateValues v;
    v.orgName = "SIA Serviss";
    v.requesterEmail = "anna@firma.lv";
    v.notes = "Beidzas garantija";
    const struct {
        const char* what;
        QString templateText;
        QString item;
        QString body;
    } cases[] = {
        {"every placeholder",
         "<ORGNOS>|<NUMURS>|<PLAN_ILGUMS>|<PIETEICEJA_EMAIL>|<PIEZIMES>|<IEKARTA>|<BEIGU_DATUMS>",
         "Kase K-1, S/N 77",
         "SIA Serviss|||anna@firma.lv|Beidzas garantija|Kase K-1, S/N 77|"
         "15.03.2024"},
        {"repeated ones, all replaced", "<IEKARTA> <IEKARTA> <BEIGU_DATUMS><BEIGU_DATUMS>", "Kase",
         "Kase Kase 15.03.202415.03.2024"},
        {"an item naming a placeholder stays as it is", "<IEKARTA>/<ORGNOS>", "<ORGNOS>",
         "<ORGNOS>/SIA Serviss"},
        {"no placeholder", "Labdien!", "Kase", "Labdien!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The end date 15 March 2024 appears in the body as "15.03.2024".
        EXPECT_EQ(FillDueMail(c.templateText, v, c.item, D(15, 3, 2024)), c.body);
    }
}

}  // namespace
