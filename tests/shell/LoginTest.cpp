/*
 * These tests drive the login dialog (TInitialForm) through its widgets, found by object name, and
 * drive the main window's StartSession through the DialogRecorder's onDialog hook, against a fresh
 * test database and a scoped settings store. The fixture resets the shared TData, adds two users
 * (ANNA with agent 5 and a rights string, PETERIS with neither) and registers the database as
 * "TEST" in the settings section Bazes. They check which choices are remembered, refusal messages
 * and focus, how the session is filled, presence marks, a database file held open by a second
 * process, and the upgrade of older password hashes.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "core/TData.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "schema/Schema.h"
#include "security/PasswordHash.h"
#include "security/TextCoding.h"
#include "settings/SettingsStore.h"
#include "shell/TInitialForm.h"
#include "shell/TfmMain.h"
#include "support/TestDatabase.h"
#include "widgets/Dialogs.h"

using namespace dx;
using core::TData;

using shell::TInitialForm;

namespace {

// The settings section that keeps the last chosen database index (LastDBIndex) and the last user
// name (LastUser). It shares its text with the password field's object name, but the two are used
// separately.
const char kPassword[] = "Password";

// Drives the login dialog through its controls.
struct LoginForm {
    TInitialForm form;
    // The form is shown so that isVisible, focusWidget and key presses behave as they do for a
    // user.
    explicit LoginForm(TData& data) : form(data) { form.show(); }
    QComboBox* bases() { return form.findChild<QComboBox*>("BasesBox"); }
    QLineEdit* user() { return form.findChild<QLineEdit*>("shLietotajs"); }
    QLineEdit* password() { return form.findChild<QLineEdit*>("Password"); }
    QString status() { return form.findChild<QStatusBar*>("StatusBar1")->currentMessage(); }
    // Each field is cleared first so that an attempt replaces the earlier text instead of adding
    // to it. Typing through keyClicks also runs per-keystroke handling, such as the upper-casing
    // checked later.
    void type(const QString& name, const QString& pass) {
        user()->clear();
        QTest::keyClicks(user(), name);
        password()->clear();
        QTest::keyClicks(password(), pass);
    }
    void ok() { form.findChild<QPushButton*>("OKBtn")->click(); }
};

}  // namespace

class LoginTest : public ::testing::Test {
protected:
    // The shared TData is disconnected and reset first, so a session from an earlier test cannot
    // carry over. The users are added through a separate connection, which is detached before any
    // test opens the dialog.
    void SetUp() override {
        app().Disconnect();
        app().ResetSession();
        auto db = database.connect();
        // ANNA has password ZILS7, rights 00_TFFF04_TTFF and agent 5. PETERIS has empty rights and
        // a null agent, which the session later reports as AgentIsn -1.
        schema::addUser(*db, "ANNA", "ZILS7", "00_TFFF04_TTFF", 5);
        schema::addUser(*db, "PETERIS", "ZILS7", "", QVariant());
        db->detach();
        // Tests pick this database in BasesBox by the text TEST.
        settings::WriteSettingString(database.path(), "TEST", "Bazes");
    }
    void TearDown() override {
        app().Disconnect();
        app().ResetSession();
    }
    core::Session& session() { return app().session(); }
    TData& app() { return m_app; }

    test::ScopedSettings store;
    test::TestDatabase database;
    TData m_app;  // the program's connection and session
    widgets::DialogRecorder dialogs;
};

namespace {

// The presence marks of agent `agent` (the login's "on site" mark among them).
int presenceMarks(const test::TestDatabase& database, int agent) {
    // This uses its own connection, apart from the program's, and only counts rows for the given
    // agent.
    auto db = database.connect();
    db::Statement marks(*db, "SELECT COUNT(*) FROM O_SERVIS_IZP WHERE ISAGENTS = :A");
    marks.set("A", agent);
    return marks.scalar().toInt();
}

}  // namespace

// This is not a fixture test. It uses its own empty store and TData, so no TEST entry exists and
// the built-in default DX_DB is the only choice offered.
TEST(LoginFirstRun, EmptyStoreOffersTheDefaultDatabaseAndWritesNothingBeforeLabi) {
    test::ScopedSettings store;
    widgets::DialogRecorder dialogs;
    TData data;
    LoginForm login{data};
    EXPECT_EQ(login.bases()->count(), 1);
    EXPECT_EQ(login.bases()->currentText(), "DX_DB");
    EXPECT_EQ(login.user()->text(), "ADMIN");
    EXPECT_EQ(login.form.focusWidget(), login.password());
    // Opening the dialog alone wrote no remembered choice.
    EXPECT_TRUE(settings::ReadSettingNames(kPassword).isEmpty());

    // The default database does not exist in this fresh store's data folder.
    const QString location = settings::ReadSettingString("DX_DB", "Bazes");
    // The location is read from the store after the form filled in the default. If a real database
    // sits at that path the login would succeed, so the rest of the check is skipped.
    if (QFile::exists(location))
        GTEST_SKIP() << "a real database exists at " << location.toStdString();
    login.ok();
    // Index 0 is saved as soon as Labi is pressed, even though the database is then not found.
    EXPECT_EQ(settings::ReadSettingInt("LastDBIndex", kPassword), 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QString::fromUtf8("Kļūda"));
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8("Norādītajā vietā\n") + location +
                                      QString::fromUtf8("\ndatu bāze atrasta netika!"));
    EXPECT_TRUE(login.form.isVisible());
}

// ARHIVS sorts before TEST, so the saved index 1 selects TEST. The index selects by position in
// the sorted list, not by name.
TEST_F(LoginTest, RemembersTheChoiceByPositionInTheSortedList) {
    settings::WriteSettingString("/nowhere/a.fdb", "ARHIVS", "Bazes");
    settings::WriteSettingInt(1, "LastDBIndex", kPassword);
    settings::WriteSettingString("ANNA", "LastUser", kPassword);
    LoginForm login{app()};
    EXPECT_EQ(login.bases()->itemText(0), "ARHIVS");
    EXPECT_EQ(login.bases()->currentText(), "TEST");
    EXPECT_EQ(login.user()->text(), "ANNA");
}

struct AttemptCase {
    const char* user;
    const char* password;
    const char* status;
    const char* focus;
};

// Refusals are reported only in the status bar, which is why no message box is expected. An
// unknown user moves focus to the name field and a wrong password to the password field. The
// prefix and longer cases show that the whole password is compared.
TEST_F(LoginTest, RefusedAttemptsKeepTheDialogOpenWithTheirMessage) {
    const AttemptCase cases[] = {
        {"nezinu", "ZILS7", "Šāds lietotājs nav reģistrēts sistēmā !!!", "shLietotajs"},
        {"anna", "SARKANS", "Nav ievadīta pareiza parole !!!", "Password"},
        {"anna", "ZILS", "Nav ievadīta pareiza parole !!!",
         "Password"},  // a prefix of the right one
        {"anna", "ZILS77", "Nav ievadīta pareiza parole !!!", "Password"},  // longer
        {"anna", "", "Nav ievadīta pareiza parole !!!", "Password"},
    };
    LoginForm login{app()};
    login.bases()->setCurrentText("TEST");
    for (const AttemptCase& c : cases) {
        login.type(c.user, c.password);
        login.ok();
        EXPECT_EQ(login.status(), QString::fromUtf8(c.status)) << c.user << "/" << c.password;
        EXPECT_EQ(login.form.focusWidget()->objectName(), QString(c.focus));
        EXPECT_TRUE(login.form.isVisible());
        // As used across these tests, LoginResult is 0 for refused with the dialog still open, 1
        // for logged in, and -1 when the database could not be opened.
        EXPECT_EQ(login.form.LoginResult(), 0);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(LoginTest, RightPasswordLogsInAndFillsTheSession) {
    auto db = database.connect();
    // The organisation name is stored in mixed case. The session is expected to hold it
    // upper-cased, and IsMorvelaOrg to recognise it.
    db::Statement(*db, "UPDATE N_ISI SET ISIORGNOS = 'Morvela Serviss'").execute();
    db->defaultTransaction().commit();
    db->detach();

    LoginForm login{app()};
    login.bases()->setCurrentText("TEST");
    login.type("anna", "zils7");  // typed in lower case, upper-cased as typed
    EXPECT_EQ(login.user()->text(), "ANNA");
    login.ok();
    EXPECT_EQ(login.form.LoginResult(), 1);
    EXPECT_FALSE(login.form.isVisible());
    EXPECT_EQ(session().UserName, "ANNA");
    // With ANNA's rights string the test expects service viewing but not service editing, and
    // client editing.
    EXPECT_EQ(session().AgentIsn, 5);
    EXPECT_FALSE(session().IsAdmin);
    EXPECT_TRUE(session().ShowDisabled);
    EXPECT_EQ(session().OrgName, "MORVELA SERVISS");
    EXPECT_TRUE(app().IsMorvelaOrg());
    EXPECT_TRUE(session().RtServissSkatit());
    EXPECT_FALSE(session().RtServissLabot());
    EXPECT_TRUE(session().RtKlientiLabot());
    EXPECT_EQ(settings::ReadSettingString("LastUser", kPassword), "ANNA");
    EXPECT_TRUE(app().IsConnected());
}

TEST_F(LoginTest, AdminHasEveryRightAndAUserWithoutAgentGetsMinusOne) {
    LoginForm admin{app()};
    admin.bases()->setCurrentText("TEST");
    admin.type("admin", test::kAdminPassword);
    admin.ok();
    ASSERT_EQ(admin.form.LoginResult(), 1);
    EXPECT_TRUE(session().IsAdmin);
    // For the admin no flag in the built rights string is F. For PETERIS, whose rights are empty,
    // no flag is T.
    EXPECT_EQ(session().RightsMatrix.BuildRights().count('F'), 0);

    app().ResetSession();
    LoginForm user{app()};
    user.bases()->setCurrentText("TEST");
    user.type("peteris", "ZILS7");
    user.ok();
    ASSERT_EQ(user.form.LoginResult(), 1);
    EXPECT_EQ(session().AgentIsn, -1);
    EXPECT_FALSE(session().IsAdmin);
    EXPECT_EQ(session().RightsMatrix.BuildRights().count('T'), 0);
}

TEST_F(LoginTest, EnterInEveryFieldDoesWhatLabiDoes) {
    // Return pressed in any of the three fields must log in just as the Labi button does. Each
    // round starts with a fresh session and a fresh form.
    for (const char* field : {"BasesBox", "shLietotajs", "Password"}) {
        app().ResetSession();
        LoginForm login{app()};
        login.bases()->setCurrentText("TEST");
        login.type("ANNA", "ZILS7");
        QWidget* target = login.form.findChild<QWidget*>(field);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(login.form.LoginResult(), 1) << field;
        EXPECT_EQ(session().UserName, "ANNA") << field;
    }
}

TEST_F(LoginTest, MissingLocalFileShowsTheErrorBoxAndKeepsTheDialog) {
    // The folder in this path does not exist, so the file cannot be found.
    settings::WriteSettingString("/tmp/no-such-folder-dx/base.fdb", "PAZUDUSI", "Bazes");
    LoginForm login{app()};
    login.bases()->setCurrentText("PAZUDUSI");
    login.type("ANNA", "ZILS7");
    login.ok();
    EXPECT_EQ(dialogs.lastText(),
              QString::fromUtf8(
                  "Norādītajā vietā\n/tmp/no-such-folder-dx/base.fdb\ndatu bāze atrasta netika!"));
    EXPECT_TRUE(login.form.isVisible());
    // The chosen index is saved even though this attempt failed.
    EXPECT_EQ(settings::ReadSettingInt("LastDBIndex", kPassword), login.bases()->currentIndex());
}

// The file exists, so it passes the existence check, but its 4096 bytes of 'x' are no database the
// engine can open. StartSession must then fail with a system error followed by "Nevaru atvert datu
// bāzi.", and the form reports -1.
TEST_F(LoginTest, ADatabaseThatCannotBeOpenedEndsTheProgramWithTwoMessages) {
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.fdb");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    settings::WriteSettingString(broken, "BOJATA", "Bazes");

    int loginResult = 99;
    // DialogRecorder hands each dialog the program opens to this hook, and the hook's return value
    // stands as the dialog's result.
    dialogs.onDialog = [&](QDialog& dialog) {
        auto& form = static_cast<TInitialForm&>(dialog);
        form.show();
        form.findChild<QComboBox*>("BasesBox")->setCurrentText("BOJATA");
        form.findChild<QLineEdit*>("Password")->setText("ZILS7");
        form.findChild<QPushButton*>("OKBtn")->click();
        loginResult = form.LoginResult();
        return form.result();
    };
    shell::TfmMain mainWindow(app());
    EXPECT_EQ(mainWindow.windowTitle(), "Pieteikumu un Dorvinex ver.2.58.10.07");
    EXPECT_FALSE(mainWindow.StartSession());
    EXPECT_EQ(loginResult, -1);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QString::fromUtf8("Sistēmas kļūda: ")))
        << qPrintable(dialogs.messages[0].text);
    // This checks that the system error carries some engine text after its prefix.
    EXPECT_GT(dialogs.messages[0].text.size(), QString::fromUtf8("Sistēmas kļūda: ").size());
    EXPECT_EQ(dialogs.messages[1].text, QString::fromUtf8("Nevaru atvert datu bāzi."));
}

TEST_F(LoginTest, StartSessionSucceedsOnlyWithALogin) {
    shell::TfmMain mainWindow(app());
    dialogs.onDialog = [](QDialog& dialog) {
        // BitBtn2 closes the dialog without logging in, so StartSession fails and no message is
        // shown.
        dialog.findChild<QPushButton*>("BitBtn2")->click();
        return dialog.result();
    };
    EXPECT_FALSE(mainWindow.StartSession());
    EXPECT_TRUE(dialogs.messages.empty());

    dialogs.onDialog = [](QDialog& dialog) {
        dialog.show();
        dialog.findChild<QComboBox*>("BasesBox")->setCurrentText("TEST");
        dialog.findChild<QLineEdit*>("shLietotajs")->setText("ANNA");
        dialog.findChild<QLineEdit*>("Password")->setText("ZILS7");
        dialog.findChild<QPushButton*>("OKBtn")->click();
        return dialog.result();
    };
    // No presence mark exists before the login, so the count of 1 afterwards comes from
    // StartSession.
    EXPECT_EQ(presenceMarks(database, 5), 0);
    EXPECT_TRUE(mainWindow.StartSession());
    EXPECT_EQ(session().UserName, "ANNA");
    // The session begins with the user's mark of being on site.
    EXPECT_EQ(presenceMarks(database, 5), 1);
}

// Only TServisaPiet is registered, and the admin logs in so that rights hide nothing. Commands for
// windows that are not registered must end up disabled, while the main window's own commands and
// commands that open no window stay enabled.
TEST_F(LoginTest, CommandsWhoseWindowDoesNotExistYetAreDisabled) {
    shell::TfmMain mainWindow(app());
    mainWindow.Windows().Register("TServisaPiet",
                                  [](QWidget* owner) { return new QWidget(owner); });
    dialogs.onDialog = [](QDialog& dialog) {
        dialog.show();
        dialog.findChild<QComboBox*>("BasesBox")->setCurrentText("TEST");
        dialog.findChild<QLineEdit*>("shLietotajs")->setText("ADMIN");
        dialog.findChild<QLineEdit*>("Password")->setText(test::kAdminPassword);
        dialog.findChild<QPushButton*>("OKBtn")->click();
        return dialog.result();
    };
    ASSERT_TRUE(mainWindow.StartSession());
    const struct {
        const char* name;
        bool enabled;
    } cases[] = {
        {"m_pSBtnServiss", true},             // registered
        {"PieteikumiIzpildtiedarbi2", true},  // the same window from the menu
        {"PerioduBloe1", true},               // the main window's own
        {"Beigtdarbu1", true},                // not a window
        {"m_pSBtnRealiz", false},
        {"Realizcijaspieteikumi1", false},
        {"sbKlienti", false},
        {"Stunduizlietojums1", false},
    };
    for (const auto& c : cases) {
        // A name may belong to a toolbar button or to a menu action. The button is tried first,
        // then the QAction of that name.
        if (auto* button = mainWindow.findChild<QToolButton*>(c.name))
            EXPECT_EQ(button->isEnabled(), c.enabled) << c.name;
        else
            EXPECT_EQ(mainWindow.findChild<QAction*>(c.name)->isEnabled(), c.enabled) << c.name;
    }
}

TEST_F(LoginTest, TheLoginRecordsThePresenceMarkOrAsksForAnAgent) {
    shell::TfmMain mainWindow(app());  // plugs its presence command into the login
    auto loginAs = [&](const QString& user) {
        dialogs.onDialog = [user](QDialog& dialog) {
            dialog.show();
            dialog.findChild<QComboBox*>("BasesBox")->setCurrentText("TEST");
            dialog.findChild<QLineEdit*>("shLietotajs")->setText(user);
            dialog.findChild<QLineEdit*>("Password")->setText("ZILS7");
            dialog.findChild<QPushButton*>("OKBtn")->click();
            return dialog.result();
        };
        return mainWindow.StartSession();
    };
    // PETERIS has no agent. He still logs in but gets one message starting with the fixed phrase.
    // ANNA (agent 5) then gets a DATU_VEIDS 0 row and no further message.
    ASSERT_TRUE(loginAs("PETERIS"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(
        dialogs.messages[0].text.startsWith(QString::fromUtf8("Lai jūs varētu atzīmēt laiku")));

    ASSERT_TRUE(loginAs("ANNA"));
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // This reads through the program's own connection, which the session left open.
    EXPECT_EQ(
        db::Statement(app().Database(),
                      "SELECT COUNT(*) FROM O_SERVIS_IZP WHERE ISAGENTS = 5 AND DATU_VEIDS = 0")
            .scalar()
            .toInt(),
        1);
}

// The 100-character name must be refused as unknown through a normal lookup. The 101- and
// 300-character names must get the same refusal with no message box, because they are kept from
// reaching the database.
TEST_F(LoginTest, ANameLongerThanTheUserNameColumnIsAnUnknownUser) {
    LoginForm login{app()};
    login.bases()->setCurrentText("TEST");
    // O_USERS.GNOS holds 100 characters: the longest name still asks the
    // database, a longer one must not reach it.
    for (const int length : {100, 101, 300}) {
        login.type(QString(length, QChar('A')), "ZILS7");
        ASSERT_EQ(login.user()->text().size(), length);
        login.ok();
        EXPECT_EQ(login.status(), QString::fromUtf8("Šāds lietotājs nav reģistrēts sistēmā !!!"))
            << length;
        EXPECT_EQ(login.form.focusWidget()->objectName(), QString("shLietotajs")) << length;
        EXPECT_TRUE(login.form.isVisible()) << length;
        EXPECT_EQ(login.form.LoginResult(), 0) << length;
    }
    // The joined texts are printed only if some message box did appear.
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join('\n'));

    // The dialog still logs in afterwards.
    login.type("ANNA", "ZILS7");
    login.ok();
    EXPECT_EQ(login.form.LoginResult(), 1);
}

namespace {

// A second program on this computer holding a database file open with the
// embedded engine, until the object ends.
class OtherProgram {
public:
    // ForwardedErrorChannel passes the helper's standard error on to the test's own.
    // DX_HOLD_DATABASE names the helper program, and path is its single argument.
    explicit OtherProgram(const QString& path) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(DX_HOLD_DATABASE, {path});
    }
    ~OtherProgram() { stop(); }
    // Waits until the program has the file open.
    bool attached() {
        // Output may arrive in pieces, so it is collected until the whole "attached" line is
        // present. Each wait allows 20 seconds, and the method returns false if the helper stops
        // or stays silent first.
        while (!m_output.contains("attached\n")) {
            if (!m_process.waitForReadyRead(20000)) return false;
            m_output += m_process.readAllStandardOutput();
        }
        return true;
    }
    void stop() {
        // Returning early when the helper is not running lets the destructor call this again after
        // an explicit stop.
        if (m_process.state() == QProcess::NotRunning) return;
        // Closing standard input ends the helper's getline loop so it detaches by itself. It is
        // killed only if it has not ended within 20 seconds.
        m_process.closeWriteChannel();  // its end of input: it detaches and ends
        if (!m_process.waitForFinished(20000)) m_process.kill();
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

}  // namespace

// While another process holds the TEST file, the login must show the specific "in use" error, keep
// the dialog open with focus on BasesBox, and leave no connection. Choosing CITA then succeeds
// without any new message.
TEST_F(LoginTest, ADatabaseOpenInAnotherProgramIsExplainedAndAnotherCanBeChosen) {
    const QString inUse = QString::fromUtf8("Datu bāze\n") + database.path() +
                          QString::fromUtf8(
                              "\njau ir atvērta citā programmā šajā datorā, un vienlaikus to var "
                              "atvērt tikai viena programma.\n\n"
                              "Lai ar vienu datu bāzi strādātu vairākas programmas vai "
                              "darbstacijas, datu bāzei jāatrodas Firebird serverī, un katrā "
                              "darbstacijā iestatījumu sadaļā \"Bazes\" jānorāda tās vieta formā "
                              "serveris:ceļš (sk. README, \"Several workstations on one "
                              "database\").\n\n"
                              "Aizveriet otru programmu vai izvēlieties citu datu bāzi.");
    // A second database to choose instead.
    test::TestDatabase other;
    settings::WriteSettingString(other.path(), "CITA", "Bazes");

    // holder must stay alive across the attempts, since its destructor stops the helper.
    OtherProgram holder(database.path());
    ASSERT_TRUE(holder.attached());

    LoginForm login{app()};
    login.bases()->setCurrentText("TEST");
    login.type("ADMIN", test::kAdminPassword);
    login.ok();
    ASSERT_EQ(dialogs.messages.size(), 1u) << qPrintable(dialogs.texts().join('\n'));
    EXPECT_EQ(dialogs.messages[0].kind, widgets::MessageKind::Error);
    EXPECT_EQ(dialogs.messages[0].caption, QString::fromUtf8("Kļūda"));
    EXPECT_EQ(dialogs.messages[0].text, inUse);
    EXPECT_TRUE(login.form.isVisible());
    EXPECT_EQ(login.form.LoginResult(), 0);
    EXPECT_EQ(login.form.focusWidget()->objectName(), QString("BasesBox"));
    EXPECT_FALSE(app().IsConnected());

    // Another database from the list opens.
    login.bases()->setCurrentText("CITA");
    login.type("ADMIN", test::kAdminPassword);
    login.ok();
    EXPECT_EQ(login.form.LoginResult(), 1);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// The hook retries inside the same dialog. The first click is refused as "in use", the helper is
// then stopped, and a second click succeeds. Unlike the broken-file case, no system error and no
// "Nevaru atvert" message may appear.
TEST_F(LoginTest, TheMainWindowKeepsTheLoginOpenWhileTheDatabaseIsInAnotherProgram) {
    OtherProgram holder(database.path());
    ASSERT_TRUE(holder.attached());
    int attempts = 0;
    dialogs.onDialog = [&](QDialog& dialog) {
        auto& form = static_cast<TInitialForm&>(dialog);
        form.show();
        form.findChild<QComboBox*>("BasesBox")->setCurrentText("TEST");
        form.findChild<QLineEdit*>("shLietotajs")->setText("ANNA");
        form.findChild<QLineEdit*>("Password")->setText("ZILS7");
        form.findChild<QPushButton*>("OKBtn")->click();
        ++attempts;
        EXPECT_TRUE(form.isVisible());  // the user may choose again
        EXPECT_EQ(form.LoginResult(), 0);
        // Once the other program has closed it, the same database opens.
        holder.stop();
        form.findChild<QPushButton*>("OKBtn")->click();
        ++attempts;
        return form.result();
    };
    shell::TfmMain mainWindow(app());
    EXPECT_TRUE(mainWindow.StartSession());
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(session().UserName, "ANNA");
    ASSERT_GE(dialogs.messages.size(), 1u);
    EXPECT_TRUE(
        dialogs.messages[0].text.contains(QString::fromUtf8("jau ir atvērta citā programmā")));
    for (const auto& m : dialogs.messages)
        EXPECT_FALSE(m.text.startsWith(QString::fromUtf8("Sistēmas kļūda")) ||
                     m.text == QString::fromUtf8("Nevaru atvert datu bāzi."))
            << qPrintable(m.text);
}

namespace {

// The hash the program keeps beside the user (DX_PAROLES).
QString StoredHash(db::Database& db, const QString& user) {
    db::Statement select(db,
                         "SELECT P.PAROLE FROM O_USERS U JOIN DX_PAROLES P ON P.ISUSERS = U.ISN "
                         "WHERE U.GNOS=:GNOS");
    // The user name is matched after CodeText, in the form it is stored in GNOS.
    select.set("GNOS", security::CodeText(user));
    return select.scalar().toString();
}

}  // namespace

TEST_F(LoginTest, AHashOfFewerIterationsIsUpgradedAtTheNextSuccessfulLoginOnly) {
    // The program's count for new hashes, not the tests' lowered one.
    security::ScopedPasswordIterationsForTests program(security::kPasswordIterations);
    // A hash with 60000 iterations, fewer than the program's count, is what a successful login
    // should rewrite.
    const QString old = security::hashPassword("ZILS7", 60000);
    {
        auto db = database.connect();
        db::Statement update(*db,
                             "UPDATE DX_PAROLES SET PAROLE=:P WHERE ISUSERS = "
                             "(SELECT ISN FROM O_USERS WHERE GNOS=:GNOS)");
        update.set("P", old).set("GNOS", security::CodeText("ANNA")).execute();
        db->defaultTransaction().commit();
        db->detach();
    }
    auto stored = [&] {
        auto db = database.connect();
        const QString hash = StoredHash(*db, "ANNA");
        db->detach();
        return hash;
    };

    LoginForm login{app()};
    login.bases()->setCurrentText("TEST");
    login.type("ANNA", "ZILS8");
    login.ok();
    ASSERT_EQ(login.status(), QString::fromUtf8("Nav ievadīta pareiza parole !!!"));
    // The program's connection is dropped before the stored hash is read through a new connection.
    app().Disconnect();
    EXPECT_EQ(stored(), old);  // a failed login changes nothing

    login.type("ANNA", "ZILS7");
    login.ok();
    ASSERT_EQ(login.form.LoginResult(), 1);
    app().Disconnect();
    const QString upgraded = stored();
    EXPECT_NE(upgraded, old);
    EXPECT_EQ(security::storedIterations(upgraded), 600000);
    EXPECT_TRUE(upgraded.startsWith("PBKDF2-SHA256$600000$")) << qPrintable(upgraded);
    EXPECT_TRUE(security::verifyPassword("ZILS7", upgraded));
    EXPECT_FALSE(security::verifyPassword("ZILS8", upgraded));

    // The next login verifies the new hash and leaves it as it is.
    app().ResetSession();
    LoginForm again{app()};
    again.bases()->setCurrentText("TEST");
    again.type("ANNA", "ZILS7");
    again.ok();
    ASSERT_EQ(again.form.LoginResult(), 1);
    app().Disconnect();
    EXPECT_EQ(stored(), upgraded);
}
