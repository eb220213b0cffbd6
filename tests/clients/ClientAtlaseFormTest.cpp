// The client selection dialog on a real database, driven through its
// controls; the settings store starts empty for every test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <functional>

#include "clients/TClientAtlaseForm.h"
#include "data/Dataset.h"
#include "settings/SettingsStore.h"
#include "tests/clients/ClientsFixture.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::clients {
namespace {

using namespace dx::clients::test;
using widgets::DbLookupBox;

// The controls of a shown form, by objectName.
struct Controls {
    // Each pointer is looked up by objectName with findChild, which gives null when no child has
    // that name, so these strings must match the form's control names exactly.
    explicit Controls(QWidget& form)
        : primaryBox(form.findChild<QCheckBox*>("cbPrimaraisAgents")),
          primary(form.findChild<DbLookupBox*>("dblcbPrimaraisAgents")),
          secondaryBox(form.findChild<QCheckBox*>("cbSekundaraisAgents")),
          secondary(form.findChild<DbLookupBox*>("dblcbSekundaraisAgents")),
          contractBox(form.findChild<QCheckBox*>("chbLigumaTipi")),
          contract(form.findChild<QComboBox*>("cbLigumaTipi")),
          atlasit(form.findChild<QPushButton*>("bbAtlasit")),
          atcelt(form.findChild<QPushButton*>("bbAtcelt")) {}

    // Chooses a list entry by its text, as a user does.
    static void choose(QComboBox* box, const QString& text) {
        // findText gives -1 when no entry has this text, and the assertion then ends only this
        // helper, not the calling test.
        const int row = box->findText(text);
        ASSERT_GE(row, 0) << qPrintable(text);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so
        // the signal is emitted by hand to reach the form's handlers as a click in the list would.
        box->setCurrentIndex(row);
        emit box->activated(row);
    }

    QCheckBox* primaryBox;
    DbLookupBox* primary;
    QCheckBox* secondaryBox;
    DbLookupBox* secondary;
    QCheckBox* contractBox;
    QComboBox* contract;
    QPushButton* atlasit;
    QPushButton* atcelt;
};

// Texts come in row order from row 0, so comparing the result checks the order of the entries as
// well as which ones there are.
QStringList itemsOf(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

class ClientAtlaseFormTest : public ClientsFixture {
protected:
    // Runs the form modally; `act` works its controls before the dialog ends.
    bool execute(TClientAtlaseForm& form, const std::function<void(Controls&)>& act) {
        // The recorder calls this hook when the form runs modally, and each call of execute
        // replaces it; the returned result becomes the outcome of Execute.
        dialogs.onDialog = [&](QDialog& dialog) {
            // The dialog is shown first so that visibility-dependent state, such as enabled lists,
            // is in place before act clicks anything.
            dialog.show();
            Controls c(dialog);
            act(c);
            return dialog.result();
        };
        // The result is true after Atlasit and false after Atcelt or closing the window, as the
        // tests below expect.
        return form.Execute();
    }

    // Intercepts modal dialogs through onDialog and collects message boxes in messages.
    widgets::DialogRecorder dialogs;
};

// The settings store is empty here, so the form has no stored ticks to apply, its condition is
// empty and all six fixture clients are selected.
TEST_F(ClientAtlaseFormTest, AFreshInstallationOpensWithNothingTickedAndEveryListDisabled) {
    TClientAtlaseForm form(*db);
    Controls c(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Klienta atlase"));
    EXPECT_EQ(c.primaryBox->text(), QStringLiteral("Primārais aģents"));
    EXPECT_EQ(c.secondaryBox->text(), QStringLiteral("Sekundārais aģents"));
    EXPECT_EQ(c.contractBox->text(), QStringLiteral("Liguma tips"));
    EXPECT_EQ(c.atlasit->text(), QStringLiteral("Atlasīt"));
    EXPECT_EQ(c.atcelt->text(), QStringLiteral("Atcelt"));
    for (QCheckBox* box : {c.primaryBox, c.secondaryBox, c.contractBox})
        EXPECT_FALSE(box->isChecked());
    for (QWidget* list : std::initializer_list<QWidget*>{c.primary, c.secondary, c.contract})
        EXPECT_FALSE(list->isEnabled()) << qPrintable(list->objectName());
    // -1 is the key of an unchosen agent; it is also what is stored for an agent box left
    // unticked.
    EXPECT_EQ(c.primary->keyValue(), QVariant(-1));
    EXPECT_EQ(c.contract->currentText(), QString());
    EXPECT_EQ(form.ClientSelectionCondition(), QString());
    EXPECT_EQ(form.SelectedClients().size(), 6);

    // The lists start with "-" and continue in name order, so Jānis comes between Anna and Zane.
    const QStringList agents{"-", "Anna", QStringLiteral("Jānis"), "Zane"};
    EXPECT_EQ(itemsOf(c.primary), agents);
    EXPECT_EQ(itemsOf(c.secondary), agents);
    EXPECT_EQ(itemsOf(c.contract), ContractTypeNames());
    // Building the form raised no message box.
    EXPECT_TRUE(dialogs.messages.empty());
}

// Ticking takes effect at once, without Atlasit; the second click unticks the box and disables the
// list again, so each pair starts from the same state.
TEST_F(ClientAtlaseFormTest, TickingABoxEnablesItsListAtOnce) {
    TClientAtlaseForm form(*db);
    Controls c(form);
    const std::pair<QCheckBox*, QWidget*> pairs[] = {
        {c.primaryBox, c.primary}, {c.secondaryBox, c.secondary}, {c.contractBox, c.contract}};
    for (auto [box, list] : pairs) {
        box->click();
        EXPECT_TRUE(list->isEnabled()) << qPrintable(box->objectName());
        box->click();
        EXPECT_FALSE(list->isEnabled()) << qPrintable(box->objectName());
    }
}

// The first form lives in its own scope, so the second form below can only get the selection from
// the settings store.
TEST_F(ClientAtlaseFormTest, AtlasitStoresTheSelectionAndAFormOfTheNextRunShowsIt) {
    {
        TClientAtlaseForm form(*db);
        const bool ok = execute(form, [](Controls& c) {
            c.primaryBox->click();
            Controls::choose(c.primary, QStringLiteral("Jānis"));
            c.contractBox->click();
            Controls::choose(c.contract, QStringLiteral("Apkalpe (datoru)"));
            c.atlasit->click();
        });
        EXPECT_TRUE(ok);
        // The primary agent Jānis has key 3, and the contract type adds its own bracketed test;
        // the two are joined with AND, so only Cēsis matches.
        EXPECT_EQ(form.ClientSelectionCondition(),
                  QStringLiteral("ISAGENTS = 3 AND (LIG_APK_DAT = 1 AND LIG_APK_DAT IS NOT NULL)"));
        EXPECT_EQ(form.SelectedClients(), QList<int>{Cesis});
    }
    // The agents and their ticks are kept for the database.
    auto read = [](const char* name) {
        // Agent values are kept in a per-database section, while the contract tick and index below
        // sit in the shared section.
        return settings::ReadSettingInt(name, settings::DatabaseSection(kClientSelectionSection));
    };
    EXPECT_EQ(read("primarais_agents_check"), 1);
    EXPECT_EQ(read("isprimarais_agents"), Janis);
    // The secondary box was never ticked, so its tick is stored as 0 and its agent as -1.
    EXPECT_EQ(read("sekundarais_agents_check"), 0);
    EXPECT_EQ(read("issekundarais_agents"), -1);
    EXPECT_EQ(settings::ReadSettingInt("liguma_tipi_check", kClientSelectionSection), 1);
    // Index 0 means "Apkalpe (datoru)" is the first entry of the contract list.
    EXPECT_EQ(settings::ReadSettingInt("liguma_index", kClientSelectionSection), 0);

    // A new run: the form applies the stored selection as soon as it exists.
    TClientAtlaseForm next(*db);
    Controls c(next);
    EXPECT_EQ(next.ClientSelectionCondition(),
              QStringLiteral("ISAGENTS = 3 AND (LIG_APK_DAT = 1 AND LIG_APK_DAT IS NOT NULL)"));
    EXPECT_TRUE(c.primaryBox->isChecked());
    EXPECT_TRUE(c.primary->isEnabled());
    EXPECT_EQ(c.primary->currentText(), QStringLiteral("Jānis"));
    EXPECT_FALSE(c.secondaryBox->isChecked());
    EXPECT_FALSE(c.secondary->isEnabled());
    EXPECT_TRUE(c.contract->isEnabled());
    EXPECT_EQ(c.contract->currentText(), QStringLiteral("Apkalpe (datoru)"));
}

TEST_F(ClientAtlaseFormTest, AtceltStoresNothingAndTheCancelledChangeNeverApplies) {
    // Anna has key 2, so the stored selection gives the condition ISAGENTS = 2.
    StoreClientSelection({.primaryChecked = true, .primaryAgent = Anna});
    TClientAtlaseForm form(*db);
    ASSERT_EQ(form.ClientSelectionCondition(), QStringLiteral("ISAGENTS = 2"));

    // Atcelt is tried first and then the window's close box; the same form is reused, so the
    // second round also checks that the first cancel left the controls restored.
    for (bool closeBox : {false, true}) {
        const bool ok = execute(form, [&](Controls& c) {
            c.primaryBox->click();
            c.contractBox->click();
            Controls::choose(c.contract, QStringLiteral("Nav līguma"));
            if (closeBox)
                form.close();
            else
                c.atcelt->click();
        });
        EXPECT_FALSE(ok) << "close box " << closeBox;
        // The settings still hold only what was stored before the dialog, so neither way of
        // cancelling writes anything.
        EXPECT_EQ(LoadClientSelection(),
                  (ClientSelection{.primaryChecked = true, .primaryAgent = Anna}));
        EXPECT_EQ(form.ClientSelectionCondition(), QStringLiteral("ISAGENTS = 2"));
        // Alfa, Beta and Egle are the clients whose primary agent is Anna.
        EXPECT_EQ(form.SelectedClients(), (QList<int>{Alfa, Beta, Egle}));
        Controls c(form);
        // Back out of the dialog, the controls show the stored state again instead of the
        // cancelled ticks.
        EXPECT_TRUE(c.primaryBox->isChecked());
        EXPECT_FALSE(c.contractBox->isChecked());
        EXPECT_FALSE(c.contract->isEnabled());
    }

    // The next showing starts from the stored state again.
    bool primaryTicked = false;
    QString agent;
    // A third showing only reads the controls as the dialog opens, showing that each showing
    // starts from the store.
    execute(form, [&](Controls& c) {
        primaryTicked = c.primaryBox->isChecked();
        agent = c.primary->currentText();
        c.atcelt->click();
    });
    EXPECT_TRUE(primaryTicked);
    EXPECT_EQ(agent, QStringLiteral("Anna"));
}

TEST_F(ClientAtlaseFormTest, ATickedAgentBoxWithoutAnAgentListsNoClient) {
    // Janis stored as the secondary agent selects only Alfa.
    StoreClientSelection({.secondaryChecked = true, .secondaryAgent = Janis});
    TClientAtlaseForm form(*db);
    ASSERT_EQ(form.SelectedClients(), QList<int>{Alfa});
    execute(form, [](Controls& c) {
        // The box stays ticked while its choice is cleared, so the agent key becomes -1.
        c.secondary->clearChoice();
        c.atlasit->click();
    });
    // -1 matches no client key, so the ticked box with no agent lists no client at all instead of
    // dropping the test.
    EXPECT_EQ(form.ClientSelectionCondition(), QStringLiteral("ISAGENTS2 = -1"));
    EXPECT_TRUE(form.SelectedClients().isEmpty());
    EXPECT_EQ(settings::ReadSettingInt("issekundarais_agents",
                                       settings::DatabaseSection(kClientSelectionSection)),
              -1);
}

TEST_F(ClientAtlaseFormTest, AgentsAddedSinceTheFormWasMadeAreOfferedAtTheNextShowing) {
    TClientAtlaseForm form(*db);
    // The agent is added after the form was built, so only a reload when the dialog is shown can
    // offer it.
    run("INSERT INTO N_AGENTS (ISN, GNOS) VALUES (5, 'Baiba')");
    QStringList offered;
    execute(form, [&](Controls& c) {
        offered = itemsOf(c.primary);
        c.primaryBox->click();
        Controls::choose(c.primary, "Baiba");
        c.atlasit->click();
    });
    // Baiba appears in name order, between Anna and Jānis.
    EXPECT_EQ(offered, (QStringList{"-", "Anna", "Baiba", QStringLiteral("Jānis"), "Zane"}));
    EXPECT_EQ(form.ClientSelectionCondition(), QStringLiteral("ISAGENTS = 5"));
}

TEST_F(ClientAtlaseFormTest, UsesTheAgentListItIsGiven) {
    // The dataset is given the form's own agent query, so its rows have the shape the lists
    // expect.
    data::Dataset agents(*db, "N_AGENTS");
    agents.setSelectSql(TClientAtlaseForm::AgentListSql());
    StoreClientSelection({.primaryChecked = true, .primaryAgent = Zane});
    TClientAtlaseForm form(*db, nullptr, &agents);
    // The form opens the given dataset itself, and the stored agent Zane is then found in it.
    EXPECT_TRUE(agents.isOpen());
    EXPECT_EQ(Controls(form).primary->currentText(), "Zane");
}

}  // namespace
}  // namespace dx::clients
