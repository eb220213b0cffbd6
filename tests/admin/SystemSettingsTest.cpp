// The system settings window on a real database: save and read back, the
// bold marks in the fields, a database without the settings row, and
// closing with unsaved changes.
#include <QCheckBox>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "../clients/RegisterFixture.h"
#include "admin/TSistemasIestatijumiForm.h"
#include "admin/logic/SystemSettings.h"
#include "core/Organisation.h"
#include "core/TypedYears.h"
#include "util/Clock.h"

namespace dx::admin::test {
namespace {

using clients::test::RegisterFixture;

// Each test starts a fresh database through RegisterFixture and then opens the window; withRow
// decides whether N_ISI2 keeps its settings row, which the first save must otherwise create.
class Settings : public RegisterFixture {
protected:
    void Open(bool withRow) {
        // Header 2 is given its bold mark '1' and the other columns values that the save must
        // leave untouched.
        if (withRow)
            // A new database holds its one settings row already.
            Start({"UPDATE N_ISI2 SET DX_HEADER_2 = 'Cienījamie klienti', DX_HEADER_2_IZCELT = '1', "
                   "ISIBLOKDIENAS_DX = 7, SERVIS_MAIL = 'serviss@firma.lv'"});
        else
            Start({"DELETE FROM N_ISI2"});
        form = std::make_unique<TSistemasIestatijumiForm>(app);
        form->show();
    }
    QPlainTextEdit* Text(const QString& name) { return child<QPlainTextEdit>(form.get(), name); }
    QCheckBox* Mark(const QString& name) { return child<QCheckBox>(form.get(), name); }
    void Click(const QString& name) { child<QPushButton>(form.get(), name)->click(); }
    // committed() reads what another transaction can see, so a value shows up here only after the
    // window's save has committed.
    QVariant Committed(const QString& column) {
        return committed("SELECT " + column + " FROM N_ISI2");
    }

    std::unique_ptr<TSistemasIestatijumiForm> form;
};

// Header 2 starts with mark '1' and shows bold; clicking its mark turns it plain and stores "0",
// while footer 5 goes the other way. The untouched DX_HEADER_1_IZCELT is stored as "0" rather than
// left null.
TEST_F(Settings, ShowsBoldMarksAndSavesAndReadsBack) {
    Open(true);
    EXPECT_EQ(child<QTabWidget>(form.get(), "PageControl1")->currentIndex(), 0);
    EXPECT_EQ(Text("DX_HEADER_2")->toPlainText(), "Cienījamie klienti");
    EXPECT_TRUE(Mark("DX_HEADER_2_IZCELT")->isChecked());
    EXPECT_TRUE(Text("DX_HEADER_2")->font().bold());
    EXPECT_FALSE(Text("DX_HEADER_1")->font().bold());
    // Browsing: only "&Labot".
    EXPECT_TRUE(child<QPushButton>(form.get(), "btLabot")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(form.get(), "btSaglabat")->isEnabled());
    EXPECT_FALSE(Mark("DX_FOOTER_5_IZCELT")->isEnabled());

    // Before btLabot the marks are disabled, so editing must be started first or the clicks below
    // do nothing.
    Click("btLabot");
    Text("DX_FOOTER_5")->setPlainText("Ar cieņu,\nfirma");
    Mark("DX_FOOTER_5_IZCELT")->click();
    EXPECT_TRUE(Text("DX_FOOTER_5")->font().bold());
    Mark("DX_HEADER_2_IZCELT")->click();
    EXPECT_FALSE(Text("DX_HEADER_2")->font().bold());
    Text("MAIL_TEXT_UZTUR_KLIENTAM")->setPlainText("<ORGNOS>: <NUMURS>");
    Click("btSaglabat");
    EXPECT_FALSE(form->Editing());

    // The CAST gives committed() a VARCHAR value that compares as a plain string.
    EXPECT_EQ(Committed("CAST(DX_FOOTER_5 AS VARCHAR(100))").toString(), "Ar cieņu,\nfirma");
    EXPECT_EQ(Committed("DX_FOOTER_5_IZCELT").toString(), "1");
    EXPECT_EQ(Committed("DX_HEADER_2_IZCELT").toString(), "0");
    EXPECT_EQ(Committed("DX_HEADER_1_IZCELT").toString(), "0");
    EXPECT_EQ(Committed("CAST(MAIL_TEXT_UZTUR_KLIENTAM AS VARCHAR(100))").toString(),
              "<ORGNOS>: <NUMURS>");
    // The row's other settings stay.
    EXPECT_EQ(Committed("ISIBLOKDIENAS_DX").toInt(), 7);
    EXPECT_EQ(Committed("SERVIS_MAIL").toString(), "serviss@firma.lv");

    // A second window built from the database shows the saved text and sets the bold font from the
    // saved mark, so both come from the stored row, not from the first form.
    TSistemasIestatijumiForm again(app);
    again.show();
    EXPECT_EQ(again.findChild<QPlainTextEdit*>("DX_FOOTER_5")->toPlainText(), "Ar cieņu,\nfirma");
    EXPECT_TRUE(again.findChild<QPlainTextEdit*>("DX_FOOTER_5")->font().bold());
}

TEST_F(Settings, DatabaseWithoutRowGetsOneOnFirstSave) {
    Open(false);
    EXPECT_EQ(Text("DX_HEADER_1")->toPlainText(), "");
    Click("btLabot");
    Text("DX_HEADER_1")->setPlainText("Piedāvājums");
    Click("btSaglabat");
    // No message is shown: the missing row is created quietly, and COUNT stays 1 after the second
    // save, so later saves update it.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_ISI2").toInt(), 1);
    EXPECT_EQ(Committed("CAST(DX_HEADER_1 AS VARCHAR(100))").toString(), "Piedāvājums");
    // A second save writes the same row.
    Click("btLabot");
    Text("DX_HEADER_1")->setPlainText("Otrais");
    Click("btSaglabat");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM N_ISI2").toInt(), 1);
    EXPECT_EQ(Committed("CAST(DX_HEADER_1 AS VARCHAR(100))").toString(), "Otrais");
}

TEST_F(Settings, ClosingWithChangesAsksAndCancelDiscards) {
    Open(true);
    Click("btLabot");
    Text("DX_HEADER_3")->setPlainText("Atcelts");
    // btAtcelt puts back the value read from the database, so header 3 returns to empty.
    Click("btAtcelt");
    EXPECT_EQ(Text("DX_HEADER_3")->toPlainText(), "");

    Click("btLabot");
    Text("DX_HEADER_3")->setPlainText("Nesaglabāts");
    // dialogs.answers queues the fake dialog's replies; false to the save question closes the
    // window without writing, so the column stays null.
    dialogs.answers = {false};
    Click("btAizvert");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Sistēmas iestatījumi ir mainīti. Saglabāt izmaiņas?");
    EXPECT_TRUE(Committed("DX_HEADER_3").isNull());
    EXPECT_FALSE(form->isVisible());

    form->show();
    Click("btLabot");
    Text("DX_HEADER_3")->setPlainText("Saglabāts");
    dialogs.answers = {true};
    // Escape takes the same path as closing, and the answer true saves before the window hides.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(Committed("CAST(DX_HEADER_3 AS VARCHAR(100))").toString(), "Saglabāts");
    EXPECT_FALSE(form->isVisible());

    // Nothing changed: no question.
    dialogs.messages.clear();
    form->show();
    Click("btLabot");
    // Entering edit mode and changing nothing does not count as a change, so no question is asked.
    form->close();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(form->isVisible());
}

// "Rekvizīti": the currency the printouts name (EUR until set; never empty)
// and the organisation's details, in the program's own settings.
TEST_F(Settings, TheCurrencyAndTheOrganisationsDetailsAreSavedForThePrintouts) {
    // An empty currency is refused: the form stays editing and switches PageControl1 to the
    // currency's page. After a valid value, the save writes VALUTA into DX_IESTATIJUMI and the
    // details that ReadOrganisation returns.
    Open(true);
    QLineEdit* currency = child<QLineEdit>(form.get(), "edValuta");
    EXPECT_EQ(currency->text(), "EUR");
    EXPECT_TRUE(currency->isReadOnly());
    Click("btLabot");
    currency->clear();
    Click("btSaglabat");
    EXPECT_TRUE(form->Editing());
    EXPECT_EQ(dialogs.lastText(), "Laukam \"Valūta\" jābūt vērtībai.");
    EXPECT_EQ(child<QTabWidget>(form.get(), "PageControl1")->currentWidget(),
              currency->parentWidget());
    currency->setText("USD");
    child<QLineEdit>(form.get(), "edRegNr")->setText("40003123456");
    child<QLineEdit>(form.get(), "edPvnKods")->setText("LV40003123456");
    child<QLineEdit>(form.get(), "edBanka")->setText("AS Banka, HABALV22");
    child<QLineEdit>(form.get(), "edKonts")->setText("LV12HABA0000000000001");
    Click("btSaglabat");
    EXPECT_FALSE(form->Editing()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(committed("SELECT VERTIBA FROM DX_IESTATIJUMI WHERE ATSLEGA = 'VALUTA'").toString(),
              "USD");
    // A separate connection sees only committed data, so it proves the details reached the
    // database.
    auto other = file.connect();
    const core::Organisation org = core::ReadOrganisation(*other);
    EXPECT_EQ(org.currency, "USD");
    EXPECT_EQ(org.regNr, "40003123456");
    EXPECT_EQ(org.vatNr, "LV40003123456");
    EXPECT_EQ(org.bank, "AS Banka, HABALV22");
    EXPECT_EQ(org.account, "LV12HABA0000000000001");
}

// The years a typed date may fall in: 2000 to 2099 until set, refused when
// they cannot be, kept for the database and taken by this session at once
// and by another at its login.
TEST_F(Settings, TheYearsOfTypedDatesAreASettingOfTheDatabase) {
    // 2050 to 2040 is refused because the first year exceeds the last; 1990 to 2030 is accepted.
    // ReadTypedDate in this process then takes 1995 as a date and 2031 as YearOutside, so the
    // session uses the new years at once.
    Open(true);
    auto* first = child<QSpinBox>(form.get(), "seGadiNo");
    auto* last = child<QSpinBox>(form.get(), "seGadiLidz");
    EXPECT_EQ(std::pair(first->value(), last->value()), std::pair(2000, 2099));
    Click("btLabot");
    first->setValue(2050);
    last->setValue(2040);
    Click("btSaglabat");
    EXPECT_TRUE(form->Editing());
    EXPECT_EQ(dialogs.lastText(), "Ievadāmo datumu pirmais gads nevar būt lielāks par pēdējo gadu.");
    first->setValue(1990);
    last->setValue(2030);
    Click("btSaglabat");
    EXPECT_FALSE(form->Editing()) << qPrintable(dialogs.lastText());
    EXPECT_EQ(util::ReadTypedDate("1", "2", "1995").kind, util::TypedDate::Kind::Date);
    EXPECT_EQ(util::ReadTypedDate("1", "2", "2031").kind, util::TypedDate::Kind::YearOutside);
    auto other = file.connect();
    EXPECT_EQ(core::ReadTypedYears(*other), (util::AcceptedYears{1990, 2030}));
    // The typed years are process-wide, so they are reset here to leave later tests with the
    // defaults.
    util::SetTypedYears({});
}

// A database not brought to this version has no table for them: the window
// shows the defaults, saves the rest and names the preparing command.
TEST_F(Settings, DetailsOnADatabaseNotPreparedForThemNameThePreparingCommand) {
    // With DX_IESTATIJUMI dropped, the window still shows EUR. The save commits the N_ISI2 part
    // but stays editing with a message naming the preparing command, so the failing part does not
    // undo the other.
    Start({"DROP TABLE DX_IESTATIJUMI"});
    form = std::make_unique<TSistemasIestatijumiForm>(app);
    form->show();
    EXPECT_EQ(child<QLineEdit>(form.get(), "edValuta")->text(), "EUR");
    Click("btLabot");
    Text("DX_HEADER_1")->setPlainText("Piedāvājums");
    child<QLineEdit>(form.get(), "edValuta")->setText("USD");
    Click("btSaglabat");
    EXPECT_TRUE(form->Editing());
    EXPECT_TRUE(dialogs.lastText().contains("dorvinex-db prepare"))
        << qPrintable(dialogs.lastText());
    EXPECT_EQ(committed("SELECT CAST(DX_HEADER_1 AS VARCHAR(100)) FROM N_ISI2").toString(),
              "Piedāvājums");
}

TEST_F(Settings, WithoutTheRightNoEdit) {
    Open(true);
    // In group 03 only the first flag is T, while the settings right is the second flag ("03_FTFF"
    // in the users tests); btLabot therefore refuses with one message.
    app.session().RightsMatrix.ParseRights("03_TFFF", false);
    Click("btLabot");
    EXPECT_FALSE(form->Editing());
    ASSERT_EQ(dialogs.messages.size(), 1u);
}

// The box writes KODETAS_PAROLES as soon as it is clicked, without btSaglabat.
TEST_F(Settings, TheWarehousePasswordSettingSwitchesAtOnceAndOffClearsTheCodedPasswords) {
    Open(true);
    QCheckBox* box = Mark("cbNoliktavasParoles");
    // A database create made: prepared, the setting off.
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_EQ(committed("SELECT KODETAS_PAROLES FROM DX_DATUBAZE").toString(), "T");
    // Committing here lets the later committed() checks see both the box's write and the PASWORD
    // values set by run().
    app.Database().defaultTransaction().commit();
    run("UPDATE O_USERS SET PASWORD = 'X'");
    app.Database().defaultTransaction().commit();

    // Off asks first; "Nē" leaves it on.
    dialogs.answers = {false};
    // The answer false puts the box back to checked and leaves "T"; only true stores "F" and
    // clears PASWORD for every user.
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(committed("SELECT KODETAS_PAROLES FROM DX_DATUBAZE").toString(), "T");
    dialogs.answers = {true};
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(committed("SELECT KODETAS_PAROLES FROM DX_DATUBAZE").toString(), "F");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_USERS WHERE PASWORD IS NOT NULL").toInt(), 0);
}

// Without DX_DATUBAZE the box cannot be switched, and its tooltip names the preparing command
// instead.
TEST_F(Settings, TheWarehousePasswordSettingIsDisabledOnADatabaseNotPrepared) {
    Start({"DROP TABLE DX_DATUBAZE"});
    form = std::make_unique<TSistemasIestatijumiForm>(app);
    form->show();
    EXPECT_FALSE(Mark("cbNoliktavasParoles")->isEnabled());
    EXPECT_TRUE(Mark("cbNoliktavasParoles")->toolTip().contains("dorvinex-db prepare"));
}

}  // namespace
}  // namespace dx::admin::test

namespace dx::admin::test {
namespace {

// With the clock fixed, a backup 47 hours old keeps the usual colour. One 48 hours and one minute
// old turns red, as does having no backup at all.
TEST_F(Settings, TheLastBackupIsShownToTheAdministratorInTheWarningColourWhenOlderThanTwoDays) {
    const util::FixedClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    Open(true);
    auto* label = child<QLabel>(form.get(), "lbPedejaKopija");
    const QColor usual = form->palette().color(QPalette::WindowText);
    struct Case {
        const char* backup;  // the row's time, or none
        const char* shown;
        bool warning;
    };
    for (const Case& c : {Case{nullptr, "Pārbaudītu rezerves kopiju nav", true},
                          Case{"2026-03-08 10:00", "08.03.2026 10:00", false},
                          Case{"2026-03-07 08:59", "07.03.2026 08:59", true}}) {
        SCOPED_TRACE(c.shown);
        // Each case starts from an empty DX_KOPIJAS, so only that case's row decides the label;
        // the commit and Reload make the window read it again.
        run("DELETE FROM DX_KOPIJAS");
        if (c.backup)
            run(QString("INSERT INTO DX_KOPIJAS (ISN, LAIKS, FAILS, IZMERS) VALUES "
                        "(1, '%1', '/var/backups/dorvinex/a.fbk.gz', 1000)")
                    .arg(c.backup));
        app.Database().defaultTransaction().commit();
        form->Reload();
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->text().contains(QString::fromUtf8(c.shown)))
            << qPrintable(label->text());
        EXPECT_EQ(label->palette().color(QPalette::WindowText),
                  c.warning ? QColor(Qt::red) : usual);
    }
    // Not the administrator: the backups are not shown.
    app.session().RightsMatrix.ParseRights("03_TFFF", false);
    form->Reload();
    EXPECT_FALSE(label->isVisible());
}

}  // namespace
}  // namespace dx::admin::test
