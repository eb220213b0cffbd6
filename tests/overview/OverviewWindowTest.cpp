// "Pārskats" from the main window on the fixture firm: the tiles, a click
// on a bar opening the service or sales list it counts, "Atjaunot", the
// refresh timer and the choice to open it at login.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "OverviewFixture.h"
#include "overview/OverviewWindows.h"
#include "overview/TfmParskats.h"
#include "sales/SalesWindows.h"
#include "service/ServiceWindows.h"
#include "shell/TfmMain.h"
#include "support/QStringPrinter.h"
#include "widgets/ChartView.h"
#include "widgets/DbGrid.h"

namespace dx::overview::test {
namespace {

// Finds a descendant by object name. When none is found it records a test failure but still
// returns the null pointer to the caller.
template <class T = QWidget>
T* child(QObject* window, const QString& name) {
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << qPrintable(name);
    return w;
}

// Builds the main window over the fixture's application and registers the service, sales and
// overview windows. A bar click can then open the service and sales lists, which the tests look up
// by window name.
class OverviewWindow : public OverviewFixture {
protected:
    void SetUp() override {
        OverviewFixture::SetUp();
        main = std::make_unique<shell::TfmMain>(app);
        service::RegisterServiceWindows(app, main->Windows(), main->Navigation());
        sales::RegisterSalesWindows(app, main->Windows(), main->Navigation());
        RegisterOverviewWindows(app, *main, main->Navigation());
    }
    void TearDown() override { main.reset(); }

    // Gates the commands by the session's rights and disables those without a window, then opens
    // the overview through its toolbar button. Waits for the first reading and returns null if the
    // window did not appear.
    TfmParskats* open() {
        main->GateCommands(app.session());
        main->DisableCommandsWithoutWindow();
        auto* button = child<QToolButton>(main.get(), "sbParskats");
        EXPECT_TRUE(button->isEnabled());
        button->click();
        auto* w = qobject_cast<TfmParskats*>(main->Windows().Existing("TfmParskats"));
        EXPECT_NE(w, nullptr);
        if (w) waitForReading(w);
        return w;
    }
    // After WaitForReading, events are processed until Figures() holds a value, within
    // QTest::qWaitFor's default timeout of five seconds.
    void waitForReading(TfmParskats* w) {
        w->WaitForReading();
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->Figures().has_value(); }));
    }
    // Clicks the middle of the bar of `series` in `category`.
    void clickBar(widgets::ChartView* chart, int series, int category) {
        // The bar comes from the chart's own geometry, so the click lands where the chart drew it.
        // If no bar matches, the test fails without a click.
        for (const report::ChartBar& b : chart->chartGeometry().bars)
            if (b.series == series && b.category == category) {
                QTest::mouseClick(chart, Qt::LeftButton, {}, b.rect.center().toPoint());
                return;
            }
        ADD_FAILURE() << "no bar " << series << " " << category;
    }
    // Returns the row count of the named grid in the named open window, or -1 when either is
    // absent.
    int listedRows(const QString& window, const QString& grid) {
        QWidget* w = main->Windows().Existing(window);
        EXPECT_NE(w, nullptr);
        if (!w) return -1;
        EXPECT_TRUE(w->isVisible());
        auto* g = child<widgets::DbGrid>(w, grid);
        return g ? g->model()->rowCount() : -1;
    }

    std::unique_ptr<shell::TfmMain> main;
};

TEST_F(OverviewWindow, ShowsEveryTileTheUserMaySee) {
    TfmParskats* w = open();
    ASSERT_NE(w, nullptr);
    // For the admin session all four tiles show.
    for (const char* tile : {"tileServiss", "tileStundas", "tileRealizacija", "tileLigumi"})
        EXPECT_TRUE(child(w, tile)->isVisible()) << tile;
    auto* ages = child<widgets::ChartView>(w, "chVecums");
    // The age chart's categories are the executors, with the row without one last.
    EXPECT_EQ(ages->chart().categories,
              (QStringList{"Anna", "Jānis", "Pēteris", "Bez izpildītāja"}));
    auto* overdue = child<QPushButton>(w, "btnNokavetie");
    EXPECT_EQ(overdue->text(), QString::fromUtf8("Nokavēti plānotie apmeklējumi: 2"));
    EXPECT_TRUE(overdue->styleSheet().contains("#c00000"));
    EXPECT_TRUE(child<QLabel>(w, "lblLigumi")->text().contains("Garantijas: 2"));
    EXPECT_TRUE(child<QPushButton>(w, "btnDrukat")->isEnabled());
    // The status label reports the update once the figures are in.
    EXPECT_TRUE(child<QLabel>(w, "lblStavoklis")->text().startsWith("Atjaunots"));
}

TEST_F(OverviewWindow, AUserWithoutTheRightsSeesNeitherButtonNorTiles) {
    // With IsAdmin off the toolbar button is disabled, so the window is then opened through
    // Windows().Open.
    app.session().IsAdmin = false;
    app.session().ShowDisabled = true;
    main->GateCommands(app.session());
    EXPECT_FALSE(child<QToolButton>(main.get(), "sbParskats")->isEnabled());
    // Sales only: the other tiles stay hidden.
    core::Rights rights;
    rights.setRight(1, 0, true);
    app.session().RightsMatrix = rights;
    auto* w = qobject_cast<TfmParskats*>(main->Windows().Open("TfmParskats"));
    ASSERT_NE(w, nullptr);
    waitForReading(w);
    EXPECT_FALSE(child(w, "tileServiss")->isVisible());
    EXPECT_FALSE(child(w, "tileStundas")->isVisible());
    EXPECT_TRUE(child(w, "tileRealizacija")->isVisible());
    // The service figures are not read at all, not merely hidden.
    EXPECT_FALSE(w->Figures()->service.has_value());
}

TEST_F(OverviewWindow, AClickOnABarOpensTheServiceListItCounts) {
    TfmParskats* w = open();
    ASSERT_NE(w, nullptr);
    auto* ages = child<widgets::ChartView>(w, "chVecums");
    // Anna's requests of 8-30 days: 103 and 104.
    clickBar(ages, 2, 0);
    EXPECT_EQ(listedRows("TServisaPiet", "dbgPiet"), 2);
    // Jānis's older than 30 days: 105.
    clickBar(ages, 3, 1);
    EXPECT_EQ(listedRows("TServisaPiet", "dbgPiet"), 1);
    // The overdue visits.
    child<QPushButton>(w, "btnNokavetie")->click();
    // The button's list shows the two overdue visits, 101 and 105.
    EXPECT_EQ(listedRows("TServisaPiet", "dbgPiet"), 2);
}

TEST_F(OverviewWindow, AClickOnASalesBarOpensTheSalesList) {
    TfmParskats* w = open();
    ASSERT_NE(w, nullptr);
    // Series 0, category 1 is the second sales status, whose count is 3.
    clickBar(child<widgets::ChartView>(w, "chRealizacija"), 0, 1);
    EXPECT_EQ(listedRows("TRealizPiet", "dbgRealizPiet"), 3);
}

TEST_F(OverviewWindow, RefreshReadsAgainAndTheTimerRunsOnlyWhileShown) {
    TfmParskats* w = open();
    ASSERT_NE(w, nullptr);
    // 8 is 3 + 3 + 1 + 1, the open requests per executor.
    EXPECT_EQ(w->Figures()->service->total(), 8);
    // A request dated today for executor 3 adds one to the youngest group.
    db::Statement(db(),
                  "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS,"
                  " ISIZPILDITAJS, DATUMS) VALUES (120, '            120', 10, 2, 3,"
                  " '13.03.2024')")
        .execute();
    db().defaultTransaction().commitRetaining();
    child<QPushButton>(w, "btnAtjaunot")->click();
    w->WaitForReading();
    // The total is read again only after the button's reading completes.
    EXPECT_EQ(w->Figures()->service->total(), 9);
    auto* timer = child<QTimer>(w, "RefreshTimer");
    EXPECT_TRUE(timer->isActive());
    // The timer refreshes every 60 000 ms, one minute, and stops once the window is hidden.
    EXPECT_EQ(timer->interval(), 60'000);
    w->hide();
    EXPECT_FALSE(timer->isActive());
}

TEST_F(OverviewWindow, OpeningAtLoginIsEachUsersChoice) {
    TfmParskats* w = open();
    ASSERT_NE(w, nullptr);
    auto* box = child<QCheckBox>(w, "cbAtvertPiesakoties");
    // The choice starts off unchecked for this user.
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    // Checking the box stores the choice under ADMIN only, and ANNA stays unset. Unchecking it
    // clears ADMIN's choice again.
    EXPECT_TRUE(OpensAtLogin("ADMIN"));
    EXPECT_FALSE(OpensAtLogin("ANNA"));
    box->setChecked(false);
    EXPECT_FALSE(OpensAtLogin("ADMIN"));
}

}  // namespace
}  // namespace dx::overview::test
