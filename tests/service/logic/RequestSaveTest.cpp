// The request save: its checks in order with message and focus, the locked
// days, the contract-date question, numbering, and what a new request
// starts with.
#include <gtest/gtest.h>

#include "ServiceDb.h"
#include "db/DbError.h"
#include "util/Clock.h"
#include "util/Text.h"
#include "util/Times.h"
#include "service/logic/ControlNames.h"
#include "service/logic/RequestEditing.h"
#include "settings/SettingsStore.h"
#include "support/QStringPrinter.h"

using namespace dx;
using namespace dx::service;
namespace c = dx::service::controls;

namespace {

// A request that passes every check.
RequestValues validRequest() {
    // Every field here passes every check. The planned work runs from 09:00 for one hour, and the
    // contract ends after the request date, so no question is asked either.
    RequestValues v;
    v.number = "7";
    v.department = 2;
    v.client = 3;
    v.executor = 2;
    v.kind = 3;
    v.requester = 2;
    v.planDuration = 1;
    v.time = "10:00";
    v.planTime = "09:00";
    v.description = "Nestrādā printeris";
    v.date = QDate(2024, 3, 5);
    v.planDate = QDate(2024, 3, 6);
    v.contractEnd = QDate(2024, 12, 31);
    return v;
}

// The notice for a new request typed as "9", which is already stored. It quotes the stored form,
// padded to 15.
const QString kTakenNine =
    "Pieteikuma numurs '              9' datu bazē jau eksistē!\nTiks paņemts nakošais numurs!";

}  // namespace

// Requests 9 and 10 are stored, so 11 is the first free number for a new request.
class RequestSave : public dx::service::test::ServiceDb {
protected:
    static void SetUpTestSuite() {
        ServiceDb::SetUpTestSuite();
        addAgent(2, "Pieteicējs");
        addKind(3, "Apkope");
        addRequest({{"ISN", 301}, {"NUMURS", util::PadLeft15("9")}});
        addRequest({{"ISN", 302}, {"NUMURS", util::PadLeft15("10")}});
        database().defaultTransaction().commitRetaining();
    }
    // The options default to empty, so the contract-date question can still be asked.
    RequestSaveResult check(const RequestValues& v, RequestSaveOptions options = {}) {
        return CheckRequestSave(database(), v, options);
    }
};

// Each case breaks one field of an otherwise valid request. Client keys 1 and 0 are refused like a
// missing client, and kind 2 like a missing kind. "  :  " stands for a blank time field.
TEST_F(RequestSave, EachFailingFieldGivesItsMessageAndFocus) {
    const struct {
        const char* name;
        std::function<void(RequestValues&)> change;
        QString message, focus;
    } cases[] = {
        {"blank number", [](RequestValues& v) { v.number = "   "; }, "Nav ievadīts numurs!",
         c::Numurs},
        {"no department", [](RequestValues& v) { v.department.reset(); }, "Nav ievadīta nodaļa!",
         c::Nodala},
        {"department 0", [](RequestValues& v) { v.department = 0; }, "Nav ievadīta nodaļa!",
         c::Nodala},
        {"no client", [](RequestValues& v) { v.client.reset(); }, "Nav izvēlēts klients!",
         c::Klients},
        {"placeholder client", [](RequestValues& v) { v.client = 1; }, "Nav izvēlēts klients!",
         c::Klients},
        {"search found no client", [](RequestValues& v) { v.client = 0; },
         "Nav izvēlēts klients!", c::Klients},
        {"no executor", [](RequestValues& v) { v.executor.reset(); }, "Nav izvēlēts izpildītājs !",
         c::Izpilditajs},
        {"kind 2", [](RequestValues& v) { v.kind = 2; }, "Nav izvēlēts konsultācijas veids!",
         c::Veids},
        {"no kind", [](RequestValues& v) { v.kind.reset(); }, "Nav izvēlēts konsultācijas veids!",
         c::Veids},
        {"call first without a person",
         [](RequestValues& v) {
             v.callBeforeDriving = 1;
             v.person = " ";
         },
         "Un kam zvanīt?!", c::Persona},
        {"no planned duration", [](RequestValues& v) { v.planDuration.reset(); },
         "Nav ievadīts darba ilgums!", c::PlanLaiks},
        {"no requester", [](RequestValues& v) { v.requester.reset(); }, "Nav ievadīts pieteicejs!",
         c::Pieteicejs},
        {"work past midnight",
         [](RequestValues& v) {
             // 22:00 plus 2.5 hours ends at 24:30, which is past the end of the day.
             v.planTime = "22:00";
             v.planDuration = 2.5;
         },
         "Pārāk liels darba ilgums!", c::DarbaIlgums},
        {"bad time", [](RequestValues& v) { v.time = "25:00"; }, "Nekorekts laiks!", c::Laiks},
        {"blank time", [](RequestValues& v) { v.time = "  :  "; }, "Nekorekts laiks!", c::Laiks},
        {"bad planned time", [](RequestValues& v) { v.planTime = "9:75"; }, "Nekorekts laiks!",
         c::PlanLaiks},
        {"blank planned time is named, not a crash", [](RequestValues& v) { v.planTime = "  :  "; },
         "Nekorekts laiks!", c::PlanLaiks},
        {"blank description", [](RequestValues& v) { v.description = " \n "; },
         "Jānorādīt problemas aprakstu!", c::Piezimes},
        {"the first failing check wins",
         [](RequestValues& v) {
             // Three fields fail at once, and the department message wins, so the department is
             // checked before the client and the description.
             v.department.reset();
             v.client.reset();
             v.description.clear();
         },
         "Nav ievadīta nodaļa!", c::Nodala},
    };
    for (const auto& tc : cases) {
        RequestValues v = validRequest();
        tc.change(v);
        const RequestSaveResult r = check(v);
        EXPECT_EQ(r.check.kind, CheckResult::Kind::Error) << tc.name;
        EXPECT_EQ(r.check.message, tc.message) << tc.name;
        EXPECT_EQ(r.check.focus, tc.focus) << tc.name;
    }
}

// The passing cases sit on the boundaries. 22:00 plus 2 hours and 22:50 plus 01:10 both end
// exactly at 24:00, a zero-length job may start at 24:00, requester 1 is accepted although client
// 1 is not, and a date on the contract's last day passes.
TEST_F(RequestSave, ValuesThatPass) {
    const struct {
        const char* name;
        std::function<void(RequestValues&)> change;
    } cases[] = {
        {"valid", [](RequestValues&) {}},
        {"ends at 24:00 exactly",
         [](RequestValues& v) {
             v.planTime = "22:00";
             v.planDuration = 2;
         }},
        {"an hh:mm duration ending at midnight",
         [](RequestValues& v) {
             v.planTime = "22:50";
             v.planDuration = util::TimeToHours("01:10");
         }},
        {"call first with a person",
         [](RequestValues& v) {
             v.callBeforeDriving = 1;
             v.person = "Anna";
         }},
        {"planned at 24:00 for nothing",
         [](RequestValues& v) {
             v.planTime = "24:00";
             v.planDuration = 0;
         }},
        {"requester key 1", [](RequestValues& v) { v.requester = 1; }},
        {"date on the contract's last day", [](RequestValues& v) { v.contractEnd = v.date; }},
    };
    for (const auto& tc : cases) {
        RequestValues v = validRequest();
        tc.change(v);
        const RequestSaveResult r = check(v);
        EXPECT_TRUE(r.check.ok()) << tc.name << ": " << qPrintable(r.check.message);
        // The result carries the number padded to 15, whatever was typed.
        EXPECT_EQ(r.number, util::PadLeft15(v.number)) << tc.name;
    }
    // The stored number of "7" is fourteen blanks and "7".
    EXPECT_EQ(check(validRequest()).number, QString(14, ' ') + "7");
}

// 5 March is locked. The request date is checked first, so the plan date's message only appears
// once the date is moved to the 4th.
TEST_F(RequestSave, LockedDaysAreRefused) {
    lockDay(QDate(2024, 3, 5));
    RequestSaveResult r = check(validRequest());
    EXPECT_EQ(r.check.message, "Datums nav atļauts!");
    EXPECT_EQ(r.check.focus, c::Datums);

    RequestValues v = validRequest();
    v.date = QDate(2024, 3, 4);
    v.planDate = QDate(2024, 3, 5);
    r = check(v);
    EXPECT_EQ(r.check.message, "Plan. datums nav atļauts!");
    EXPECT_EQ(r.check.focus, c::PlanDat);

    // Checks that come first still win over a locked day.
    v.description.clear();
    EXPECT_EQ(check(v).check.message, "Jānorādīt problemas aprakstu!");
}

// Without a valid contract end the question is also asked; on the last day it is not. Setting the
// first option flag skips the question even with no contract date, and the second marks it as
// already answered Yes.
TEST_F(RequestSave, ContractDateQuestion) {
    const QString question = "Datums pārsniedz līguma datumu.\nVai turpināt ?";
    const struct {
        const char* name;
        QDate contractEnd;
        RequestSaveOptions options;
        bool asks;
    } cases[] = {
        {"date after the contract", QDate(2024, 3, 4), {}, true},
        {"client without a contract date", QDate(), {}, true},
        {"contract still running", QDate(2024, 3, 5), {}, false},
        {"answered Yes", QDate(2024, 3, 4), {false, true}, false},
        {"Morvela never asks", QDate(), {true, false}, false},
    };
    for (const auto& tc : cases) {
        RequestValues v = validRequest();
        v.contractEnd = tc.contractEnd;
        const RequestSaveResult r = check(v, tc.options);
        if (tc.asks) {
            EXPECT_EQ(r.check.kind, CheckResult::Kind::Ask) << tc.name;
            EXPECT_EQ(r.check.message, question) << tc.name;
            // An Ask result still names a focus field.
            EXPECT_EQ(r.check.focus, c::Datums) << tc.name;  // where No leaves the user
        } else {
            EXPECT_TRUE(r.check.ok()) << tc.name;
        }
    }
}

// "9" is taken when inserting, so the save moves to 11 (9 and 10 are stored) and adds the notice.
// A free "12" is kept without one.
TEST_F(RequestSave, ANewRequestTakesTheNextFreeNumber) {
    RequestValues v = validRequest();
    v.inserting = true;
    v.number = "9";
    RequestSaveResult r = check(v);
    ASSERT_TRUE(r.check.ok());
    EXPECT_EQ(r.number, util::PadLeft15("11"));
    EXPECT_EQ(r.notices, QStringList{kTakenNine});

    v.number = "12";
    r = check(v);
    EXPECT_EQ(r.number, util::PadLeft15("12"));
    EXPECT_TRUE(r.notices.isEmpty());

    // An edited request keeps its number: it is its own.
    v.inserting = false;
    v.number = "9";
    r = check(v);
    EXPECT_EQ(r.number, util::PadLeft15("9"));
    EXPECT_TRUE(r.notices.isEmpty());
}

// The stored texts "99", padded "100" and "ABC" give 101: only integers count, and the unpadded
// "99" is compared by its value.
TEST_F(RequestSave, NumberingComparesNumbersNotTexts) {
    // "99" stored without padding sorts above every padded number and "ABC"
    // is no number: neither may stop the numbering or lead it back.
    addRequest({{"ISN", 303}, {"NUMURS", "99"}});
    addRequest({{"ISN", 304}, {"NUMURS", util::PadLeft15("100")}});
    addRequest({{"ISN", 305}, {"NUMURS", "ABC"}});
    util::NumberResult n = ResolveRequestNumber(database(), util::PadLeft15("100"));
    ASSERT_TRUE(n.ok) << qPrintable(n.error);
    EXPECT_EQ(n.number, util::PadLeft15("101"));

    RequestValues v = validRequest();
    v.inserting = true;
    v.number = "100";
    const RequestSaveResult r = check(v);
    ASSERT_TRUE(r.check.ok());
    EXPECT_EQ(r.number, util::PadLeft15("101"));
    EXPECT_EQ(r.notices.size(), 1);
}

// The update turns every stored number into 'X' followed by the ISN. With "ABC" added as well, no
// stored number is an integer, so the numbering fails with a message.
TEST_F(RequestSave, NumberingWithoutAnyIntegerNumberEndsWithItsMessage) {
    run("UPDATE O_SERVIS_PIET SET NUMURS = 'X' || ISN");
    addRequest({{"ISN", 306}, {"NUMURS", util::PadLeft15("ABC")}});
    const util::NumberResult n = ResolveRequestNumber(database(), util::PadLeft15("ABC"));
    EXPECT_FALSE(n.ok);
    EXPECT_EQ(n.error, "Nevar aprēķināt nākošo numuru!");
}

// A second connection stores 11 and has not committed. The insert here must fail on that number
// both before and after the other connection commits, and each time the number offered next is 12
// with the taken-number notice.
TEST_F(RequestSave, ANumberAnotherUserIsSavingMeanwhileIsTakenAndTheNextOneOffered) {
    const auto insert = [](db::Database& db, int isn, const QString& number) {
        db::Statement st(db,
                         "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS) "
                         "VALUES (:ISN, :N, 1, 1)");
        st.set("ISN", isn).set("N", util::PadLeft15(number)).execute();
    };
    auto other = s_file->connect();
    insert(*other, 320, "11");  // not committed yet
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "committed" : "uncommitted");
        try {
            insert(database(), 321, "11");
            FAIL() << "the number was stored twice";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(util::IsNumberTakenMeanwhile(e))
                << e.engineCode() << " " << qPrintable(e.message());
        }
        const util::NumberResult next =
            util::NumberAfterTaken(database(), ServiceRequestNumbers(), util::PadLeft15("11"));
        ASSERT_TRUE(next.ok) << qPrintable(next.error);
        EXPECT_EQ(next.number, util::PadLeft15("12"));
        ASSERT_FALSE(next.notices.isEmpty());
        EXPECT_EQ(next.notices.first(),
                  util::TakenNumberNotice(ServiceRequestNumbers(), util::PadLeft15("11")));
        // Committing at the end of the first pass makes the second pass meet a committed row.
        other->defaultTransaction().commit();
    }
    // Removes the other connection's row, so the suite's rows are back to those of its set-up.
    run("DELETE FROM O_SERVIS_PIET WHERE ISN = 320");
    database().defaultTransaction().commitRetaining();
}

class Numbering : public dx::service::test::ServiceDb {};

TEST_F(Numbering, NextNumberIsTheMaximumPlusOne) {
    // The empty result relies on the table holding no requests at the start of the test.
    EXPECT_EQ(NextRequestNumber(database()), "");  // empty table: the user types it
    addRequest({{"ISN", 401}, {"NUMURS", util::PadLeft15("9")}});
    EXPECT_EQ(NextRequestNumber(database()), "10");
    addRequest({{"ISN", 402}, {"NUMURS", util::PadLeft15("10")}});
    EXPECT_EQ(NextRequestNumber(database()), "11");  // 10 is above 9 because both are padded
    // A typed "007" is stored padded as text that sorts above "10"; numbers
    // compare as numbers, and texts that are no integers are ignored.
    addRequest({{"ISN", 403}, {"NUMURS", util::PadLeft15("007")}});
    addRequest({{"ISN", 404}, {"NUMURS", util::PadLeft15("12A")}});
    EXPECT_EQ(NextRequestNumber(database()), "11");
}

TEST_F(Numbering, ANumberAtTheColumnsEndDoesNotStopTheNumbering) {
    // Once someone saves 15 nines, the numbering goes on after the largest
    // number below it that has a free next one; a typed taken number
    // steps there too, and the number after another user's 15 nines as well.
    const QString end = util::PadLeft15("999999999999999");
    addRequest({{"ISN", 411}, {"NUMURS", util::PadLeft15("41")}});
    addRequest({{"ISN", 412}, {"NUMURS", util::PadLeft15("42")}});
    addRequest({{"ISN", 413}, {"NUMURS", end}});
    EXPECT_EQ(NextRequestNumber(database()), "43");
    const util::NumberResult typed = ResolveRequestNumber(database(), end);
    ASSERT_TRUE(typed.ok) << qPrintable(typed.error);
    EXPECT_EQ(typed.number, util::PadLeft15("43"));
    const util::NumberResult after =
        util::NumberAfterTaken(database(), ServiceRequestNumbers(), end);
    ASSERT_TRUE(after.ok) << qPrintable(after.error);
    EXPECT_EQ(after.number, util::PadLeft15("43"));
    // The number just below the end taken too: still after 42.
    addRequest({{"ISN", 414}, {"NUMURS", util::PadLeft15("999999999999998")}});
    EXPECT_EQ(NextRequestNumber(database()), "43");
}

TEST_F(Numbering, TheLargestNumberIsFoundWhateverChangedSinceTheLastOne) {
    // The numbering starts from the largest number it found before and reads
    // only the numbers from there on: each step changes the rows and expects
    // the next number of the whole table.
    struct Step {
        const char* change;
        int isn;
        QString number;  // stored as it is
        const char* next;
    };
    // Traced: after 50 the next is 51; a smaller 20 changes nothing; deleting 50 leaves 20, so 21.
    // Unpadded "700", padded "0900" and "  950" each count by value, so the next numbers are 701,
    // 901 and 951, then 1001 after 1000.
    const Step steps[] = {
        {"padded numbers", 431, util::PadLeft15("50"), "51"},
        {"a smaller one", 432, util::PadLeft15("20"), "51"},
        {"the largest deleted", 0, QString(), "21"},
        {"an unpadded one above", 433, "700", "701"},
        {"a padded one with a leading zero above", 434, util::PadLeft15("0900"), "901"},
        {"a shorter padding above", 435, "  950", "951"},
        {"a larger padded one", 436, util::PadLeft15("1000"), "1001"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        // An ISN of 0 marks the step that deletes a row instead of adding one.
        if (step.isn > 0)
            addRequest({{"ISN", step.isn}, {"NUMURS", step.number}});
        else
            run("DELETE FROM O_SERVIS_PIET WHERE ISN = 431");
        EXPECT_EQ(NextRequestNumber(database()), step.next);
    }
}

// With only the column's end stored, there is no largest number below it, so the numbering starts
// again at "1".
TEST_F(Numbering, OnlyTheColumnsEndStoredStartsAgainAtOne) {
    addRequest({{"ISN", 421}, {"NUMURS", util::PadLeft15("999999999999999")}});
    EXPECT_EQ(NextRequestNumber(database()), "1");
    addRequest({{"ISN", 422}, {"NUMURS", util::PadLeft15("1")}});
    EXPECT_EQ(NextRequestNumber(database()), "2");
}

// Monday to Thursday give the same weekday a week later, Friday and Saturday give the following
// Thursday, and Sunday gives the next Sunday.
TEST(RequestDefaults, ReminderDateOnEachWeekday) {
    const struct {
        QDate registered, reminder;
    } cases[] = {
        {{2024, 3, 4}, {2024, 3, 11}},   // Monday: a week later
        {{2024, 3, 5}, {2024, 3, 12}},   // Tuesday
        {{2024, 3, 6}, {2024, 3, 13}},   // Wednesday
        {{2024, 3, 7}, {2024, 3, 14}},   // Thursday
        {{2024, 3, 8}, {2024, 3, 14}},   // Friday: Thursday, six days later
        {{2024, 3, 9}, {2024, 3, 14}},   // Saturday: Thursday, five days later
        {{2024, 3, 10}, {2024, 3, 17}},  // Sunday: a Sunday
    };
    for (const auto& tc : cases)
        EXPECT_EQ(ReminderDate(tc.registered), tc.reminder) << qPrintable(tc.registered.toString());
}

TEST_F(Numbering, NewRequestAtAFixedMoment) {
    addAgent(2, "Pieteicējs");
    addRequest({{"ISN", 401}, {"NUMURS", util::PadLeft15("41")}});
    // 8 March 2024 is a Friday. The values that follow match this fixed moment: the time is cut to
    // minutes, the plan date is the next day, and the reminder is the Thursday from ReminderDate.
    const util::FixedClock clock(QDateTime(QDate(2024, 3, 8), QTime(14, 37, 50)));

    ServiceDefaults defaults;
    defaults.requester = 2;
    defaults.requestDepartment = 4;
    NewRequestValues v = NewRequest(database(), defaults);
    EXPECT_EQ(v.requester, 2);
    EXPECT_EQ(v.department, 4);
    // The new request starts with client 1, the same key that the save check refuses, so a client
    // must still be chosen.
    EXPECT_EQ(v.client, 1);
    EXPECT_EQ(v.date, QDate(2024, 3, 8));
    EXPECT_EQ(v.time, "14:37");
    EXPECT_EQ(v.planDate, QDate(2024, 3, 9));
    EXPECT_EQ(v.planTime, "00:00");
    EXPECT_EQ(v.planDuration, 1);
    EXPECT_EQ(v.todoDate, QDate(2024, 3, 14));
    EXPECT_EQ(v.todoTime, "9:00");
    EXPECT_EQ(v.status, "Nav izpildīts");
    // 41 is the largest stored number, so 42.
    EXPECT_EQ(v.number, "42");  // unpadded: the save pads it

    // An agent key with no row and a department of -1 both come back as empty optionals.
    defaults.requester = 99;  // no such agent any more
    defaults.requestDepartment = -1;
    v = NewRequest(database(), defaults);
    EXPECT_FALSE(v.requester.has_value());
    EXPECT_FALSE(v.department.has_value());
}

TEST(RequestDefaults, RememberedDefaultsAndSortTexts) {
    dx::test::ScopedSettings store;
    EXPECT_EQ(ReadServiceDefaults(), ServiceDefaults{});  // every value missing: -1
    EXPECT_EQ(ReadSortTexts(), SortTexts{});

    // The six positional values map, in order, to the setting names checked below, all stored in
    // the database section.
    const ServiceDefaults d{2, 3, 4, 5, 6, 7};
    WriteServiceDefaults(d);
    EXPECT_EQ(ReadServiceDefaults(), d);
    const struct {
        const char* name;
        int value;
    } names[] = {{"ispieteicejs", 2}, {"pieteikuma_veids", 3}, {"last_pieteikuma_nodala", 4},
                 {"isagents", 5},     {"lapas_veids", 6},      {"last_lapas_nodala", 7}};
    for (const auto& n : names)
        EXPECT_EQ(settings::ReadSettingInt(n.name, settings::DatabaseSection({})), n.value)
            << n.name;

    // The first sort text is stored as "piet_order" in the root section, and both texts read back
    // unchanged.
    WriteSortTexts({"NUMURS,DATUMS DESC,ISN", "DATUMS DESC,ISN"});
    EXPECT_EQ(settings::ReadSettingString("piet_order", ""), "NUMURS,DATUMS DESC,ISN");
    EXPECT_EQ(ReadSortTexts(), (SortTexts{"NUMURS,DATUMS DESC,ISN", "DATUMS DESC,ISN"}));
}
