// The window kit: a small register window with two pages over real lists,
// its toolbar following the active page, a filter dialog and radio groups.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "data/Dataset.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/FilterDialog.h"
#include "kit/FormBuilder.h"
#include "kit/RegisterWindow.h"
#include "kit/TestToolbar.h"
#include "settings/SettingsStore.h"
#include "support/TestDatabase.h"
#include "widgets/Dialogs.h"

namespace dx::kit {
namespace {

// A page over one list that records the commands it is asked to run.
class ListPage : public QWidget, public RegisterPage {
public:
    // Keeps a reference to the list, so the dataset must outlive the page.
    ListPage(data::Dataset& list, bool printable) : m_list(list), m_printable(printable) {}
    data::Dataset& List() override { return m_list; }
    // Every command is offered except Print, which is offered only by a printable page.
    bool Offers(Command c) const override { return c != Command::Print || m_printable; }
    // Each command is recorded. Edit and Cancel are also passed to the list, so the window sees
    // its state change, while other commands are only recorded.
    void Run(Command c) override {
        ran.push_back(c);
        if (c == Command::Edit) m_list.edit();
        if (c == Command::Cancel) m_list.cancel();
    }
    void Activated() override { ++activations; }
    // One entry per showing of the window: whether this page was the active one.
    void WindowShown(bool active) override { shownActive.push_back(active); }
    void WindowClosing() override { ++closings; }

    std::vector<Command> ran;
    std::vector<bool> shownActive;
    int activations = 0;
    int closings = 0;

private:
    data::Dataset& m_list;
    bool m_printable;
};

class TwoPageWindow : public RegisterWindow {
public:
    // Pages are created with new and handed to AddPage. The first page added is the active one
    // when shown, as the shownActive checks expect.
    TwoPageWindow(data::Dataset& a, data::Dataset& b, CommandRights rights)
        : RegisterWindow("TDivasLapas", "Divas lapas", rights, nullptr),
          first(*new ListPage(a, true)),
          second(*new ListPage(b, false)) {
        BuildToolbar(test::TestToolbar());
        AddPage(&first, first, "Pirmā");
        AddPage(&second, second, "Otrā");
        FinishSetup();
    }
    ListPage& first;  // owned by the window, as pages are
    ListPage& second;
};

class Kit : public ::testing::Test {
protected:
    // Department 2 is committed with commitRetaining before the lists open. departments then holds
    // that one row, and nothing matches no row.
    void SetUp() override {
        db = file.connect();
        db::Statement(*db, "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')").execute();
        db->defaultTransaction().commitRetaining();
        departments = list("SELECT ISN, GNOS FROM N_DEPART WHERE ISN > 1");
        nothing = list("SELECT ISN, GNOS FROM N_DEPART WHERE ISN < 0");
    }
    // Each list gets a modify statement keyed on OLD_ISN, so Edit and Cancel work on a real
    // updatable list.
    std::unique_ptr<data::Dataset> list(const QString& sql) {
        auto ds = std::make_unique<data::Dataset>(*db, "list");
        ds->setSelectSql(sql);
        ds->setModifySql("UPDATE N_DEPART SET GNOS = :GNOS WHERE ISN = :OLD_ISN");
        ds->open();
        return ds;
    }
    static bool enabled(QWidget& w, const char* name) {
        return w.findChild<QAction*>(name)->isEnabled();
    }

    // Members are destroyed in reverse order, so the lists go before db and db before file.
    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<data::Dataset> departments, nothing;
    // Stands in for shown dialogs: onDialog answers each modal dialog, and messages collects the
    // texts shown.
    widgets::DialogRecorder dialogs;
};

TEST_F(Kit, TheToolbarFollowsTheActivePagesListAndTheRights) {
    // With the third right off, tbReject stays disabled while browsing and while editing.
    TwoPageWindow w(*departments, *nothing, {true, true, false});
    w.show();
    EXPECT_EQ(w.first.shownActive, (std::vector<bool>{true}));
    EXPECT_EQ(w.second.shownActive, (std::vector<bool>{false}));

    const struct {
        const char* action;
        bool browsing, editing;
    } first[] = {{"tbNew", true, false},    {"tbEdit", true, false},    {"tbSave", false, true},
                 {"tbCancel", false, true}, {"tbReject", false, false},  // no right
                 {"tbPrint", true, false},  {"tbFilter", true, false}};
    // While browsing, New, Edit, Print and Filter are on and Save and Cancel are off. Editing
    // turns each of these the other way.
    for (const auto& c : first) EXPECT_EQ(enabled(w, c.action), c.browsing) << c.action;
    w.findChild<QAction*>("tbEdit")->trigger();
    ASSERT_TRUE(departments->isEditing());
    for (const auto& c : first) EXPECT_EQ(enabled(w, c.action), c.editing) << c.action;
    w.findChild<QAction*>("tbCancel")->trigger();
    EXPECT_EQ(w.first.ran, (std::vector<Command>{Command::Edit, Command::Cancel}));

    // The second page: an empty list has nothing to edit, and no printout.
    w.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    // Switching to tab 1 calls Activated on the second page exactly once.
    EXPECT_EQ(w.second.activations, 1);
    EXPECT_TRUE(enabled(w, "tbNew"));
    // Edit is off because the list is empty, and Print is off because this page does not offer it.
    EXPECT_FALSE(enabled(w, "tbEdit"));
    EXPECT_FALSE(enabled(w, "tbPrint"));
    w.findChild<QAction*>("tbNew")->trigger();
    EXPECT_EQ(w.second.ran, (std::vector<Command>{Command::New}));
    // New ran only on the active page; the first page's record still holds just Edit and Cancel.
    EXPECT_EQ(w.first.ran.size(), 2u);
    // A disabled command does not run even when its action is triggered.
    w.findChild<QAction*>("tbEdit")->trigger();
    EXPECT_EQ(w.second.ran.size(), 1u);

    // Closing calls WindowClosing on every page, active or not.
    w.close();
    EXPECT_EQ(w.first.closings, 1);
    EXPECT_EQ(w.second.closings, 1);
}

TEST_F(Kit, PlacementIsRememberedPerWindow) {
    {
        // Empty rights. The window is destroyed at the end of the block, and a new window with the
        // same name comes back with the stored size.
        TwoPageWindow w(*departments, *nothing, {});
        w.setGeometry(40, 60, 700, 500);
    }
    TwoPageWindow again(*departments, *nothing, {});
    EXPECT_EQ(again.size(), QSize(700, 500));
    EXPECT_EQ(settings::ReadSettingInt("TDivasLapasLeft", {}), 40);
}

// A filter of the departments by name, kept in the section "Atlase"; with no
// name it lists every department.
class NameFilter : public FilterDialog {
public:
    // Store and Restore both use the section "Atlase", so a choice survives between dialogs
    // through the settings.
    NameFilter() : FilterDialog("TNosaukumaFiltrs", "Atlase", nullptr) {
        const FormBuilder make(this);
        name = make.Make<QLineEdit>("edNosaukums");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addLayout(ButtonRow());
    }
    void Store() override { settings::WriteSettingString(name->text(), "nosaukums", "Atlase"); }
    void Restore() override { name->setText(settings::ReadSettingString("nosaukums", "Atlase")); }
    void ShowDefaults() override { name->clear(); }
    QLineEdit* name;

protected:
    // An empty name gives "1 = 1", which can follow an AND and lets every row through. Otherwise
    // the name is bound as :NOS and never pasted into the text, so a quote as in O'Brien needs no
    // escaping.
    data::SqlFragment BuildWhere() const override {
        if (name->text().isEmpty()) return {"1 = 1", {}};
        return {"GNOS = :NOS", {{"NOS", name->text()}}};
    }
};

// Applies a filter as a user does: types the name and clicks "Atlasīt".
bool applyName(widgets::DialogRecorder& dialogs, NameFilter& filter, const QString& typed) {
    // Runs while the dialog is modal: it types the name, clicks Atlasīt and returns the dialog's
    // result.
    dialogs.onDialog = [&](QDialog& d) {
        filter.name->setText(typed);
        d.findChild<QPushButton*>("bbAtlasit")->click();
        return d.result();
    };
    return filter.Execute();
}

QString storedName() { return settings::ReadSettingString("nosaukums", "Atlase"); }

TEST_F(Kit, AFilterIsAppliedThroughAtlasitAndStoredOnceTheListOpenedWithIt) {
    NameFilter filter;
    dialogs.onDialog = [&](QDialog& d) {
        filter.name->setText("O'Brien");
        d.findChild<QPushButton*>("bbAtlikt")->click();
        return d.result();
    };
    // Atlikt closes the dialog with a false result, even after text was typed.
    EXPECT_FALSE(filter.Execute());

    EXPECT_TRUE(applyName(dialogs, filter, "O'Brien"));
    EXPECT_EQ(filter.Where().text, "GNOS = :NOS");
    EXPECT_EQ(filter.Where().params.value("NOS"), "O'Brien");
    EXPECT_EQ(storedName(), "");  // no list has opened with it yet

    data::SqlFragment opened;
    // OpenList hands the where clause to the callback and stores the choice only once that call
    // succeeds.
    EXPECT_TRUE(filter.OpenList(nullptr, [&](const data::SqlFragment& where) { opened = where; }));
    EXPECT_EQ(opened, filter.Where());
    EXPECT_EQ(storedName(), "O'Brien");
    EXPECT_TRUE(dialogs.messages.empty());
}

// The departments listed through a filter on a real database: a value the
// code page cannot hold is refused before it reaches the server, as the
// server itself refuses what it cannot take.
class KitFilterRefusals : public Kit {
protected:
    // Closes the list first. It can then simulate a failure before any SQL, and otherwise appends
    // the where text after AND and binds every parameter before reopening.
    void open(const data::SqlFragment& where) {
        departments->close();
        if (databaseDown) throw db::DbError("execute", "connection lost");
        departments->setSelectSql("SELECT ISN, GNOS FROM N_DEPART WHERE ISN > 1 AND " + where.text);
        for (auto it = where.params.cbegin(); it != where.params.cend(); ++it)
            departments->setParam(it.key(), it.value());
        departments->open();
    }
    bool openList(NameFilter& filter) {
        return filter.OpenList(nullptr, [this](const data::SqlFragment& w) { open(w); });
    }
    bool databaseDown = false;
};

TEST_F(KitFilterRefusals, ChoicesTheDatabaseRefusesAreNeverKept) {
    // With department 3 added, the defaults list 2 rows while one name lists 1.
    db::Statement(*db, "INSERT INTO N_DEPART (ISN, GNOS) VALUES (3, 'Birojs')").execute();
    db->defaultTransaction().commitRetaining();
    // Neither character fits the windows-1257 code page, so the server refuses a filter on them.
    const QString han = QString::fromUtf8("字"), smile = QString::fromUtf8("😀");
    const struct {
        const char* name;
        QString stored;   // before
        QString applied;  // through "Atlasīt"; empty: the stored choice is built
        bool down;
        bool opened;
        int rows;           // listed afterwards
        QString shown;      // in the dialog afterwards
        QString storedNow;  // afterwards
        QString message;    // the start of the one message; empty: none
    } cases[] = {
        {"a choice that works", "Birojs", "Serviss", false, true, 1, "Serviss", "Serviss", ""},
        {"a just-applied refused choice gives way to the stored one", "Birojs", han, false, true, 1,
         "Birojs", "Birojs", FilterDialog::kFreshChoicesRefused},
        {"a stored refused choice gives way to the defaults", han, "", false, true, 2, "", "",
         FilterDialog::kStoredChoicesRefused},
        {"both refused", smile, han, false, true, 2, "", "", FilterDialog::kStoredChoicesRefused},
        {"the defaults refused too: nothing is the filter's fault", han, "", true, false, 0, han,
         han, "Sistēmas kļūda: connection lost"},
    };
    for (const auto& c : cases) {
        settings::WriteSettingString(c.stored, "nosaukums", "Atlase");
        dialogs.messages.clear();
        databaseDown = c.down;
        NameFilter filter;
        // Restore loads the stored name into the edit, and Build turns it into the where clause,
        // as when a list opens with remembered choices.
        filter.Restore();
        filter.Build();
        if (!c.applied.isEmpty()) {
            ASSERT_TRUE(applyName(dialogs, filter, c.applied)) << c.name;
        }

        EXPECT_EQ(openList(filter), c.opened) << c.name;
        // A list left closed counts as 0 rows.
        EXPECT_EQ(departments->isOpen() ? departments->rowCount() : 0, c.rows) << c.name;
        EXPECT_EQ(filter.name->text(), c.shown) << c.name;
        EXPECT_EQ(storedName(), c.storedNow) << c.name;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.messages.empty())
                << c.name << ": " << qPrintable(dialogs.lastText());
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u) << c.name;
            EXPECT_TRUE(dialogs.lastText().startsWith(c.message))
                << c.name << ": " << qPrintable(dialogs.lastText());
        }
        // The server's own words come with the warning (here the code page's refusal).
        if (c.opened && !c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.lastText().contains("windows-1257")) << c.name;
        }
    }
}

// A lost connection does not count as a refused choice. The applied name stays shown, the stored
// name is unchanged, and the one message lacks the stored-choices-refused text.
TEST_F(KitFilterRefusals, ALostConnectionResetsNoChoice) {
    settings::WriteSettingString("Birojs", "nosaukums", "Atlase");
    NameFilter filter;
    filter.Restore();
    filter.Build();
    ASSERT_TRUE(applyName(dialogs, filter, "Serviss"));
    dialogs.messages.clear();
    bool lost = true;
    const auto openOrLose = [&](const data::SqlFragment& w) {
        if (lost)
            throw db::ConnectionLost("execute", "Error reading data from the connection.", 0, {});
        open(w);
    };
    EXPECT_FALSE(filter.OpenList(nullptr, openOrLose));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(dialogs.lastText().contains(FilterDialog::kStoredChoicesRefused));
    EXPECT_EQ(filter.name->text(), "Serviss");
    EXPECT_EQ(storedName(), "Birojs");

    // Once the database answers again, the applied choice opens and is kept.
    lost = false;
    // The same filter object, with nothing re-entered, now opens and stores "Serviss".
    EXPECT_TRUE(filter.OpenList(nullptr, openOrLose));
    EXPECT_EQ(storedName(), "Serviss");
}

// Buttons are named after the group plus "_" and their index. An index outside 0..2 leaves none
// chosen, and -1 after 0 must clear the earlier choice rather than keep it.
TEST(FormBuilder, ARadioGroupShowsNoneChosenForAnIndexOutOfRange) {
    QWidget parent;
    const RadioGroup group =
        FormBuilder(&parent).Radios("rgStatuss", "Statuss", {"Visi", "Atvērtie", "Slēgtie"});
    EXPECT_EQ(group.buttons.at(1)->objectName(), "rgStatuss_1");
    for (const int index : {2, 0, -1, 3}) {
        group.Check(index);
        EXPECT_EQ(group.Checked(), index >= 0 && index < 3 ? index : -1) << index;
    }
}

}  // namespace
}  // namespace dx::kit
