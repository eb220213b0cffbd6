// The kit's shared pieces that every window uses instead of its own copy:
// leaving an edited record, the rejection mark, the filter dialog's lists and
// drop-downs, the focus of a failed check.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/Dataset.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "kit/Checks.h"
#include "kit/FilterDialog.h"
#include "kit/FormBuilder.h"
#include "kit/LeaveEdited.h"
#include "kit/RejectMark.h"
#include "support/TestDatabase.h"
#include "widgets/DbLookupBox.h"
#include "widgets/Dialogs.h"

namespace dx::kit {
namespace {

using widgets::Answer;

// Each row gives whether anything changed, the answer to the question and whether saving succeeds,
// and expects whether the record was left and how often save and discard ran.
TEST(LeaveEdited, AsksOnlyAboutChangesAndStaysOnAtceltOrAFailedSave) {
    const struct {
        bool changed;
        Answer answer;
        bool saveSucceeds;
        bool left;
        int saved, discarded;
    } cases[] = {
        {false, Answer::Yes, true, true, 0, 1},    // nothing to ask
        {true, Answer::Yes, true, true, 1, 0},     // saved
        {true, Answer::Yes, false, false, 1, 0},   // the save's checks refused
        {true, Answer::No, true, true, 0, 1},      // thrown away
        {true, Answer::Cancel, true, false, 0, 0}  // keeps editing
    };
    for (const auto& c : cases) {
        // A new recorder for each row, so its texts hold only that row's question.
        widgets::DialogRecorder dialogs;
        dialogs.choices = {c.answer};
        int saved = 0, discarded = 0;
        // The result says whether the record may be left; the save callback's result decides it
        // after a Yes.
        const bool left = LeaveEdited(
            nullptr, c.changed, "Aģenta dati ir mainīti. Saglabāt izmaiņas?",
            [&] {
                ++saved;
                return c.saveSucceeds;
            },
            [&] { ++discarded; });
        // The row's index, from the pointer difference within the table, labels each failure.
        const int row = int(&c - cases);
        EXPECT_EQ(left, c.left) << row;
        EXPECT_EQ(saved, c.saved) << row;
        EXPECT_EQ(discarded, c.discarded) << row;
        EXPECT_EQ(dialogs.texts(), c.changed
                                       ? QStringList{"Aģenta dati ir mainīti. Saglabāt izmaiņas?"}
                                       : QStringList{})
            << row;
    }
}

// Two requests, the first with two execution sheets, read as a list that
// writes NOR_STATUS back.
class Rejection : public ::testing::Test {
protected:
    // Requests 101 and 102 start as 'F', and request 101 has two execution sheets flagged 'SP';
    // the dataset is keyed on ISN and can refresh one row.
    void SetUp() override {
        db = file.connect();
        for (const char* sql :
             {"INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, NOR_STATUS) "
              "VALUES (101, '7', 1, 1, 'F')",
              "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, NOR_STATUS) "
              "VALUES (102, '8', 1, 1, 'F')",
              "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, NOR_STATUS) "
              "VALUES (201, 101, 'SP', 'F')",
              "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, NOR_STATUS) "
              "VALUES (202, 101, 'SP', 'F')"})
            db::Statement(*db, sql).execute();
        db->defaultTransaction().commit();
        requests = std::make_unique<data::Dataset>(*db, "O_SERVIS_PIET");
        requests->setSelectSql("SELECT ISN, NOR_STATUS FROM O_SERVIS_PIET ORDER BY ISN");
        requests->setRefreshSql("SELECT ISN, NOR_STATUS FROM O_SERVIS_PIET WHERE ISN = :ISN");
        requests->setModifySql(
            "UPDATE O_SERVIS_PIET SET NOR_STATUS = :NOR_STATUS WHERE ISN = :OLD_ISN");
        requests->setKeyFields({"ISN"});
        requests->open();
    }
    // Reads through its own connection, apart from the transaction the dataset writes in, so the
    // value shows what was committed.
    QString stored(const QString& sql) {
        auto other = file.connect();
        return db::Statement(*other, sql).scalar().toString();
    }
    QString request(int isn) {
        return stored(QString("SELECT NOR_STATUS FROM O_SERVIS_PIET WHERE ISN = %1").arg(isn));
    }
    // LIST joins the sheets' flags in ISN order with no separator, so two rejected sheets read
    // "TT".
    QString sheets() {
        return stored(
            "SELECT LIST(NOR_STATUS, '') FROM (SELECT NOR_STATUS FROM O_SERVIS_IZP "
            "WHERE ISPARENT = 101 ORDER BY ISN)");
    }
    // The mark of a request carried to its sheets in the same commit.
    void carryToSheets(RejectMark& mark) {
        // Runs inside the mark's commit with the new flag and updates the sheets of the request
        // now current; with failSheets set it throws a database error as a lock conflict would.
        mark.alsoWrite = [this](const QString& flag) {
            if (failSheets) throw db::DbError("execute", "lock conflict on no wait transaction");
            db::Statement(*db,
                          "UPDATE O_SERVIS_IZP SET NOR_STATUS = :flag "
                          "WHERE ISPARENT = :isn AND ISPARENT_FLAG = 'SP'")
                .set("flag", flag)
                .set("isn", requests->value("ISN"))
                .execute();
        };
        // Records, for each write the mark attempts, whether it was committed.
        mark.afterWrite = [this](bool written) { writes.push_back(written); };
    }

    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<data::Dataset> requests;
    widgets::DialogRecorder dialogs;
    bool failSheets = false;
    std::vector<bool> writes;
};

TEST_F(Rejection, TheMarkAndWhatFollowsAreCommittedTogetherAfterAsking) {
    bool right = true;
    RejectMark mark(*requests, right, nullptr);
    carryToSheets(mark);

    // The one queued answer declines the question.
    dialogs.answers = {false};  // "Nē": nothing written, nothing read again
    EXPECT_FALSE(mark.Reject());
    EXPECT_EQ(request(101), "F");
    EXPECT_TRUE(writes.empty());

    // With no answer queued the next question goes through; the current record is request 101, so
    // request 102 is untouched.
    EXPECT_TRUE(mark.Reject());
    EXPECT_EQ(dialogs.texts().last(), "Noraidīt ierakstu?");
    EXPECT_EQ(request(101), "T");
    EXPECT_EQ(sheets(), "TT");
    EXPECT_EQ(request(102), "F");

    // The message count before the undo, to show it asks nothing.
    const int asked = int(dialogs.messages.size());
    EXPECT_TRUE(mark.UndoReject());  // taken back without a question
    EXPECT_EQ(int(dialogs.messages.size()), asked);
    EXPECT_EQ(request(101), "F");
    EXPECT_EQ(sheets(), "FF");
    // One true for each committed write; the declined question led to no write and no callback.
    EXPECT_EQ(writes, (std::vector<bool>{true, true}));
}

TEST_F(Rejection, AFailureInTheSameCommitWritesNothingAndLeavesTheRecordUnedited) {
    bool right = true;
    RejectMark mark(*requests, right, nullptr);
    carryToSheets(mark);
    // The sheets' update now throws inside the commit that also carries the request's mark.
    failSheets = true;
    EXPECT_FALSE(mark.Reject());
    // The database error's text follows the "Sistēmas kļūda: " prefix in the shown message.
    EXPECT_TRUE(dialogs.lastText().startsWith("Sistēmas kļūda: "))
        << qPrintable(dialogs.lastText());
    EXPECT_TRUE(dialogs.lastText().contains("lock conflict")) << qPrintable(dialogs.lastText());
    EXPECT_FALSE(requests->isEditing());
    EXPECT_EQ(request(101), "F");
    EXPECT_EQ(sheets(), "FF");
    // afterWrite gets false once, for the one write that was rolled back.
    EXPECT_EQ(writes, (std::vector<bool>{false}));
}

TEST_F(Rejection, WithoutTheRightOrARecordNothingIsAskedOrWritten) {
    bool right = false;
    RejectMark mark(*requests, right, nullptr);
    // Without the right both commands refuse, each with its own message and neither with the
    // question.
    EXPECT_FALSE(mark.Reject());
    EXPECT_FALSE(mark.UndoReject());
    EXPECT_EQ(dialogs.messages.size(), 2u);  // the refusals, no question
    EXPECT_NE(dialogs.lastText(), "Noraidīt ierakstu?");
    EXPECT_EQ(request(101), "F");

    right = true;  // read at each command
    requests->edit();
    // Refused without a message, as the count after the closed dataset shows.
    EXPECT_FALSE(mark.Reject());  // a record being edited is not marked
    requests->cancel();
    requests->close();
    // A closed dataset has no record to mark, and this is refused without a message too.
    EXPECT_FALSE(mark.Reject());
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

// A filter over the departments with a lookup and a text choice.
class DepartmentFilter : public FilterDialog {
public:
    // The lookup reads its rows from the departments dataset, which ReadAgainWhenShown reopens
    // each time the dialog is shown; the clear button sits beside the lookup.
    explicit DepartmentFilter(data::Dataset& departments)
        : FilterDialog("TNodaluFiltrs", "Atlase", nullptr) {
        const FormBuilder make(this);
        department = make.Choice("lcbNodala", departments);
        kind = make.Make<QComboBox>("cbVeids");
        kind->addItems({"Visi", "Atvērtie"});
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(make.WithClearButton(department, "sbClearNodala", "Nodzēst atlasi"));
        layout->addWidget(kind);
        layout->addLayout(ButtonRow());
        ReadAgainWhenShown({&departments});
    }
    // Nothing is stored, restored or defaulted, so only the lists and buttons are exercised.
    void Store() override {}
    void Restore() override {}
    void ShowDefaults() override {}
    widgets::DbLookupBox* department;
    QComboBox* kind;

protected:
    // A condition true for every row, with no parameters.
    data::SqlFragment BuildWhere() const override { return {"1 = 1", {}}; }
};

TEST(FilterDialogLists, ListsAreReadAgainWhenShownAndAnOpenDropDownTakesEnter) {
    dx::test::TestDatabase file;
    auto db = file.connect();
    db::Statement(*db, "INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')").execute();
    db->defaultTransaction().commit();
    data::Dataset departments(*db, "N_DEPART");
    departments.setSelectSql("SELECT ISN, GNOS FROM N_DEPART WHERE ISN > 1 ORDER BY GNOS");
    departments.setKeyFields({"ISN"});
    departments.open();
    DepartmentFilter filter(departments);
    // Key 2 is chosen before the list is read again.
    filter.department->setKeyValue(2);

    // Added after the dialog was built; only a reading on show can list it.
    db::Statement(*db, "INSERT INTO N_DEPART (ISN, GNOS) VALUES (3, 'Noliktava')").execute();
    db->defaultTransaction().commit();
    filter.show();
    EXPECT_EQ(filter.department->count(), 2);  // the department added meanwhile
    // The chosen key survives the reading, and its text is found again.
    EXPECT_EQ(filter.department->chosenKey(), 2);
    EXPECT_EQ(filter.department->currentText(), "Serviss");
    // The clear button empties the choice, leaving no key.
    filter.findChild<QAbstractButton*>("sbClearNodala")->click();
    EXPECT_EQ(filter.department->chosenKey(), std::nullopt);

    // The apply button is the dialog's default button, so Enter applies while no drop-down is
    // open.
    auto* apply = filter.findChild<QPushButton*>("bbAtlasit");
    ASSERT_TRUE(apply->isDefault());
    // The cast works because the lookup box is a QComboBox.
    for (QComboBox* box : {static_cast<QComboBox*>(filter.department), filter.kind}) {
        // An open drop-down takes the default away, so Enter picks the item instead of applying;
        // closing it gives it back.
        box->showPopup();
        EXPECT_FALSE(apply->isDefault()) << qPrintable(box->objectName());
        box->hidePopup();
        EXPECT_TRUE(apply->isDefault()) << qPrintable(box->objectName());
    }
}

TEST(Checks, AFailedCheckIsShownWithTheFocusOnTheControlItNames) {
    QWidget window;
    auto* page = new QWidget(&window);
    auto* name = new QLineEdit(page);
    name->setObjectName("edNosaukums");
    auto* other = new QLineEdit(&window);
    other->setObjectName("edCits");
    window.show();
    // Focus starts on the other edit, so a move to the named control can be seen.
    other->setFocus();
    widgets::DialogRecorder dialogs;

    EXPECT_TRUE(ShowCheck(page, util::CheckResult::Ok()));
    EXPECT_TRUE(dialogs.messages.empty());
    // A failed check returns false, shows its text as an error and moves focus to the control it
    // names within the page.
    EXPECT_FALSE(ShowCheck(page, util::CheckResult::Error("Vajag nosaukumu!", "edNosaukums")));
    EXPECT_EQ(dialogs.lastText(), "Vajag nosaukumu!");
    EXPECT_EQ(dialogs.messages.back().kind, widgets::MessageKind::Error);
    EXPECT_EQ(window.focusWidget(), name);
    // Looked for in the window when the page does not hold it; an unknown
    // name moves nothing.
    FocusControl(page, "edCits");
    EXPECT_EQ(window.focusWidget(), other);
    FocusControl(page, "nav tāda");
    EXPECT_EQ(window.focusWidget(), other);
}

// The one lookup control over rows it reads itself: the chosen key outlives
// a reading of the rows, a row chosen in code or by typing part of its name
// is the key.
TEST(LookupBox, TheChosenKeyFollowsChoicesAndOutlivesAReadingOfTheRows) {
    dx::test::TestDatabase file;
    auto db = file.connect();
    for (const char* sql : {"INSERT INTO N_DEPART (ISN, GNOS) VALUES (2, 'Serviss')",
                            "INSERT INTO N_DEPART (ISN, GNOS) VALUES (3, 'Noliktava')"})
        db::Statement(*db, sql).execute();
    db->defaultTransaction().commit();
    const QString sql = "SELECT ISN, GNOS FROM N_DEPART WHERE ISN > 1 ORDER BY GNOS";
    QWidget parent;
    // Built without a dataset: this box reads its rows itself through readList.
    widgets::DbLookupBox* box = FormBuilder(&parent).Choice("lcbNodala");
    // The key set before any rows is kept and chosen once the rows are read.
    box->setKeyValue(3);  // before the rows are there
    ASSERT_TRUE(box->readList(*db, sql));
    EXPECT_EQ(box->currentText(), "Noliktava");

    box->setCurrentIndex(box->findText("Serviss"));
    EXPECT_EQ(box->chosenKey(), 2);
    db::Statement(*db, "UPDATE N_DEPART SET GNOS = 'Apkope' WHERE ISN = 2").execute();
    db->defaultTransaction().commit();
    // Row 2 was renamed; after the reading the key still points to it and the new name is shown.
    ASSERT_TRUE(box->readList(*db, sql));
    EXPECT_EQ(box->chosenKey(), 2);
    EXPECT_EQ(box->currentText(), "Apkope");

    // From here typed text chooses the row, matched without regard to case.
    box->setTypingFinds();
    for (const auto& [typed, key] : std::vector<std::pair<QString, std::optional<int>>>{
             {"noliktava", 3}, {"Apkope", 2}, {"Nav tādas", std::nullopt}}) {
        box->lineEdit()->setText(typed);
        // Emitted by hand, as leaving the edit would.
        emit box->lineEdit()->editingFinished();
        EXPECT_EQ(box->chosenKey(), key) << qPrintable(typed);
    }
    // Typing a name that matches no row leaves no key and clears the text.
    EXPECT_EQ(box->currentText(), "");
}

}  // namespace
}  // namespace dx::kit
