// The sheet list with its columns and sorting, and the sheet filter dialog:
// its choices, the WHERE text the list runs, and the stored choices.
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "SheetFixture.h"
#include "data/DatasetModel.h"
#include "kit/FilterDialog.h"
#include "service/SheetData.h"
#include "service/TServisaIzpFiltrs.h"
#include "settings/SettingsStore.h"
#include "widgets/DbGrid.h"

namespace dx::service::test {
namespace {

// The five extra sheets: 601 is Anna's, client 11, kind 12, tied to request 101, written out and
// with both checks set; 602 carries order A-7; 603 lies on 2 March; 604 is a day mark of 5 March;
// 605 lies in February.
class SheetList : public SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        // PASUT_NR keeps the request number's leading blanks as stored in O_SERVIS_PIET; the
        // filter case typing "101" still finds it.
        addSheet(601, {{"TIME_START", "08:00"}, {"TIME_END", "09:00"},
                       {"PASUT_NR", "            101"}, {"ISPARENT", 101}, {"ISPARENT_FLAG", "SP"},
                       {"ISKLIENT", 11}, {"ISAGENTS", 3}, {"DATU_VEIDS", 12},
                       {"IR_VEIDOTS_IZR", 1}, {"PARB_OK1", 1}, {"PARB_OK2", 1}});
        addSheet(602, {{"TIME_START", "13:00"}, {"TIME_END", "15:30"}, {"PASUT_NR", "A-7"}});
        addSheet(603, {{"TIME_START", "07:00"}, {"TIME_END", "07:30"},
                       {"DATUMS", QDate(2024, 3, 2)}});
        // A day mark (kind 1).
        addSheet(604, {{"TIME_START", "08:00"}, {"TIME_END", "08:01"},
                       {"DATUMS", QDate(2024, 3, 5)}, {"DATU_VEIDS", 1}});
        addSheet(605, {{"TIME_START", "08:00"}, {"TIME_END", "09:00"},
                       {"DATUMS", QDate(2024, 2, 1)}});
        db().defaultTransaction().commitRetaining();
        // Activated again so the list is read with the sheets just added.
        page->Activate();
    }

    QList<int> listed() {
        QList<int> keys;
        // fetchAll makes rows past the first fetched page count, and sorting the keys makes the
        // result independent of the list's order.
        sheets().fetchAll();
        for (int r = 0; r < sheets().rowCount(); ++r) keys << sheets().value(r, "ISN").toInt();
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    // Runs the filter dialog; `act` works its controls before "Atlasīt" or "Atlikt".
    bool filterWith(const std::function<void(QDialog&)>& act, const char* button = "bbAtlasit") {
        // The recorder's onDialog stands in for running the modal dialog: it shows it, lets act
        // change controls, clicks the named button and returns the result; act and button are used
        // only while ShowFilter runs.
        dialogs.onDialog = [&](QDialog& dialog) {
            dialog.show();
            act(dialog);
            dialog.findChild<QPushButton*>(button)->click();
            return dialog.result();
        };
        // Tests expect true after "Atlasīt" and false after "Atlikt".
        return page->ShowFilter();
    }
};

// The month is March 2024 from the fixed clock, so 605 of February is left out while the day mark
// 604 is listed.
TEST_F(SheetList, ListsTheMonthWithTheSystemsColumnsAndSortsByATitle) {
    // A new installation lists the current month, day marks included.
    EXPECT_EQ(listed(), (QList<int>{601, 602, 603, 604}));
    auto* grid = control<widgets::DbGrid>("dbgIzpLapas");
    QStringList titles;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        titles << grid->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Klients", "Darbinieks", "Datums", "Sākts ", "Beigts",
                                   "Pasūt.Nr.", "Pasūt.dat.", "Pasūt.punkts", "Lapas veids"}));

    ASSERT_TRUE(sheets().locate("ISN", 602));
    // Sorting by agent key puts Jānis (2) first and Anna (3) last, so 601 ends the list while the
    // current row stays on 602.
    emit grid->titleClicked("AGENTS", 1);
    EXPECT_EQ(page->SortText(), "ISAGENTS,DATUMS,ISN");
    EXPECT_EQ(sheets().value("ISN").toInt(), 602);  // still on the same sheet
    EXPECT_EQ(sheets().value(sheets().rowCount() - 1, "ISN").toInt(), 601);  // Anna's key is 3
    // Clicking the TIME_START title leaves the sort text as it was, and that unchanged text is
    // what WindowClosing stores under lapas_order.
    emit grid->titleClicked("TIME_START", 3);
    EXPECT_EQ(page->SortText(), "ISAGENTS,DATUMS,ISN");
    page->WindowClosing();
    EXPECT_EQ(settings::ReadSettingString("lapas_order", {}), "ISAGENTS,DATUMS,ISN");
}

TEST_F(SheetList, ATitleClickKeepsTheSheetOnlyWhenNearTheTopOfTheNewOrder) {
    // 1 500 more sheets of this month; sheet 9000 comes first by key and
    // last by agent.
    db::Statement insert(db(),
                         "INSERT INTO O_SERVIS_IZP (ISN, ISAGENTS, ISKLIENT, DATU_VEIDS, DATUMS) "
                         "VALUES (:ISN, :AGENT, 10, 10, :DATUMS)");
    // Only sheet 9000 belongs to Anna (3); the other 1 499 are Jānis's, so sorted by agent 9000
    // falls about 1 500 rows down.
    for (int i = 0; i < 1500; ++i)
        insert.set("ISN", 9000 + i).set("AGENT", i == 0 ? 3 : 2).set("DATUMS", kToday).execute();
    db().defaultTransaction().commitRetaining();
    auto* grid = control<widgets::DbGrid>("dbgIzpLapas");
    // Sorted by order number, the NULL numbers come first and 9000 is the lowest key among them,
    // so it lies within the top ten rows.
    emit grid->titleClicked("PASUT_NR", 5);  // NULL numbers first, then by date and key
    ASSERT_TRUE(sheets().locate("ISN", 9000));
    ASSERT_LT(sheets().currentRow(), 10);

    emit grid->titleClicked("AGENTS", 1);
    // 9000 lies beyond data::kNearRows in the new order, so the cursor goes to the top and the
    // list stays partly fetched rather than reading up to it.
    EXPECT_EQ(sheets().currentRow(), 0);  // the list's top: 9000 is 1 500 rows down
    EXPECT_LE(sheets().rowCount(), data::kNearRows + sheets().pageSize());
    EXPECT_FALSE(sheets().allFetched());

    // A refresh that keeps the order finds the sheet wherever it is.
    sheets().last();
    const int lastKey = sheets().value("ISN").toInt();
    page->Refresh();
    EXPECT_EQ(sheets().value("ISN").toInt(), lastKey);
}

TEST_F(SheetList, TheFilterDialogsChoicesNarrowTheList) {
    // Each case starts from the whole of March with check dates the same; "a quote is only a
    // character" shows the typed order number is matched as text, finding no row.
    const struct {
        const char* name;
        std::function<void(QDialog&)> act;
        QList<int> expected;
    } cases[] = {
        {"day marks hidden",
         [](QDialog& d) { d.findChild<QRadioButton*>("rbLaikaIeraksti1")->setChecked(true); },
         {601, 602, 603}},
        {"a start time", [](QDialog& d) { d.findChild<QLineEdit*>("meNormNo")->setText("08:00"); },
         {601, 602, 604}},
        {"an end time", [](QDialog& d) { d.findChild<QLineEdit*>("meNormLidz")->setText("09:00"); },
         {601, 603, 604}},
        {"written out", [](QDialog& d) { d.findChild<QCheckBox*>("cbIzrFiltrs")->setChecked(true); },
         {601}},
        {"checked", [](QDialog& d) { d.findChild<QRadioButton*>("rbParbaude2")->setChecked(true); },
         {601}},
        {"order number as typed",
         [](QDialog& d) { d.findChild<QLineEdit*>("edPasutNr")->setText("A-7"); }, {602}},
        {"a request's number without its blanks",
         [](QDialog& d) { d.findChild<QLineEdit*>("edPasutNr")->setText("101"); }, {601}},
        {"a quote is only a character",
         [](QDialog& d) { d.findChild<QLineEdit*>("edPasutNr")->setText("x' OR '1'='1"); }, {}},
        {"agent and kind",
         [](QDialog& d) {
             auto* agent = d.findChild<widgets::DbLookupBox*>("dblcbDarbinieks");
             agent->setKeyValue(3);
             d.findChild<widgets::DbLookupBox*>("dblcbLapasVeids")->setKeyValue(12);
         },
         {601}},
        {"February", [](QDialog& d) {
             d.findChild<QDateEdit*>("deDatumsNo")->setDate(QDate(2024, 2, 1));
             d.findChild<QDateEdit*>("deDatumsLidz")->setDate(QDate(2024, 2, 29));
         },
         {605}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings::WriteSettingString("", "dat_no", "Filtrs");  // every case from a fresh store
        // Every stored name in the plain and the database-bound Filtrs section is overwritten with
        // an empty string so no case inherits another's choices.
        for (const QString& section : {QString("Filtrs"), settings::DatabaseSection("Filtrs")})
            for (const QString& name : settings::ReadSettingNames(section))
                settings::WriteSettingString("", name, section);
        page->Filter().ShowChoices([] {
            SheetFilter f;
            f.dateFrom = QDate(2024, 3, 1);
            f.dateTo = QDate(2024, 3, 31);
            f.checkFrom = f.dateFrom;
            f.checkTo = f.dateTo;
            f.dayMarks = -1;
            return f;
        }());
        ASSERT_TRUE(filterWith(c.act));
        EXPECT_EQ(listed(), c.expected);
        // The list's SQL must equal what SheetListSql builds from the dialog's stored choices and
        // the current sort, tying the dialog to the list builder.
        EXPECT_EQ(sheets().selectSql(),
                  SheetListSql(BuildSheetFilter(page->Filter().Choices()).text, page->SortText()));
    }
}

// "Atlikt" returns false and leaves the list as it is; the next Activate builds from the controls,
// and WindowClosing brings back the stored choices.
TEST_F(SheetList, AtliktChangesNothingNowButTheNextBuildUsesTheControls) {
    EXPECT_FALSE(filterWith(
        [](QDialog& d) { d.findChild<QLineEdit*>("edPasutNr")->setText("A-7"); }, "bbAtlikt"));
    EXPECT_EQ(listed(), (QList<int>{601, 602, 603, 604}));
    page->Activate();  // the page shown again
    EXPECT_EQ(listed(), (QList<int>{602}));
    // Closing the window brings back the stored choices.
    page->WindowClosing();
    page->Activate();
    EXPECT_EQ(listed(), (QList<int>{601, 602, 603, 604}));
}

TEST_F(SheetList, TheChoicesGoThroughTheSettingsStoreAndClearButtonsClear) {
    ASSERT_TRUE(filterWith([](QDialog& d) {
        d.findChild<widgets::DbLookupBox*>("dblcbKlients")->setKeyValue(11);
        d.findChild<widgets::DbLookupBox*>("dblcbDarbinieks")->setKeyValue(3);
        d.findChild<QLineEdit*>("meCelaNo")->setText("07:00");
        d.findChild<QLineEdit*>("meVirsLidz")->setText("20:00");
        d.findChild<QCheckBox*>("cbPasFiltrs")->setChecked(true);
        d.findChild<QCheckBox*>("cbIzmantotParbAtlasi")->setChecked(true);
        d.findChild<QDateEdit*>("deParbNo")->setDate(QDate(2024, 1, 2));
        d.findChild<QRadioButton*>("rbParbaude1")->setChecked(true);
        d.findChild<QRadioButton*>("rbLaikaIeraksti0")->setChecked(true);
        d.findChild<QLineEdit*>("edPasutNr")->setText("A-7");
    }));
    const SheetFilter stored = page->Filter().Choices();
    EXPECT_EQ(settings::ReadSettingString("cela_time_start", "Filtrs"), "07:00");
    // An untouched time is stored as the empty mask text "  :  ", not as an empty string.
    EXPECT_EQ(settings::ReadSettingString("norm_time_start", "Filtrs"), "  :  ");

    // A second dialog built on the same data loads the stored choices and must equal the first's.
    TServisaIzpFiltrs again(*data);
    EXPECT_EQ(again.Choices(), stored);

    // The clear buttons empty their choice and their pair of times.
    again.findChild<QToolButton*>("sbNodzestKlientu")->click();
    // The second time clear button empties times[1] and leaves times[2]'s end of 20:00.
    again.findChild<QToolButton*>("sbNodzestLaiku1")->click();
    EXPECT_EQ(again.Choices().client, -1);
    EXPECT_EQ(again.Choices().times[1], (TimeBounds{"", ""}));
    EXPECT_EQ(again.Choices().times[2].to, "20:00");

    // A stored client whose row is gone is cleared on loading.
    run("DELETE FROM N_AGENTS WHERE ISN = 3");
    // The agent lookup is reopened so it no longer holds row 3; loading then sets the agent to -1
    // while client 11 stays.
    data->N_AGENTS.reopen();
    TServisaIzpFiltrs third(*data);
    EXPECT_EQ(third.Choices().agent, -1);
    EXPECT_EQ(third.Choices().client, 11);
}

TEST_F(SheetList, AnOrderNumberTheDatabaseRefusesIsNeverRemembered) {
    const QList<int> thisMonth{601, 602, 603, 604};
    // The database refuses the order number with the CJK character, so the list opens on this
    // month, one message names fresh choices refused and pasut_nr is not stored.
    ASSERT_TRUE(filterWith([](QDialog& d) {
        d.findChild<QLineEdit*>("edPasutNr")->setText(QString::fromUtf8("A-7字"));
    }));
    ASSERT_TRUE(sheets().isOpen());
    EXPECT_EQ(listed(), thisMonth);
    ASSERT_EQ(dialogs.messages.size(), 1u) << qPrintable(dialogs.texts().join(" | "));
    EXPECT_TRUE(dialogs.lastText().startsWith(kit::FilterDialog::kFreshChoicesRefused));
    EXPECT_EQ(settings::ReadSettingString("pasut_nr", "Filtrs"), "");

    // Remembered from before, with a kind: dropped for the defaults, which
    // are stored, and the list opens with them.
    settings::WriteSettingString(QString::fromUtf8("😀"), "pasut_nr", "Filtrs");
    settings::WriteSettingInt(Apkope, "lapas_veids", settings::DatabaseSection("Filtrs"));
    page->WindowClosing();
    dialogs.messages.clear();
    page->Activate();
    ASSERT_TRUE(sheets().isOpen());
    EXPECT_EQ(listed(), thisMonth);
    ASSERT_EQ(dialogs.messages.size(), 1u) << qPrintable(dialogs.texts().join(" | "));
    EXPECT_TRUE(dialogs.lastText().startsWith(kit::FilterDialog::kStoredChoicesRefused));
    EXPECT_EQ(settings::ReadSettingString("pasut_nr", "Filtrs"), "");
    EXPECT_EQ(settings::ReadSettingInt("lapas_veids", settings::DatabaseSection("Filtrs")), -1);
    EXPECT_EQ(page->Filter().Choices(), DefaultSheetFilter(kToday));
    page->WindowClosing();
    dialogs.messages.clear();
    page->Activate();
    EXPECT_EQ(listed(), thisMonth);
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.lastText());
}

TEST_F(SheetList, OpeningOnOneSheetNarrowsTheListToItsDay) {
    // Opening on 603 narrows the list to that sheet's day, 2 March; an unknown key such as 999
    // returns false.
    ASSERT_TRUE(page->OpenOnSheet(603));
    EXPECT_EQ(sheets().value("ISN").toInt(), 603);
    EXPECT_EQ(listed(), (QList<int>{603}));
    EXPECT_FALSE(page->OpenOnSheet(999));
}

TEST_F(SheetList, TheNewUsersWalkThroughIsDrawn) {
    ASSERT_TRUE(data->O_SERVIS_PIET.locate("ISN", kRequest));
    page->MakeRouteSheet();
    // Work from the planned 09:00 for three hours, the drive there before it,
    // overtime in the evening and the drive back after it.
    type("edNormIlgums", "03:00");
    type("dbeTimeStartCela", "08:20");
    type("dbeTimeEndCela", "09:00");
    type("dbeTimeStartVirs", "18:00");
    type("edVirsIlgums", "01:30");
    type("edCelaVirsIlgums", "00:40");  // starts where the last period in order ends
    EXPECT_EQ(shown("dbeTimeEnd"), "12:00");
    EXPECT_EQ(shown("dbeTimeEndVirs"), "19:30");
    EXPECT_EQ(shown("dbeTimeStartCelaVirs"), "19:30");
    EXPECT_EQ(shown("dbeTimeEndCelaVirs"), "20:10");
    EXPECT_EQ(shown("edCelaIlgums"), "00:40");
    type("dbeIzpKm", "42");
    // Saving the route sheet sets the request's STATUSS to "Ir izpildīts.".
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(data->O_SERVIS_PIET.value("STATUSS").toString(), "Ir izpildīts.");
    const QImage image = page->grab().toImage();
    EXPECT_FALSE(image.isNull());
    // The grabbed image is saved only when DX_SCREENSHOT_DIR is set; otherwise the test only
    // checks the page renders.
    const QString folder = qEnvironmentVariable("DX_SCREENSHOT_DIR");
    if (!folder.isEmpty()) image.save(QDir(folder).filePath("sheet_page.png"));
}

}  // namespace
}  // namespace dx::service::test
