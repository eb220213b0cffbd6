// The agents window, the agent check list, the consultation types window
// and both agent change windows, driven through their controls.
#include <QCheckBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "RegisterFixture.h"
#include "clients/AgentChangeWindows.h"
#include "clients/TAgentList.h"
#include "clients/TClientData.h"
#include "clients/TfmAgenti.h"
#include "clients/TfmClientEd.h"
#include "clients/TfmVeidi.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "kit/RegisterPage.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLineEdit.h"

namespace dx::clients::test {
namespace {

// Seed rows shared by the tests. Client 11 also lists key 22, which has no agent row. Agent 5 is
// primary for clients 10, 11 and 13 but attached only to 10 and 12. Request 500 uses agent 5 and
// kind 3, so neither can be deleted. Sheets 601 and 602 of sales request 600 are the only sales
// sheets, for clients 12 and 13, one day apart.
const std::initializer_list<const char*> kAgents = {
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Zane')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (5, 'Anna')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (7, 'Māris')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (9, 'Ivars')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (15, 'Pēteris')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, ATLAUTIEAGENTI) VALUES (10, 'Alfa', 5, '3,5,7,')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, ATLAUTIEAGENTI) VALUES (11, 'Beta', 5, '15,22,')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, ATLAUTIEAGENTI) VALUES (12, 'Cēsis', 3, '5,')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ISAGENTS, ATLAUTIEAGENTI) VALUES (13, 'Dzintars', 5, '9,')",
    "INSERT INTO N_VEIDI (ISN, GNOS) VALUES (3, 'Remonts')",
    "INSERT INTO N_VEIDI (ISN, GNOS, NEED_SEND_MAIL_KLIENTAM) VALUES (4, 'Apmācība', 'T')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, KONS_VEIDS, "
    "DATUMS) VALUES (500, '1', 10, 5, 5, 3, '01.03.2024')",
    "INSERT INTO O_REALIZ_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, ISNODALA, "
    "DATUMS) VALUES (600, '1', 12, 5, 5, 1, '01.02.2024')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA, "
    "DATUMS) VALUES (601, 600, 'RP', 12, 5, 1, '12.02.2024')",
    "INSERT INTO O_REALIZ_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISIZPILDITAJS, ISNODALA, "
    "DATUMS) VALUES (602, 600, 'RP', 13, 5, 1, '11.02.2024')",
};

// Each caption gets "+" when ticked, so one list compares both the order and the checks.
QStringList Captions(const TAgentList& list) {
    QStringList out;
    for (const CheckItem& i : list.Items()) out << i.caption + (i.checked ? "+" : "");
    return out;
}

using AgentCheckList = RegisterFixture;

TEST_F(AgentCheckList, ModesShowAllAndWhatClosingReturns) {
    Start(kAgents);
    TAgentList list(app.Database());
    list.SetMode(TAgentList::Mode::agenti);
    list.SetAgents("9,3");
    // The checks run inside the fixture's onDialog hook with the open dialog, which returns the
    // result the close button left on it.
    dialogs.onDialog = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Aģentu saraksts");
        EXPECT_EQ(Captions(list), (QStringList{"-", "Anna", "Ivars+", "Māris", "Pēteris", "Zane+"}));
        d.findChild<QCheckBox*>("cbRaditVisus")->setChecked(false);
        EXPECT_EQ(Captions(list), (QStringList{"Ivars+", "Zane+"}));
        d.findChild<QPushButton*>("btAizvert")->click();
        return d.result();
    };
    list.Execute();
    EXPECT_EQ(list.Agents(), "9,3");  // name order, whatever the given order

    // An empty set ticks nothing and gives "0".
    list.SetAgents("");
    dialogs.onDialog = [&](QDialog& d) {
        d.findChild<QCheckBox*>("cbRaditVisus")->setChecked(true);
        EXPECT_EQ(Captions(list).filter("+").size(), 0);
        d.findChild<QPushButton*>("btAizvert")->click();
        return d.result();
    };
    list.Execute();
    EXPECT_EQ(list.Agents(), "0");

    // In this mode the set is written with each key between bars: "|2||5|" ticks 2 and 5, only
    // those two remain with show-all off, and unticking the first leaves "|5|".
    list.SetMode(TAgentList::Mode::cenas);
    list.SetPrices("|2||5|");
    dialogs.onDialog = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Aizliegto cenu saraksts");
        d.findChild<QCheckBox*>("cbRaditVisus")->setChecked(false);
        auto* items = d.findChild<QListWidget*>("clbSaraksts");
        EXPECT_EQ(items->count(), 2);
        items->item(0)->setCheckState(Qt::Unchecked);
        d.findChild<QPushButton*>("btAizvert")->click();
        return d.result();
    };
    list.Execute();
    EXPECT_EQ(list.Prices(), "|5|");
}

TEST_F(AgentCheckList, ANewClientKeepsOnlyTheUsersAgents) {
    Start(kAgents);
    // The user may work with agents 3 and 5 only.
    app.session().AllowedAgents = "3,5";
    TfmClientEd window(app, &navigation);
    showActive(&window);
    ASSERT_TRUE(window.NewClient());
    // Ticks keys 5, 9 and 3 by their names; key 9 lies outside the user's set.
    dialogs.onDialog = [](QDialog& d) {
        auto* items = d.findChild<QListWidget*>("clbSaraksts");
        for (int r = 0; r < items->count(); ++r)
            items->item(r)->setCheckState(
                QStringList{"Anna", "Ivars", "Zane"}.contains(items->item(r)->text())
                    ? Qt::Checked
                    : Qt::Unchecked);
        d.findChild<QPushButton*>("btAizvert")->click();
        return d.result();
    };
    window.findChild<QPushButton*>("btPiesaistAgenti")->click();
    // Only agent 9 is dropped and named in the message.
    EXPECT_EQ(dialogs.lastText(),
              "Sekojošie aģenti nav piesaistīti lietotājam un tāpēc nevar būt piesaistīti "
              "klientam: Ivars");
    // Kept in the stored form, each key followed by ",".
    EXPECT_EQ(window.Data().N_KLIENT.value("ATLAUTIEAGENTI").toString(), "5,3,");
}

// Each test opens a fresh agents window; TearDown destroys it.
class Agents : public RegisterFixture {
protected:
    // The rights string goes to Start together with the seed rows.
    void Open(const QString& rights = {}) {
        Start(kAgents, rights);
        window = std::make_unique<TfmAgenti>(app);
        showActive(window.get());
    }
    void TearDown() override { window.reset(); }
    QAction* action(const char* name) { return child<QAction>(window.get(), name); }
    std::unique_ptr<TfmAgenti> window;
};

TEST_F(Agents, RightsGateTheCommands) {
    // With these rights the window allows editing only: new, delete, save and the agent move are
    // off.
    Open("05_TTFF");
    EXPECT_TRUE(action("tbEdit")->isEnabled());
    EXPECT_FALSE(action("tbNew")->isEnabled());
    EXPECT_FALSE(action("tbDelete")->isEnabled());
    EXPECT_FALSE(action("tbSave")->isEnabled());
    EXPECT_FALSE(action("tbAgentuMaina")->isEnabled());
    // Calling the methods directly is refused too, with the no-right message, so the rights are
    // checked beyond the disabled actions.
    EXPECT_FALSE(window->NewAgent());
    EXPECT_FALSE(window->DeleteAgent());
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kit::kNoRightText));
    // Editing turns save on and edit off.
    action("tbEdit")->trigger();
    EXPECT_TRUE(action("tbSave")->isEnabled());
    EXPECT_FALSE(action("tbEdit")->isEnabled());

    // The rights are parsed anew and a new window is built; with them, edit is off as well.
    window.reset();
    app.session().RightsMatrix.ParseRights("05_TFFF", false);
    window = std::make_unique<TfmAgenti>(app);
    showActive(window.get());
    EXPECT_FALSE(action("tbEdit")->isEnabled());
}

TEST_F(Agents, NewAgentSavedAndCommittedUsedOneStays) {
    Open();
    action("tbNew")->trigger();
    // Saving without a name leaves the row in Insert.
    action("tbSave")->trigger();  // a name is required
    EXPECT_EQ(window->Agents().state(), data::DatasetState::Insert);
    // The field is named as the form names it, never by its column.
    EXPECT_EQ(dialogs.lastText(), "Laukam \"Aģenta vārds\" jābūt vērtībai.");
    auto* name = child<widgets::DbLineEdit>(window.get(), "dbeGnos");
    name->setText("Jauns aģents");
    // setText does not emit textEdited, which Qt sends only for user edits, so it is emitted by
    // hand as typing would.
    emit name->textEdited(name->text());
    action("tbSave")->trigger();
    EXPECT_EQ(window->Agents().state(), data::DatasetState::Browse);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_AGENTS WHERE GNOS = 'Jauns aģents'").toInt(), 1);
    // The new key is above 15, the highest seeded agent key.
    EXPECT_GT(window->Agents().value("ISN").toInt(), 15);

    // Agent 5 is used by request 500, so the delete is refused.
    ASSERT_TRUE(window->Agents().locate("ISN", 5));
    dialogs.messages.clear();
    action("tbDelete")->trigger();
    EXPECT_EQ(dialogs.lastText(), "Nevar izdzēst aģentu - ir atrasti ieraksti.");
    // The new agent is unused, and its delete is committed at once.
    ASSERT_TRUE(window->Agents().locate("GNOS", "Jauns aģents"));
    action("tbDelete")->trigger();
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_AGENTS WHERE GNOS = 'Jauns aģents'").toInt(), 0);
}

class Kinds : public RegisterFixture {
protected:
    void Open(const QString& rights = {}) {
        Start(kAgents, rights);
        // The callback counts how often the window reports a change.
        window = std::make_unique<TfmVeidi>(app, [this] { ++changes; });
        showActive(window.get());
    }
    void TearDown() override { window.reset(); }
    // fetchAll comes first so that rowCount covers every row, not only those fetched so far.
    QStringList names() {
        QStringList out;
        data::Dataset& k = window->Kinds();
        k.fetchAll();
        for (int r = 0; r < k.rowCount(); ++r) out << k.value(r, "GNOS").toString();
        return out;
    }
    // Types a name into the dialog and clicks its add/edit button.
    void type(QDialog& d, const QString& name) {
        d.findChild<QLineEdit*>("eNosaukums")->setText(name);
        d.findChild<QPushButton*>("bbAddEdit")->click();
    }
    std::unique_ptr<TfmVeidi> window;
    int changes = 0;
};

TEST_F(Kinds, ReservedKindsHiddenAddEditAndDelete) {
    Open();
    EXPECT_EQ(names(), (QStringList{"Remonts", "Apmācība"}));
    // Kind 4, stored with NEED_SEND_MAIL_KLIENTAM 'T', is the second row and shows "+" in the view
    // column.
    EXPECT_EQ(window->Kinds().value(1, "NEED_SEND_MAIL_KLIENTAM_VIEW").toString(), "+");

    // Two added before closing: the list stands on the last.
    dialogs.answers = {true, false};
    dialogs.onDialog = [&](QDialog& d) {
        // A name of spaces only is refused.
        type(d, "   ");
        EXPECT_EQ(dialogs.lastText(), "Nav ievadīts nosaukums!!!");
        type(d, "Konsultācija");
        // The padding is trimmed, as the stored name checked below shows.
        type(d, "  Uzstādīšana  ");
        return d.result();
    };
    child<QAction>(window.get(), "tbNew")->trigger();
    // Two seeded kinds plus two added ones.
    EXPECT_EQ(names().size(), 4);
    EXPECT_EQ(window->Kinds().value("GNOS").toString(), "Uzstādīšana");
    // One report for the whole dialog session, though two kinds were added.
    EXPECT_EQ(changes, 1);

    // Renaming to another type's name asks first ("Nē" keeps the dialog open).
    ASSERT_TRUE(window->Kinds().locate("GNOS", "Apmācība"));
    dialogs.answers = {false};
    dialogs.onDialog = [&](QDialog& d) {
        type(d, "Remonts");
        EXPECT_EQ(dialogs.lastText(), "Tāds nosaukums jau eksistē!!! Turpināt?");
        EXPECT_EQ(dialogs.messages.back().caption, "Brīdinājums");
        // Nothing is stored while the question is answered no.
        EXPECT_EQ(committed("SELECT GNOS FROM N_VEIDI WHERE ISN = 4").toString(), "Apmācība");
        type(d, "Apmācība");  // its own name: no question
        return d.result();
    };
    const size_t asked = dialogs.messages.size();
    child<QAction>(window.get(), "tbEdit")->trigger();
    // Exactly one question was asked in that session.
    EXPECT_EQ(dialogs.messages.size(), asked + 1);

    // The name takes at most its 30 characters.
    dialogs.onDialog = [&](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>("eNosaukums");
        name->clear();
        // 40 characters are typed and 30 kept; the dialog is then rejected, adding nothing.
        QTest::keyClicks(name, QString(40, 'x'));
        EXPECT_EQ(name->text().size(), 30);
        return int(QDialog::Rejected);
    };
    child<QAction>(window.get(), "tbNew")->trigger();

    // Kind 3 is used by request 500.
    ASSERT_TRUE(window->Kinds().locate("GNOS", "Remonts"));
    child<QAction>(window.get(), "tbDelete")->trigger();
    EXPECT_EQ(dialogs.lastText(), "Nevar izdzēst kons. veidi - ir atrasti ieraksti.");
    // The kind added earlier is unused, and its delete is committed.
    ASSERT_TRUE(window->Kinds().locate("GNOS", "Konsultācija"));
    child<QAction>(window.get(), "tbDelete")->trigger();
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_VEIDI WHERE GNOS = 'Konsultācija'").toInt(), 0);
    EXPECT_FALSE(names().contains("Konsultācija"));
}

TEST_F(Kinds, ViewOnlyUserSeesTheListOnly) {
    Open("08_TFFF");
    // The list is shown even without rights to change it.
    EXPECT_EQ(names().size(), 2);
    for (const char* action : {"tbNew", "tbEdit", "tbDelete"})
        EXPECT_FALSE(child<QAction>(window.get(), action)->isEnabled()) << action;
    // A direct call is refused with the same message the disabled actions imply.
    window->DeleteKind();
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kit::kNoRightText));
}

class AgentChangeWindows : public RegisterFixture {
protected:
    // fetchAll so that every client is counted.
    QStringList listed(AgentChangeWindow& w) {
        data::Dataset& k = w.Clients();
        k.fetchAll();
        QStringList out;
        for (int r = 0; r < k.rowCount(); ++r) out << k.value(r, "GNOS").toString();
        return out;
    }
};

TEST_F(AgentChangeWindows, AttachedAgentsOfTheChosenClientsMoveAndAreCommitted) {
    Start(kAgents);
    TAgentuMaina w(app);
    showActive(&w);
    w.SetFromAgent(5);
    // Only clients with agent 5 among their attached agents are listed, 10 and 12; client 13 has
    // agent 5 only as primary.
    EXPECT_EQ(listed(w), (QStringList{"Alfa", "Cēsis"}));  // not Beta of agent 15

    // Checks before anything moves.
    w.SetToAgent(5);
    // The same agent on both sides is refused before anything changes.
    w.Mainit();
    EXPECT_EQ(dialogs.lastText(), "Izvelēti vienādi aģenti.");

    w.SetToAgent(9);
    // Rows chosen with the mouse: a click and a Ctrl+click.
    auto* grid = child<widgets::DbGrid>(&w, "dbgKlienti");
    // Clicks the centre of column 0 of a row, in viewport coordinates; Ctrl adds the row to the
    // selection.
    auto click = [&](int row, Qt::KeyboardModifiers keys) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, keys, cell.center());
    };
    click(0, Qt::NoModifier);
    click(1, Qt::ControlModifier);
    // Rows 0 and 1 are clients 10 and 12 in list order.
    EXPECT_EQ(w.SelectedClients(), (QList<int>{10, 12}));
    // The same selection set by code gives the same keys.
    w.SelectClients({10, 12});
    EXPECT_EQ(w.SelectedClients(), (QList<int>{10, 12}));
    EXPECT_TRUE(w.Mainit());
    // The new key takes the old one's place: "3,5,7," becomes "3,9,7," and "5," becomes "9,".
    EXPECT_EQ(committed("SELECT ATLAUTIEAGENTI FROM N_KLIENT WHERE ISN = 10").toString(), "3,9,7,");
    EXPECT_EQ(committed("SELECT ATLAUTIEAGENTI FROM N_KLIENT WHERE ISN = 12").toString(), "9,");
    EXPECT_TRUE(listed(w).isEmpty());  // the list of agent 5 again
}

TEST_F(AgentChangeWindows, NeglectedClientsAreRed) {
    Start(kAgents);
    TAgentuMaina w(app);
    showActive(&w);
    EXPECT_EQ(w.LimitDate(), QDate(2024, 2, 12));  // 30 days before 13 March
    auto* grid = child<widgets::DbGrid>(&w, "dbgKlienti");
    auto red = [&](const char* name) {
        data::Dataset& k = w.Clients();
        EXPECT_TRUE(k.locate("GNOS", QString::fromUtf8(name)));
        return grid->model()->index(k.currentRow(), 0).data(Qt::ForegroundRole).value<QColor>() ==
               QColor(Qt::red);
    };
    EXPECT_TRUE(red("Alfa"));       // no sales sheet
    EXPECT_FALSE(red("Cēsis"));     // visited on the limit day
    EXPECT_TRUE(red("Dzintars"));   // the day before
    auto* days = child<QLineEdit>(&w, "edDienas");
    // A non-number is refused, and the limit stays.
    days->setText("x");
    EXPECT_FALSE(w.TakeDayCount());
    EXPECT_EQ(w.LimitDate(), QDate(2024, 2, 12));
    // 40 days put the limit ten days earlier, so client 13's sheet, a day before the old limit,
    // now falls within it.
    days->setText("40");
    EXPECT_TRUE(w.TakeDayCount());
    EXPECT_FALSE(red("Dzintars"));
}

TEST_F(AgentChangeWindows, PrimaryAgentOfEveryChosenClientMoves) {
    Start(kAgents);
    TApkAgentuMaina w(app);
    showActive(&w);
    // With no source agent chosen, nothing moves.
    w.Mainit();
    EXPECT_EQ(dialogs.lastText(), "Nav aģenta no kura pārnest!");
    w.SetFromAgent(5);
    // Here the list goes by primary agent: clients 10, 11 and 13 have 5 as primary, and 12 does
    // not.
    EXPECT_EQ(listed(w), (QStringList{"Alfa", "Beta", "Dzintars"}));
    w.Mainit();
    EXPECT_EQ(dialogs.lastText(), "Nav aģenta uz kuru pārnest!");
    w.SetToAgent(7);
    w.SelectClients({10, 13});
    // Clients 10 and 13 get 7 as primary; no seeded client had it before, so the count is exactly
    // these two.
    EXPECT_TRUE(w.Mainit());
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KLIENT WHERE ISAGENTS = 7").toInt(), 2);
    // Only client 11 still has 5 as primary.
    EXPECT_EQ(listed(w), QStringList{"Beta"});
    // No row chosen: nothing changes.
    dialogs.messages.clear();
    // With nothing chosen, Mainit still returns true and shows no message.
    EXPECT_TRUE(w.Mainit());
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace dx::clients::test
