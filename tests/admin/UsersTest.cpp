// The user rights window on a real database: new users, the administrator's
// protection, the rights copy, the flag boxes, the save checks, the
// session's own rights and the stored password.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "../clients/RegisterFixture.h"
#include "admin/TLietotajuTiesibas.h"
#include "admin/logic/Users.h"
#include "core/Login.h"
#include "data/ConflictCheck.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"

namespace dx::admin::test {
namespace {

using clients::test::RegisterFixture;

// The string has ten groups, 00 to 09, of four flags each; only group 00's first flag is T, which
// the window shows as a checked Skatit box.
const QString kOnlyServiceView =
    "00_TFFF01_FFFF02_FFFF03_FFFF04_FFFF05_FFFF06_FFFF07_FFFF08_FFFF09_FFFF";

class Users : public RegisterFixture {
protected:
    // Two agents and two users are added and made visible to other connections with
    // commitRetaining. The session is then set to ADMIN with every right before the window opens,
    // so each test starts from this state.
    void SetUp() override {
        Start({"INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Zane')",
               "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (5, 'Anna')"});
        // The template's ADMIN, and two users of the firm.
        AddUser("JANIS", "PAROLE1", 3, kOnlyServiceView, "3,", "|2|");
        AddUser("LIGA", "PAROLE2", 5, "04_TTTT", "5,", "|7|");
        app.Database().defaultTransaction().commitRetaining();
        app.session().UserName = "ADMIN";
        app.session().IsAdmin = true;
        app.session().RightsMatrix.ParseRights({}, true);
        window = std::make_unique<TLietotajuTiesibas>(app);
        window->show();
    }

    // GNOS is stored through security::CodeText, which is why every lookup by name codes the name
    // too. The ISN from RETURNING keys the hash row in DX_PAROLES, and the insert is closed before
    // the second statement runs.
    void AddUser(const QString& name, const QString& password, int agent, const QString& rights,
                 const QString& agents, const QString& prices) {
        db::Statement insert(app.Database(),
                             "INSERT INTO O_USERS (ISN, GNOS, ISAGENTS, DX_IESPEJAS, "
                             "ISAGENTI, AIZLIEGTCENAS, SHOWDISABLED) VALUES (GEN_ID(O_USERSGEN, "
                             "1), :G, :A, :R, :I, :C, 'T') RETURNING ISN");
        insert.set("G", security::CodeText(name));
        insert.set("A", agent).set("R", rights).set("I", agents).set("C", prices).execute();
        insert.next();
        const int isn = insert.value(0).toInt();
        insert.close();
        db::Statement hash(app.Database(),
                           "INSERT INTO DX_PAROLES (ISUSERS, PAROLE) VALUES (:ISN, :PAROLE)");
        hash.set("ISN", isn).set("PAROLE", security::hashPassword(password)).execute();
    }
    // A missing user reads as 0, which the tests use to mean "not stored".
    int Isn(const QString& name) {
        return committed("SELECT ISN FROM O_USERS WHERE GNOS = '" + security::CodeText(name) + "'")
            .toInt();
    }
    void Pick(const QString& name) {
        auto* list = child<QListWidget>(window.get(), "DBLookupListBox1");
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(name);
        list->setCurrentItem(found[0]);
        // setCurrentItem does not emit itemClicked, and the window loads a user on the click
        // signal, so the test emits it by hand.
        emit list->itemClicked(found[0]);
    }
    void Click(const QString& name) { child<QPushButton>(window.get(), name)->click(); }
    QLineEdit* Edit(const QString& name) { return child<QLineEdit>(window.get(), name); }
    QCheckBox* Flag(const QString& name) { return child<QCheckBox>(window.get(), name); }
    void PickAgent(int isn) {
        auto* box = child<QComboBox>(window.get(), "dblcbAgenti");
        // findData returns -1 for an agent not in the box, which leaves no agent selected.
        box->setCurrentIndex(box->findData(isn));
    }
    // The hash the program keeps beside the user.
    QString StoredHash(const QString& name) {
        return committed("SELECT P.PAROLE FROM DX_PAROLES P JOIN O_USERS U ON U.ISN = P.ISUSERS "
                         "WHERE U.GNOS = '" + security::CodeText(name) + "'")
            .toString();
    }
    QString Stored(const QString& column, const QString& name) {
        return committed("SELECT " + column + " FROM O_USERS WHERE GNOS = '" +
                         security::CodeText(name) + "'")
            .toString();
    }

    std::unique_ptr<TLietotajuTiesibas> window;
};

// The list is sorted by name, so ADMIN comes first; ParoleEd stays empty because only a hash is
// stored.
TEST_F(Users, ListsByNameAndShowsNoStoredPassword) {
    auto* list = child<QListWidget>(window.get(), "DBLookupListBox1");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "ADMIN");
    EXPECT_EQ(list->item(1)->text(), "JANIS");
    Pick("JANIS");
    EXPECT_EQ(Edit("VardsEd")->text(), "JANIS");
    EXPECT_EQ(Edit("ParoleEd")->text(), "");
    EXPECT_TRUE(Flag("Skatit")->isChecked());
    EXPECT_FALSE(Flag("Labot")->isChecked());
    EXPECT_FALSE(Edit("VardsEd")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window.get(), "btSaglabat")->isEnabled());
}

// A new user starts with every group and flag false. Saving without an agent refuses with one
// message and keeps the typed name unsaved. After agent 5 and Skatit are chosen, the stored string
// has only group 00's first flag set.
TEST_F(Users, NewUserStartsWithNoRightAndNeedsAnAgent) {
    Click("btJauns");
    ASSERT_TRUE(window->Editing());
    for (int g = 0; g < core::Rights::kGroups; ++g)
        for (int f = 0; f < core::Rights::kFlags; ++f)
            EXPECT_FALSE(window->EditedRights().Right(g, f));
    for (const char* f : {"Skatit", "Labot", "Jauns", "Dzest"}) EXPECT_FALSE(Flag(f)->isChecked());
    Edit("VardsEd")->setText("PETERIS");
    Edit("ParoleEd")->setText("slepeni");
    Click("btSaglabat");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Kļūda. Vajag norādīt aģentu!");
    EXPECT_TRUE(window->Editing());
    EXPECT_EQ(Edit("VardsEd")->text(), "PETERIS");
    EXPECT_EQ(Isn("PETERIS"), 0);

    PickAgent(5);
    Flag("Skatit")->click();  // the administrator adds what is needed
    Click("btSaglabat");
    EXPECT_FALSE(window->Editing());
    EXPECT_EQ(Stored("CAST(DX_IESPEJAS AS VARCHAR(100))", "PETERIS"),
              "00_TFFF01_FFFF02_FFFF03_FFFF04_FFFF05_FFFF06_FFFF07_FFFF08_FFFF09_FFFF");
    EXPECT_EQ(Stored("ISAGENTS", "PETERIS"), "5");
}

// The other connection's save makes this window's save fail with kChangedByOthers, keep editing
// and leave "00_FFFF" stored. After Reload the edit starts from that value, and Labot gives
// "00_FTFF".
TEST_F(Users, TwoAdministratorsOnOneUserLoseNothing) {
    // This window's administrator starts editing JANIS; meanwhile another
    // administrator takes JANIS's view right away and saves.
    Pick("JANIS");
    Click("btLabot");
    ASSERT_TRUE(window->Editing());
    {
        auto other = file.connect();
        UserRecord janis = ReadUser(*other, Isn("JANIS"));
        janis.rights = "00_FFFF01_FFFF02_FFFF03_FFFF04_FFFF05_FFFF06_FFFF07_FFFF08_FFFF09_FFFF";
        SaveUser(*other, janis, QString());
    }
    Flag("Labot")->click();
    Click("btSaglabat");
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, data::kChangedByOthers);
    EXPECT_TRUE(window->Editing());
    EXPECT_TRUE(Stored("CAST(DX_IESPEJAS AS VARCHAR(100))", "JANIS").startsWith("00_FFFF"));

    // Read again, the edit starts from the other's save and is kept.
    window->Reload();
    Pick("JANIS");
    Click("btLabot");
    Flag("Labot")->click();
    dialogs.messages.clear();
    Click("btSaglabat");
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());
    EXPECT_TRUE(Stored("CAST(DX_IESPEJAS AS VARCHAR(100))", "JANIS").startsWith("00_FTFF"));
}

TEST_F(Users, AdministratorNameFixedAndNotDeletable) {
    Pick("ADMIN");
    Click("btLabot");
    ASSERT_TRUE(window->Editing());
    EXPECT_FALSE(Edit("VardsEd")->isEnabled());
    EXPECT_TRUE(Edit("ParoleEd")->isEnabled());
    // Even a name set behind the field's back is not stored.
    Edit("VardsEd")->setText("BOSS");
    Click("btSaglabat");
    EXPECT_NE(Isn("ADMIN"), 0);
    EXPECT_EQ(Isn("BOSS"), 0);

    dialogs.messages.clear();
    Pick("ADMIN");
    Click("btDzest");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Tas ir ADMIN lietotājs, to nevar izdzēst!");
    EXPECT_NE(Isn("ADMIN"), 0);
}

// LIGA has the settings right, yet deleting her own record only shows one message. Deleting JANIS
// asks first: false keeps him, true deletes and commits. He is picked again before the second
// attempt.
TEST_F(Users, DeleteAsksCommitsAndRefusesOneself) {
    app.session().UserName = "LIGA";
    app.session().IsAdmin = false;
    app.session().RightsMatrix.ParseRights("03_FTFF", false);  // the settings right
    Pick("LIGA");
    Click("btDzest");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(Isn("LIGA"), 0);

    dialogs.messages.clear();
    Pick("JANIS");
    dialogs.answers = {false};
    Click("btDzest");
    EXPECT_EQ(dialogs.messages.at(0).text, "Dzēst lietotāju?");
    EXPECT_NE(Isn("JANIS"), 0);
    Pick("JANIS");
    dialogs.answers = {true};
    Click("btDzest");
    EXPECT_EQ(Isn("JANIS"), 0);  // committed: another connection sees it gone
}

// Copying from JANIS to LIGA takes the rights and ISAGENTI only; LIGA's own AIZLIEGTCENAS "|7|"
// and ISAGENTS 5 stay. The copy is written without entering edit mode.
TEST_F(Users, RightsCopyGivesRightsAndVisibleAgentsOnly) {
    Pick("JANIS");
    window->findChild<QAction*>("KopetTiesibas")->trigger();
    Pick("LIGA");
    window->findChild<QAction*>("PieskirtTiesibas")->trigger();
    EXPECT_EQ(Stored("CAST(DX_IESPEJAS AS VARCHAR(100))", "LIGA"), kOnlyServiceView);
    EXPECT_EQ(Stored("CAST(ISAGENTI AS VARCHAR(100))", "LIGA"), "3,");
    EXPECT_EQ(Stored("AIZLIEGTCENAS", "LIGA"), "|7|");
    EXPECT_EQ(Stored("ISAGENTS", "LIGA"), "5");
    EXPECT_TRUE(Flag("Skatit")->isChecked());  // shown at once
    EXPECT_FALSE(window->Editing());
}

// A flag clicked while browsing springs back with a warning, and EditedRights keeps group 0 flag 1
// false.
TEST_F(Users, FlagBoxWhileBrowsingIsSetBack) {
    Pick("JANIS");
    auto* box = Flag("Labot");
    box->click();
    EXPECT_FALSE(box->isChecked());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Lai izmanītu tiesības jānospiežot pogas 'Labot lietotāju'!");
    EXPECT_FALSE(window->EditedRights().Right(0, 1));

    // Group 3 has its own captions.
    child<QListWidget>(window.get(), "ListBox1")->setCurrentRow(3);
    EXPECT_EQ(Flag("Skatit")->text(), "Atsk.");
    EXPECT_EQ(Flag("Dzest")->text(), "Preces");
    child<QListWidget>(window.get(), "ListBox1")->setCurrentRow(4);
    EXPECT_EQ(Flag("Skatit")->text(), "Skatīt");
}

// The session's rights are rebuilt only when the user saves their own record. After LIGA's save
// the session takes her stored rights: group 00 gains Labot, and group 04 becomes "04_TTTT"
// instead of the session's earlier "04_TFFF".
TEST_F(Users, SessionRightsChangeOnlyWhenOwnRecordIsSaved) {
    // A user with the settings right and the client view right.
    app.session().UserName = "LIGA";
    app.session().IsAdmin = false;
    app.session().RightsMatrix.ParseRights("03_FTFF04_TFFF", false);
    const QString before = app.session().RightsMatrix.BuildRights();

    Pick("JANIS");  // looking at another user
    EXPECT_EQ(app.session().RightsMatrix.BuildRights(), before);
    Click("btLabot");
    Flag("Labot")->click();  // group 0 edit right
    Click("btSaglabat");
    EXPECT_EQ(app.session().RightsMatrix.BuildRights(), before);
    EXPECT_TRUE(Stored("CAST(DX_IESPEJAS AS VARCHAR(100))", "JANIS").startsWith("00_TTFF"));

    Pick("LIGA");
    Click("btLabot");
    Flag("Labot")->click();
    EXPECT_EQ(app.session().RightsMatrix.BuildRights(), before);  // not before the save
    Click("btSaglabat");
    EXPECT_TRUE(app.session().RtServissLabot());
    EXPECT_TRUE(app.session().RtKlientiSkatit() && app.session().RtKlientiLabot());
}

// With only the service view right, both buttons are disabled, and calling NewUser directly is
// still refused with a message.
TEST_F(Users, WithoutTheRightNothingIsSaved) {
    app.session().UserName = "JANIS";
    app.session().IsAdmin = false;
    app.session().RightsMatrix.ParseRights(kOnlyServiceView, false);
    window->Reload();
    EXPECT_FALSE(child<QPushButton>(window.get(), "btLabot")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window.get(), "btJauns")->isEnabled());
    window->NewUser();  // by another path than the button
    EXPECT_FALSE(window->Editing());
    EXPECT_EQ(dialogs.messages.at(0).text, "Jums nav tiesību veikt šo darbību.");
}

// An empty password field keeps the stored hash while other changes are saved. Since "jauna1"
// typed in lower case logs in as "JAUNA1", the window upper-cases the text before hashing; the
// field is cleared after the save.
TEST_F(Users, PasswordKeptWhenEmptyAndLowerCaseTypedLogsIn) {
    const QString stored = StoredHash("JANIS");
    Pick("JANIS");
    Click("btLabot");
    EXPECT_EQ(Edit("ParoleEd")->text(), "");
    PickAgent(5);
    Click("btSaglabat");
    EXPECT_EQ(StoredHash("JANIS"), stored);
    EXPECT_EQ(Stored("ISAGENTS", "JANIS"), "5");

    Click("btLabot");
    // Typed in lower case where the field's upper-casing is passed by.
    Edit("ParoleEd")->setValidator(nullptr);
    Edit("ParoleEd")->setText("jauna1");
    Edit("ParoleEd")->textEdited("jauna1");
    Click("btSaglabat");
    const QString hash = StoredHash("JANIS");
    EXPECT_NE(hash, stored);
    EXPECT_FALSE(hash.contains("JAUNA1", Qt::CaseInsensitive));
    EXPECT_EQ(Edit("ParoleEd")->text(), "");

    // The login upper-cases what is typed.
    core::TData other;
    EXPECT_EQ(core::Login(other, file.path(), "JANIS", "JAUNA1").outcome,
              core::LoginOutcome::LoggedIn);
    EXPECT_TRUE(other.session().RtServissSkatit());
}

// Leaving with unsaved changes asks first. The answer false discards the edit and moves to LIGA.
// Closing with true saves the fourth flag of group 00, giving "00_TFFT".
TEST_F(Users, UnsavedEditAsksWhenLeaving) {
    Pick("JANIS");
    Click("btLabot");
    Flag("Dzest")->click();
    dialogs.answers = {false};
    Pick("LIGA");
    EXPECT_EQ(dialogs.messages.at(0).text, "Lietotāja dati ir mainīti. Saglabāt izmaiņas?");
    EXPECT_EQ(Edit("VardsEd")->text(), "LIGA");
    EXPECT_EQ(Stored("CAST(DX_IESPEJAS AS VARCHAR(100))", "JANIS"), kOnlyServiceView);

    Pick("JANIS");
    Click("btLabot");
    Flag("Dzest")->click();
    dialogs.answers = {true};
    window->close();
    EXPECT_TRUE(Stored("CAST(DX_IESPEJAS AS VARCHAR(100))", "JANIS").startsWith("00_TFFT"));
}

}  // namespace
}  // namespace dx::admin::test
