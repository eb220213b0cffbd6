/*
 * Checks the period-lock calendar in core::periodlock and the window shell::TAtlautasDienas that
 * edits it, against a fresh test database in each test. The fixture's helpers write the open-day
 * count straight into N_ISI2 and read a day's FLAG from O_DIENAS_DX, so assertions see the stored
 * state rather than the code's own view of it. The window tests fix the clock, record dialogs and
 * build the window last, after any rows it must show are committed.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/PeriodLock.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/RegisterPage.h"
#include "shell/TAtlautasDienas.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"

using namespace dx;
namespace pl = core::periodlock;

class PeriodLockTest : public ::testing::Test {
protected:
    void SetUp() override { db = file.connect(); }

    // Sets the count on every N_ISI2 row, since the UPDATE has no WHERE clause.
    void setOpenDays(int n) {
        db::Statement(*db, "UPDATE N_ISI2 SET ISIBLOKDIENAS_DX = :N").set("N", n).execute();
    }
    QString flag(const QDate& day) {
        return db::Statement(*db, "SELECT FLAG FROM O_DIENAS_DX WHERE DATUMS = :D").set("D", day).scalar().toString();
    }

    test::TestDatabase file;
    std::unique_ptr<db::Database> db;
};

TEST_F(PeriodLockTest, StartupLockingLeavesTheLastNDaysOpen) {
    const QDate today(2024, 3, 10);
    struct Case {
        int n;
        QDate firstOpen;
    };
    // With today 10 March: N=0 leaves days 1–12 open, N=1 keeps only day 10 onward open, and N=3
    // keeps days 8, 9 and 10 open and locks 1–7; days 11 and 12 lie after today and stay open in
    // every case.
    for (const Case& c : {Case{0, QDate(2024, 3, 1)}, Case{1, QDate(2024, 3, 10)}, Case{3, QDate(2024, 3, 8)}}) {
        // Listing the month creates its day rows and the unlock resets them, so the locks of the
        // previous case do not carry into this one.
        pl::MonthDays(*db, 2024, 3);
        pl::SetMonthLocked(*db, 2024, 3, false);
        setOpenDays(c.n);
        pl::LockOldDays(*db, today);
        for (int d = 1; d <= 12; ++d) {
            const QDate day(2024, 3, d);
            EXPECT_EQ(pl::IsDayOpen(*db, day), day >= c.firstOpen) << "N=" << c.n << " day " << d;
        }
    }
}

TEST_F(PeriodLockTest, DaysWithoutARowStayOpen) {
    setOpenDays(1);
    pl::LockOldDays(*db, QDate(2024, 3, 10));
    EXPECT_TRUE(pl::IsDayOpen(*db, QDate(2020, 5, 5)));
    // Locking only updates existing rows: on an empty calendar it creates none, and a day without
    // a row counts as open.
    EXPECT_EQ(db::Statement(*db, "SELECT COUNT(*) FROM O_DIENAS_DX").scalar().toInt(), 0);
    // A locked flag on a row with key 0 does not lock the day.
    db::Statement(*db, "INSERT INTO O_DIENAS_DX (ISN, DATUMS, FLAG) VALUES (5, '06.05.2020', 'T')").execute();
    EXPECT_FALSE(pl::IsDayOpen(*db, QDate(2020, 5, 6)));
}

TEST_F(PeriodLockTest, MonthsListTheirRealDays) {
    EXPECT_EQ(pl::MonthDays(*db, 2024, 2).size(), 29u);
    EXPECT_EQ(pl::MonthDays(*db, 2023, 2).size(), 28u);
    EXPECT_EQ(pl::MonthDays(*db, 2023, 4).size(), 30u);
    // Listing again creates no second row per day.
    pl::MonthDays(*db, 2024, 2);
    EXPECT_EQ(db::Statement(*db, "SELECT COUNT(*) FROM O_DIENAS_DX WHERE DATUMS BETWEEN '01.02.2024' AND '29.02.2024'")
                  .scalar().toInt(), 29);
}

TEST_F(PeriodLockTest, MonthIsLockedOnlyWhenEveryDayIs) {
    pl::MonthDays(*db, 2024, 4);
    EXPECT_FALSE(pl::IsMonthLocked(*db, 2024, 4));
    pl::SetMonthLocked(*db, 2024, 4, true);
    EXPECT_TRUE(pl::IsMonthLocked(*db, 2024, 4));
    pl::SetDayLocked(*db, QDate(2024, 4, 17), false);
    EXPECT_FALSE(pl::IsMonthLocked(*db, 2024, 4));
    EXPECT_FALSE(pl::IsMonthLocked(*db, 1990, 1));  // no rows
}

class CalendarWindowTest : public PeriodLockTest {
protected:
    void SetUp() override {
        PeriodLockTest::SetUp();
        window = std::make_unique<shell::TAtlautasDienas>(*db, mayChange);
        window->show();
    }
    QListWidget* list(const char* name) { return window->findChild<QListWidget*>(name); }

    // The window reads today from this clock: 13 December 2026 makes 2026 the current year and
    // 2027 the last one offered.
    util::FixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    bool mayChange = true;
    widgets::DialogRecorder dialogs;
    std::unique_ptr<shell::TAtlautasDienas> window;
};

TEST_F(CalendarWindowTest, OffersYearsUpToNextYearAndFillsTheCalendar) {
    QListWidget* years = list("Gadi");
    EXPECT_EQ(years->item(0)->text(), "1995");
    EXPECT_EQ(years->item(years->count() - 1)->text(), "2027");
    EXPECT_EQ(years->currentItem()->text(), "2026");
    EXPECT_EQ(list("Menesi")->currentRow(), 0);
    EXPECT_EQ(list("Dienas")->count(), 31);
    // Both ends of the offered span and a day between hold "F", so showing the window writes
    // unlocked rows across all offered years.
    for (const QDate day : {QDate(1995, 1, 1), QDate(2021, 7, 4), QDate(2027, 12, 31)})
        EXPECT_EQ(flag(day), "F") << day.toString().toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CalendarWindowTest, TickingAMonthWritesEveryDayAndUntickingOpensThemAgain) {
    // The year list starts at 1995, so 2024 sits at row 29; month row 1 is February.
    list("Gadi")->setCurrentRow(2024 - 1995);
    list("Menesi")->setCurrentRow(1);
    ASSERT_EQ(list("Dienas")->count(), 29);
    list("Menesi")->item(1)->setCheckState(Qt::Checked);
    for (int d = 1; d <= 29; ++d) EXPECT_EQ(flag(QDate(2024, 2, d)), "T") << d;
    EXPECT_EQ(list("Dienas")->item(28)->checkState(), Qt::Checked);
    EXPECT_EQ(flag(QDate(2024, 3, 1)), "F");

    list("Menesi")->item(1)->setCheckState(Qt::Unchecked);
    for (int d = 1; d <= 29; ++d) EXPECT_EQ(flag(QDate(2024, 2, d)), "F") << d;

    // One day by hand.
    list("Dienas")->item(4)->setCheckState(Qt::Checked);
    EXPECT_EQ(flag(QDate(2024, 2, 5)), "T");
    // A separate connection sees the locked day, so each tick is committed rather than left in the
    // window's transaction.
    auto second = file.connect();  // committed: another user sees it
    EXPECT_FALSE(pl::IsDayOpen(*second, QDate(2024, 2, 5)));
}

TEST_F(CalendarWindowTest, OpenDaysAreShownAndANonNumberIsStoredAsZero) {
    // Hidden and shown again so the window reloads the count just written.
    window->hide();
    setOpenDays(5);
    window->show();
    auto* days = window->findChild<QLineEdit*>("shDienas");
    EXPECT_EQ(days->text(), "5");
    days->setText("abc");
    // The text "abc" is not a number and is saved as 0.
    window->findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_EQ(db::Statement(*db, "SELECT ISIBLOKDIENAS_DX FROM N_ISI2").scalar().toInt(), 0);

    window->show();
    days->setText("3");
    // Closing the window saves the typed count too, without the button.
    window->close();
    EXPECT_EQ(pl::OpenDays(*db), 3);
}

class CalendarWindowWithoutTheRight : public CalendarWindowTest {
protected:
    void SetUp() override {
        // Set before any SetUp so the window is built without the right. CalendarWindowTest::SetUp
        // calls PeriodLockTest::SetUp again and so reconnects db; the calendar and the locked
        // February are committed first so the new connection and the window see them.
        mayChange = false;
        PeriodLockTest::SetUp();
        pl::EnsureCalendar(*db, QDate(2026, 12, 13));
        pl::SetMonthLocked(*db, 2024, 2, true);
        db->defaultTransaction().commitRetaining();
        CalendarWindowTest::SetUp();
    }
};

TEST_F(CalendarWindowWithoutTheRight, ShowsTheLockedDaysAndChangesNothing) {
    list("Gadi")->setCurrentRow(2024 - 1995);
    list("Menesi")->setCurrentRow(1);
    QListWidgetItem* february = list("Menesi")->item(1);
    EXPECT_EQ(february->checkState(), Qt::Checked);
    // Without the right the month item shows its tick but the user cannot toggle it.
    EXPECT_FALSE(february->flags() & Qt::ItemIsUserCheckable);
    // Even a tick that reaches the window changes nothing and says why.
    february->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kit::kNoRightText));
    list("Dienas")->item(4)->setCheckState(Qt::Unchecked);
    auto second = file.connect();
    // Read through a second connection, all 29 February days are still locked.
    for (int d = 1; d <= 29; ++d) EXPECT_FALSE(pl::IsDayOpen(*second, QDate(2024, 2, d))) << d;
    EXPECT_EQ(list("Menesi")->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(list("Dienas")->item(4)->checkState(), Qt::Checked);

    auto* days = window->findChild<QLineEdit*>("shDienas");
    EXPECT_TRUE(days->isReadOnly());
    days->setText("9");
    window->close();
    // The read-only field keeps closing from saving 9; the stored count stays 0.
    EXPECT_EQ(pl::OpenDays(*second), 0);
}
