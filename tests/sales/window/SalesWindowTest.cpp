// The sales window driven through its controls on a real database: the
// lists and their filters, the request save with its checks, numbers and
// executor mail, the client choice, quick copy, rejection, the execution
// sheets made from requests, and the goods lines of both pages.
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

#include "SalesWindowFixture.h"
#include "data/ListQuery.h"
#include "goods/TfmCenasIzvele.h"
#include "goods/TfmIzvele.h"
#include "kit/RegisterPage.h"
#include "mail/SmtpServer.h"
#include "sales/GoodsLineCommands.h"
#include "sales/SalesFilterDialogs.h"
#include "sales/SalesRequestCommands.h"
#include "sales/SalesSheetCommands.h"
#include "sales/logic/ControlNames.h"
#include "settings/SettingsStore.h"
#include "util/Background.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"
#include "widgets/DbTextCombo.h"
#include "support/ManyRequests.h"

namespace dx::sales::test {
namespace {

using data::DatasetState;

class SalesWindow : public SalesWindowFixture {
protected:
    void SetUp() override { OpenWindow(); }

    /// The lines of a request or sheet as "TEXT:SKAITS:IZCELT", in their order.
    QStringList linesOf(const QString& ownerColumn, int owner) {
        db::Statement select(*db, "SELECT TEXT, SKAITS, IZCELT FROM O_DETALAS WHERE " +
                                      ownerColumn + " = :O ORDER BY ISN");
        select.set("O", owner).execute();
        QStringList out;
        while (select.next())
            out << select.value(0).toString() + ":" + select.value(1).toString() + ":" +
                       select.value(2).toString();
        select.close();
        return out;
    }
    void clickTitle(widgets::DbGrid* grid, const QString& field) {
        emit grid->titleClicked(field, 0);
    }
};

// --- Lists -------------------------------------------------------------------------

TEST_F(SalesWindow, FirstStartListsThisMonthsRequestsWithEmptyDatesAndNoRejected) {
    EXPECT_EQ(window->windowTitle(), "Realizācijas pieteikumi");
    EXPECT_EQ(page(), 0);
    // 101 (March, planned in March), 102 (no plan), 103 (no date); not 104
    // (rejected), 105 (February) or 106 (planned in April).
    QList<int> listed = keys(requests());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (QList<int>{101, 102, 103}));
    // The sheet page: this month's sheets without the rejected one.
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    ASSERT_TRUE(sheets().isOpen());
    EXPECT_TRUE(keys(sheets()).isEmpty());
}

TEST_F(SalesWindow, FilterTextsTakeWhatTheirColumnsHoldAndListWithoutFailing) {
    const QString tooLong(70, QChar(0x0161));  // "š", 70 times
    for (int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        child<QTabWidget>("PageControl1")->setCurrentIndex(tab);
        int boxes = 0;
        dialogs.onDialog = [&](QDialog& d) {
            for (const char* name : {"cbStatuss", "cbIzpStatuss", "cbKontVeids"}) {
                auto* box = d.findChild<QComboBox*>(name);
                if (!box || !box->isVisibleTo(&d)) continue;
                ++boxes;
                box->setEditText(tooLong);
                EXPECT_EQ(box->currentText().size(), 60) << name;
            }
            d.findChild<QPushButton*>("bbAtlasit")->click();
            return d.result();
        };
        trigger("tbFilter");
        dialogs.onDialog = nullptr;
        EXPECT_GT(boxes, 0);
        EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());
    }
}

TEST_F(SalesWindow, TitleClickedTwiceKeepsTheOrderAndIsRemembered) {
    auto* grid = child<widgets::DbGrid>("dbgRealizPiet");
    clickTitle(grid, "KLIENTS");
    const QList<int> once = keys(requests());
    clickTitle(grid, "KLIENTS");
    EXPECT_EQ(keys(requests()), once);
    // Alfa (10) before Bērzs (11); Alfa's by date, the dateless one first.
    EXPECT_EQ(once, (QList<int>{103, 101, 102}));
    clickTitle(grid, "DATUMS");
    EXPECT_EQ(keys(requests()).mid(0, 2), (QList<int>{101, 102}));
    clickTitle(grid, "LAIKS");  // no order of its own: nothing changes
    EXPECT_EQ(keys(requests()).mid(0, 2), (QList<int>{101, 102}));
    window->close();
    EXPECT_EQ(settings::ReadSettingString("piet_order", "Realiz"),
              "O_REALIZ_PIET.DATUMS DESC,O_REALIZ_PIET.ISN DESC");
}

TEST_F(SalesWindow, ATitleClickKeepsTheRequestOnlyWhenNearTheTopOfTheNewOrder) {
    // 1 500 more requests this month, in opposite orders by number and date.
    dx::test::AddRequestsInOppositeOrders(*db, "O_REALIZ_PIET", "ISNODALA", 2);
    auto* grid = child<widgets::DbGrid>("dbgRealizPiet");
    for (const auto& c : dx::test::kTitleClickCases) {
        SCOPED_TRACE(c.current);
        clickTitle(grid, "NUMURS");
        ASSERT_TRUE(requests().locate("ISN", c.current));
        clickTitle(grid, "DATUMS");
        if (c.kept) {
            EXPECT_EQ(requests().value("ISN").toInt(), c.current);
        } else {
            EXPECT_EQ(requests().currentRow(), 0);
            EXPECT_EQ(requests().value("ISN").toInt(), 1000);
        }
        EXPECT_LE(requests().rowCount(), data::kNearRows + requests().pageSize());
    }
}

TEST_F(SalesWindow, RefreshKeepsTheCurrentRequestWhileTheFilterListsIt) {
    ASSERT_TRUE(requests().locate("ISN", 102));
    auto* tabs = child<QTabWidget>("PageControl1");
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(requests().value("ISN").toInt(), 102);
    // Rejected meanwhile by someone else: the list starts at its first row.
    run("UPDATE O_REALIZ_PIET SET NOR_STATUS = 'T' WHERE ISN = 102");
    db->defaultTransaction().commitRetaining();
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(requests().currentRow(), 0);
    EXPECT_FALSE(keys(requests()).contains(102));
}

TEST_F(SalesWindow, StatusLabelsTellTheStatusAndTheRejection) {
    auto* label = child<QLabel>("lblRStatuss");
    ASSERT_TRUE(requests().locate("ISN", 101));
    EXPECT_TRUE(label->text().startsWith("Nav izpildīts")) << qPrintable(label->text());
    EXPECT_TRUE(label->text().contains("(Aktuāls)"));
    trigger("tbReject");  // "Noraidīt ierakstu?" answered Yes
    EXPECT_EQ(scalar("SELECT NOR_STATUS FROM O_REALIZ_PIET WHERE ISN = 101").toString(), "T");
    // Rejected requests leave the list.
    EXPECT_FALSE(keys(requests()).contains(101));
}

// --- Saving a request -------------------------------------------------------------------

TEST_F(SalesWindow, NewRequestWithoutClientIsRefusedAndStaysInEditing) {
    newValidRequest();
    requests().setValue("ISKLIENT", 1);  // never chosen
    dialogs.messages.clear();
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Nav klienta nosaukuma!");
    EXPECT_EQ(requests().state(), DatasetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), child(controls::Klients));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_REALIZ_PIET").toInt(), 6);
}

TEST_F(SalesWindow, NewRequestIsSavedWithTheNextNumberAndItsKeyFromTheDatabase) {
    newValidRequest(2, 2);  // requester is executor: no mail
    EXPECT_EQ(requests().value("NUMURS").toString(), "7");
    EXPECT_EQ(requests().value("DATUMS").toDate(), kToday);
    EXPECT_EQ(requests().value("PLAN_DAT").toDate(), kToday.addDays(1));
    // The planned time is the time of day as the request's, with its seconds.
    EXPECT_EQ(requests().value("LAIKS").toString(), "10:00:00");
    EXPECT_EQ(requests().value("PLAN_LAIKS").toString(), "10:00:00");
    // Someone else takes 7 meanwhile.
    run("INSERT INTO O_REALIZ_PIET (NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA) "
        "VALUES ('              7', 11, 2, 2, 2)");
    db->defaultTransaction().commitRetaining();
    dialogs.messages.clear();
    trigger("tbSave");
    ASSERT_EQ(requests().state(), DatasetState::Browse) << qPrintable(dialogs.texts().join("|"));
    ASSERT_EQ(dialogs.messages.size(), 1u) << qPrintable(dialogs.texts().join("|"));
    EXPECT_EQ(dialogs.messages[0].text,
              "Pieteikuma numurs '              7' datu bazē jau eksistē!\nTiks paņemts nakošais "
              "numurs!");
    const int isn = requests().value("ISN").toInt();
    EXPECT_GT(isn, 106);
    EXPECT_EQ(scalar(QString("SELECT NUMURS FROM O_REALIZ_PIET WHERE ISN = %1").arg(isn)).toString(),
              "              8");
    EXPECT_EQ(
        settings::ReadSettingInt("last_piet_ispieteicejs", settings::DatabaseSection("Realiz")),
        -1);  // on closing
    window->close();
    EXPECT_EQ(
        settings::ReadSettingInt("last_piet_ispieteicejs", settings::DatabaseSection("Realiz")), 2);
    EXPECT_EQ(settings::ReadSettingInt("last_piet_isnodala", settings::DatabaseSection("Realiz")),
              2);
}

TEST_F(SalesWindow, ExecutorMailGoesAfterTheCommitAndItsFailureKeepsTheRequest) {
    dx::test::SmtpServer smtp;
    const QString started = smtp.start();
    ASSERT_TRUE(started.isEmpty()) << qPrintable(started);
    run(QString("UPDATE N_ISI SET ISIHOST_MY = '127.0.0.1:%1'").arg(smtp.port()));
    db->defaultTransaction().commitRetaining();

    newValidRequest(2, 3);
    requests().setValue("PERSONA", "Pēteris");
    dialogs.messages.clear();
    trigger("tbSave");
    ASSERT_EQ(requests().state(), DatasetState::Browse) << qPrintable(dialogs.lastText());
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join("|"));
    const QList<QJsonObject> mails = smtp.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0]["subject"].toString(), "Jauns realizācijas pieteikums");
    EXPECT_EQ(mails[0]["mail_from"].toString(), "anna@firma.lv");
    EXPECT_EQ(mails[0]["rcpt_tos"].toArray().first().toString(), "janis@firma.lv");
    const QString body = mails[0]["body"].toString();
    EXPECT_TRUE(body.contains("Klients: SIA Alfa")) << qPrintable(body);
    EXPECT_TRUE(body.contains("Telefons, kontaktpersona: 67000000, Pēteris")) << qPrintable(body);
    EXPECT_TRUE(body.contains("Vajag printeri")) << qPrintable(body);

    // The same requester and executor: nothing is sent.
    newValidRequest(3, 3);
    trigger("tbSave");
    ASSERT_EQ(requests().state(), DatasetState::Browse);
    EXPECT_EQ(smtp.messages().size(), 1);

    // A server that is gone: the error is told, the request stays saved.
    smtp.stop();
    newValidRequest(2, 3);
    dialogs.messages.clear();
    trigger("tbSave");
    EXPECT_EQ(requests().state(), DatasetState::Browse);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Sistēmas kļūda")) << qPrintable(dialogs.lastText());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_REALIZ_PIET").toInt(), 9);

    // An executor without an address: said, and the request stays saved.
    newValidRequest(2, 4);
    dialogs.messages.clear();
    trigger("tbSave");
    EXPECT_EQ(requests().state(), DatasetState::Browse);
    EXPECT_EQ(dialogs.lastText(),
              "Vēstule nav atsūtīta - izpildītājam 'Zane' nav norādīts e-mail!");
}

// While the executor's mail goes, the status line says so with a bar of two
// steps (the mail composed, then sent); afterwards both are as before.
TEST_F(SalesWindow, TheStatusLineShowsTheExecutorsMailGoing) {
    dx::test::SmtpServer smtp;
    const QString started = smtp.start();
    ASSERT_TRUE(started.isEmpty()) << qPrintable(started);
    run(QString("UPDATE N_ISI SET ISIHOST_MY = '127.0.0.1:%1'").arg(smtp.port()));
    db->defaultTransaction().commitRetaining();
    auto* panel = child<QLabel>("sbPanel1");
    panel->setText("Pirms");
    QString shown;
    int steps = -1, stepsDone = -1;
    bool barShown = false;
    util::SetBackgroundRunner([&](const QString&, const util::BackgroundTask& task) {
        shown = panel->text();
        if (auto* bar = window->findChild<QProgressBar*>("pbStatus")) {
            barShown = bar->isVisible();
            steps = bar->maximum();
            stepsDone = bar->value();
        }
        util::Progress progress;
        task(progress);
    });
    newValidRequest(2, 3);
    trigger("tbSave");
    util::SetBackgroundRunner({});
    ASSERT_EQ(requests().state(), DatasetState::Browse) << qPrintable(dialogs.lastText());
    EXPECT_EQ(smtp.messages().size(), 1);
    EXPECT_EQ(shown, "Sūtam mailu aģentam...");
    EXPECT_TRUE(barShown);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(stepsDone, 1);  // composed, being sent
    EXPECT_EQ(panel->text(), "Pirms");
    EXPECT_FALSE(child<QProgressBar>("pbStatus")->isVisible());
}

TEST_F(SalesWindow, SavedRequestOutsideTheFilterWidensItAndStaysListed) {
    newValidRequest(2, 2);
    requests().setValue("DATUMS", QDate(2024, 1, 20));
    trigger("tbSave");
    ASSERT_EQ(requests().state(), DatasetState::Browse) << qPrintable(dialogs.lastText());
    const int isn = requests().value("ISN").toInt();
    EXPECT_TRUE(keys(requests()).contains(isn));
    EXPECT_EQ(window->Requests().Filter().Choices().dateFrom, QDate(2024, 1, 20));
    EXPECT_EQ(settings::ReadSettingString("dat_no", "SalesFilter"), "20.01.2024");
}

// --- Client choice ------------------------------------------------------------------------

TEST_F(SalesWindow, ClientSearchAndPersonsOfItsUnits) {
    trigger("tbNew");
    auto* search = child<QLineEdit>("edRKlientaMekl");
    EXPECT_EQ(QApplication::focusWidget(), search);
    search->setText("o'b");  // O'Brien SIA is no buyer: the box does not list it
    EXPECT_EQ(requests().value("ISKLIENT").toInt(), 0);
    search->setText("sia a");
    EXPECT_EQ(requests().value("ISKLIENT").toInt(), 10);
    child(controls::Telefons)->setFocus();  // leaving the search: Alfa's agent
    EXPECT_EQ(requests().value("ISIZPILDITAJS").toInt(), 3);
    auto* persons = child<widgets::DbTextCombo>("cmbRPersona");
    QStringList listed;
    for (int i = 0; i < persons->count(); ++i) listed << persons->itemText(i);
    EXPECT_EQ(listed, (QStringList{"Pēteris", "Ilze", "Māris"}));
    auto* addresses = child<widgets::DbTextCombo>("cmbRAdrese");
    EXPECT_EQ(addresses->count(), 3);  // two units and the client's own
    // Pēteris's unit names Anna as responsible; his telephone comes along.
    emit persons->entryChosen(0);
    EXPECT_EQ(requests().value("ISIZPILDITAJS").toInt(), 2);
    EXPECT_EQ(requests().value("TELEFONS").toString(), "63400000");
    // Māris has no telephone: the save then asks for one.
    emit persons->entryChosen(2);
    EXPECT_TRUE(requests().isNull("TELEFONS"));
    requests().setValue("ISNODALA", 2);
    requests().setValue("ISPIETEICEJS", 2);
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Nav klienta telefona numura!");
    EXPECT_EQ(requests().state(), DatasetState::Insert);
}

// --- Quick copy, rejection ----------------------------------------------------------------

TEST_F(SalesWindow, QuickCopyIsSavedWithTheLinesInOrderOrCancelledLeavingNothing) {
    const auto rows = [&](const char* table) {
        return scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    };
    const int requestsBefore = rows("O_REALIZ_PIET"), linesBefore = rows("O_DETALAS");
    ASSERT_TRUE(requests().locate("ISN", 101));
    requests().refreshRecord();
    trigger("tbQuickCopy");
    ASSERT_EQ(requests().state(), DatasetState::Insert) << qPrintable(dialogs.texts().join("|"));
    EXPECT_EQ(requests().value("ISKLIENT").toInt(), 10);
    EXPECT_EQ(requests().value("ISIZPILDITAJS").toInt(), 3);
    EXPECT_EQ(requests().value("DATUMS").toDate(), kToday);
    trigger("tbCancel");
    EXPECT_EQ(rows("O_REALIZ_PIET"), requestsBefore);
    EXPECT_EQ(rows("O_DETALAS"), linesBefore);

    ASSERT_TRUE(requests().locate("ISN", 101));
    trigger("tbQuickCopy");
    ASSERT_EQ(requests().state(), DatasetState::Insert);
    trigger("tbSave");
    ASSERT_EQ(requests().state(), DatasetState::Browse) << qPrintable(dialogs.texts().join("|"));
    const int copy = requests().value("ISN").toInt();
    EXPECT_NE(copy, 101);
    EXPECT_EQ(requests().value("NUMURS").toString(), "              7");
    EXPECT_EQ(linesOf("ISRPIET", copy),
              (QStringList{"Biroja tehnika::1", "Printeris:2:0", "Toneris:5:0"}));
    EXPECT_EQ(linesOf("ISRPIET", 101), linesOf("ISRPIET", copy));
}

TEST_F(SalesWindow, UndoingARequestsRejectionUndoesItsSheetsToo) {
    run("UPDATE O_REALIZ_PIET SET NOR_STATUS = 'T' WHERE ISN = 102");
    db->defaultTransaction().commitRetaining();
    window->Requests().Filter().ShowChoices([] {
        SalesRequestFilter f = DefaultSalesRequestFilter(kToday);
        f.withRejected = true;
        return f;
    }());
    window->Requests().Filter().Build();
    window->Requests().Refresh();
    ASSERT_TRUE(requests().locate("ISN", 102));
    trigger("miNoraidijumaAtcelsana");
    EXPECT_EQ(scalar("SELECT NOR_STATUS FROM O_REALIZ_PIET WHERE ISN = 102").toString(), "F");
    EXPECT_EQ(scalar("SELECT NOR_STATUS FROM O_REALIZ_IZP WHERE ISN = 201").toString(), "F");
}

// --- Execution sheets ----------------------------------------------------------------------

TEST_F(SalesWindow, SheetFromARequestTakesItsLinesAndGivesItItsStatus) {
    ASSERT_TRUE(requests().locate("ISN", 101));
    requests().refreshRecord();
    dialogs.answers = {true};  // "Vai kopēt preces uz izpildes lapu?"
    child<QPushButton>("btnIzpilditPieteikumu")->click();
    EXPECT_EQ(dialogs.lastText(), "Vai kopēt preces uz izpildes lapu?");
    EXPECT_EQ(page(), 1);
    ASSERT_EQ(sheets().state(), DatasetState::Insert);
    EXPECT_EQ(sheets().value("ISPARENT").toInt(), 101);
    EXPECT_EQ(sheets().value("ISKLIENT").toInt(), 10);
    EXPECT_EQ(sheets().value("KONT_TALR").toString(), "67000000");
    EXPECT_EQ(sheets().value("NUMURS").toString(), "2");
    // Until it is saved the sheet's grid shows the request's lines.
    EXPECT_EQ(child<widgets::DbGrid>("dbgIPreces")->dataset(), &data->O_DETALAS_PIET);
    sheets().setValue("STATUSS", "Ir izpildīts.");
    dialogs.messages.clear();
    trigger("tbSave");
    ASSERT_EQ(sheets().state(), DatasetState::Browse) << qPrintable(dialogs.texts().join("|"));
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join("|"));  // no question
    const int sheet = sheets().value("ISN").toInt();
    EXPECT_EQ(sheets().value("NUMURS").toString(), "              2");
    EXPECT_EQ(sheets().value("KM").toInt(), 0);  // left empty
    EXPECT_EQ(scalar("SELECT STATUSS FROM O_REALIZ_PIET WHERE ISN = 101").toString(),
              "Ir izpildīts.");
    EXPECT_EQ(linesOf("ISRIZP", sheet), linesOf("ISRPIET", 101));
    EXPECT_EQ(child<widgets::DbGrid>("dbgIPreces")->dataset(), &data->O_DETALAS_IZP);
    EXPECT_EQ(data->O_DETALAS_IZP.rowCount(), 3);

    // A second sheet is refused; the one there is opened.
    child<QTabWidget>("PageControl1")->setCurrentIndex(0);
    ASSERT_TRUE(requests().locate("ISN", 101));
    child<QPushButton>("btnIzpilditPieteikumu")->click();
    EXPECT_EQ(dialogs.lastText(), "Šāda pieteikuma izpildes lapa jau eksistē!");
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(sheets().state(), DatasetState::Browse);
    EXPECT_EQ(sheets().value("ISN").toInt(), sheet);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_REALIZ_IZP WHERE ISPARENT = 101").toInt(), 1);
}

TEST_F(SalesWindow, NewSheetWithAnotherStatusAsksForAFollowUpRequest) {
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    trigger("tbNew");
    ASSERT_EQ(sheets().state(), DatasetState::Insert);
    sheets().setValue("ISKLIENT", 10);
    sheets().setValue("ISIZPILDITAJS", 3);
    sheets().setValue("ISNODALA", 2);
    sheets().setValue("STATUSS", "Gaidām atbildi");
    sheets().setValue("NEXT_ACTION", "Sazvanīties");
    sheets().setValue("NEXT_ACT_DATE", QDate(2024, 3, 22));
    sheets().setValue("LAIKS_NO", "23:30");
    child<QLineEdit>("edIIlgums")->setText("01:00");
    emit child<QLineEdit>("edIIlgums")->textEdited("01:00");
    EXPECT_EQ(sheets().value("LAIKS_LIDZ").toString(), "00:30");
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Nekorekts laika periods!");
    EXPECT_EQ(dialogs.messages.back().caption, "Kļūda");
    sheets().setValue("LAIKS_NO", "09:30");
    EXPECT_EQ(sheets().value("LAIKS_LIDZ").toString(), "10:30");  // moved by the duration
    dialogs.messages.clear();
    dialogs.answers = {true};  // "Vai izveidot jaunu pieteikumu?"
    trigger("tbSave");
    ASSERT_EQ(sheets().state(), DatasetState::Browse) << qPrintable(dialogs.texts().join("|"));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages[0].text, "Vai izveidot jaunu pieteikumu?");
    db::Statement made(*db,
                       "SELECT ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, PIEZIMES, NUMURS "
                       "FROM O_REALIZ_PIET WHERE PLAN_DAT = '22.03.2024'");
    made.execute();
    ASSERT_TRUE(made.next());
    EXPECT_EQ(made.value(0).toInt(), 10);
    EXPECT_EQ(made.value(1).toInt(), 3);
    EXPECT_EQ(made.value(2).toInt(), 3);
    EXPECT_TRUE(made.value(3).toString().startsWith("Sazvanīties")) << qPrintable(made.value(3).toString());
    EXPECT_EQ(made.value(4).toString(), "              7");
    EXPECT_FALSE(made.next());
    made.close();
}

TEST_F(SalesWindow, FollowUpRequestFromASheetTakesItsClientAndAgent) {
    // The sheet's agent is Jānis, the client's own agent Anna.
    run("UPDATE O_REALIZ_IZP SET NOR_STATUS = 'F', ISIZPILDITAJS = 3 WHERE ISN = 201");
    db->defaultTransaction().commitRetaining();
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    ASSERT_TRUE(sheets().locate("ISN", 201));
    window->UpdateCommands();
    child<QPushButton>("btnIzveidotPieteikumu")->click();
    EXPECT_EQ(page(), 0);
    ASSERT_EQ(requests().state(), DatasetState::Insert) << qPrintable(dialogs.lastText());
    EXPECT_EQ(requests().value("ISKLIENT").toInt(), 11);
    EXPECT_EQ(requests().value("ISIZPILDITAJS").toInt(), 3);
    EXPECT_EQ(requests().value("DATUMS").toDate(), kToday);
    EXPECT_EQ(requests().value("NUMURS").toString(), "7");
    // Leaving the client choice keeps the sheet's agent as the executor.
    child(controls::Klients)->setFocus();
    child(controls::Telefons)->setFocus();
    EXPECT_EQ(requests().value("ISIZPILDITAJS").toInt(), 3);
}

// --- Goods lines -------------------------------------------------------------------------------

TEST_F(SalesWindow, LinesAddedThroughTheDialogFollowEachOwnersRules) {
    ASSERT_TRUE(requests().locate("ISN", 102));
    kit::GoodsLine none;
    none.mode = kit::GoodsLine::Mode::Goods;
    none.goods = 5;
    none.text = "Kabelis";
    none.quantity = 0;
    kit::GoodsLine heading;
    heading.text = "Papildus";
    heading.bold = true;
    lines = {none, heading};
    child<QPushButton>("btnRPreceJauns")->click();
    ASSERT_EQ(asks.size(), 3u);  // until the dialog is closed without a line
    EXPECT_EQ(asks[0].department, 2);
    EXPECT_EQ(asks[0].client, 11);
    // Quantity 0 adds nothing to a request; the heading is added bold.
    EXPECT_EQ(linesOf("ISRPIET", 102), (QStringList{"Papildus::1"}));
    EXPECT_EQ(data->O_DETALAS_PIET.rowCount(), 1);
}

// The goods program's own line dialog and catalogue behind the navigation call:
// after a heading is saved the same dialog opens again, and its "Preces" there
// opens the catalogue and takes the item chosen, with its price.
TEST_F(SalesWindow, HeadingThenCatalogueGoodsThroughTheRealLineDialog) {
    run("INSERT INTO N_PRGRUP (ISN, GNOS, ISPARENT) VALUES (20, 'Datori', NULL)");
    run("INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA, ARTIKULS, PARDCENA1) "
        "VALUES (102, 'Dators', 20, 'PC-1', 500)");
    db->defaultTransaction().commitRetaining();
    goods::TfmIzvele catalogue(*db);
    goods::TfmCenasIzvele lineDialog(*db, app.session(), [&catalogue](int department) {
        return catalogue.Execute(false, department).goods;
    });
    navigation.goodsLine = [&lineDialog](const kit::GoodsLine& line) {
        return lineDialog.Execute(line);
    };
    int lineDialogRuns = 0;
    int catalogueRuns = 0;
    dialogs.onDialog = [&](QDialog& d) {
        if (&d == &catalogue) {
            ++catalogueRuns;
            auto* tree = d.findChild<QTreeWidget*>("tvGrupas");
            tree->setCurrentItem(
                tree->findItems("Datori", Qt::MatchExactly | Qt::MatchRecursive).value(0));
            EXPECT_TRUE(catalogue.Goods().locate("ISPRECE", 102));
            d.findChild<QPushButton*>("btnIzveleties")->click();
            return d.result();
        }
        EXPECT_EQ(&d, &lineDialog);
        switch (++lineDialogRuns) {
            case 1:
                d.findChild<QLineEdit*>("edTeksts")->setText("Datortehnika");
                d.findChild<QCheckBox*>("cbVirsraksts")->click();
                d.findChild<QPushButton*>("btnSaglabat")->click();
                break;
            case 2:
                d.findChild<QPushButton*>("btnPreces")->click();
                EXPECT_EQ(d.findChild<QLineEdit*>("edTeksts")->text(), "Dators");
                d.findChild<QPushButton*>("btnSaglabat")->click();
                break;
            default:
                d.findChild<QPushButton*>("btnAizvert")->click();
        }
        return d.result();
    };
    ASSERT_TRUE(requests().locate("ISN", 102));
    child<QPushButton>("btnRPreceJauns")->click();
    EXPECT_EQ(lineDialogRuns, 3);
    EXPECT_EQ(catalogueRuns, 1);
    EXPECT_EQ(linesOf("ISRPIET", 102), (QStringList{"Datortehnika::1", "Dators:1:0"}));
    EXPECT_EQ(scalar("SELECT CENA FROM O_DETALAS WHERE ISRPIET = 102 AND ISPRECE = 102").toDouble(),
              500);
    EXPECT_EQ(data->O_DETALAS_PIET.rowCount(), 2);
    EXPECT_EQ(data->O_DETALAS_PIET.value("TEXT").toString(), "Dators");
    navigation.goodsLine = nullptr;
}

// A goods line whose quantity is emptied in the real line dialog keeps no
// quantity: it is written as NULL (a price-only line), not as its old number.
TEST_F(SalesWindow, AQuantityEmptiedInTheLineDialogIsWrittenAsNull) {
    run("INSERT INTO N_KLPREC (ISN, GNOS, ARTIKULS, PARDCENA1) VALUES (102, 'Printeris', 'PR-1', "
        "120)");
    run("UPDATE O_DETALAS SET ISPRECE = 102 WHERE ISN = 302");
    db->defaultTransaction().commitRetaining();
    goods::TfmCenasIzvele lineDialog(*db, app.session(), {});
    navigation.goodsLine = [&lineDialog](const kit::GoodsLine& line) {
        return lineDialog.Execute(line);
    };
    dialogs.onDialog = [&](QDialog& d) {
        auto* quantity = d.findChild<QLineEdit*>("edSkaits");
        EXPECT_EQ(quantity->text(), "2");
        quantity->clear();
        d.findChild<QPushButton*>("btnSaglabat")->click();
        return d.result();
    };
    ASSERT_TRUE(requests().locate("ISN", 102));  // the lines read again with their goods
    ASSERT_TRUE(requests().locate("ISN", 101));
    ASSERT_TRUE(data->O_DETALAS_PIET.locate("ISN", 302));
    child<QPushButton>("btnRPreceLabot")->click();
    EXPECT_TRUE(scalar("SELECT SKAITS FROM O_DETALAS WHERE ISN = 302").isNull());
    EXPECT_EQ(scalar("SELECT CENA FROM O_DETALAS WHERE ISN = 302").toDouble(), 120);
    EXPECT_EQ(linesOf("ISRPIET", 101),
              (QStringList{"Biroja tehnika::1", "Printeris::0", "Toneris:5:0"}));
    navigation.goodsLine = nullptr;
}

TEST_F(SalesWindow, DeletedLineComesBackWithCancelInItsPlace) {
    ASSERT_TRUE(requests().locate("ISN", 101));
    ASSERT_EQ(data->O_DETALAS_PIET.rowCount(), 3);
    ASSERT_TRUE(data->O_DETALAS_PIET.locate("ISN", 302));
    dialogs.answers = {true};
    child<QPushButton>("btnRPreceDzest")->click();
    EXPECT_EQ(dialogs.lastText(), "Vai Jūs patiešām vēlaties izdzēst preci?");
    EXPECT_EQ(linesOf("ISRPIET", 101), (QStringList{"Biroja tehnika::1", "Toneris:5:0"}));
    ASSERT_TRUE(child<QAction>("tbCancel")->isEnabled());
    trigger("tbCancel");
    EXPECT_EQ(linesOf("ISRPIET", 101),
              (QStringList{"Biroja tehnika::1", "Printeris:2:0", "Toneris:5:0"}));
    EXPECT_EQ(keys(data->O_DETALAS_PIET), (QList<int>{301, 302, 303}));
    EXPECT_FALSE(child<QAction>("tbCancel")->isEnabled());

    // Deleted and then saved with the request: gone for good.
    ASSERT_TRUE(data->O_DETALAS_PIET.locate("ISN", 303));
    dialogs.answers = {true};
    child<QPushButton>("btnRPreceDzest")->click();
    trigger("tbEdit");
    trigger("tbSave");
    ASSERT_EQ(requests().state(), DatasetState::Browse) << qPrintable(dialogs.lastText());
    EXPECT_EQ(linesOf("ISRPIET", 101), (QStringList{"Biroja tehnika::1", "Printeris:2:0"}));
}

TEST_F(SalesWindow, SheetLinesMoveUpAndDownWithTheirContents) {
    run("INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, SKAITS) VALUES (401, 201, 'A', 1)");
    run("INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, SKAITS) VALUES (402, 201, 'B', 2)");
    run("INSERT INTO O_DETALAS (ISN, ISRIZP, TEXT, SKAITS) VALUES (403, 201, 'C', 3)");
    run("UPDATE O_REALIZ_IZP SET NOR_STATUS = 'F' WHERE ISN = 201");
    db->defaultTransaction().commitRetaining();
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    ASSERT_TRUE(sheets().locate("ISN", 201));
    data::Dataset& lines = data->O_DETALAS_IZP;
    ASSERT_TRUE(lines.locate("ISN", 401));
    auto* down = child<QToolButton>("btnIPreceLeja");
    auto* up = child<QToolButton>("btnIPreceAugsa");
    up->click();  // already first: nothing
    EXPECT_EQ(linesOf("ISRIZP", 201), (QStringList{"A:1:", "B:2:", "C:3:"}));
    down->click();
    down->click();
    EXPECT_EQ(linesOf("ISRIZP", 201), (QStringList{"B:2:", "C:3:", "A:1:"}));
    EXPECT_EQ(lines.value("ISN").toInt(), 403);  // the selection travels with "A"
    EXPECT_EQ(keys(lines), (QList<int>{401, 402, 403}));
    down->click();  // already last: nothing
    up->click();
    EXPECT_EQ(linesOf("ISRIZP", 201), (QStringList{"B:2:", "A:1:", "C:3:"}));
}

// --- The other windows' commands ---------------------------------------------------------------

TEST_F(SalesWindow, CommandsOfOtherWindowsAreDisabledUntilTheirCallExists) {
    ASSERT_TRUE(requests().locate("ISN", 101));
    window->UpdateCommands();
    for (const char* name : {"tbPrint", "tbSaraksts", "tbKlienti", "tbDokSaistiba",
                             "miIzveidotPasutijumu", "miKlientaRekviziti"})
        EXPECT_FALSE(child<QAction>(name)->isEnabled()) << name;
    EXPECT_FALSE(child<QPushButton>("btnPiedavajumaDati")->isEnabled());

    QStringList calls;
    navigation.salesRequestPrintout = [&](int request) { calls << QString("print %1").arg(request); };
    navigation.listPrintout = [&](const QString& title, widgets::DbGrid& grid) {
        calls << title + " " + grid.objectName();
    };
    navigation.warehouseOrder = [&](int department, int request) {
        calls << QString("order %1 %2").arg(department).arg(request);
    };
    navigation.offerPrintout = [&](int sheet, bool total) {
        calls << QString("offer %1 %2").arg(sheet).arg(total);
    };
    navigation.offerTexts = [&](data::Dataset& sheet) { calls << "texts " + sheet.objectName(); };
    navigation.dataManagement = [&](const kit::RecordRef& r) {
        calls << QString("dm %1 %2 %3").arg(r.isn).arg(r.kind, r.from.toString("dd.MM.yyyy"));
    };
    window->UpdateCommands();
    trigger("tbPrint");
    trigger("tbSaraksts");
    trigger("miIzveidotPasutijumu");
    trigger("tbDokSaistiba");
    run("UPDATE O_REALIZ_IZP SET NOR_STATUS = 'F' WHERE ISN = 201");
    db->defaultTransaction().commitRetaining();
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    ASSERT_TRUE(sheets().locate("ISN", 201));
    window->UpdateCommands();
    EXPECT_FALSE(child<QAction>("tbPrint")->isEnabled());  // never on the sheet page
    trigger("tbSaraksts");
    trigger("miDrukatPiedavajumu");
    trigger("miDrukatPiedavajumuBezKopsummas");
    child<QPushButton>("btnPiedavajumaDati")->click();
    EXPECT_EQ(calls, (QStringList{"print 101", "Realizācijas pieteikumi dbgRealizPiet",
                                  "order 2 101", "dm 101 RP 05.03.2024",
                                  "Realizācijas izpilde dbgRealizIzp", "offer 201 1",
                                  "offer 201 0", "texts O_REALIZ_IZP"}));
}

class SalesWindowViewOnly : public SalesWindowFixture {};

TEST_F(SalesWindowViewOnly, AUserWhoMayOnlyLookChangesNothingByAnyPath) {
    OpenWindow(kSalesRows, "01_TFFF");  // sales: view only
    ASSERT_TRUE(requests().locate("ISN", 101));
    window->UpdateCommands();
    for (const char* name : {"tbNew", "tbEdit", "tbReject", "tbQuickCopy"})
        EXPECT_FALSE(child<QAction>(name)->isEnabled()) << name;
    for (const char* name : {"btnRPreceJauns", "btnRPreceDzest", "btnRPreceLabot",
                             "btnIzpilditPieteikumu"})
        EXPECT_FALSE(child<QPushButton>(name)->isEnabled()) << name;
    // Reached some other way, a command still checks the right itself.
    ASSERT_TRUE(data->O_DETALAS_PIET.locate("ISN", 302));
    window->Requests().Lines().Delete();
    EXPECT_EQ(dialogs.lastText(), kit::kNoRightText);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_DETALAS WHERE ISRPIET = 101").toInt(), 3);
    EXPECT_FALSE(window->Requests().NewRequest());
    EXPECT_FALSE(window->Sheets().SheetFromRequest());
    EXPECT_EQ(requests().state(), DatasetState::Browse);
}

TEST_F(SalesWindow, ClosingWithAnEditedRequestAsksFirst) {
    ASSERT_TRUE(requests().locate("ISN", 101));
    trigger("tbEdit");
    requests().setValue("PIEZIMES", "Mainīts");
    dialogs.choices = {widgets::Answer::Cancel};
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.lastText(), "Ieraksts nav saglabāts. Saglabāt izmaiņas?");
    EXPECT_EQ(requests().state(), DatasetState::Edit);
    dialogs.choices = {widgets::Answer::Yes};
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(scalar("SELECT PIEZIMES FROM O_REALIZ_PIET WHERE ISN = 101").toString(), "Mainīts");
}

TEST_F(SalesWindow, OpensOnOneRequestOutsideItsFilter) {
    window->OpenOnRequest(105);  // February, outside this month's list
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(requests().value("ISN").toInt(), 105);
    window->OpenOnSheet(201);  // rejected, yet shown when asked for
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(sheets().value("ISN").toInt(), 201);
}

}  // namespace
}  // namespace dx::sales::test
