// The window kit: a small register window with two pages over real lists,
// its toolbar following the active page, a filter dialog and radio groups.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "data/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/FilterDialog.h"
#include "kit/FormBuilder.h"
#include "kit/RegisterWindow.h"
#include "settings/SettingsStore.h"
#include "support/TestDatabase.h"
#include "widgets/Dialogs.h"

namespace dx::kit {
namespace {

// A page over one list that records the commands it is asked to run.
class ListPage : public QWidget, public RegisterPage {
public:
    ListPage(data::Dataset& list, bool printable) : m_list(list), m_printable(printable) {}
    data::Dataset& List() override { return m_list; }
    bool Offers(Command c) const override { return c != Command::Print || m_printable; }
    void Run(Command c) override {
        ran.push_back(c);
        if (c == Command::Edit) m_list.edit();
        if (c == Command::Cancel) m_list.cancel();
    }
    void Activated() override { ++activations; }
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
    TwoPageWindow(data::Dataset& a, data::Dataset& b, CommandRights rights)
        : RegisterWindow("TDivasLapas", "Divas lapas", rights, nullptr),
          first(*new ListPage(a, true)),
          second(*new ListPage(b, false)) {
        BuildToolbar({{Command::New, "tbNew", "&Jauns", "Izveidot ierakstu"},
                      {Command::Edit, "tbEdit", "&Labot", "Labot ierakstu"},
                      {Command::Save, "tbSave", "&Saglabāt", "Saglabāt ierakstu"},
                      {Command::Cancel, "tbCancel", "&Atcelt", "Atcelt izmaiņas"},
                      {Command::Reject, "tbReject", "&Noraidīt", "Noraidīt"},
                      {Command::Print, "tbPrint", "Dr&ukāt", "Izdrukāt"},
                      {Command::Filter, "tbFilter", "At&lasīt", "Atlasīt ierakstus", true}});
        AddPage(&first, first, "Pirmā");
        AddPage(&second, second, "Otrā");
        FinishSetup();
    }
    ListPage& first;  // owned by the window, as pages are
    ListPage& second;
};

class Kit : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        db::Statement(*db, "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')").execute();
        db->defaultTransaction().commitRetaining();
        departments = list("SELECT ISN, GNOS FROM N_DEPART WHERE ISN > 1");
        nothing = list("SELECT ISN, GNOS FROM N_DEPART WHERE ISN < 0");
    }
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

    dx::test::ScopedSettings store;
    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<data::Dataset> departments, nothing;
    widgets::DialogRecorder dialogs;
};

TEST_F(Kit, TheToolbarFollowsTheActivePagesListAndTheRights) {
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
    for (const auto& c : first) EXPECT_EQ(enabled(w, c.action), c.browsing) << c.action;
    w.findChild<QAction*>("tbEdit")->trigger();
    ASSERT_TRUE(departments->isEditing());
    for (const auto& c : first) EXPECT_EQ(enabled(w, c.action), c.editing) << c.action;
    w.findChild<QAction*>("tbCancel")->trigger();
    EXPECT_EQ(w.first.ran, (std::vector<Command>{Command::Edit, Command::Cancel}));

    // The second page: an empty list has nothing to edit, and no printout.
    w.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    EXPECT_EQ(w.second.activations, 1);
    EXPECT_TRUE(enabled(w, "tbNew"));
    EXPECT_FALSE(enabled(w, "tbEdit"));
    EXPECT_FALSE(enabled(w, "tbPrint"));
    w.findChild<QAction*>("tbNew")->trigger();
    EXPECT_EQ(w.second.ran, (std::vector<Command>{Command::New}));
    EXPECT_EQ(w.first.ran.size(), 2u);
    // A disabled command does not run even when its action is triggered.
    w.findChild<QAction*>("tbEdit")->trigger();
    EXPECT_EQ(w.second.ran.size(), 1u);

    w.close();
    EXPECT_EQ(w.first.closings, 1);
    EXPECT_EQ(w.second.closings, 1);
}

TEST_F(Kit, PlacementIsRememberedPerWindow) {
    {
        TwoPageWindow w(*departments, *nothing, {});
        w.setGeometry(40, 60, 700, 500);
    }
    TwoPageWindow again(*departments, *nothing, {});
    EXPECT_EQ(again.size(), QSize(700, 500));
    EXPECT_EQ(settings::ReadSettingInt("TDivasLapasLeft", {}), 40);
}

class NameFilter : public FilterDialog {
public:
    NameFilter() : FilterDialog("TNosaukumaFiltrs", "Atlase", nullptr) {
        const FormBuilder make(this);
        name = make.Make<QLineEdit>("edNosaukums");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(name);
        layout->addLayout(ButtonRow());
    }
    void Store() override { settings::WriteSettingString(name->text(), "nosaukums", "Atlase"); }
    QLineEdit* name;

protected:
    data::SqlFragment BuildWhere() const override {
        return {"GNOS = :NOS", {{"NOS", name->text()}}};
    }
};

TEST_F(Kit, AFilterAppliesAndStoresOnlyThroughAtlasit) {
    NameFilter filter;
    const struct {
        const char* button;
        bool applied;
        QString stored;
    } cases[] = {{"bbAtlikt", false, ""}, {"bbAtlasit", true, "O'Brien"}};
    for (const auto& c : cases) {
        dialogs.onDialog = [&](QDialog& d) {
            filter.name->setText("O'Brien");
            d.findChild<QPushButton*>(c.button)->click();
            return d.result();
        };
        EXPECT_EQ(filter.Execute(), c.applied) << c.button;
        EXPECT_EQ(settings::ReadSettingString("nosaukums", "Atlase"), c.stored) << c.button;
    }
    EXPECT_EQ(filter.Where().text, "GNOS = :NOS");
    EXPECT_EQ(filter.Where().params.value("NOS"), "O'Brien");
}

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
