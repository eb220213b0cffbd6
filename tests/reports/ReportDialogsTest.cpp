// The dialogs of the client, request and contract reports driven through
// their objectNames: their choices, their messages, and the preview saved
// as a PDF and read back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "ClientFixture.h"
#include "core/TData.h"
#include "kit/Navigation.h"
#include "report/Layout.h"
#include "reports/ClientReportDialogs.h"
#include "reports/TAtlaseAtsk.h"
#include "reports/TAtskPieteikumiForm.h"
#include "reports/TfmLigAtlase.h"
#include "reports/logic/ContractsReport.h"
#include "service/TServisaPietFiltrs.h"
#include "settings/SettingsStore.h"
#include "support/QStringPrinter.h"
#include "util/Clock.h"
#include "widgets/Dialogs.h"
#include "widgets/ReportPreview.h"

using namespace dx;
using namespace dx::reports;

namespace {

// Runs the client report dialogs on the ClientFixture database and answers each dialog through the
// recorder, so no window waits for a user; tests that fix the clock depend on TearDown to reset
// it.
class ReportDialogs : public dx::reports::test::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // The application gets its own connection to the fixture's database file, opened only
        // after the base SetUp has provided `file`.
        app.UseDatabase(file.connect());
    }
    // Undoes the util::Clock::set that several tests make, so a fixed time does not carry into the
    // next test.
    void TearDown() override { util::Clock::reset(); }

    /// Runs `click`; the preview's page texts are returned, and with `pdf`
    /// set the preview saves itself there. `shown` counts the previews.
    QString preview(const std::function<void()>& click, const QString& pdf = {}) {
        QStringList texts;
        // The recorder hands each dialog opened during `click` to this hook and takes its return
        // value as the dialog's result; anything other than a ReportPreview fails the check and is
        // rejected, so a stray message box never counts as a preview.
        dialogs.onDialog = [&](QDialog& d) {
            auto* preview = qobject_cast<widgets::ReportPreview*>(&d);
            EXPECT_NE(preview, nullptr);
            if (!preview) return int(QDialog::Rejected);
            // Only previews are counted, so a test can compare `shown` before and after a refused
            // report.
            ++shown;
            // Each page's texts are read before saving; they are joined with newlines on return,
            // so one contains() search covers the whole report.
            for (int p = 0; p < preview->document().pageCount(); ++p)
                texts << report::PageTexts(preview->document(), p);
            if (!pdf.isEmpty()) {
                // Answers the save-file question with `pdf`, so triggering sbSaglabatPdf writes
                // there without a file chooser.
                dialogs.onSaveFile = [&](const QString&, const QString&) { return pdf; };
                preview->findChild<QAction*>("sbSaglabatPdf")->trigger();
            }
            return int(QDialog::Accepted);
        };
        // Every dialog appears inside this call; afterwards `texts` holds all previews shown
        // during it, or nothing if the report was refused.
        click();
        return texts.join("\n");
    }

    QString pdfText(const QString& pdf) {
        // A missing file fails here and prints every recorded dialog text, which shows any message
        // produced in place of the save.
        EXPECT_TRUE(QFile::exists(pdf)) << qPrintable(dialogs.texts().join(" | "));
        QProcess text;
        // Needs the pdftotext tool on the PATH; -layout keeps each row's columns on one line and
        // "-" sends the text to standard output.
        text.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(text.waitForFinished(30000));
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    // Each expected piece is checked on its own, so a failure names the missing piece and prints
    // the whole text.
    static void expectTexts(const QString& texts, std::initializer_list<const char*> expected) {
        for (const char* e : expected)
            EXPECT_TRUE(texts.contains(QString::fromUtf8(e))) << e << "\n" << qPrintable(texts);
    }

    // Selects by the exact, case-sensitive shown text, which is the findText default; the ASSERTs
    // end only this helper, not the calling test, so after a failed choice the box is unchanged
    // and later checks still run.
    static void choose(QComboBox* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << qPrintable(text);
        box->setCurrentIndex(index);
    }

    core::TData app;
    dx::test::ScopedSettings store;
    widgets::DialogRecorder dialogs;
    // Removed with its files when the fixture is destroyed, so each test's PDFs go away with it.
    QTemporaryDir dir;
    // Counts previews across the whole test and is never reset between `preview` calls.
    int shown = 0;
};

TEST_F(ReportDialogs, PersonsOverTheYearsEndByHobbySavedAsPdf) {
    // With the clock on 10.03.2024 the dialog opens on that whole month, 01.03.2024 to 31.03.2024.
    util::Clock::set(QDateTime(QDate{2024, 3, 10}, QTime(10, 0)));
    TKl_IntAtlAtsk form(app);
    form.show();
    EXPECT_EQ(form.findChild<QDateEdit*>("DatumsNo")->date(), QDate(2024, 3, 1));
    EXPECT_EQ(form.findChild<QDateEdit*>("DatumsLidz")->date(), QDate(2024, 3, 31));
    EXPECT_TRUE(form.findChild<QRadioButton*>("rgKartot_2")->isChecked());
    auto* hobby = form.findChild<QComboBox*>("cbHobbijs");
    // Three hobbies are offered and none is chosen, so the first report is not narrowed by hobby.
    EXPECT_EQ(hobby->count(), 3);
    EXPECT_EQ(hobby->currentIndex(), -1);
    // The period crosses a year end, from 20.12.2024 to 10.01.2025.
    form.findChild<QDateEdit*>("DatumsNo")->setDate({2024, 12, 20});
    form.findChild<QDateEdit*>("DatumsLidz")->setDate({2025, 1, 10});
    const QString pdf = dir.filePath("personas.pdf");
    QString texts = preview([&] { form.findChild<QPushButton*>("btVeidot")->click(); }, pdf);
    // Checks the order of the two people in the listing as well as their presence.
    EXPECT_LT(texts.indexOf("Pēteris Ozols"), texts.indexOf("Anna O'Neil")) << qPrintable(texts);
    expectTexts(pdfText(pdf), {"Firmas nosaukums", "Pēteris Ozols", "25.12.1975", "Anna O'Neil",
                               "O'Brien klubs"});
    // Choosing a hobby narrows the next report to the people who have it.
    choose(hobby, "Šahs");
    // VeidotClick is called directly rather than through btVeidot, and it must return true.
    texts = preview([&] { EXPECT_TRUE(form.VeidotClick()); });
    EXPECT_TRUE(texts.contains("Pēteris Ozols"));
    EXPECT_FALSE(texts.contains("Anna O'Neil"));
    // sbDzestHobiju clears the hobby again, so the next report is narrowed by the chosen client
    // alone.
    form.findChild<QToolButton*>("sbDzestHobiju")->click();
    choose(form.findChild<QComboBox*>("cbKlient"), "Bērziņa skola");
    texts = preview([&] { EXPECT_TRUE(form.VeidotClick()); });
    EXPECT_TRUE(texts.contains("Anna O'Neil"));
    EXPECT_FALSE(texts.contains("Pēteris Ozols"));
}

TEST_F(ReportDialogs, PassiveClientsRefuseADaysTextAndListByAgent) {
    // The clock fixes today as 11.03.2024, which becomes the default end date.
    util::Clock::set(QDateTime(QDate{2024, 3, 11}, QTime(10, 0)));
    TPasKlAtlaseForm form(app);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Atskaite par pasīviem klientiem");
    EXPECT_EQ(form.findChild<QDateEdit*>("DatumsLidz")->date(), QDate(2024, 3, 11));
    EXPECT_EQ(form.findChild<QLineEdit*>("edPeriods")->text(), "30");
    // A period with a trailing letter is refused with a message and no preview, so `shown` stays
    // 0.
    form.findChild<QLineEdit*>("edPeriods")->setText("30d");
    EXPECT_FALSE(form.AtskaiteClick());
    EXPECT_EQ(dialogs.lastText(), "Periodam jābūt veselam dienu skaitam.");
    EXPECT_EQ(shown, 0);
    form.findChild<QLineEdit*>("edPeriods")->setText("30");
    // With an agent chosen, one client appears in the report and another does not.
    choose(form.findChild<QComboBox*>("cmbAgents"), "Jānis Ērglis");
    const QString pdf = dir.filePath("pasivie.pdf");
    const QString texts =
        preview([&] { form.findChild<QPushButton*>("btAtskaite")->click(); }, pdf);
    EXPECT_TRUE(texts.contains("SIA Ābols"));
    EXPECT_FALSE(texts.contains("Cits klients"));
    // The heading's start lies 30 days before 11.03.2024: eleven days back reach the leap day
    // 29.02.2024, and nineteen more reach 10.02.2024.
    expectTexts(pdfText(pdf), {"Atskaite par pasīviem klientiem", "No: 10.02.2024 līdz: 11.03.2024",
                               "Bērziņa skola", "SIA Ābols"});
}

TEST_F(ReportDialogs, ClientActivitiesAskForAClientAndSayWhenEmpty) {
    // With the clock on 31.01.2024 the period defaults to that month, ending today.
    util::Clock::set(QDateTime(QDate{2024, 1, 31}, QTime(10, 0)));
    TAtskKlients form(app);
    form.show();
    EXPECT_EQ(form.findChild<QDateEdit*>("DatumsNo")->date(), QDate(2024, 1, 1));
    EXPECT_EQ(form.findChild<QDateEdit*>("DatumsLidz")->date(), QDate(2024, 1, 31));
    // With no client chosen the report is refused with a message.
    EXPECT_FALSE(form.AtskaiteClick());
    EXPECT_EQ(dialogs.lastText(), "Nav izvēlēts klients!");
    choose(form.findChild<QComboBox*>("cmbDBKlients"), "Bērziņa skola");
    // A client with nothing in the period gets the empty-report message and, like the refusal
    // above, no preview.
    EXPECT_FALSE(form.AtskaiteClick());
    EXPECT_EQ(dialogs.lastText(), "Atskaite ir tukša!");
    EXPECT_EQ(shown, 0);
    choose(form.findChild<QComboBox*>("cmbDBKlients"), "SIA Ābols");
    const QString pdf = dir.filePath("klients.pdf");
    preview([&] { form.findChild<QPushButton*>("btAtskaite")->click(); }, pdf);
    EXPECT_EQ(shown, 1);
    // The PDF heading joins the client's name with both default dates.
    expectTexts(pdfText(pdf), {"Darbības ar klientu SIA Ābols no 01.01.2024 līdz 31.01.2024",
                               "Pieteikums", "Piedāvājums", "Jānis Ērglis", "13:00-14:00"});
}

TEST_F(ReportDialogs, ClientsAndAgentsOfTheBuilderSelectionAndContractBoxes) {
    // The session's organisation name decides whether the builder's contract boxes take effect, as
    // the last check shows with a different name.
    app.session().OrgName = "SIA Pelnaks";
    // The form reaches the builder only through this factory, so the test can check and steer the
    // very dialog it opens.
    TAtlaseAtsk builder(app.Database(), true);
    TfmKlAgenti form(app, [&]() -> TAtlaseAtsk& { return builder; });
    form.show();
    // Runs when m_pBtnAtlase opens the builder: the builder is shown before its page checks,
    // chbApk_dat is ticked, and it is accepted as a user's OK would be.
    dialogs.onDialog = [&](QDialog& d) {
        EXPECT_EQ(&d, &builder);
        d.show();
        EXPECT_TRUE(builder.IsPageVisible(SelectionPage::Clients));
        EXPECT_FALSE(builder.IsPageVisible(SelectionPage::OrderNumbers));
        builder.ContractBox("chbApk_dat")->setChecked(true);
        d.accept();
        return int(QDialog::Accepted);
    };
    form.findChild<QPushButton*>("m_pBtnAtlase")->click();
    const QString pdf = dir.filePath("agenti.pdf");
    const QString texts =
        preview([&] { form.findChild<QPushButton*>("VeidotBitBtn")->click(); }, pdf);
    // With chbApk_dat ticked, one client is listed and the other is left out.
    EXPECT_TRUE(texts.contains("Bērziņa skola"));
    EXPECT_FALSE(texts.contains("SIA Ābols"));
    expectTexts(pdfText(pdf), {"Klientu saraksts ar to aģentiem", "Prim. aģents", "Bērziņa skola",
                               "Jānis Ērglis"});
    // For another organisation the contract boxes count nothing.
    app.session().OrgName = "SIA Cita";
    // The builder is not reopened, so its ticked box still applies; under the other organisation
    // name the client left out above is listed again.
    EXPECT_TRUE(preview([&] { EXPECT_TRUE(form.AtskaiteClick()); }).contains("SIA Ābols"));
}

TEST_F(ReportDialogs, RequestsOfTheFilterRejectedOnlyUnderNoraidits) {
    TAtskPieteikumiForm form(app);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Atskaite par pieteikumiem");
    // The first kind of report is preselected, and the second can still be picked.
    EXPECT_TRUE(form.findChild<QRadioButton*>("VeidsRG_0")->isChecked());
    EXPECT_TRUE(form.findChild<QRadioButton*>("VeidsRG_1")->isEnabled());
    // A reference into the form's own filter dialog; changing it later steers the next report
    // without reopening the dialog.
    service::TServisaPietFiltrs& filter = form.Filter();
    // The default filter for 10.01.2024 covers 01.01.2024 to 31.01.2024, as the PDF heading below
    // shows.
    service::RequestFilter f = service::DefaultRequestFilter({2024, 1, 10});
    // "&Atlase/Kārtošana" shows the filter; its "Atlasīt" applies the choices.
    dialogs.onDialog = [&](QDialog& d) {
        EXPECT_EQ(&d, &filter);
        // The choices are set on the dialog itself before bbAtlasit, so they take the same path as
        // a user's.
        filter.SetFilter(f);
        d.findChild<QPushButton*>("bbAtlasit")->click();
        return int(QDialog::Accepted);
    };
    form.findChild<QPushButton*>("m_pBtnAtlase")->click();
    // Applying the filter alone writes no settings, so the dat_no key under PietFiltrs is still
    // empty.
    EXPECT_EQ(settings::ReadSettingString("dat_no", "PietFiltrs"), "");
    const QString pdf = dir.filePath("pieteikumi.pdf");
    QString texts = preview([&] { form.findChild<QPushButton*>("VeidotBitBtn")->click(); }, pdf);
    expectTexts(pdfText(pdf), {"ATSKAITE PAR PIETEIKUMIEM (Serviss)", "01.01.2024 - 31.01.2024",
                               "Kase nedarbojas", "Ir izpildīts.", "Nav izpildīts", "SIA Testa"});
    EXPECT_FALSE(texts.contains("             12"));
    // Once a report has read its rows with them, the applied choices are stored.
    EXPECT_EQ(settings::ReadSettingString("dat_no", "PietFiltrs"), "01.01.2024");
    // Switching only the status to rejected keeps the January period and leaves just the client of
    // the rejected request.
    f.status = service::StatusRejected;
    filter.SetFilter(f);
    texts = preview([&] { EXPECT_TRUE(form.VeidotClick()); });
    expectTexts(texts, {"Noraidīts", "Bērziņa skola"});
    EXPECT_FALSE(texts.contains("SIA Ābols"));
    // A default filter for 10.06.2023 selects a period with no requests, so the report is refused
    // with the empty message and no preview; `before` is needed because `shown` counts across the
    // whole test.
    f = service::DefaultRequestFilter({2023, 6, 10});
    filter.SetFilter(f);
    const int before = shown;
    EXPECT_FALSE(form.VeidotClick());
    EXPECT_EQ(dialogs.lastText(), "Atskaite ir tukša!!!");
    EXPECT_EQ(shown, before);
}

TEST_F(ReportDialogs, ContractsStartFromStoredChoicesAndStoreTheirOwn) {
    const kit::Navigation noCalls;
    // With the clock on 14.02.2024, the first-use period is February of a leap year, ending on the
    // 29th.
    util::Clock::set(QDateTime(QDate{2024, 2, 14}, QTime(10, 0)));
    {
        // First use: the month, no box chosen, no sort item.
        TfmLigAtlase first(app, noCalls);
        EXPECT_EQ(first.Choices(), (ContractChoices{{2024, 2, 1}, {2024, 2, 29}, -1, -1, -1, -1}));
    }
    // A stored client that has since been deleted leaves its box empty.
    StoreContractChoices({{2024, 2, 1}, {2024, 2, 29}, 999, 50, -1, ContractsByTerm});
    TfmLigAtlase form(app, noCalls);
    form.show();
    const ContractChoices c = form.Choices();
    // Client 999 is not in the database, so the form drops it to -1, while the stored goods 50
    // stays chosen.
    EXPECT_EQ(c.client, -1);
    EXPECT_EQ(c.goods, 50);
    EXPECT_EQ(form.findChild<QComboBox*>("cmbIekarta")->currentText(), "Kases aparāts");
    // The stored sort ContractsByTerm shows as rgSort_1, and the settings read back below hold
    // sort 1.
    EXPECT_TRUE(form.findChild<QRadioButton*>("rgSort_1")->isChecked());
    EXPECT_FALSE(form.findChild<QPushButton*>("btIekarta")->isEnabled());
    const QString pdf = dir.filePath("ligumi.pdf");
    const QString texts =
        preview([&] { form.findChild<QPushButton*>("btAtskaite")->click(); }, pdf);
    // Sorted by term, K-1 comes before K-2, and S-1 stays out while goods 50 is chosen.
    EXPECT_LT(texts.indexOf("K-1"), texts.indexOf("K-2"));
    EXPECT_FALSE(texts.contains("S-1"));
    expectTexts(pdfText(pdf), {"Atskaite par līgumiem 01.02.2024-29.02.2024", "Kases aparāts", "K-1",
                               "K-2", "01.02.2024", "L-3"});
    // Making the report stored the choices: the client under the database's own section of
    // LigAtskFiltrs, and the sort under the plain section.
    EXPECT_EQ(settings::ReadSettingInt("isklient", settings::DatabaseSection("LigAtskFiltrs")), -1);
    EXPECT_EQ(settings::ReadSettingInt("sort", "LigAtskFiltrs"), 1);
    // Clearing the goods lets S-1 into the next report and stores -1 for isdetala.
    form.findChild<QToolButton*>("sbClearIekarta")->click();
    EXPECT_TRUE(preview([&] { EXPECT_TRUE(form.AtskaiteClick()); }).contains("S-1"));
    EXPECT_EQ(settings::ReadSettingInt("isdetala", settings::DatabaseSection("LigAtskFiltrs")), -1);
}

TEST_F(ReportDialogs, ContractsGoodsButtonTakesTheCataloguesChoice) {
    // Only goodsCatalogue is set; it reads `answer` by reference, so a change takes effect on the
    // next click.
    kit::Navigation navigation;
    int answer = 50;
    navigation.goodsCatalogue = [&answer](int department, bool serialMode) {
        // The form must open the catalogue for department 0 and not in serial mode.
        EXPECT_EQ(department, 0);
        EXPECT_FALSE(serialMode);
        return kit::GoodsChoice{answer, -1, 0};
    };
    TfmLigAtlase form(app, navigation);
    form.show();
    // The goods choice is cleared first, and btIekarta must then be enabled before it is clicked.
    form.findChild<QToolButton*>("sbClearIekarta")->click();
    auto* pick = form.findChild<QPushButton*>("btIekarta");
    ASSERT_TRUE(pick->isEnabled());
    pick->click();
    EXPECT_EQ(form.Choices().goods, 50);
    EXPECT_EQ(form.findChild<QComboBox*>("cmbIekarta")->currentText(), "Kases aparāts");
    // Closing the browser without a choice keeps the box as it was.
    answer = 0;
    pick->click();
    // An answer of 0 leaves the earlier choice, goods 50, in place.
    EXPECT_EQ(form.Choices().goods, 50);
}

}  // namespace
