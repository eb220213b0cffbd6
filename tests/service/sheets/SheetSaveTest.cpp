// Saving a sheet through the page: every check with its message and focus,
// the telephone consultation, a locked day, the request's status, the key,
// the remembered defaults and a database failure.
#include <QCheckBox>
#include <QComboBox>
#include <functional>

#include "SheetFixture.h"
#include "service/SheetFieldCombo.h"
#include "settings/SettingsStore.h"
#include "support/CommitRefusal.h"

namespace dx::service::test {
namespace {

using SheetSave = SheetFixture;

// Each case starts from a valid sheet and spoils one value; the save must then show exactly one
// error with its message and caption, move focus to the offending field and leave the sheet in
// editing.
TEST_F(SheetSave, EachCheckRefusesWithItsMessageAndFocus) {
    const struct {
        const char* name;
        std::function<void(SheetSave&)> spoil;
        const char* message;
        const char* focus;
    } cases[] = {
        {"no date", [](SheetSave& t) { t.type("dbeIzpDatums", ""); }, "Nav ievadīts datums !!!",
         "dbeIzpDatums"},
        {"no order date", [](SheetSave& t) { t.type("dbeIzpPasutDat", ""); },
         "Nav ievadīts pasūtījuma datums !!!", "dbeIzpPasutDat"},
        {"no agent",
         [](SheetSave& t) { t.control<widgets::DbLookupBox>("dblcbIzpAgents")->clearChoice(); },
         "Nav izvēlēts darbinieks !!!", "dblcbIzpAgents"},
        {"no kind",
         [](SheetSave& t) { t.control<widgets::DbLookupBox>("dblcbIzpVeids")->clearChoice(); },
         "Nav izvēlēts datu veids !!!", "dblcbIzpVeids"},
        {"no department",
         [](SheetSave& t) { t.control<widgets::DbLookupBox>("dblcbIzpNodala")->clearChoice(); },
         "Nav izvēlēta nodaļa !", "dblcbIzpNodala"},
        {"no description", [](SheetSave& t) { t.typeNotes("   "); },
         "Nav ievadīts darba apraksts !!!", "dbmIzpPiezimes"},
        {"no order number", [](SheetSave& t) { t.type("dbeIzpPasutNr", ""); },
         "Nav ievadīts Pasūtījuma Nr !!!", "dbeIzpPasutNr"},
        {"no order item", [](SheetSave& t) { t.type("dbeIzpPasutPunkts", " "); },
         "Nav ievadīts Pasūtījuma punkts !!!", "dbeIzpPasutPunkts"},
        {"a day's worth",
         [](SheetSave& t) {
             // 00:00 to 12:00 plus 12:00 to 24:00 makes 24 hours in total, which is refused as too
             // much, with focus on the normal duration field.
             t.type("dbeTimeStart", "00:00");
             t.type("dbeTimeEnd", "12:00");
             t.type("dbeTimeStartVirs", "12:00");
             t.type("dbeTimeEndVirs", "24:00");
         },
         "Sumarais laiks ir liels!", "edNormIlgums"},
        {"travel without its end", [](SheetSave& t) { t.type("dbeTimeStartCela", "07:00"); },
         "Ceļa laika periods jānorāda līdz galam!", "dbeTimeStartCela"},
        {"no time at all",
         [](SheetSave& t) {
             // An empty focus name means the focus after this refusal is not checked.
             t.type("dbeTimeStart", "");
             t.type("dbeTimeEnd", "");
         },
         "Kaut kāds laiks jānorāda!!!", ""},
        {"an hour past the day", [](SheetSave& t) { t.type("dbeTimeEnd", "25:00"); },
         "Nekorekts norm. laiks!", "dbeTimeEnd"},
        {"travel inside the work",
         [](SheetSave& t) {
             // The valid sheet's work runs from 10:05 to 11:05, so travel from 10:30 to 11:30
             // overlaps it.
             t.type("dbeTimeStartCela", "10:30");
             t.type("dbeTimeEndCela", "11:30");
         },
         "Norm. laiks nevar pārklāties ar ceļa laiku!", "dbeTimeStartCela"},
        {"negative kilometres", [](SheetSave& t) { t.type("dbeIzpKm", "-5"); },
         "Kilometri nevar but < 0!", "dbeIzpKm"},
    };
    for (const auto& c : cases) {
        // Labels any failure with the case's name, since every case runs in the one test.
        SCOPED_TRACE(c.name);
        startValidSheet();
        c.spoil(*this);
        // Focus is first moved away from the spoiled field, so that the focus check proves the
        // save itself moved it back.
        page->setFocus();
        // Cleared so that the single-message check counts only this save's dialogs.
        dialogs.messages.clear();
        EXPECT_FALSE(page->SaveSheet());
        ASSERT_EQ(dialogs.messages.size(), 1u) << qPrintable(dialogs.texts().join("\n"));
        EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.messages[0].caption, "Kļūda");
        if (*c.focus) {
            EXPECT_EQ(page->focusWidget()->objectName(), QString::fromUtf8(c.focus));
        }
        EXPECT_TRUE(sheets().isEditing());
        // Cancelling drops the unsaved insert, so the next case starts fresh and, as the final
        // count shows, nothing reaches the database.
        page->CancelSheet();
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_IZP").toInt(), 0);
}

// A new sheet begins with client 1, which the save refuses, with focus on the client search box.
TEST_F(SheetSave, ANewSheetNamesNoClientUntilOneIsChosen) {
    page->NewSheet();
    EXPECT_EQ(sheets().value("ISKLIENT").toInt(), 1);
    EXPECT_FALSE(page->SaveSheet());
    EXPECT_EQ(dialogs.lastText(), "Nav ievadīts klients !!!");
    EXPECT_EQ(page->focusWidget()->objectName(), "edIzpKlientaMekl");

    // The search box finds as the request page's: the first buyer whose name
    // begins with the text, in the Latvian order; an empty text the first
    // buyer; none found leaves no client.
    run("INSERT INTO N_KLIENT (ISN, GNOS) VALUES (5, 'Zeta')");  // no buyer
    run("INSERT INTO N_KLIENT (ISN, GNOS, PIRCEJS) VALUES (12, 'Ābele', 'T')");
    const struct {
        const char* typed;
        int client;
    } cases[] = {{"be", 11}, {"", 10}, {"ā", 12}, {"ze", 0}, {"x'%", 0}};
    auto* search = control<QLineEdit>("edIzpKlientaMekl");
    for (const auto& c : cases) {
        search->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(sheets().value("ISKLIENT").toInt(), c.client) << c.typed;
    }
}

// A row with FLAG 'T' locks the date that the valid sheet uses; the save is refused with focus on
// the date, and the day before then saves.
TEST_F(SheetSave, ALockedDayIsRefused) {
    run("INSERT INTO O_DIENAS_DX (ISN, DATUMS, FLAG) VALUES (GEN_ID(O_DIENAS_DXGEN, 1), "
        "'06.03.2024', 'T')");
    db().defaultTransaction().commitRetaining();
    startValidSheet();
    EXPECT_FALSE(page->SaveSheet());
    EXPECT_EQ(dialogs.lastText(), "Datums nav atļauts!");
    EXPECT_EQ(page->focusWidget()->objectName(), "dbeIzpDatums");
    type("dbeIzpDatums", "05.03.2024");
    EXPECT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
}

// Choosing the telephone kind writes its own name into the description, lets an empty description
// pass and sets the end to 10 minutes after the start, 10:05 to 10:15; the save also remembers
// that kind.
TEST_F(SheetSave, ATelephoneConsultationNeedsNoDescriptionAndLastsTenMinutes) {
    page->NewSheet();
    choose("dblcbIzpAgents", Janis);
    choose("dblcbIzpKlients", kClient);
    choose("dblcbIzpNodala", kDepartment);
    choose("dblcbIzpVeids", Telefons);
    // Closing the kind list on it writes the kind as the description.
    EXPECT_EQ(sheets().value("PIEZIMES").toString(), "Konsultācija pa telefonu");
    // An empty description is accepted for this kind, unlike the "no description" case of the
    // check table.
    typeNotes("");
    EXPECT_EQ(shown("dbeTimeStart"), "10:05");
    EXPECT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(scalar("SELECT TIME_END FROM O_SERVIS_IZP").toString(), "10:15");
    EXPECT_EQ(settings::ReadSettingInt("darb.v_kons.patel", settings::DatabaseSection({})), 1);
    EXPECT_EQ(settings::ReadSettingInt("darbibas_veids", settings::DatabaseSection({})),
              int(Telefons));

    // The next new sheet starts as one more consultation.
    page->NewSheet();
    EXPECT_EQ(sheets().value("DATU_VEIDS").toInt(), int(Telefons));
    EXPECT_EQ(shown("dbeTimeEnd"), "10:15");
    EXPECT_EQ(sheets().value("PIEZIMES").toString(), "Konsultācija pa telefonu");
    EXPECT_EQ(sheets().value("ISAGENTS").toInt(), int(Janis));
    EXPECT_EQ(sheets().value("ISNODALA").toInt(), kDepartment);
    EXPECT_EQ(sheets().value("PASUT_NR").toString(), "-");
    EXPECT_EQ(sheets().value("PASUT_DAT").toDate(), kToday);
}

// A route sheet copies the request: 09:00 plus the planned 1:45 ends at 10:45, and the order
// number is the request number padded on the left with spaces, as request numbers are stored.
TEST_F(SheetSave, ARouteSheetTakesTheRequestAndSavingMovesItsStatusOn) {
    ASSERT_TRUE(data->O_SERVIS_PIET.locate("ISN", kRequest));
    page->MakeRouteSheet();
    ASSERT_EQ(sheets().state(), data::DatasetState::Insert);
    EXPECT_EQ(shown("dbeTimeStart"), "09:00");
    EXPECT_EQ(shown("dbeTimeEnd"), "10:45");
    EXPECT_EQ(shown("edNormIlgums"), "01:45");
    EXPECT_EQ(sheets().value("ISAGENTS").toInt(), int(Janis));
    EXPECT_EQ(sheets().value("ISKLIENT").toInt(), kClient);
    EXPECT_EQ(sheets().value("PASUT_NR").toString(), "            101");
    EXPECT_EQ(sheets().value("PASUT_PUNKTS").toString(), "-");
    EXPECT_EQ(sheets().value("ISPARENT_FLAG").toString(), "SP");
    EXPECT_EQ(sheets().value("IZMGREVO").toInt(), 1);
    EXPECT_EQ(sheets().value("PIEZIMES").toString(), "Neiet printeris");
    EXPECT_EQ(control<QComboBox>("cmbIzpAdrese")->count(), 1);

    // Not finished this time.
    control<QCheckBox>("dbcbNavIzpild")->click();
    type("dbeIzpKm", "");
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(scalar("SELECT STATUSS FROM O_SERVIS_PIET WHERE ISN = 101").toString(),
              "Bija pildīts.");
    EXPECT_EQ(data->O_SERVIS_PIET.value("STATUSS").toString(), "Bija pildīts.");
    EXPECT_EQ(scalar("SELECT KM FROM O_SERVIS_IZP").toInt(), 0);

    // A second visit finishes the work; the new key comes from the database.
    page->MakeRouteSheet();
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(scalar("SELECT STATUSS FROM O_SERVIS_PIET WHERE ISN = 101").toString(),
              "Ir izpildīts.");
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT ISN) FROM O_SERVIS_IZP WHERE ISN > 0").toInt(), 2);
    // Committed: a second connection sees both.
    auto other = file.connect();
    // A separate connection sees only committed rows, so seeing both sheets proves that both saves
    // were committed.
    db::Statement count(*other, "SELECT COUNT(*) FROM O_SERVIS_IZP WHERE ISPARENT = 101");
    count.execute();
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 2);
    count.close();

    // A finished request gets no further route sheet.
    dialogs.messages.clear();
    // Once the request is finished, a new route sheet only shows a message and leaves the page out
    // of editing.
    page->MakeRouteSheet();
    EXPECT_EQ(dialogs.lastText(), "Pieteikums jau ir izpildīts!");
    EXPECT_FALSE(sheets().isEditing());
}

// The planned duration, in hours, is added to 09:00 and the result is wrapped to the day, e.g.
// 24000000001.5 h is 10^9 days plus 1.5 h, so 10:30, and 2147483648 leaves 8 after whole days, so
// 17:00.
TEST_F(SheetSave, ARouteSheetFromAnAbsurdPlannedDurationStillEndsWithinTheDay) {
    const struct {
        double duration;  // hours, as stored
        const char* end;  // after the planned 09:00, wrapped past midnight
    } cases[] = {
        {24000000001.5, "10:30"},  // a billion days, an hour and a half
        {2147483648.0, "17:00"},   // more hours than an int holds
        {-1000000000000.25, "16:45"},
        {1e300, "09:00"},
    };
    for (const auto& c : cases) {
        db::Statement update(db(), "UPDATE O_SERVIS_PIET SET PLAN_ILGUMS = :D WHERE ISN = 101");
        // Each case commits its duration and reopens the request dataset, so that the page reads
        // the new value.
        update.set("D", c.duration).execute();
        db().defaultTransaction().commitRetaining();
        data->O_SERVIS_PIET.reopen();
        ASSERT_TRUE(data->O_SERVIS_PIET.locate("ISN", kRequest));
        page->MakeRouteSheet();
        ASSERT_EQ(sheets().state(), data::DatasetState::Insert) << qPrintable(dialogs.lastText());
        EXPECT_EQ(shown("dbeTimeEnd"), c.end) << c.duration;
        // Cancelled so that the next case does not meet an open insert.
        page->CancelSheet();
    }
}

TEST_F(SheetSave, TheAddressAndPersonTakeAtMostTheirColumnsWidth) {
    startValidSheet();
    const struct {
        const char* name;
        const char* field;
        int width;  // ADRESE VARCHAR(60), PERSONA VARCHAR(30)
    } cases[] = {{"cmbIzpAdrese", "ADRESE", 60}, {"cmbIzpPersona", "PERSONA", 30}};
    for (const auto& c : cases) {
        auto* box = control<SheetFieldCombo>(c.name);
        // Ten characters past the column, e.g. 70 for the 60-wide address, so the cut is visible.
        const QString typed(c.width + 10, QChar('a'));
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), typed);
        EXPECT_EQ(sheets().value(c.field).toString(), typed.left(c.width)) << c.name;
        // An offered entry longer than the column: what fits is written.
        const QString entry(c.width + 5, QChar('b'));
        box->setChoices({entry});
        // Emitting activated(0) acts as if the first offered entry had been picked.
        emit box->activated(0);
        EXPECT_EQ(sheets().value(c.field).toString(), entry.left(c.width)) << c.name;
    }
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    // The address saved is the cut offered entry, because it was the last value written.
    EXPECT_EQ(scalar("SELECT ADRESE FROM O_SERVIS_IZP").toString(), QString(60, QChar('b')));
}

TEST_F(SheetSave, TheRememberedDefaultsAreWrittenWhenTheWindowCloses) {
    startValidSheet();
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    // The agent, the sheet kind and the department are only written out when the window closes.
    page->WindowClosing();
    EXPECT_EQ(settings::ReadSettingInt("isagents", settings::DatabaseSection({})), int(Janis));
    EXPECT_EQ(settings::ReadSettingInt("lapas_veids", settings::DatabaseSection({})), int(Remonts));
    EXPECT_EQ(settings::ReadSettingInt("last_lapas_nodala", settings::DatabaseSection({})),
              kDepartment);
}

// Another connection updates request 101 without committing and so holds its row; the save's
// status update fails straight away, and the sheet stays in insert with its values until that
// connection rolls back, after which the same save succeeds.
TEST_F(SheetSave, ADatabaseFailureKeepsTheSheetInEditingAndWritesNothing) {
    // Another user holds the request row: the status update fails at once.
    auto other = file.connect();
    db::Statement(*other, "UPDATE O_SERVIS_PIET SET PERSONA = 'Cits' WHERE ISN = 101").execute();
    ASSERT_TRUE(data->O_SERVIS_PIET.locate("ISN", kRequest));
    page->MakeRouteSheet();
    EXPECT_FALSE(page->SaveSheet());
    EXPECT_TRUE(dialogs.lastText().startsWith("Sistēmas kļūda: ")) << qPrintable(dialogs.lastText());
    EXPECT_EQ(sheets().state(), data::DatasetState::Insert);
    EXPECT_EQ(shown("dbeTimeEnd"), "10:45");
    other->defaultTransaction().rollback();

    ASSERT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_IZP").toInt(), 1);
}

TEST_F(SheetSave, ARefusedCommitKeepsTheSheetInEditingWithItsValuesAndWritesNothing) {
    // Any commit that would leave a sheet with this PERSONA value is refused.
    dx::test::RefuseCommitsWhen(
        db(), "EXISTS (SELECT 1 FROM O_SERVIS_IZP WHERE PERSONA = 'ATTEIKT')");
    startValidSheet();
    sheets().setValue("PERSONA", "ATTEIKT");
    // Tying the sheet to the request makes the save update the request's status as well, so the
    // refusal must undo both.
    sheets().setValue("ISPARENT", kRequest);
    sheets().setValue("ISPARENT_FLAG", "SP");

    EXPECT_FALSE(page->SaveSheet());
    EXPECT_TRUE(dialogs.lastText().startsWith("Sistēmas kļūda: ")) << qPrintable(dialogs.lastText());
    EXPECT_EQ(sheets().state(), data::DatasetState::Insert);
    EXPECT_EQ(sheets().value("PERSONA").toString(), "ATTEIKT");
    EXPECT_EQ(sheets().value("PIEZIMES").toString(), "Nomainīts toneris");
    EXPECT_EQ(shown("dbeTimeEnd"), "11:05");
    // Neither the sheet nor the request's status reached the database.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_IZP").toInt(), 0);
    EXPECT_EQ(scalar("SELECT STATUSS FROM O_SERVIS_PIET WHERE ISN = 101").toString(), "Nav izpildīts");

    // Once the value is mended the same sheet saves.
    sheets().setValue("PERSONA", "Pēteris");
    ASSERT_TRUE(page->SaveSheet()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM O_SERVIS_IZP").toInt(), 1);
}

// Ticking transport sets the percentage to 100; typing "0" clears the box, and then typing "5"
// after it gives "05", which is read as 5 and ticks the box again.
TEST_F(SheetSave, TheTransportBoxAndPercentageFollowEachOther) {
    startValidSheet();
    control<QCheckBox>("dbcbRekTransp")->click();
    EXPECT_EQ(sheets().value("TRANS_PROC").toDouble(), 100.0);
    auto* percent = control<QComboBox>("cmbIzpTransProc");
    percent->lineEdit()->selectAll();
    QTest::keyClicks(percent->lineEdit(), "0");
    EXPECT_EQ(sheets().value("REK_TRANSP").toInt(), 0);
    QTest::keyClicks(percent->lineEdit(), "5");
    EXPECT_EQ(sheets().value("REK_TRANSP").toInt(), 1);
    EXPECT_EQ(sheets().value("TRANS_PROC").toDouble(), 5.0);
}

}  // namespace
}  // namespace dx::service::test
