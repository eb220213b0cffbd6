// The service request window on a real database under the offscreen
// platform, driven through its controls' names; message boxes and dialogs
// are answered through the dialog recorder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <functional>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QToolButton>

#include "WindowFixture.h"
#include "core/TData.h"
#include "data/ListQuery.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/FilterDialog.h"
#include "mail/Mailto.h"
#include "mail/SmtpServer.h"
#include "widgets/DbTextCombo.h"
#include "service/RequestCommands.h"
#include "service/TServisaPiet.h"
#include "service/TServisaPietDati.h"
#include "service/logic/ControlNames.h"
#include "settings/SettingsStore.h"
#include "support/CommitRefusal.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "util/Clock.h"
#include "util/Text.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"
#include "support/ManyRequests.h"

using namespace dx;
using dx::service::TServisaPiet;
using dx::service::TServisaPietDati;
namespace c = dx::service::controls;

namespace {

using dx::service::test::kToday;
using dx::service::test::WindowFixture;

// Every test starts from the rows seeded in SetUp and depends on their keys: department 2, agents
// 2 and 3, request kinds 3 and 4 (only kind 4 asks for mail to client and executor), clients 10 to
// 13 (only 13 without a contract date), two contact persons at client 10's address, requests 101
// to 105 and sheets 201 to 203.
class ServiceWindow : public WindowFixture {
protected:
    void SetUp() override {
        // NUMURS is stored right-aligned in 15 characters, as util::PadLeft15 produces further
        // down, so "9" sorts before "10" as text; 101 and 102 carry two sheets and one sheet
        // between them, which the reject test counts.
        OpenWindow({
            "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')",
            "INSERT INTO N_AGENTS (ISN, GNOS, MAIL, ISNODALA) VALUES (2, 'Anna', "
            "'anna@firma.lv', 2)",
            "INSERT INTO N_AGENTS (ISN, GNOS, MAIL) VALUES (3, 'Jānis', 'janis@firma.lv')",
            "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, "
            "NEED_SEND_MAIL_IZPILDITAJAM) VALUES (3, 'Remonts', 'F', 'F')",
            "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM, "
            "NEED_SEND_MAIL_IZPILDITAJAM) VALUES (4, 'Uzstādīšana', 'T', 'T')",
            "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, ISAGENTS, LIGLIDZ) VALUES (10, 'SIA "
            "Alfa', 'T', 3, '31.12.2030')",
            "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, LIGLIDZ) VALUES (11, 'Beta', 'T', "
            "'31.12.2030')",
            "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS, LIGLIDZ) VALUES (12, 'O''Brien', 'T', "
            "'31.12.2030')",
            "INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (13, 'Bez līguma', 'T')",
            "INSERT INTO N_KL_STRV (ISN, ISKLIENT, ADRESE, ATBILDPERSONA1, TELEFONS1, "
            "E_MAIL1, ATBILDPERSONA2, TELEFONS2) VALUES (1, 10, 'Rīga, Brīvības 1', "
            "'Pēteris', '29111111', 'peteris@alfa.lv', 'Ilze', '29222222')",
            // This month: 9 and 10 planned yesterday and tomorrow; 11 without a plan
            // date; 12 rejected. Last month: 8.
            "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
            "KONS_VEIDS, DATUMS, PLAN_DAT, STATUSS) VALUES (101, '              9', 10, 2, "
            "3, 3, '05.03.2024', '12.03.2024', 'Nav izpildīts')",
            "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
            "KONS_VEIDS, DATUMS, PLAN_DAT) VALUES (102, '             10', 11, 2, 3, 3, "
            "'01.03.2024', '14.03.2024')",
            "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
            "KONS_VEIDS, DATUMS) VALUES (103, '             11', 11, 2, 3, 3, '07.03.2024')",
            "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
            "KONS_VEIDS, DATUMS, NOR_STATUS) VALUES (104, '             12', 11, 2, 3, 3, "
            "'08.03.2024', 'T')",
            "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, "
            "KONS_VEIDS, DATUMS) VALUES (105, '              8', 11, 2, 3, 3, "
            "'20.02.2024')",
            "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
            "DATUMS, DATU_VEIDS) VALUES (201, 101, 'SP', 3, 10, '06.03.2024', 3)",
            "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
            "DATUMS, DATU_VEIDS) VALUES (202, 101, 'SP', 3, 10, '07.03.2024', 3)",
            "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISAGENTS, ISKLIENT, "
            "DATUMS, DATU_VEIDS) VALUES (203, 102, 'SP', 3, 11, '07.03.2024', 3)",
        });
    }

    /// The trimmed numbers of the listed requests, in list order.
    QStringList listedNumbers() {
        // fetchAll comes first so that rowCount covers every listed request and not only the pages
        // fetched so far.
        requests().fetchAll();
        QStringList numbers;
        for (int r = 0; r < requests().rowCount(); ++r)
            numbers << requests().value(r, "NUMURS").toString().trimmed();
        return numbers;
    }

    /// A new request with every value a save needs: client SIA Alfa,
    /// executor, kind, department, requester and a description.
    void newValidRequest() {
        // An ASSERT inside this void helper ends only the helper, so a caller that goes on after a
        // failed start sees the failures of its own checks as well.
        trigger("tbNew");
        ASSERT_EQ(requests().state(), data::DatasetState::Insert);
        // A new request starts with the placeholder client 1, which the save checks refuse, so a
        // real client has to be chosen before any save can pass.
        chooseClient("SIA Alfa");
        data::Dataset& p = requests();
        p.setValue("ISIZPILDITAJS", 3);
        p.setValue("KONS_VEIDS", 3);
        p.setValue("ISNODALA", 2);
        p.setValue("ISPIETEICEJS", 2);
        p.setValue("PIEZIMES", "Nedarbojas kase");
    }
};

TEST_F(ServiceWindow, ListsFiltersSortsAndColours) {
    // First start: this month, rejected ones left out, no order of the program.
    QStringList numbers = listedNumbers();
    // The first order is not fixed, so the numbers are compared as a sorted set; QStringList sorts
    // as text, which puts "9" after "11".
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"10", "11", "9"}));

    // Sorting by "Numurs": 9 before 10 (numbers are padded to equal width).
    auto* grid = child<widgets::DbGrid>("dbgPiet");
    const int numberColumn = grid->datasetModel()->columnOfField("NUMURS");
    // The signal is emitted directly, just as a click on the header would emit it, with the field
    // name and its column.
    emit grid->titleClicked("NUMURS", numberColumn);
    // Padding makes text order numeric: 14 spaces and "9" sorts before 13 spaces and "10" because
    // a space sorts before "1".
    EXPECT_EQ(listedNumbers(), (QStringList{"9", "10", "11"}));
    // The sorted column is marked by a bold FontRole in the header data.
    const auto boldTitle = [&](int column) {
        return grid->model()
            ->headerData(column, Qt::Horizontal, Qt::FontRole)
            .value<QFont>()
            .bold();
    };
    EXPECT_TRUE(boldTitle(numberColumn));
    EXPECT_FALSE(boldTitle(grid->datasetModel()->columnOfField("DATUMS")));

    // Planned yesterday and not planned at all are red; tomorrow is not.
    const auto colour = [&](int row) {
        // Colour is read from column 0; after the sort by number, rows 0, 1 and 2 are requests 9,
        // 10 and 11.
        return grid->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(colour(0), QColor(Qt::red));  // 9, yesterday
    EXPECT_NE(colour(1), QColor(Qt::red));  // 10, tomorrow
    EXPECT_EQ(colour(2), QColor(Qt::red));  // 11, no plan date

    // "Noraidīts" lists only the rejected request.
    dialogs.onDialog = [](QDialog& d) {
        // Choice 6 is the one that is stored under "status" in PietFiltrs and that the status
        // label then shows as "(Noraidīts)".
        d.findChild<QRadioButton*>("StatusRadioGroup_6")->setChecked(true);
        d.findChild<QPushButton*>("bbAtlasit")->click();
        return int(QDialog::Accepted);
    };
    trigger("tbFilter");
    EXPECT_EQ(listedNumbers(), QStringList{"12"});
    EXPECT_EQ(settings::ReadSettingInt("status", "PietFiltrs"), 6);
    EXPECT_TRUE(child<QLabel>("lblStatuss")->text().contains("(Noraidīts)"));
}

TEST_F(ServiceWindow, ATitleClickKeepsTheRequestOnlyWhenNearTheTopOfTheNewOrder) {
    // 1 500 more requests this month, in opposite orders by number and date.
    dx::test::AddRequestsInOppositeOrders(*db, "O_SERVIS_PIET", "KONS_VEIDS", 3);
    auto* grid = child<widgets::DbGrid>("dbgPiet");
    // Each case holds a current ISN and whether that request stays current once the list is
    // re-sorted by date.
    for (const auto& c : dx::test::kTitleClickCases) {
        SCOPED_TRACE(c.current);
        emit grid->titleClicked("NUMURS", grid->datasetModel()->columnOfField("NUMURS"));
        // The request is located while the list is ordered by number, so it is the current row
        // when the order changes.
        ASSERT_TRUE(requests().locate("ISN", c.current));
        emit grid->titleClicked("DATUMS", grid->datasetModel()->columnOfField("DATUMS"));
        if (c.kept) {
            EXPECT_EQ(requests().value("ISN").toInt(), c.current);
        } else {
            // When the request is not kept, the window falls back to the first row of the date
            // order, which the case list expects to be ISN 1000.
            EXPECT_EQ(requests().currentRow(), 0);
            EXPECT_EQ(requests().value("ISN").toInt(), 1000);
        }
        // The dataset keeps at most kNearRows plus one page of rows, so a re-sort does not fetch
        // the whole enlarged list.
        EXPECT_LE(requests().rowCount(), data::kNearRows + requests().pageSize());
        // The grid shows the current row.
        EXPECT_EQ(grid->currentIndex().row(), requests().currentRow());
    }
}

TEST_F(ServiceWindow, EnterInADroppedFilterListPicksItsItemNotAtlasit) {
    // Each flag starts opposite to its expected value, so a callback that never runs fails every
    // check.
    bool defaultWhileDropped = true, defaultAfter = false, accepted = false;
    QString picked;
    dialogs.onDialog = [&](QDialog& d) {
        // The dialog is shown so that focus, popups and the default button behave as they do on
        // screen.
        d.show();
        auto* clients = d.findChild<widgets::DbLookupBox*>("lcbKlients");
        auto* apply = d.findChild<QPushButton*>("bbAtlasit");
        EXPECT_TRUE(apply->isDefault());
        clients->setFocus();
        clients->showPopup();
        // While the client list is dropped down, Atlasīt must stop being the default button, or
        // Return would apply the filter.
        defaultWhileDropped = apply->isDefault();
        // The connection records whether Return clicked Atlasīt after all.
        QObject::connect(apply, &QPushButton::clicked, [&] { accepted = true; });
        QWidget* list = clients->view();
        list->setFocus();
        // Item 1 is picked, so the text read afterwards comes from the list and not from an empty
        // first entry.
        clients->view()->setCurrentIndex(clients->model()->index(1, 0));
        QTest::keyClick(list, Qt::Key_Return);
        // The popup is closed explicitly in case Return left it open, so that the default button
        // can return.
        clients->hidePopup();
        picked = clients->currentText();
        defaultAfter = apply->isDefault();
        // Rejecting keeps the filter and stored settings untouched for the tests that follow.
        d.reject();
        return int(QDialog::Rejected);
    };
    trigger("tbFilter");
    EXPECT_FALSE(defaultWhileDropped);
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(picked.isEmpty());
    EXPECT_TRUE(defaultAfter);
}

TEST_F(ServiceWindow, AFilterValueTheDatabaseRefusesIsNeverRemembered) {
    const auto thisMonth = [&] {
        QStringList numbers = listedNumbers();
        numbers.sort();
        return numbers == QStringList{"10", "11", "9"};
    };
    const auto onlyMessage = [&] {
        // Exactly one message is expected; on failure every recorded text is printed to show what
        // else was said.
        EXPECT_EQ(dialogs.messages.size(), 1u) << qPrintable(dialogs.texts().join(" | "));
        return dialogs.lastText();
    };

    // A number the code page cannot hold: the list stays as it was, nothing is stored.
    dialogs.onDialog = [](QDialog& d) {
        // The character lies outside the windows-1257 code page that the refusal message names, so
        // the database cannot take it as a filter value.
        d.findChild<QLineEdit*>("edNumurs")->setText(QString::fromUtf8("字"));
        d.findChild<QPushButton*>("bbAtlasit")->click();
        return int(QDialog::Accepted);
    };
    trigger("tbFilter");
    // The list must still be open after the refused filter, showing this month's requests as
    // before.
    ASSERT_TRUE(requests().isOpen());
    EXPECT_TRUE(thisMonth());
    EXPECT_TRUE(onlyMessage().startsWith(kit::FilterDialog::kFreshChoicesRefused));
    EXPECT_TRUE(dialogs.lastText().contains("windows-1257"));
    // The refused number is not stored, so the next opening cannot fail on it.
    EXPECT_EQ(settings::ReadSettingString("lapas_numurs", "PietFiltrs"), "");
    window->close();
    dialogs.messages.clear();
    // Reopening reads the stored filter again; with nothing bad stored, no message appears.
    window->show();
    EXPECT_TRUE(thisMonth());
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());

    // One remembered from before (with a status): dropped, the defaults are
    // stored in its place and the list opens with them, every time after too.
    settings::WriteSettingString(QString::fromUtf8("😀"), "lapas_numurs", "PietFiltrs");
    // Status 6 is the rejected-only filter; it must not outlive the dropped number that was stored
    // with it.
    settings::WriteSettingInt(6, "status", "PietFiltrs");
    window->close();
    dialogs.messages.clear();
    window->show();
    ASSERT_TRUE(requests().isOpen());
    EXPECT_TRUE(thisMonth());
    EXPECT_TRUE(onlyMessage().startsWith(kit::FilterDialog::kStoredChoicesRefused));
    EXPECT_EQ(settings::ReadSettingString("lapas_numurs", "PietFiltrs"), "");
    // -1 is what the window stores as the default status in place of the dropped 6.
    EXPECT_EQ(settings::ReadSettingInt("status", "PietFiltrs"), -1);
    // Two more openings check that the defaults stay stored and that no message repeats.
    for (int again = 0; again < 2; ++again) {
        window->close();
        dialogs.messages.clear();
        window->show();
        EXPECT_TRUE(thisMonth());
        EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());
    }
    dialogs.onDialog = [](QDialog& d) {
        // The filter dialog itself also opens with the number field empty.
        EXPECT_EQ(d.findChild<QLineEdit*>("edNumurs")->text(), "");
        d.findChild<QPushButton*>("bbAtlasit")->click();
        return int(QDialog::Accepted);
    };
    trigger("tbFilter");
}

TEST_F(ServiceWindow, AStoredOrderTheListDoesNotOfferGivesTheDefaultOrder) {
    auto* grid = child<widgets::DbGrid>("dbgPiet");
    const struct {
        QString stored;
        QStringList listed;
        QString boldField;
    } cases[] = {
        {"NUMURS ROWS 1", {"10", "11", "9"}, ""},   // would cut the list to one row
        {"NO_SUCH_COLUMN", {"10", "11", "9"}, ""},  // would make every showing fail
        {"NUMURS; DELETE FROM O_SERVIS_PIET", {"10", "11", "9"}, ""},
        {"numurs,datums desc,isn", {"9", "10", "11"}, "NUMURS"},  // a former text of an offered one
    };
    for (const auto& c : cases) {
        window->close();
        // The order is stored under "piet_order" in the default section and read when the window
        // is shown.
        settings::WriteSettingString(c.stored, "piet_order", {});
        window->show();
        QStringList numbers = listedNumbers();
        // The default order is not fixed, so those cases compare as a sorted set; the accepted
        // order is compared as listed.
        if (c.boldField.isEmpty()) numbers.sort();
        EXPECT_EQ(numbers, c.listed) << qPrintable(c.stored);
        EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());
        const int column = grid->datasetModel()->columnOfField("NUMURS");
        EXPECT_EQ(
            grid->model()->headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold(),
            !c.boldField.isEmpty())
            << qPrintable(c.stored);
    }
    // What the window stores back is only ever an offered order, in its
    // current text.
    window->close();
    // The accepted lower-case text was stored back in the offered order's current text when the
    // window closed.
    EXPECT_EQ(settings::ReadSettingString("piet_order", {}), "NUMURS,DATUMS,ISN");
    // A stored value that is not an offered order is replaced by an empty one when the window
    // closes.
    settings::WriteSettingString("NUMURS ROWS 1", "piet_order", {});
    window->show();
    window->close();
    EXPECT_EQ(settings::ReadSettingString("piet_order", {}), "");
    // The stored text holding a DELETE statement never ran: all five seeded requests are still
    // there.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_PIET").toInt(), 5);
}

TEST_F(ServiceWindow, ARefusedCommitKeepsTheRequestInEditingWithItsValues) {
    // The database refuses every commit while some request has PERSONA 'ATTEIKT', which lets the
    // test make a commit fail on demand.
    test::RefuseCommitsWhen(*db, "EXISTS (SELECT 1 FROM O_SERVIS_PIET WHERE PERSONA = 'ATTEIKT')");
    // A new request, then the same request edited.
    for (const bool inserting : {true, false}) {
        if (inserting)
            newValidRequest();
        else
            trigger("tbEdit");
        // Counted before the failed save so the test can show that it added no row.
        const int stored = scalar("SELECT COUNT(*) FROM O_SERVIS_PIET").toInt();
        requests().setValue("PERSONA", "ATTEIKT");
        dialogs.messages.clear();
        trigger("tbSave");
        EXPECT_EQ(requests().state(),
                  inserting ? data::DatasetState::Insert : data::DatasetState::Edit);
        // A refused commit comes back as a system error message instead of being lost.
        EXPECT_TRUE(dialogs.lastText().startsWith("Sistēmas kļūda: "))
            << qPrintable(dialogs.lastText());
        EXPECT_EQ(requests().value("PERSONA").toString(), "ATTEIKT");
        EXPECT_EQ(requests().value("PIEZIMES").toString(), "Nedarbojas kase");
        // Save stays enabled, so the user can retry after mending the values.
        EXPECT_TRUE(child<QAction>("tbSave")->isEnabled());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_PIET WHERE PERSONA = 'ATTEIKT'").toInt(),
                  0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_PIET").toInt(), stored);

        // Mended, the same record saves.
        requests().setValue("PERSONA", "Pēteris");
        trigger("tbSave");
        EXPECT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
        // The second pass edits the record saved by the first, so the count stays 1: Pēteris, then
        // ATTEIKT refused, then Pēteris again.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_PIET WHERE PERSONA = 'Pēteris'").toInt(),
                  1);
    }
}

TEST_F(ServiceWindow, ASaveOverAnotherUsersChangeIsRefusedAndStaysInEditing) {
    newValidRequest();
    trigger("tbSave");
    ASSERT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
    // The saved request's key, used to change the same row through a second connection.
    const int isn = requests().value("ISN").toInt();

    trigger("tbEdit");
    requests().setValue("PIEZIMES", "Mans apraksts");
    auto other = file.connect();
    db::Statement(*other, QString("UPDATE O_SERVIS_PIET SET PIEZIMES = 'Cita lietotāja' WHERE "
                                  "ISN = %1")
                              .arg(isn))
        .execute();
    // The other user's change is committed so that the window's save meets a row changed since it
    // was read.
    other->defaultTransaction().commit();
    trigger("tbSave");
    // The save is refused with kChangedByOthers instead of overwriting the committed text.
    EXPECT_EQ(dialogs.lastText(), data::kChangedByOthers);
    EXPECT_EQ(requests().state(), data::DatasetState::Edit);
    EXPECT_EQ(requests().value("PIEZIMES").toString(), "Mans apraksts");
    // The database keeps the other user's text while the window keeps the user's own.
    EXPECT_EQ(scalar(QString("SELECT PIEZIMES FROM O_SERVIS_PIET WHERE ISN = %1").arg(isn)),
              "Cita lietotāja");

    // Cancelled and edited again, the user starts from the other's text.
    trigger("tbCancel");
    trigger("tbEdit");
    EXPECT_EQ(requests().value("PIEZIMES").toString(), "Cita lietotāja");
}

TEST_F(ServiceWindow, SearchWhileEditingPicksTheFirstMatchingClient) {
    auto* search = child<QLineEdit>(c::PietKlientaMekl);
    // Typing while no request is being edited changes no client.
    search->setText("sia");  // not editing: nothing changes
    trigger("tbNew");
    const struct {
        QString typed;
        int client;
    } cases[] = {{"sia", 10}, {"o'b", 12}, {"bez", 13}, {"nav tāda", 0}};
    for (const auto& k : cases) {
        search->setText(k.typed);
        EXPECT_EQ(requests().value("ISKLIENT").toInt(), k.client) << qPrintable(k.typed);
    }
}

TEST_F(ServiceWindow, NewRequestDefaults) {
    {
        // Registered on a Friday: the reminder moves to Thursday.
        util::FixedClock friday(QDateTime(QDate(2024, 3, 15), QTime(8, 5)));
        trigger("tbNew");
    }
    data::Dataset& p = requests();
    EXPECT_EQ(p.value("PLAN_DAT").toDate(), QDate(2024, 3, 16));
    EXPECT_EQ(p.value("TODO_DATE").toDate(), QDate(2024, 3, 21));
    // LAIKS takes the fixed clock's time as hh:mm.
    EXPECT_EQ(p.value("LAIKS").toString(), "08:05");
    EXPECT_EQ(p.value("NUMURS").toString(), "13");  // 12 is the largest, rejected or not
    // 1 is the placeholder client that the save checks refuse.
    EXPECT_EQ(p.value("ISKLIENT").toInt(), 1);
    EXPECT_EQ(p.value("STATUSS").toString(), "Nav izpildīts");
    // While a request is being inserted, New is disabled and Save enabled.
    EXPECT_FALSE(child<QAction>("tbNew")->isEnabled());
    EXPECT_TRUE(child<QAction>("tbSave")->isEnabled());
}

TEST_F(ServiceWindow, SaveChecksGiveTheirMessageAndFocus) {
    const struct {
        const char* name;
        std::function<void(data::Dataset&)> change;
        QString message, focus;
    } cases[] = {
        {"placeholder client", [](data::Dataset& p) { p.setValue("ISKLIENT", 1); },
         "Nav izvēlēts klients!", c::Klients},
        {"no number", [](data::Dataset& p) { p.setValue("NUMURS", " "); }, "Nav ievadīts numurs!",
         c::Numurs},
        {"no department", [](data::Dataset& p) { p.setValue("ISNODALA", QVariant()); },
         "Nav ievadīta nodaļa!", c::Nodala},
        {"no executor", [](data::Dataset& p) { p.setValue("ISIZPILDITAJS", QVariant()); },
         "Nav izvēlēts izpildītājs !", c::Izpilditajs},
        {"call first, nobody to call", [](data::Dataset& p) { p.setValue("OBLIG_KONT", 1); },
         "Un kam zvanīt?!", c::Persona},
        {"bad time", [](data::Dataset& p) { p.setValue("LAIKS", "25:00"); }, "Nekorekts laiks!",
         c::Laiks},
        {"no description", [](data::Dataset& p) { p.setValue("PIEZIMES", "  "); },
         "Jānorādīt problemas aprakstu!", c::Piezimes},
    };
    // Every case starts a fresh request and cancels it at the end, so no case sees another's
    // values.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        newValidRequest();
        k.change(requests());
        dialogs.messages.clear();
        trigger("tbSave");
        // Each check stops the save at its own single error message; no second message follows it.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].kind, widgets::MessageKind::Error);
        EXPECT_EQ(dialogs.messages[0].caption, "Kļūda");
        EXPECT_EQ(dialogs.lastText(), k.message);
        // Focus moves to the control that holds the bad value, so the user can correct it at once.
        EXPECT_EQ(QApplication::focusWidget(), child(k.focus));
        EXPECT_EQ(requests().state(), data::DatasetState::Insert);
        trigger("tbCancel");
    }
    // None of the failed saves stored a row: the five seeded requests are all that is there.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_PIET").toInt(), 5);
}

TEST_F(ServiceWindow, SaveRefusesALockedDayAndAsksAboutTheContract) {
    // A flagged O_DIENAS_DX row locks the day that a new request is dated, so the save is refused
    // at the date field.
    run("INSERT INTO O_DIENAS_DX (ISN, DATUMS, FLAG) VALUES (GEN_ID(O_DIENAS_DXGEN, 1), "
        "'13.03.2024', 'T')");
    newValidRequest();
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Datums nav atļauts!");
    EXPECT_EQ(QApplication::focusWidget(), child(c::Datums));
    // The lock is removed so that the contract check below can be reached.
    run("DELETE FROM O_DIENAS_DX");

    // A client without a contract date: No keeps editing at the date.
    chooseClient("Bez līguma");
    // The executor is set again because a client choice can replace it, as
    // ClientChoiceFillsContactsAndExecutor shows, and client 13 has no agent.
    requests().setValue("ISIZPILDITAJS", 3);
    dialogs.messages.clear();
    // answers feeds yes/no replies to questions in order; false is No.
    dialogs.answers = {false};
    trigger("tbSave");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, widgets::MessageKind::Question);
    EXPECT_EQ(dialogs.lastText(), "Datums pārsniedz līguma datumu.\nVai turpināt ?");
    EXPECT_EQ(requests().state(), data::DatasetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), child(c::Datums));

    // Yes goes on and saves.
    dialogs.answers = {true};
    trigger("tbSave");
    EXPECT_EQ(requests().state(), data::DatasetState::Browse);
    // The new request got number 13 (the largest, 12, plus one), stored padded to 15 characters.
    EXPECT_EQ(scalar("SELECT ISKLIENT FROM O_SERVIS_PIET WHERE NUMURS = '             13'").toInt(),
              13);
}

TEST_F(ServiceWindow, SaveTakesTheNextFreeNumberAndRemembersDefaults) {
    newValidRequest();
    // Number 9 already belongs to request 101, so the save must take another.
    requests().setValue("NUMURS", "9");
    trigger("tbSave");
    ASSERT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Informācija");
    // The message quotes the taken number padded as stored.
    EXPECT_EQ(dialogs.lastText(),
              "Pieteikuma numurs '              9' datu bazē jau eksistē!\nTiks paņemts nakošais "
              "numurs!");
    // The row the database keyed is the one shown.
    const int isn = requests().value("ISN").toInt();
    // A key above the seeded 105 shows the database gave the row its key and the window shows that
    // row.
    EXPECT_GT(isn, 105);
    EXPECT_EQ(scalar(QString("SELECT NUMURS FROM O_SERVIS_PIET WHERE ISN = %1").arg(isn)),
              util::PadLeft15("13"));
    // The client's name is looked up for the saved row as well.
    EXPECT_EQ(requests().value("KLIENTS").toString(), "SIA Alfa");
    // Committed: a second connection sees it.
    auto other = file.connect();
    EXPECT_EQ(
        db::Statement(*other, QString("SELECT COUNT(*) FROM O_SERVIS_PIET WHERE ISN = %1").arg(isn))
            .scalar()
            .toInt(),
        1);

    // Closing stores the last requester, kind and department in the database's settings section as
    // defaults for new requests.
    window->close();
    EXPECT_EQ(settings::ReadSettingInt("ispieteicejs", settings::DatabaseSection({})), 2);
    EXPECT_EQ(settings::ReadSettingInt("pieteikuma_veids", settings::DatabaseSection({})), 3);
    EXPECT_EQ(settings::ReadSettingInt("last_pieteikuma_nodala", settings::DatabaseSection({})), 2);
}

TEST_F(ServiceWindow, ClientChoiceFillsContactsAndExecutor) {
    trigger("tbNew");
    auto* search = child<QLineEdit>(c::PietKlientaMekl);
    search->setText("SIA");
    search->setFocus();
    // Moving focus away from the search box applies the match; SIA Alfa's agent 3 becomes the
    // executor.
    child(c::Veids)->setFocus();  // leaving the search box
    EXPECT_EQ(requests().value("ISIZPILDITAJS").toInt(), 3);
    auto* persons = child<QComboBox>(c::Persona);
    // The two contact persons of client 10's address, ATBILDPERSONA1 and ATBILDPERSONA2, are
    // offered.
    ASSERT_EQ(persons->count(), 2);
    auto* addresses = child<QComboBox>("cmbAdrese");
    EXPECT_EQ(addresses->itemText(0), "Rīga, Brīvības 1");
    // Activating the second person also fills in that person's telephone, TELEFONS2.
    emit persons->activated(1);
    EXPECT_EQ(requests().value("PERSONA").toString(), "Ilze");
    EXPECT_EQ(requests().value("TELEFONS").toString(), "29222222");
}

TEST_F(ServiceWindow, AddressAndPersonTakeAtMostTheirColumnsWidth) {
    newValidRequest();
    const struct {
        const char* name;
        const char* field;
        int width;  // ADRESE VARCHAR(60), PERSONA VARCHAR(30)
    } cases[] = {{"cmbAdrese", "ADRESE", 60}, {"cmbPersona", "PERSONA", 30}};
    for (const auto& k : cases) {
        auto* box = child<widgets::DbTextCombo>(k.name);
        // Ten characters more than the column holds: for ADRESE, 70 typed letters must leave 60.
        const QString typed(k.width + 10, QChar('a'));
        // Selecting everything first makes the typed text replace any earlier value.
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), typed);
        EXPECT_EQ(requests().value(k.field).toString(), typed.left(k.width)) << k.name;
        const QString entry(k.width + 5, QChar('b'));
        // A chosen entry is cut to the column width too: 65 letters give 60 for ADRESE.
        box->setEntries({entry});
        emit box->activated(0);
        EXPECT_EQ(requests().value(k.field).toString(), entry.left(k.width)) << k.name;
    }
    // The save succeeds because both values already fit their columns.
    trigger("tbSave");
    ASSERT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
}

TEST_F(ServiceWindow, RejectAndUndoCarryOverToSheets) {
    ASSERT_TRUE(requests().locate("ISN", 101));
    // Yes is the reply to the confirmation asked by Reject.
    dialogs.answers = {true};
    trigger("tbReject");
    EXPECT_EQ(dialogs.lastText(), "Noraidīt ierakstu?");
    // The sheets' marks joined in ISN order, e.g. "201T,202T" for two rejected sheets.
    auto marks = [&] {
        return scalar(
                   "SELECT LIST(ISN || NOR_STATUS) FROM (SELECT ISN, NOR_STATUS FROM "
                   "O_SERVIS_IZP ORDER BY ISN)")
            .toString();
    };
    EXPECT_EQ(scalar("SELECT NOR_STATUS FROM O_SERVIS_PIET WHERE ISN = 101").toString(), "T");
    EXPECT_EQ(marks(), "201T,202T");  // 203 belongs to another request
    EXPECT_TRUE(child<QLabel>("lblStatuss")->text().contains("(Noraidīts)"));

    // Undoing the rejection clears the mark on the request and on its sheets alike.
    child<QAction>("miNoraidijumaAtcelsana")->trigger();
    EXPECT_EQ(scalar("SELECT NOR_STATUS FROM O_SERVIS_PIET WHERE ISN = 101").toString(), "F");
    EXPECT_EQ(marks(), "201F,202F");

    // No keeps the request as it was.
    dialogs.answers = {false};
    trigger("tbReject");
    EXPECT_EQ(scalar("SELECT NOR_STATUS FROM O_SERVIS_PIET WHERE ISN = 101").toString(), "F");
}

TEST_F(ServiceWindow, CopyToTwoClientsSavesTwoNumberedRequests) {
    ASSERT_TRUE(requests().locate("ISN", 101));
    // Request 101 is given the values that a copy carries over or that the save checks need.
    requests().edit();
    requests().setValue("PIEZIMES", "Kopējamā problēma");
    requests().setValue("ISNODALA", 2);
    requests().setValue("LAIKS", "09:00");
    requests().setValue("PLAN_LAIKS", "10:00");
    requests().setValue("ADRESE", "Rīga, Brīvības 1");
    requests().setValue("PERSONA", "Pēteris");
    requests().setValue("TELEFONS", "29111111");
    requests().post();
    // Client 11 gets its own address and telephone so that its copy can be shown to take them.
    run("UPDATE N_KLIENT SET ADRESE = 'Liepāja, Jūras 3', TELEFONS = '63400000' WHERE ISN = 11");
    // commitRetaining commits the change and keeps the transaction open for the rest of the test.
    db->defaultTransaction().commitRetaining();
    dialogs.onDialog = [](QDialog& d) {
        auto* offered = d.findChild<QListWidget*>("lbSrc");
        for (const QString name : {"Beta", "O'Brien"}) {
            // Beta and O'Brien are moved one by one from the offered list into the chosen one.
            offered->setCurrentItem(offered->findItems(name, Qt::MatchExactly).value(0));
            d.findChild<QPushButton*>("bAdd")->click();
        }
        return int(QDialog::Accepted);
    };
    trigger("tbCopy");
    ASSERT_EQ(requests().state(), data::DatasetState::Browse)
        << qPrintable(dialogs.texts().join("|"));
    // Two copies, numbered 13 and 14 in ISN order, for clients 11 and 12.
    EXPECT_EQ(scalar("SELECT LIST(TRIM(NUMURS) || ':' || ISKLIENT) FROM (SELECT NUMURS, "
                     "ISKLIENT FROM O_SERVIS_PIET WHERE ISN > 105 ORDER BY ISN)")
                  .toString(),
              "13:11,14:12");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_PIET WHERE ISN > 105 AND PIEZIMES = "
                     "'Kopējamā problēma'")
                  .toInt(),
              2);
    // Each copy has its own client's address and telephone, and no contact
    // person of SIA Alfa.
    EXPECT_EQ(scalar("SELECT LIST(ISKLIENT || ':' || COALESCE(ADRESE, '-') || ':' || "
                     "COALESCE(PERSONA, '-') || ':' || COALESCE(TELEFONS, '-'), '|') FROM (SELECT "
                     "* FROM O_SERVIS_PIET WHERE ISN > 105 ORDER BY ISN)")
                  .toString(),
              "11:Liepāja, Jūras 3:-:63400000|12:-:-:-");

    // An executed request is not copied.
    run("UPDATE O_SERVIS_PIET SET STATUSS = 'Ir izpildīts.' WHERE ISN = 101");
    requests().refresh();
    ASSERT_TRUE(requests().locate("ISN", 101));
    trigger("tbCopy");
    EXPECT_EQ(dialogs.lastText(), "Pieteikums ir izpildīts!");
}

TEST_F(ServiceWindow, NoticesReachTheMailServerAfterTheCommit) {
    test::SmtpServer smtp;
    // start returns an empty string on success and the error text otherwise.
    const QString started = smtp.start();
    ASSERT_TRUE(started.isEmpty()) << qPrintable(started);
    // ISIHOST_MY points the notices at the local test server's port.
    run(QString("UPDATE N_ISI SET ISIHOST_MY = '127.0.0.1:%1', ISIORGNOS = 'Pelnaks'")
            .arg(smtp.port()));
    db->defaultTransaction().commitRetaining();

    newValidRequest();
    // Kind 4 has both mail flags set, so the executor and the client are each notified.
    requests().setValue("KONS_VEIDS", 4);  // asks for both notices
    // Pēteris is the contact whose E_MAIL1 becomes the client's address.
    requests().setValue("PERSONA", "Pēteris");
    dialogs.answers = {true};  // "Vai izsūtīt ziņu klientam?"
    trigger("tbSave");
    ASSERT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
    EXPECT_TRUE(dialogs.texts().contains("Vai izsūtīt ziņu klientam?"));

    // Both notices are sent only once the save has been committed: the executor's first, then the
    // client's.
    const QList<QJsonObject> mails = smtp.messages();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails[0]["subject"].toString(), "Jauns pieteikums");
    EXPECT_EQ(mails[0]["rcpt_tos"].toArray().first().toString(), "janis@firma.lv");
    EXPECT_TRUE(mails[0]["body"].toString().contains("Klients: SIA Alfa"));
    // The body quotes the number padded to 15 characters, as stored.
    EXPECT_TRUE(mails[0]["body"].toString().contains("Pieteikuma numurs:              13"));
    EXPECT_EQ(mails[1]["subject"].toString(), "Pieteikums ieregistrets");
    EXPECT_EQ(mails[1]["rcpt_tos"].toArray().first().toString(), "peteris@alfa.lv");
    EXPECT_TRUE(mails[1]["body"].toString().contains("Nedarbojas kase"));
}

}  // namespace

TEST_F(ServiceWindow, RouteSheetFromTheRequestPageIsSavedThroughTheToolbar) {
    ASSERT_TRUE(requests().locate("ISN", 103));
    auto* route = child<QToolButton>("sbMarsrutaLapa");
    EXPECT_EQ(route->toolTip(), "Veidot maršruta lapu");
    ASSERT_TRUE(route->isEnabled());
    // The button opens the sheets page and starts a sheet whose ISPARENT is the current request.
    route->click();
    EXPECT_EQ(child<QTabWidget>("PageControl1")->currentIndex(), 1);
    data::Dataset& sheets = data->O_SERVIS_IZP;
    ASSERT_EQ(sheets.state(), data::DatasetState::Insert) << qPrintable(dialogs.lastText());
    EXPECT_EQ(sheets.value("ISPARENT").toInt(), 103);
    EXPECT_FALSE(child<QAction>("tbNew")->isEnabled());
    EXPECT_TRUE(child<QAction>("tbSave")->isEnabled());

    sheets.setValue("ISNODALA", 2);
    sheets.setValue("TIME_START", "09:00");
    sheets.setValue("TIME_END", "10:30");
    sheets.setValue("PIEZIMES", "Nomainīts barošanas bloks");
    // The toolbar's Save saves the sheet on the sheets page, and the saved sheet marks its request
    // as executed.
    trigger("tbSave");
    ASSERT_EQ(sheets.state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
    EXPECT_EQ(scalar("SELECT STATUSS FROM O_SERVIS_PIET WHERE ISN = 103").toString(),
              "Ir izpildīts.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_IZP WHERE ISPARENT = 103").toInt(), 1);
    // New is enabled again once no sheet is being inserted.
    EXPECT_TRUE(child<QAction>("tbNew")->isEnabled());
}

TEST_F(ServiceWindow, TheNumberFieldTakesDigitsOnly) {
    trigger("tbNew");
    auto* number = child<QLineEdit>(c::Numurs);
    number->setFocus();
    number->clear();
    // Letters and the minus sign are dropped: "1a2-b3" leaves "123".
    QTest::keyClicks(number, "1a2-b3");
    EXPECT_EQ(number->text(), "123");
    EXPECT_EQ(requests().value("NUMURS").toString().trimmed(), "123");
}

TEST_F(ServiceWindow, TheNumberFieldShowsAndEditsTheNumberWithoutItsPadding) {
    auto* number = child<QLineEdit>(c::Numurs);
    ASSERT_TRUE(requests().locate("ISN", 101));
    // The field shows the stored number without its padding.
    EXPECT_EQ(number->text(), "9");
    trigger("tbEdit");
    ASSERT_EQ(requests().state(), data::DatasetState::Edit);
    number->setFocus();
    // end(false) puts the cursor at the end without selecting, so the typed "1" is appended: "91".
    number->end(false);
    QTest::keyClicks(number, "1");
    EXPECT_EQ(number->text(), "91");
    EXPECT_EQ(requests().value("NUMURS").toString().trimmed(), "91");
    // Stored padded, as every number.
    requests().setValue("PIEZIMES", "Nedarbojas kase");
    requests().setValue("ISNODALA", 2);
    requests().setValue("LAIKS", "10:00");
    requests().setValue("PLAN_LAIKS", "10:00");
    requests().setValue("PLAN_ILGUMS", 1);
    trigger("tbSave");
    ASSERT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
    // 13 spaces plus "91" keep the 15-character width of every stored number.
    EXPECT_EQ(scalar("SELECT NUMURS FROM O_SERVIS_PIET WHERE ISN = 101").toString(),
              QString(13, ' ') + "91");
    EXPECT_EQ(number->text(), "91");
}

TEST_F(ServiceWindow, LeavingAnEditedRequestAsksWhetherToSaveIt) {
    struct Case {
        const char* name;
        widgets::Answer answer;
        // A case where the request is not valid fails the description check, so even Yes cannot
        // save it.
        bool valid;        // the request passes the save checks
        bool closed;       // the window went
        int savedRequests; // new requests in the database
    };
    const Case cases[] = {
        {"Atcelt keeps the editing", widgets::Answer::Cancel, true, false, 0},
        {"Nē drops the request", widgets::Answer::No, true, true, 0},
        {"Jā saves it", widgets::Answer::Yes, true, true, 1},
        {"Jā with a failed check stays", widgets::Answer::Yes, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that closed the window leaves it hidden, so the next case shows it again.
        if (!window->isVisible()) window->show();
        const int before = scalar("SELECT COUNT(*) FROM O_SERVIS_PIET").toInt();
        newValidRequest();
        // An empty description fails the save check when Yes tries to save.
        if (!c.valid) requests().setValue("PIEZIMES", QVariant());
        // A further change after newValidRequest, which must survive when the request stays in
        // editing.
        requests().setValue("ADRESE", "Rīga, Skolas 5");
        dialogs.messages.clear();
        // choices answers the Yes/No/Cancel question that closing asks.
        dialogs.choices = {c.answer};
        window->close();
        EXPECT_TRUE(dialogs.texts().contains("Ieraksts nav saglabāts. Saglabāt izmaiņas?"));
        EXPECT_EQ(!window->isVisible(), c.closed);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_PIET").toInt() - before, c.savedRequests);
        if (!c.closed) {
            ASSERT_EQ(requests().state(), data::DatasetState::Insert);
            EXPECT_EQ(requests().value("ADRESE").toString(), "Rīga, Skolas 5");
            // A request still in editing is dropped with No so that the next case starts from a
            // closed window.
            dialogs.choices = {widgets::Answer::No};
            window->close();
        }
    }
}

TEST_F(ServiceWindow, AnotherPageAsksBeforeItLeavesTheEditedRequest) {
    auto* pages = child<QTabWidget>("PageControl1");
    newValidRequest();
    dialogs.choices = {widgets::Answer::Cancel};
    // Changing the page asks the same question that closing does; Cancel keeps page 0 and the
    // request.
    pages->setCurrentIndex(1);
    EXPECT_EQ(dialogs.lastText(), "Ieraksts nav saglabāts. Saglabāt izmaiņas?");
    EXPECT_EQ(pages->currentIndex(), 0);
    ASSERT_EQ(requests().state(), data::DatasetState::Insert);
    EXPECT_EQ(requests().value("PIEZIMES").toString(), "Nedarbojas kase");

    dialogs.choices = {widgets::Answer::Yes};
    // Yes saves the request first, then lets the page change.
    pages->setCurrentIndex(1);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_PIET WHERE PIEZIMES = 'Nedarbojas kase'")
                  .toInt(),
              1);
}

TEST_F(ServiceWindow, TheListHoldsTheSavedRequestAfterSaveSortAndAPageSwitch) {
    // 103 as a user saved it: with its times, department and description.
    run("UPDATE O_SERVIS_PIET SET LAIKS = '09:15', PLAN_LAIKS = '10:00', PLAN_ILGUMS = 1, "
        "ISNODALA = 2, PIEZIMES = 'Nedarbojas printeris' WHERE ISN = 103");
    db->defaultTransaction().commitRetaining();
    // Reopening the window reloads the list with the changed row.
    window->close();
    window->show();
    ASSERT_TRUE(requests().locate("ISN", 103));
    // tbQuickCopy starts a new request filled from the current one.
    trigger("tbQuickCopy");
    ASSERT_EQ(requests().state(), data::DatasetState::Insert) << qPrintable(dialogs.lastText());
    requests().setValue("PIEZIMES", "Kopija");
    trigger("tbSave");
    ASSERT_EQ(requests().state(), data::DatasetState::Browse) << qPrintable(dialogs.lastText());
    const int saved = requests().value("ISN").toInt();
    auto* grid = child<widgets::DbGrid>("dbgPiet");
    auto* pages = child<QTabWidget>("PageControl1");
    // After each step the saved request must stay current and listed together with the month's
    // other three.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"save", [] {}},
        {"page switch",
         [&] {
             pages->setCurrentIndex(1);
             pages->setCurrentIndex(0);
         }},
        {"sort", [&] { emit grid->titleClicked("NUMURS", 0); }},
        {"second page switch",
         [&] {
             pages->setCurrentIndex(1);
             pages->setCurrentIndex(0);
         }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        EXPECT_EQ(requests().value("ISN").toInt(), saved);
        EXPECT_TRUE(listedNumbers().contains("13"));
        QStringList numbers = listedNumbers();
        numbers.sort();
        // The saved copy got number 13, next after the largest, 12.
        EXPECT_EQ(numbers, (QStringList{"10", "11", "13", "9"}));
    }
}

TEST_F(ServiceWindow, PreparedClientMailsOpenTheMailProgramAndOfferTheSentStatus) {
    run("UPDATE N_ISI SET ISIORGNOS = 'SIA Pelnaks', ISIFROM_ADRESS = 'serviss@pelnaks.lv'");
    // Requester 2 has no mail, so <PIETEICEJA_EMAIL> takes ISIFROM_ADRESS, as the expected body
    // shows.
    run("UPDATE N_AGENTS SET MAIL = NULL WHERE ISN = 2");
    run("UPDATE N_ISI2 SET MAIL_TEXT_APKALP_KLIENTAM = '<ORGNOS>: pieteikums <NUMURS>, "
        "<PLAN_ILGUMS> h. <PIEZIMES>Atbilde: <PIETEICEJA_EMAIL>', MAIL_TEXT_UZTUR_KLIENTAM = "
        "'Uzturesana <NUMURS>'");
    // PLAN_ILGUMS 1.5 appears in the mail as "01:30", and the description's CR LF line break is
    // kept.
    run("UPDATE O_SERVIS_PIET SET PERSONA = 'Pēteris', PLAN_ILGUMS = 1.5, PIEZIMES = 'Nav "
        "tīkla' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Kase' WHERE ISN = 101");
    db->defaultTransaction().commitRetaining();
    auto* menu = child<QMenu>("pmPiet");
    const auto item = [&](const char* name) { return child<QAction>(name); };
    // These menu items appear only when the session's organisation name matches ISIORGNOS; the
    // window is reopened to apply the new name.
    EXPECT_FALSE(item("miEpastsApkalpes")->isVisible());  // another organisation's
    app.session().OrgName = "SIA Pelnaks";
    window->close();
    window->show();
    ASSERT_TRUE(item("miEpastsApkalpes")->isVisible());
    EXPECT_EQ(item("miEpastsApkalpes")->text(), "e-pasts apkalpes klientam");
    EXPECT_EQ(item("miEpastsUzturesanas")->text(), "e-pasts uzturēšanas klientam");
    EXPECT_TRUE(menu->actions().contains(item("miEpastsUzturesanas")));

    QList<QUrl> opened;
    // The opener collects the mailto links in place of launching a mail program; it is reset at
    // the end of the test.
    mail::SetUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(requests().locate("ISN", 101));
    // No to the sent-status question leaves APST empty.
    dialogs.answers = {false};
    item("miEpastsApkalpes")->trigger();
    ASSERT_EQ(opened.size(), 1);
    const QString url = QUrl::fromPercentEncoding(opened[0].toEncoded());
    EXPECT_TRUE(url.startsWith("mailto:peteris@alfa.lv?subject=Pasutijuma saskanosana&body="))
        << qPrintable(url);
    // The number shows without padding, and a CR LF is added after the description before
    // "Atbilde".
    EXPECT_TRUE(url.endsWith("SIA Pelnaks: pieteikums 9, 01:30 h. Nav tīkla\r\nKase\r\nAtbilde: "
                             "serviss@pelnaks.lv"))
        << qPrintable(url);
    EXPECT_EQ(dialogs.lastText(),
              "Vai jus gribējat izmainīt klienta apstiprinājuma statusu uz 'Aizsūtīts klientam'?");
    EXPECT_TRUE(scalar("SELECT APST FROM O_SERVIS_PIET WHERE ISN = 101").isNull());

    // Yes marks the request as sent; once sent, nothing is asked again.
    dialogs.answers = {true};
    item("miEpastsUzturesanas")->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(QUrl::fromPercentEncoding(opened[1].toEncoded()).endsWith("body=Uzturesana 9"));
    EXPECT_EQ(scalar("SELECT APST || '|' || STATUSS || '|' || APST_PERSONA || '|' || "
                     "AIZSUT_DATUMS FROM O_SERVIS_PIET WHERE ISN = 101")
                  .toString(),
              "1|Gaida apmaksu vai apstiprinājumu.|Pēteris|13-MAR-2024");
    // With APST already set, a further mail asks nothing: the message count stays unchanged.
    const size_t asked = dialogs.messages.size();
    item("miEpastsApkalpes")->trigger();
    EXPECT_EQ(dialogs.messages.size(), asked);
    mail::SetUrlOpener({});
}

TEST_F(ServiceWindow, AnEmojiTheDatabaseCannotStoreIsNamedWhole) {
    newValidRequest();
    requests().setValue("PIEZIMES", QString::fromUtf8("Nedarbojas kase 😀"));
    dialogs.messages.clear();
    trigger("tbSave");
    // The refusal names the character whole, with its code point, and not as separate UTF-16
    // halves.
    EXPECT_TRUE(dialogs.lastText().contains(QString::fromUtf8("\"😀\" (U+1F600)")))
        << qPrintable(dialogs.lastText());
    // The request stays in editing with the text as typed, so the user can change it.
    EXPECT_EQ(requests().state(), data::DatasetState::Insert);
    EXPECT_EQ(requests().value("PIEZIMES").toString(), QString::fromUtf8("Nedarbojas kase 😀"));
}

TEST_F(ServiceWindow, FirstUseShowsWholeCellsAndCutCellsAsTooltips) {
    auto* grid = child<widgets::DbGrid>("dbgPiet");
    const int rows = grid->model()->rowCount();
    ASSERT_GT(rows, 0);
    // Right after opening, every cell fits its column.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            EXPECT_FALSE(widgets::IsCut(*grid, grid->model()->index(r, c)))
                << r << " " << qPrintable(grid->model()->index(r, c).data().toString());

    const int client = grid->datasetModel()->columnOfField("KLIENTS");
    // Narrowing the client column to 12 pixels cuts its text.
    grid->setColumnWidth(client, 12);
    const QModelIndex cell = grid->model()->index(0, client);
    ASSERT_TRUE(widgets::IsCut(*grid, cell));
    const QPoint at = grid->visualRect(cell).center();
    // A tooltip help event sent to the viewport, as the mouse would send it, must show the full
    // cell text.
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), cell.data().toString());
    // The tooltip is hidden so that it does not carry over into later tests.
    QToolTip::hideText();
}

TEST_F(ServiceWindow, TheStatusBarShowsNoContractOnceItsRequestIsGone) {
    const auto panels = [&] {
        QString all;
        for (const char* name : {"sbPanel1", "sbPanel2", "sbPanel3"})
            all += child<QLabel>(name)->text();
        return all;
    };
    // An O_SN contract for client 10 gives the status bar something to show once SIA Alfa is
    // chosen.
    run("INSERT INTO O_SN (ISN, ISPRECE, ISPIRCEJS, LIGUMS, LIG_TIPS, LIG_TERM) VALUES (1, 1, "
        "10, 1, 'Apkalpe', '31.12.2030')");
    db->defaultTransaction().commitRetaining();
    trigger("tbNew");
    chooseClient("SIA Alfa");
    EXPECT_FALSE(panels().isEmpty());  // the chosen client's contract
    // Cancelling leaves no request to show a contract for, so the panels are cleared.
    trigger("tbCancel");
    EXPECT_EQ(panels(), "");

    trigger("tbNew");
    chooseClient("SIA Alfa");
    trigger("tbCancel");
    // Switching pages after a cancel must not bring the old client's contract back.
    child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    EXPECT_EQ(panels(), "");
}

// The scanned-document button's picture shows whether the current request
// has attached documents: a picture over them, the bare "..." without.
TEST_F(ServiceWindow, TheScannedDocumentButtonShowsWhetherDocumentsAreAttached) {
    // Only request 102 gets an attached document; the window is shown again so that it reloads the
    // list.
    run("UPDATE O_SERVIS_PIET SET PIEV_DOK = 'C:\\Dokumenti\\ligums.pdf' WHERE ISN = 102");
    db->defaultTransaction().commitRetaining();
    window->hide();
    window->show();
    auto* button = child<QToolButton>("btnSkanets");
    // Locates the request and tells whether the button shows a picture.
    const auto shows = [&](int isn) {
        EXPECT_TRUE(requests().locate("ISN", isn)) << isn;
        return !button->icon().isNull();
    };
    EXPECT_TRUE(shows(102));
    EXPECT_FALSE(shows(103));
    // Without documents the button has no picture and shows only its text.
    EXPECT_EQ(button->text(), "...");
    // Going back to 102 restores the picture, so the state follows each move.
    EXPECT_TRUE(shows(102));

    // Attaching while editing shows at once; "Atcelt" takes it back.
    ASSERT_TRUE(requests().locate("ISN", 103));
    trigger("tbEdit");
    // The picture follows the field's value at once, before any save.
    requests().setValue("PIEV_DOK", "C:\\Dokumenti\\akts.pdf");
    EXPECT_FALSE(button->icon().isNull());
    // Cancelling restores the value that had no document, and the picture goes with it.
    trigger("tbCancel");
    EXPECT_TRUE(button->icon().isNull());
}

TEST_F(ServiceWindow, OnlyTheSortedColumnsTitleIsBoldWithARowSelected) {
    auto* grid = child<widgets::DbGrid>("dbgPiet");
    // Sorting by number makes NUMURS the only column that is allowed a bold title.
    emit grid->titleClicked("NUMURS", 0);
    grid->setFocus();
    grid->selectRow(0);
    ASSERT_FALSE(grid->selectionModel()->selectedRows().isEmpty());
    // The header draws the sections of selected cells bold unless told not to.
    EXPECT_FALSE(grid->horizontalHeader()->highlightSections());
    int bold = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        bold += grid->model()->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
    // A selected row must not add bold titles for its cells' columns.
    EXPECT_EQ(bold, 1);
}

TEST_F(ServiceWindow, TheRequestKindListOffersNoDayMarkKinds) {
    // Every database holds the day-mark kinds 0 to 2.
    auto* kinds = child<widgets::DbLookupBox>(c::Veids);
    QStringList offered;
    // Collects every name the kind box offers.
    for (int i = 0; i < kinds->count(); ++i) offered << kinds->itemText(i);
    EXPECT_TRUE(offered.contains("Remonts")) << qPrintable(offered.join('|'));
    EXPECT_FALSE(offered.contains("Prombūtne")) << qPrintable(offered.join('|'));
    EXPECT_FALSE(offered.contains("Atvaļinājums"));
    EXPECT_FALSE(offered.contains("Ir uz vietas"));
}
