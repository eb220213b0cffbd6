// The client register driven as a user drives it: the search fields, the
// save checks with their messages, the units page, the contract types page,
// deletion and the rights.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "RegisterFixture.h"
#include "clients/TClientData.h"
#include "clients/TfmClientEd.h"
#include "data/Dataset.h"
#include "kit/RegisterPage.h"
#include "support/CommitRefusal.h"
#include "widgets/DbLineEdit.h"

namespace dx::clients::test {
namespace {

// Two agents and clients 10 to 18, chosen for the search cases: "sia" in three cases, a leading ā
// and Ā, an apostrophe, and "50% Atlaide" beside "500 Grami", which a % or _ taken as a wildcard
// would also match. Client 10 has four units on three levels and service request 500 pointing at
// it, which keeps it from being deleted. Client 11 has only primary agent 3.
const std::initializer_list<const char*> kClients = {
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (2, 'Anna')",
    "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE, REGNR, ISAGENTS, ISAGENTS2) VALUES "
    "(10, 'Alfa', 'Rīga', 'LV40003000001', 2, 3)",
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE, ISAGENTS) VALUES (11, 'SIA Zeme', 'Rīga, Brīvības 1', 3)",
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE) VALUES (12, 'sia mazā', 'Cēsis')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE) VALUES (13, 'Sia Liepa', 'rīga')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE) VALUES (14, 'Ābolu dārzs', 'Tukums')",
    "INSERT INTO N_KLIENT (ISN, GNOS, ADRESE) VALUES (15, 'āre', 'Tukums')",
    "INSERT INTO N_KLIENT (ISN, GNOS) VALUES (16, 'O''Hara')",
    "INSERT INTO N_KLIENT (ISN, GNOS) VALUES (17, '50% Atlaide')",
    "INSERT INTO N_KLIENT (ISN, GNOS) VALUES (18, '500 Grami')",
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, ISPARENT, GNOS) VALUES (100, 10, 0, 'Rīga')",
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, ISPARENT, GNOS) VALUES (101, 10, 100, 'Birojs')",
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, ISPARENT, GNOS) VALUES (102, 10, 101, 'Kase')",
    "INSERT INTO N_KL_STRV (ISN, ISKLIENT, ISPARENT, GNOS) VALUES (103, 10, 100, 'Atbalsts')",
    "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS, DATUMS) "
    "VALUES (500, '1', 10, 2, 2, '01.03.2024')",
};

class ClientRegister : public RegisterFixture {
protected:
    // Seeds the database with kClients, applies the given rights and organisation name, then
    // builds and shows the register window.
    void Open(const QString& rights = {}, const QString& org = "SIA Dārzi") {
        Start(kClients, rights, org);
        window = std::make_unique<TfmClientEd>(app, &navigation);
        showActive(window.get());
    }
    // Destroys the window, so no test leaves it open for the next.
    void TearDown() override { window.reset(); }

    data::Dataset& list() { return window->Data().N_KLIENT; }
    QString current() { return list().value("GNOS").toString(); }
    // fetchAll comes first so that rowCount covers every row of the dataset, not only those
    // fetched so far.
    QStringList names() {
        list().fetchAll();
        QStringList out;
        for (int r = 0; r < list().rowCount(); ++r) out << list().value(r, "GNOS").toString();
        return out;
    }
    QLineEdit* field(const char* name) { return child<QLineEdit>(window.get(), name); }
    /// Types into a search field as a user does: enters it, then types.
    void type(const char* name, const QString& text) {
        QLineEdit* f = field(name);
        f->setFocus(Qt::MouseFocusReason);
        f->setText(text);
    }
    void enter(const char* name) { QTest::keyClick(field(name), Qt::Key_Return); }
    void trigger(const char* action) { child<QAction>(window.get(), action)->trigger(); }
    QTabWidget* pages() { return child<QTabWidget>(window.get(), "PageControl1"); }
    // textEdited is emitted by hand next to setText, so the window reacts as it would to a user's
    // edit and not only to a changed value.
    void setField(const char* control, const QString& text) {
        auto* edit = child<widgets::DbLineEdit>(window.get(), control);
        edit->setText(text);
        emit edit->textEdited(text);
    }

    std::unique_ptr<TfmClientEd> window;
};

// Typing alone moves the current row to a matching client; only Enter narrows the list.
TEST_F(ClientRegister, PrefixSearchInAnyCaseThenEnterNarrowsAndAnEmptyFieldListsAll) {
    Open();
    const int all = names().size();
    type("ebGnosSeek", "sia");
    EXPECT_TRUE(current().startsWith("sia", Qt::CaseInsensitive)) << qPrintable(current());
    enter("ebGnosSeek");
    // In the Latvian order: capitals beside small letters.
    EXPECT_EQ(names(), (QStringList{"Sia Liepa", "sia mazā", "SIA Zeme"}));
    // Entering the address field clears the name field; its Enter narrows on.
    type("ebAdrSeek", "RĪGA");
    EXPECT_TRUE(field("ebGnosSeek")->text().isEmpty());
    enter("ebAdrSeek");
    // "RĪGA" matches "Rīga, Brīvības 1" and "rīga" in any case, Ī included. The name condition
    // from the first Enter still applies, so Alfa, whose address is Rīga, stays out.
    EXPECT_EQ(names(), (QStringList{"Sia Liepa", "SIA Zeme"}));
    // An empty field with Enter drops every condition, including the name one, and all clients
    // return.
    type("ebAdrSeek", "");
    enter("ebAdrSeek");
    EXPECT_EQ(names().size(), all);
}

TEST_F(ClientRegister, LatvianLettersApostrophesAndWildcardsAreTakenAsTyped) {
    Open();
    const struct {
        const char* typed;
        QStringList found;
    } cases[] = {
        {"ā", {"Ābolu dārzs", "āre"}},
        {"Ā", {"Ābolu dārzs", "āre"}},
        {"o'h", {"O'Hara"}},
        {"50%", {"50% Atlaide"}},
        {"5_0", {}},
        {"' OR 1=1 --", {}},
        // A whole field of wildcards, each escaped, still fits the pattern.
        {"%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%", {}},
    };
    // Each case first empties the filter, so no condition from the case before narrows it. With
    // "5_0" nothing is found: if the underscore were a wildcard, "500 Grami" would match.
    for (const auto& c : cases) {
        type("ebGnosSeek", "");
        enter("ebGnosSeek");
        type("ebGnosSeek", QString::fromUtf8(c.typed));
        enter("ebGnosSeek");
        EXPECT_EQ(names(), c.found) << c.typed;
    }
}

// Keys pressed in the search field move the list's current row while focus stays in the field;
// PageUp reaches row 0.
TEST_F(ClientRegister, KeysInASearchFieldMoveThroughTheList) {
    Open();
    type("ebGnosSeek", "");
    QTest::keyClick(field("ebGnosSeek"), Qt::Key_PageDown);
    EXPECT_EQ(current(), "SIA Zeme");
    QTest::keyClick(field("ebGnosSeek"), Qt::Key_Up);
    EXPECT_EQ(current(), "sia mazā");
    QTest::keyClick(field("ebGnosSeek"), Qt::Key_PageUp);
    EXPECT_EQ(list().currentRow(), 0);
}

// The save checks run in order: first the name, then the registration number format (with focus
// moved to dbeRegNr), then the question about a number already used by Alfa. "Nē" keeps the record
// in Insert with nothing committed; "Jā" commits it and goes back to the list page.
TEST_F(ClientRegister, SaveChecksInOrderAndTheNewClientIsCommitted) {
    Open();
    trigger("tbNew");
    EXPECT_EQ(pages()->currentWidget()->objectName(), "TabSheet1");
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Nav klienta nosaukuma!");
    EXPECT_EQ(list().state(), data::DatasetState::Insert);

    setField("dbeGnos", "SIA Jaunā");
    setField("dbeRegNr", "40003000001");
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Reģistrācijas Nr. formāts ir LVxxxxxxxxxxx");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "dbeRegNr");

    setField("dbeRegNr", "LV40003000001");
    // Queued answers go to the recorder's question dialogs in the order they are asked.
    dialogs.answers = {false};
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Klients ar tādu Reg.Nr. jau eksistē, vai saglabāt?");
    EXPECT_EQ(list().state(), data::DatasetState::Insert);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KLIENT WHERE GNOS = 'SIA Jaunā'").toInt(), 0);

    dialogs.answers = {true};
    trigger("tbSave");
    EXPECT_EQ(list().state(), data::DatasetState::Browse);
    EXPECT_EQ(pages()->currentWidget()->objectName(), "KlientiSheet");
    // The three values stored by default for a new client are compared as one concatenated string.
    EXPECT_EQ(committed("SELECT ATLAUTIEAGENTI || PIRCEJS || ISBANKA FROM N_KLIENT "
                        "WHERE GNOS = 'SIA Jaunā'")
                  .toString(),
              "1,T1");
    EXPECT_EQ(current(), "SIA Jaunā");
}

// Client 11's number is set to the empty string, and a new client with no number is then asked the
// same duplicate question.
TEST_F(ClientRegister, ANewClientWithoutNumberAsksWhenSomeNumberIsEmpty) {
    Open();
    run("UPDATE N_KLIENT SET REGNR = '' WHERE ISN = 11");
    // Commits the update while keeping the transaction open.
    app.Database().defaultTransaction().commitRetaining();
    trigger("tbNew");
    setField("dbeGnos", "Bez numura");
    dialogs.answers = {false};
    trigger("tbSave");
    EXPECT_EQ(dialogs.lastText(), "Klients ar tādu Reg.Nr. jau eksistē, vai saglabāt?");
}

// Leaving for the units page saves the new client first, and a newly saved client has no units.
TEST_F(ClientRegister, ShowingTheUnitsPageSavesANewClientFirst) {
    Open();
    trigger("tbNew");
    setField("dbeGnos", "Vienības");
    pages()->setCurrentWidget(child(window.get(), "StrvSheet"));
    EXPECT_EQ(list().state(), data::DatasetState::Browse);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KLIENT WHERE GNOS = 'Vienības'").toInt(), 1);
    EXPECT_EQ(child<QTreeWidget>(window.get(), "tvStrv")->topLevelItemCount(), 0);

    // A client that cannot be saved stays in editing on its data page.
    trigger("tbNew");
    pages()->setCurrentWidget(child(window.get(), "StrvSheet"));
    EXPECT_EQ(dialogs.lastText(), "Nav klienta nosaukuma!");
    EXPECT_EQ(list().state(), data::DatasetState::Insert);
    EXPECT_EQ(pages()->currentWidget()->objectName(), "TabSheet1");
}

// Client 10's units: Rīga at the top. Atbalsts sorts before Birojs although it was inserted after
// it, and Kase hangs under Birojs.
TEST_F(ClientRegister, UnitsTreeOfThreeLevelsWithSortedSiblings) {
    Open();
    ASSERT_TRUE(list().locate("ISN", 10));
    pages()->setCurrentWidget(child(window.get(), "StrvSheet"));
    auto* tree = child<QTreeWidget>(window.get(), "tvStrv");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* riga = tree->topLevelItem(0);
    ASSERT_EQ(riga->childCount(), 2);
    EXPECT_EQ(riga->child(0)->text(0), "Atbalsts");
    EXPECT_EQ(riga->child(1)->text(0), "Birojs");
    EXPECT_EQ(riga->child(1)->child(0)->text(0), "Kase");
}

TEST_F(ClientRegister, ContractTypesOnlyForTheMakersOwnOrganisation) {
    Open();
    // The organisation name is read when a window is built, so each pass builds its own window
    // after setting it.
    window.reset();
    for (const auto& [org, shown] : {std::pair{"SIA Pelnaks", true}, std::pair{"SIA Dārzi", false}}) {
        app.session().OrgName = QString::fromUtf8(org);
        window = std::make_unique<TfmClientEd>(app, &navigation);
        showActive(window.get());
        // The contract types page and a seventh grid column appear only for the first organisation
        // name.
        EXPECT_EQ(pages()->isTabVisible(TfmClientEd::LigumuTipi), shown) << org;
        auto* grid = child<QWidget>(window.get(), "dbgKlienti");
        EXPECT_EQ(static_cast<QAbstractItemView*>(grid)->model()->columnCount(), shown ? 7 : 6)
            << org;
        window.reset();
    }
}

// Client 10: after the confirmation, the refusal text is shown because service request 500 uses
// it, and all four of its units remain. Client 11: "Nē" keeps it; with no answer queued, the
// question is accepted and the client is deleted.
TEST_F(ClientRegister, DeletingAClientARequestUsesKeepsItsUnits) {
    Open();
    ASSERT_TRUE(list().locate("ISN", 10));
    trigger("tbDelete");
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Dzēst klientu?", "Nevar izdzēst klientu! Ir atrasti ieraksti ar so klientu."}));
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KL_STRV WHERE ISKLIENT = 10").toInt(), 4);

    ASSERT_TRUE(list().locate("ISN", 11));
    dialogs.answers = {false};
    trigger("tbDelete");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KLIENT WHERE ISN = 11").toInt(), 1);
    ASSERT_TRUE(list().locate("ISN", 11));
    trigger("tbDelete");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KLIENT WHERE ISN = 11").toInt(), 0);
    EXPECT_FALSE(names().contains("SIA Zeme"));
}

TEST_F(ClientRegister, AViewOnlyUserChangesNothingButEditsUnitPersons) {
    // These rights leave the client actions disabled; NewClient and EditClient refuse and show the
    // no-right text.
    Open("04_TFFF");
    for (const char* action : {"tbNew", "tbEdit", "tbDelete"})
        EXPECT_FALSE(child<QAction>(window.get(), action)->isEnabled()) << action;
    EXPECT_FALSE(window->NewClient());
    EXPECT_FALSE(window->EditClient());
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(kit::kNoRightText));
    EXPECT_FALSE(child<QPushButton>(window.get(), "btPiesaistAgenti")->isEnabled());

    // The units' persons need no client right.
    ASSERT_TRUE(list().locate("ISN", 10));
    pages()->setCurrentWidget(child(window.get(), "StrvSheet"));
    auto* tree = child<QTreeWidget>(window.get(), "tvStrv");
    // Child 1 of Rīga is Birojs, unit 101, because the siblings are sorted.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    dialogs.onDialog = [](QDialog& d) {
        auto* name = d.findChild<widgets::DbLineEdit*>("dbeAtbildPersona3");
        name->setText("Ilze Kalniņa");
        emit name->textEdited(name->text());
        d.findChild<QPushButton*>("BtSave")->click();
        return d.result();
    };
    child<QPushButton>(window.get(), "bbLabotStrvAtbPer")->click();
    EXPECT_EQ(committed("SELECT ATBILDPERSONA3 FROM N_KL_STRV WHERE ISN = 101").toString(),
              "Ilze Kalniņa");

    // Closing after typing asks; "Nē" leaves the unit as it is.
    dialogs.answers = {false};
    dialogs.onDialog = [](QDialog& d) {
        auto* name = d.findChild<widgets::DbLineEdit*>("dbeAtbildPersona3");
        name->setText("Cits");
        emit name->textEdited(name->text());
        d.findChild<QPushButton*>("BtClose")->click();
        return d.result();
    };
    child<QPushButton>(window.get(), "bbLabotStrvAtbPer")->click();
    EXPECT_EQ(committed("SELECT ATBILDPERSONA3 FROM N_KL_STRV WHERE ISN = 101").toString(),
              "Ilze Kalniņa");
}

TEST_F(ClientRegister, LeavingAnEditedClientAsksFirst) {
    Open();
    ASSERT_TRUE(list().locate("ISN", 12));
    trigger("tbEdit");
    setField("dbeGnos", "SIA Mazā");
    dialogs.answers = {true};
    // Switching pages with an edited record asks before leaving; the queued "Jā" commits the new
    // name.
    pages()->setCurrentIndex(TfmClientEd::Klienti);
    EXPECT_EQ(dialogs.lastText(), "Klienta dati ir mainīti. Saglabāt izmaiņas?");
    EXPECT_EQ(committed("SELECT GNOS FROM N_KLIENT WHERE ISN = 12").toString(), "SIA Mazā");
}

TEST_F(ClientRegister, AFailedSaveShowsTheServersTextAndKeepsWhatWasTyped) {
    Open();
    // From here on, every commit fails while a client named Atteikts would exist.
    dx::test::RefuseCommitsWhen(app.Database(),
                                "EXISTS (SELECT 1 FROM N_KLIENT WHERE GNOS = 'Atteikts')");
    trigger("tbNew");
    setField("dbeGnos", "Atteikts");
    trigger("tbSave");
    // The server's message is shown behind the prefix. The record stays in Insert with the typed
    // name, and nothing is committed.
    EXPECT_TRUE(dialogs.lastText().startsWith("Sistēmas kļūda: ")) << qPrintable(dialogs.lastText());
    EXPECT_EQ(list().state(), data::DatasetState::Insert);
    EXPECT_EQ(list().value("GNOS").toString(), "Atteikts");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KLIENT WHERE GNOS = 'Atteikts'").toInt(), 0);
    // The same record, renamed, then saves: the refused attempt does not block the next commit.
    setField("dbeGnos", "Pieņemts");
    trigger("tbSave");
    EXPECT_EQ(list().state(), data::DatasetState::Browse);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_KLIENT WHERE GNOS = 'Pieņemts'").toInt(), 1);
}

TEST_F(ClientRegister, AttachedAgentsChosenWhileEditingAndOnlyShownOtherwise) {
    Open();
    ASSERT_TRUE(list().locate("ISN", 11));
    // Browsing (Ctrl+A in the list): the ticks cannot be changed.
    int shown = 0;
    dialogs.onDialog = [&shown](QDialog& d) {
        ++shown;
        auto* items = d.findChild<QListWidget*>("clbSaraksts");
        for (int r = 0; r < items->count(); ++r)
            EXPECT_FALSE(items->item(r)->flags() & Qt::ItemIsUserCheckable);
        return int(QDialog::Accepted);
    };
    // Ctrl+A in the grid opens the agents dialog while browsing. Its items cannot be ticked, and
    // the stored value stays empty.
    QTest::keyClick(child(window.get(), "dbgKlienti"), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(list().value("ATLAUTIEAGENTI").toString(), "");

    trigger("tbEdit");
    // While editing, Anna and Jānis, keys 2 and 3, are ticked. After saving, they are stored with
    // a trailing comma after each key.
    dialogs.onDialog = [](QDialog& d) {
        auto* items = d.findChild<QListWidget*>("clbSaraksts");
        for (int r = 0; r < items->count(); ++r)
            if (items->item(r)->text() == "Anna" || items->item(r)->text() == QString::fromUtf8("Jānis"))
                items->item(r)->setCheckState(Qt::Checked);
        d.findChild<QPushButton*>("btAizvert")->click();
        return d.result();
    };
    child<QPushButton>(window.get(), "btPiesaistAgenti")->click();
    trigger("tbSave");
    EXPECT_EQ(committed("SELECT ATLAUTIEAGENTI FROM N_KLIENT WHERE ISN = 11").toString(), "2,3,");
}

}  // namespace
}  // namespace dx::clients::test
