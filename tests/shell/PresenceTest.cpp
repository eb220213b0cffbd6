/*
 * Drives the presence commands and the lateness timer of shell::TfmMain and checks the marks they
 * leave in O_SERVIS_IZP for agent 7 on one fixed day. Each test sets the time with at() before a
 * command, since the window takes the current time from the fixed clock, and marksToday() reads
 * the day's marks back in insertion order. Answers to the window's questions come from the dialog
 * recorder, and its messages show what the window told the user.
 */
#include <gtest/gtest.h>

#include <QTimer>

#include "core/TData.h"
#include "db/Statement.h"
#include "shell/TfmMain.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

using namespace dx;
using core::TData;

namespace {

const QDate kToday(2026, 3, 10);

struct Mark {
    int kind;
    QString start;
    QString end;
};

}  // namespace

class PresenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The program's TData gets a fresh connection and session, with agent 7 as the user's
        // agent, before the window that reads them is built.
        TData& data = app();
        data.UseDatabase(file.connect());
        data.ResetSession();
        data.session().AgentIsn = 7;
        window = std::make_unique<shell::TfmMain>(app());
    }
    void TearDown() override {
        // The window goes first, before the connection it uses is closed and the session reset.
        window.reset();
        app().Disconnect();
        app().ResetSession();
    }
    db::Database& database() { return app().Database(); }
    TData& app() { return m_app; }

    void at(const QString& time) {
        clock.reset();  // restore before fixing anew, or the old one's restore would win
        clock =
            std::make_unique<util::FixedClock>(QDateTime(kToday, QTime::fromString(time, "hh:mm")));
    }

    // Inserts a mark for agent 7 starting at 08:00; an empty `end` stores NULL as the return time.
    void addMark(const QDate& day, int kind, const QString& end) {
        db::Statement(database(),
                      "INSERT INTO O_SERVIS_IZP (ISNODALA, ISAGENTS, ISKLIENT, DATUMS, DATU_VEIDS, "
                      "TIME_START, TIME_END) "
                      "VALUES (1, 7, 1, :D, :K, '08:00', :E)")
            .set("D", day)
            .set("K", kind)
            .set("E", end.isEmpty() ? QVariant() : QVariant(end))
            .execute();
    }

    std::vector<Mark> marksToday() {
        db::Statement s(
            database(),
            "SELECT DATU_VEIDS, TIME_START, TIME_END FROM O_SERVIS_IZP WHERE ISAGENTS = 7 "
            "AND DATUMS = :D ORDER BY ISN");
        s.set("D", kToday).execute();
        std::vector<Mark> marks;
        while (s.next())
            marks.push_back({s.value(0).toInt(), s.value(1).toString(), s.value(2).toString()});
        return marks;
    }

    test::ScopedSettings store;
    test::TestDatabase file;
    TData m_app;  // the program's connection and session
    widgets::DialogRecorder dialogs;
    std::unique_ptr<util::FixedClock> clock;
    std::unique_ptr<shell::TfmMain> window;
};

TEST_F(PresenceTest, LoginMarkIsWrittenOnlyWhenTheAgentIsNotAlreadyPresent) {
    at("08:15");
    // The second command writes nothing, as the newest mark already shows the agent present.
    window->PresenceCommand("UzVietas");
    window->PresenceCommand("UzVietas");
    ASSERT_EQ(marksToday().size(), 1u);
    EXPECT_EQ(marksToday()[0].kind, 0);
    EXPECT_EQ(marksToday()[0].start, "08:15");
    EXPECT_EQ(marksToday()[0].end, "08:15");

    // At 08:15 this writes a kind-1 mark returning at 10:00, so the later "UzVietas" at 09:40 adds
    // a new kind-0 mark.
    window->PresenceCommand("N1000");
    at("09:40");
    window->PresenceCommand("UzVietas");
    const auto marks = marksToday();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[1].kind, 1);
    EXPECT_EQ(marks[1].end, "10:00");
    EXPECT_EQ(marks[2].kind, 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PresenceTest, ReturnTimeEqualToNowIsAcceptedAndAMinuteLateIsRefused) {
    at("09:00");
    window->PresenceCommand("N0900");
    ASSERT_EQ(marksToday().size(), 1u);
    EXPECT_EQ(marksToday()[0].end, "09:00");
    EXPECT_FALSE(window->NokBridTimer()->isActive());  // interval 0 never fires

    at("09:01");
    window->PresenceCommand("N0900");
    // One minute past the return time is refused with this message and no mark.
    EXPECT_EQ(dialogs.lastText(), "Kļūda. Tagad laiks ir '09:01'.");
    EXPECT_EQ(marksToday().size(), 1u);
}

TEST_F(PresenceTest, RepeatedAnnouncementsRecordOnce) {
    at("08:00");
    window->PresenceCommand("N0930");
    // The same return time again writes no second mark.
    window->PresenceCommand("N0930");
    EXPECT_EQ(marksToday().size(), 1u);
    window->PresenceCommand("NN");
    window->PresenceCommand("NN");
    const auto marks = marksToday();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1].kind, 1);
    // "NN" records a kind-1 mark that ends at 23:59.
    EXPECT_EQ(marks[1].end, "23:59");
}

TEST_F(PresenceTest, TimerArmedByAReturnTimeAsksTheLatenessQuestionEvenAfterNotToday) {
    at("13:00");
    window->PresenceCommand("N1400");
    EXPECT_TRUE(window->NokBridTimer()->isActive());
    // 14:00 minus 13:00 is one hour, armed as 3 600 000 ms.
    EXPECT_EQ(window->NokBridTimer()->interval(), 3600 * 1000);
    window->PresenceCommand("NN");
    EXPECT_TRUE(window->NokBridTimer()->isActive());  // only firing stops it

    at("14:00");
    // The question is answered yes, which writes a new kind-0 mark.
    dialogs.answers = {true};
    window->LatenessTimerFired();
    EXPECT_FALSE(window->NokBridTimer()->isActive());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Jūs esat nokavējuši! Vai mainīt jūsu statusu - 'Esmu uz vietas'?");
    EXPECT_EQ(marksToday().back().kind, 0);

    // Present again: firing once more asks nothing.
    window->LatenessTimerFired();
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(PresenceTest, KindTwoMarkCountsForTheChecksButNotForTheTimer) {
    at("08:00");
    addMark(kToday, 0, "08:00");
    addMark(kToday, 2, "10:00");
    window->PresenceCommand("N1000");  // the newest mark already says 10:00
    EXPECT_EQ(marksToday().size(), 2u);
    window->LatenessTimerFired();  // kinds 0 and 1 only: the agent counts as present
    EXPECT_TRUE(dialogs.messages.empty());

    // A kind-2 mark without a return time does not block "Esmu uz vietas".
    addMark(kToday, 2, QString());
    window->PresenceCommand("UzVietas");
    EXPECT_EQ(marksToday().back().kind, 0);
}

TEST_F(PresenceTest, MarksArePerCalendarDay) {
    // Yesterday's kind-0 mark does not count, so today's first "UzVietas" still writes one.
    addMark(kToday.addDays(-1), 0, "08:00");
    at("08:05");
    window->PresenceCommand("UzVietas");
    EXPECT_EQ(marksToday().size(), 1u);
}

TEST_F(PresenceTest, UserWithoutAgentGetsTheMessageAndNothingIsWritten) {
    // An agent key of -1 means the user has no agent.
    app().session().AgentIsn = -1;
    at("08:00");
    window->PresenceCommand("UzVietas");
    EXPECT_EQ(dialogs.lastText(),
              "Lai jūs varētu atzīmēt laiku, jums jānorāda aģentu (Iestādījumi->Lietotāju "
              "tiesības->Izvēlaties jūsu Lietotājvārdu->Norādiet aģentu)!");
    EXPECT_EQ(db::Statement(database(), "SELECT COUNT(*) FROM O_SERVIS_IZP").scalar().toInt(), 0);
}
