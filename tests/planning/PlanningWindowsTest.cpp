// The planning windows on the fixture, driven through their objectNames: the
// main window's commands, the chart dialog and its chart (a click on a bar,
// the printout saved as PDF), the time table under a fixed clock, and the
// calendar with its double-click.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "PlanningFixture.h"
#include "planning/PlanningWindows.h"
#include "planning/TKalendaraPlanosanaForm.h"
#include "planning/TLaikaGrafiks.h"
#include "planning/TLaikaGrafiksPrew.h"
#include "planning/TfmSchedule.h"
#include "report/Layout.h"
#include "settings/SettingsStore.h"
#include "shell/TfmMain.h"
#include "shell/WindowRegistry.h"
#include "support/QStringPrinter.h"
#include "widgets/DbLookupBox.h"
#include "widgets/ReportPreview.h"

namespace dx::planning::test {
namespace {

// Drives the planning windows as a user would, finding controls by objectName through child<>,
// which also fails the test when a name is missing. Each test builds windows on the fixture's app
// and navigation, sets dates and keys, then clicks or triggers actions. Results are checked
// through navigation callbacks that record opened keys, the dialog recorder's hooks and texts,
// stored settings, or files written to a temporary directory. Charts created by a dialog are owned
// by a unique_ptr in the test, and util::FixedClock fixes the time for single moments.
template <class T = QWidget>
T* child(QObject* window, const QString& name) {
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << qPrintable(name);
    return w;
}

using PlanningWindows = PlanningFixture;

TEST_F(PlanningWindows, TheMainWindowsCommandsOpenThePlanningWindows) {
    // The session's agent is 2, so the presence command below is applied to agent 2.
    app.session().AgentIsn = 2;
    shell::TfmMain main(app);
    RegisterPlanningWindows(app, main.Windows(), main.Navigation());
    // Commands without a registered window are disabled, so an enabled command shows the
    // registration took effect.
    main.DisableCommandsWithoutWindow();
    for (const auto& [command, window] : {std::pair{"iGanttChart", "TLaikaGrafiks"},
                                          std::pair{"Kalendrplno1", "TKalendaraPlanosanaForm"}}) {
        QAction* item = child<QAction>(&main, command);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled()) << command;
        item->trigger();
        // Existing finds the window by its class name once it is open; null would mean the command
        // opened nothing.
        QWidget* w = main.Windows().Existing(window);
        ASSERT_NE(w, nullptr) << window;
        EXPECT_TRUE(w->isVisible()) << window;
        w->close();
    }
    auto* button = child<QToolButton>(&main, "sbAgentuLaiki");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    auto* table = qobject_cast<TfmSchedule*>(main.Windows().Existing("TfmSchedule"));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->windowTitle(), "Laika tabula");

    // Anna (the user's agent) says she will be back at 13:00: the open table
    // shows it at once.
    main.PresenceCommand("N1300");
    // Row 0 is agent 2, and slot 9 is 13:00, counted by half hours from 08:30.
    ASSERT_FALSE(table->Lines().empty());
    EXPECT_EQ(table->Lines()[0].name, "Anna");
    EXPECT_EQ(table->Lines()[0].halfHours[9], SlotState::Expected);  // "13:00"
    table->close();
}

TEST_F(PlanningWindows, ChartByRealTimeOpensTheSheetOfAClickedBarAndPrints) {
    TLaikaGrafiks dialog(app, navigation);
    dialog.show();
    child<QDateEdit>(&dialog, "DatumsNo")->setDate(QDate(2024, 3, 11));
    child<QDateEdit>(&dialog, "DatumsLidz")->setDate(QDate(2024, 3, 12));
    // In real mode only entry 200 remains for 11.03 to 12.03, which gives the 12.03 date row and
    // agent 2's row.
    child<QRadioButton>(&dialog, "rbRealais")->setChecked(true);
    child<QPushButton>(&dialog, "bbAtskaite")->click();
    auto* chart = dialog.findChild<TLaikaGrafiksPrew*>();
    ASSERT_NE(chart, nullptr);
    // The chart is a child of the dialog; owned is declared later, so it deletes the chart first,
    // and Qt removes the chart from its parent, leaving nothing to delete twice.
    std::unique_ptr<TLaikaGrafiksPrew> owned(chart);
    EXPECT_TRUE(chart->isVisible());
    EXPECT_EQ(chart->windowTitle(), "Atskaite par izlietoto laiku");
    EXPECT_EQ(chart->StatusText(), "Periods: 11.03.2024 - 12.03.2024");
    ASSERT_EQ(chart->Layout().rows.size(), 2u);

    std::vector<int> sheets, requests;
    navigation.serviceSheet = [&](int isn) { sheets.push_back(isn); };
    navigation.serviceRequest = [&](int isn) { requests.push_back(isn); };
    // Row 1, job 0 is entry 200; its 565 minutes show as 9.4 hours in the tooltip.
    QGraphicsRectItem* bar = chart->Bar(1, 0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->toolTip(), "Klients SIA Ābols, sākums 12.03.2024 plkst. 08:15, ilgums 9.4 st.");
    GanttView* view = chart->View();
    view->ensureVisible(bar);
    // The bar is first scrolled into view, then its scene centre is mapped into viewport
    // coordinates, so the click lands on it.
    const QPoint at = view->mapFromScene(bar->sceneBoundingRect().center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // In real mode a click opens the service sheet, and the request hook stays unused.
    EXPECT_EQ(sheets, std::vector<int>{200});
    EXPECT_TRUE(requests.empty());
    // Beside the bars nothing opens.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(QPointF(5, 5)));
    EXPECT_EQ(sheets.size(), 1u);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("grafiks.pdf");
    QStringList texts;
    // The printout opens a modal preview. The hook reads every page's texts, answers the save
    // dialog with the pdf path and triggers the preview's PDF action before accepting.
    dialogs.onDialog = [&](QDialog& d) {
        auto* preview = qobject_cast<widgets::ReportPreview*>(&d);
        EXPECT_NE(preview, nullptr);
        if (!preview) return int(QDialog::Rejected);
        for (int p = 0; p < preview->document().pageCount(); ++p)
            texts << report::PageTexts(preview->document(), p);
        dialogs.onSaveFile = [&](const QString&, const QString&) { return pdf; };
        preview->findChild<QAction*>("sbSaglabatPdf")->trigger();
        return int(QDialog::Accepted);
    };
    child<QAction>(chart, "tbShowPrintout")->trigger();
    for (const char* text : {"Atskaite par izlietoto laiku", "11.03.2024 - 12.03.2024",
                             "Datums: 12.03.2024", "Anna", "8:00", "17:00", "SIA Testa firma"})
        EXPECT_TRUE(texts.join("\n").contains(text)) << text << "\n" << qPrintable(texts.join("|"));
    // If the file is missing, the recorded dialog texts are printed to show why.
    ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(dialogs.texts().join(" | "));
    QProcess text;
    // pdftotext must be on the path; -layout keeps the line layout, and "-" sends the text to
    // standard output.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Datums: 12.03.2024"));
}

TEST_F(PlanningWindows, ChartByPlannedTimeOpensTheRequestAndKeepsTheChosenClient) {
    {
        TLaikaGrafiks dialog(app, navigation);
        dialog.show();
        child<QDateEdit>(&dialog, "DatumsNo")->setDate(QDate(2024, 3, 11));
        child<QDateEdit>(&dialog, "DatumsLidz")->setDate(QDate(2024, 3, 12));
        // Client 10 keeps request 100 (agent 2, 12.03) and 103 (agent 3, 11.03), which gives four
        // rows.
        child<widgets::DbLookupBox>(&dialog, "dblcbKlients")->setKeyValue(10);
        EXPECT_EQ(child<QToolButton>(&dialog, "bDeleteAgentSrc")->toolTip(),
                  "Atcelt atlasi pēc izpildītāja");
        // GoCreate builds the chart and returns it, or returns null when it refuses.
        TLaikaGrafiksPrew* chart = dialog.GoCreate();
        ASSERT_NE(chart, nullptr);
        std::unique_ptr<TLaikaGrafiksPrew> owned(chart);
        EXPECT_EQ(chart->windowTitle(), "Atskaite par plānoto laiku");
        std::vector<int> requests;
        navigation.serviceRequest = [&](int isn) { requests.push_back(isn); };
        // 12.03 (Anna's 100), then 11.03 (Jānis's 103): the client's only.
        ASSERT_EQ(chart->Layout().rows.size(), 4u);
        // The signal is emitted directly for row 3, job 0, which is request 103; in planned mode
        // it opens the request.
        emit chart->View()->BarClicked(3, 0);
        EXPECT_EQ(requests, std::vector<int>{103});
        // After closing, the chosen client and agent are found in the database's GanttReport
        // section; the block ends the dialog's life before they are read.
        child<QPushButton>(&dialog, "bbAizvert")->click();
    }
    EXPECT_EQ(settings::ReadSettingInt("isklients", settings::DatabaseSection("GanttReport")), 10);
    EXPECT_EQ(settings::ReadSettingInt("isagents", settings::DatabaseSection("GanttReport")), -1);
    TLaikaGrafiks again(app, navigation);
    again.show();
    EXPECT_EQ(child<widgets::DbLookupBox>(&again, "dblcbKlients")->keyValue().toInt(), 10);
    EXPECT_EQ(child<widgets::DbLookupBox>(&again, "dblcbKlients")->currentText(), "SIA Ābols");
    // The clear button resets the key to -1, the value that means no client.
    child<QToolButton>(&again, "bDeleteClientSrc")->click();
    EXPECT_EQ(child<widgets::DbLookupBox>(&again, "dblcbKlients")->keyValue().toInt(), -1);
}

TEST_F(PlanningWindows, ChartRefusesAnInvertedPeriodAndATimeItCannotRead) {
    TLaikaGrafiks dialog(app, navigation);
    dialog.show();
    child<QDateEdit>(&dialog, "DatumsNo")->setDate(QDate(2024, 3, 12));
    child<QDateEdit>(&dialog, "DatumsLidz")->setDate(QDate(2024, 3, 11));
    EXPECT_EQ(dialog.GoCreate(), nullptr);
    EXPECT_EQ(dialogs.lastText(), "Perioda sākums ir vēlāks par tā beigām.");

    // '1o:00' has a letter in place of a digit, so the planned time of 103 cannot be read, and the
    // whole chart is refused with a message quoting the text.
    db::Statement(db(), "UPDATE O_SERVIS_PIET SET PLAN_LAIKS = '1o:00' WHERE ISN = 103").execute();
    // Committed so the dialog's query reads the changed row.
    app.Database().defaultTransaction().commitRetaining();
    child<QDateEdit>(&dialog, "DatumsNo")->setDate(QDate(2024, 3, 11));
    EXPECT_EQ(dialog.GoCreate(), nullptr);
    EXPECT_EQ(dialogs.lastText(), "Laiku \"1o:00\" nevar nolasīt; grafiks netiek veidots.");
    EXPECT_EQ(dialog.findChild<TLaikaGrafiksPrew*>(), nullptr);
}

TEST_F(PlanningWindows, TimeTableColoursFollowTheClock) {
    app.session().AgentIsn = 2;
    TfmSchedule table(app);
    auto* grid = child<QTableWidget>(&table, "DBGrid1");
    // The first two columns are name and presence, followed by the 20 slots from 08:30, so 12:00
    // is column 9; column 22 is the not-today column and 23 the vacation column.
    const int noon = 2 + 7;  // "Aģents", "Uz vietas", then "08:30" ...
    ASSERT_EQ(grid->horizontalHeaderItem(noon)->text(), "12:00");
    const struct {
        QTime now;
        QColor colour;
    } moments[] = {
        {QTime(11, 0), Qt::green}, {QTime(11, 58), Qt::yellow}, {QTime(12, 15), Qt::red}};
    // Agent 2's 12:10 return, seen at 11:00, 11:58 and 12:15, shows green, yellow and red:
    // Expected, Soon and Overdue.
    for (const auto& m : moments) {
        // The clock holds for one iteration; the first iteration shows the table, and later ones
        // press refresh to read it again at the new time.
        util::FixedClock at(QDateTime(kToday, m.now));
        if (table.isVisible()) {
            child<QPushButton>(&table, "btAtjaunot")->click();
        } else {
            table.show();
        }
        // The five agents with users appear in name order: 2, 6, 3, 7 and 5.
        ASSERT_EQ(grid->rowCount(), 5);
        EXPECT_EQ(grid->item(0, 0)->text(), "Anna");
        EXPECT_EQ(grid->item(0, noon)->background().color(), m.colour)
            << m.now.toString().toStdString();
    }
    EXPECT_EQ(grid->horizontalHeaderItem(22)->text(), "Nebūs");
    EXPECT_EQ(grid->item(2, 22)->background().color(), QColor(Qt::green));  // Jānis
    EXPECT_EQ(grid->item(3, 1)->background().color(), QColor(Qt::green));   // Kārlis is in
    EXPECT_EQ(grid->item(4, 23)->text(), "20.03.2024");                     // Zane
    // The user's own agent is chosen; the drive-to line is hers.
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_TRUE(table.DriveToText().startsWith("Izbraucis pie: piet. num: 12 'SIA Ābols'"))
        << qPrintable(table.DriveToText());
    // Row 2 is agent 3, who has no requests today, so the line is empty.
    grid->setCurrentCell(2, 0);
    EXPECT_EQ(table.DriveToText(), "");
}

TEST_F(PlanningWindows, CalendarShowsTheDayAndOpensAServiceRequest) {
    // The day and agent are stored before the form opens, and the form shows them; the agent goes
    // to the database's own section.
    settings::WriteSettingString("12.03.2024", "diena_dat", "KalendaraPlanosana");
    settings::WriteSettingInt(2, "agents", settings::DatabaseSection("KalendaraPlanosana"));
    {
        TKalendaraPlanosanaForm form(app, navigation);
        form.show();
        EXPECT_EQ(form.windowTitle(), "Kalendārā plānošana");
        auto* grid = child<QTableWidget>(&form, "sgPlans");
        // There are 31 half-hour rows from 07:00 (row 0) to 22:00 (row 30); row 6 is 10:00, where
        // request 100 starts, and row 7 continues it.
        ASSERT_EQ(grid->rowCount(), kPlanRows);
        EXPECT_EQ(grid->item(0, 0)->text(), "07:00");
        EXPECT_EQ(grid->item(30, 0)->text(), "22:00");
        EXPECT_EQ(form.Day()[6].isn, 100);  // 10:00
        EXPECT_TRUE(form.Day()[7].continuation);

        std::vector<int> requests;
        navigation.serviceRequest = [&](int isn) { requests.push_back(isn); };
        auto doubleClick = [&](int row) {
            const QRect cell = grid->visualItemRect(grid->item(row, 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        };
        doubleClick(6);
        EXPECT_EQ(requests, std::vector<int>{100});
        doubleClick(7);  // a continuation row
        doubleClick(0);  // an empty row
        EXPECT_EQ(requests.size(), 1u);
        // Continuation and empty rows open nothing and show no message.
        EXPECT_TRUE(dialogs.messages.empty());
        // The sales window is not part of the program yet: said, not silent.
        form.OpenRow(12);  // 13:00, the sales request
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.lastText().startsWith("Realizācijas pieteikumu logs"));

        // Another agent and day.
        child<widgets::DbLookupBox>(&form, "dblcbAgents")->setKeyValue(3);
        // After btAtlasit, agent 3's 11.03 shows 103 in row 2 (08:00), and row 6 is empty.
        child<QDateEdit>(&form, "dtpDatums")->setDate(QDate(2024, 3, 11));
        child<QPushButton>(&form, "btAtlasit")->click();
        EXPECT_EQ(form.Day()[2].isn, 103);  // 08:00
        EXPECT_FALSE(form.Day()[6].occupied);
    }
    // Leaving the block destroys the form, after which the last day and agent chosen are the ones
    // stored.
    EXPECT_EQ(settings::ReadSettingString("diena_dat", "KalendaraPlanosana"), "11.03.2024");
    EXPECT_EQ(settings::ReadSettingInt("agents", settings::DatabaseSection("KalendaraPlanosana")),
              3);
}

}  // namespace
}  // namespace dx::planning::test

namespace dx::planning::test {
namespace {

TEST_F(PlanningWindows, OverlappingBarsGetARedFrame) {
    // Anna also worked 09:00-10:00 at Bērziņa skola while her 08:15-17:40 job ran;
    // Jānis's job of the 11th stands alone.
    for (const char* sql :
         {"INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
          " TIME_END) VALUES (210, 11, 2, '12.03.2024', 5, '09:00', '10:00')",
          "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, DATUMS, DATU_VEIDS, TIME_START,"
          " TIME_END) VALUES (211, 11, 3, '11.03.2024', 5, '09:00', '10:00')"})
        db::Statement(db(), QString::fromUtf8(sql)).execute();
    // Committed so the chart's query sees both new entries.
    db().defaultTransaction().commitRetaining();

    TLaikaGrafiks dialog(app, navigation);
    dialog.show();
    child<QDateEdit>(&dialog, "DatumsNo")->setDate(QDate(2024, 3, 11));
    child<QDateEdit>(&dialog, "DatumsLidz")->setDate(QDate(2024, 3, 12));
    child<QRadioButton>(&dialog, "rbRealais")->setChecked(true);
    // Real mode, 11.03 to 12.03: entries 200 and 210 share agent 2's row on 12.03, and 211 is
    // agent 3's only job on 11.03.
    child<QPushButton>(&dialog, "bbAtskaite")->click();
    auto* chart = dialog.findChild<TLaikaGrafiksPrew*>();
    ASSERT_NE(chart, nullptr);
    std::unique_ptr<TLaikaGrafiksPrew> owned(chart);
    // Rows: 12.03, Anna, 11.03, Jānis.
    ASSERT_EQ(chart->Layout().rows.size(), 4u);
    // Both overlapping jobs get a red pen and the overlap note at the end of their tooltip.
    for (int job : {0, 1}) {
        QGraphicsRectItem* bar = chart->Bar(1, job);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->pen().color(), QColor(Qt::red)) << job;
        EXPECT_TRUE(bar->toolTip().endsWith(kOverlapNote)) << qPrintable(bar->toolTip());
    }
    // Row 3, job 0 is entry 211, alone in its row, so it keeps a black pen and has no note.
    QGraphicsRectItem* alone = chart->Bar(3, 0);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->pen().color(), QColor(Qt::black));
    EXPECT_FALSE(alone->toolTip().endsWith(kOverlapNote));
}

}  // namespace
}  // namespace dx::planning::test

namespace dx::planning::test {
namespace {

// "Sūtīt grafiku" from the chart dialog: the chosen executor ticked, each
// ticked agent's file saved beside the first one's; without an SMTP host the
// mail is refused with its reason.
TEST_F(PlanningWindows, SendScheduleSavesEachTickedAgentsCalendarFile) {
    // A registry without a parent is enough for RegisterPlanningWindows to set the sendSchedule
    // hook.
    shell::WindowRegistry registry(nullptr);
    RegisterPlanningWindows(app, registry, navigation);
    ASSERT_TRUE(navigation.sendSchedule);
    TLaikaGrafiks chart(app, navigation);
    chart.show();
    // Executor 2, chosen in the dialog, comes ticked in the send list.
    child<widgets::DbLookupBox>(&chart, "dblcbIzpilditajs")->setKeyValue(2);
    child<QDateEdit>(&chart, "DatumsNo")->setDate(QDate(2024, 3, 12));
    child<QDateEdit>(&chart, "DatumsLidz")->setDate(QDate(2024, 3, 13));

    QTemporaryDir dir;
    QStringList suggested;
    // Records each suggested file name and answers with a path in the temporary directory.
    dialogs.onSaveFile = [&](const QString&, const QString& name) {
        suggested << name;
        return dir.filePath(name);
    };
    QStringList ticked;
    // Notes which agents came ticked, ticks agent 3 as well, then saves and sends; returning
    // Rejected closes the list afterwards.
    dialogs.onDialog = [&](QDialog& dialog) {
        auto* list = child<QListWidget>(&dialog, "lbAgenti");
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked) ticked << list->item(i)->text();
            if (list->item(i)->text() == "Jānis") list->item(i)->setCheckState(Qt::Checked);
        }
        child<QPushButton>(&dialog, "bbSaglabat")->click();
        child<QPushButton>(&dialog, "bbSutit")->click();
        return int(QDialog::Rejected);
    };
    auto* send = child<QPushButton>(&chart, "bbSutitGrafiku");
    ASSERT_TRUE(send->isEnabled());
    send->click();
    EXPECT_EQ(ticked, QStringList{"Anna"});
    // There is one save dialog for two files; the name is built from the agent and the period in
    // dd.MM.yyyy form.
    EXPECT_EQ(suggested, QStringList{"grafiks Anna 12.03.2024-13.03.2024.ics"});
    QFile anna(dir.filePath("grafiks Anna 12.03.2024-13.03.2024.ics"));
    ASSERT_TRUE(anna.open(QIODevice::ReadOnly));
    const QByteArray ics = anna.readAll();
    // Each UID carries the entry's kind and key: service requests 100, 101 and 400, execution
    // entry 200, and sales requests 500 and 501, across both days.
    for (const char* uid : {"UID:SP100@dorvinex", "UID:SP101@dorvinex", "UID:SI200@dorvinex",
                            "UID:RP500@dorvinex", "UID:RP501@dorvinex", "UID:SP400@dorvinex"})
        EXPECT_TRUE(ics.contains(uid)) << uid;
    // Jānis's own requests, not Anna's; the day mark left out.
    QFile janis(dir.filePath("grafiks Jānis 12.03.2024-13.03.2024.ics"));
    ASSERT_TRUE(janis.open(QIODevice::ReadOnly));
    const QByteArray other = janis.readAll();
    // Agent 3's file holds request 102 and none of agent 2's entries, and his day mark 302 is not
    // exported.
    EXPECT_TRUE(other.contains("UID:SP102@dorvinex"));
    EXPECT_FALSE(other.contains("SP100"));
    EXPECT_FALSE(other.contains("SI302"));
    // Saving works without mail settings, while sending stops and gives the missing SMTP host as
    // its reason.
    EXPECT_TRUE(dialogs.texts().contains("Grafiks netika nosūtīts - nav norādīts smtp serveris!"))
        << qPrintable(dialogs.texts().join('\n'));
}

}  // namespace
}  // namespace dx::planning::test
