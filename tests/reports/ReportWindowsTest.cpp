// The selection builder, the report catalogue and the kilometre dialog
// driven through their objectNames on the fixture: choices become
// fragments, "Atskaite" previews the report, which is saved as a PDF and
// read back.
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
#include <QTest>
#include <QToolButton>

#include "ReportFixture.h"
#include "core/TData.h"
#include "report/Layout.h"
#include "reports/TAtlaseAtsk.h"
#include "reports/TAtskaites.h"
#include "reports/TKMIzlietojumsAtskaiteForm.h"
#include "support/QStringPrinter.h"
#include "widgets/Dialogs.h"
#include "widgets/ReportPreview.h"

using namespace dx;
using namespace dx::reports;
using dx::reports::test::kFrom;
using dx::reports::test::kTo;

namespace {

class ReportWindows : public dx::reports::test::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // The application uses a second connection to the same file, opened after the base SetUp
        // has committed the fixture rows.
        app.UseDatabase(file.connect());
        // Made after the rows are in, because the builder reads its lists when it is constructed;
        // the goods test remakes it for the same reason.
        builder = std::make_unique<TAtlaseAtsk>(app.Database(), false);
    }
    // Destroys the windows while the recorder and the connections still exist, the catalogue first
    // because it reaches the builder through its factory.
    void TearDown() override {
        catalogue.reset();
        builder.reset();
    }

    void openCatalogue() {
        // The factory dereferences `builder` on each call, so if a test remakes the builder, the
        // catalogue opens the new one.
        catalogue = std::make_unique<TAtskaites>(app, [this]() -> TAtlaseAtsk& { return *builder; });
        catalogue->show();
        // Both dates are set after show() and replace whatever period the catalogue opened with.
        catalogue->findChild<QDateEdit*>("DatumsNo")->setDate(kFrom);
        catalogue->findChild<QDateEdit*>("DatumsLidz")->setDate(kTo);
    }

    /// Chooses rows of a builder page by their names.
    void choose(SelectionPage page, const QStringList& names) {
        SelectionListPage* p = builder->Page(page);
        auto* tabs = builder->findChild<QTabWidget*>("PageControl1");
        // The page's tab is made current before its grid is searched, as a user would do.
        tabs->setCurrentWidget(p);
        // Each page's grid is found by "grid" plus the objectName of the page's setup.
        auto* grid = p->findChild<QTableWidget*>("grid" + p->Setup().objectName);
        ASSERT_NE(grid, nullptr);
        for (const QString& name : names) {
            // Each name must match exactly one cell; a missing or repeated name ends only this
            // helper through ASSERT, not the test, and the check goes on column 0 of the found
            // row, whichever column held the name.
            const auto found = grid->findItems(name, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << qPrintable(name);
            grid->item(found[0]->row(), 0)->setCheckState(Qt::Checked);
        }
    }

    /// Runs "Atskaite"; the preview's page texts go to `pages`, and with
    /// `pdf` set the preview saves itself there.
    QStringList preview(const std::function<void()>& click, const QString& pdf = {}) {
        QStringList texts;
        // Each dialog opened during `click` comes here; anything other than a ReportPreview fails
        // and is rejected.
        dialogs.onDialog = [&](QDialog& d) {
            auto* preview = qobject_cast<widgets::ReportPreview*>(&d);
            EXPECT_NE(preview, nullptr);
            if (!preview) return int(QDialog::Rejected);
            // Pages stay separate in the list, so a caller can join them or look at a single page.
            for (int p = 0; p < preview->document().pageCount(); ++p)
                texts << report::PageTexts(preview->document(), p);
            if (!pdf.isEmpty()) {
                dialogs.onSaveFile = [&](const QString&, const QString&) { return pdf; };
                preview->findChild<QAction*>("sbSaglabatPdf")->trigger();
            }
            return int(QDialog::Accepted);
        };
        click();
        return texts;
    }

    // Needs pdftotext on the PATH and waits at most 30000 ms; unlike the helper in the dialogs
    // tests, it does not check that the file exists, so callers assert that first.
    static QString pdfText(const QString& pdf) {
        QProcess text;
        text.start("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(text.waitForFinished(30000));
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    core::TData app;
    dx::test::ScopedSettings store;
    std::unique_ptr<TAtlaseAtsk> builder;
    std::unique_ptr<TAtskaites> catalogue;
    widgets::DialogRecorder dialogs;
};

TEST_F(ReportWindows, BuilderTurnsTheVisiblePagesChoicesIntoFragmentsWhenItCloses) {
    // Only the pages passed to ShowPages get tabs; choices on them become fragments when BitBtn1
    // closes the builder.
    builder->ShowPages({SelectionPage::Clients, SelectionPage::Agents, SelectionPage::OrderNumbers});
    builder->show();
    choose(SelectionPage::Clients, {"SIA Ābols"});
    choose(SelectionPage::Agents, {"Jānis Ērglis"});
    choose(SelectionPage::OrderNumbers, {"O'Hara-7"});
    builder->findChild<QPushButton*>("BitBtn1")->click();
    // 10 and 3 are the fixture's ISNs for the chosen client and agent.
    EXPECT_EQ(builder->Outputs().KlientsExpr(), " ISKLIENT=10 ");
    EXPECT_EQ(builder->Outputs().names(SelectionPage::Clients), "SIA Ābols");
    EXPECT_EQ(builder->Outputs().AgentsExpr(), " ISAGENTS=3 ");
    // The order number's apostrophe is doubled inside the SQL literal, as in 'O''Hara-7'.
    EXPECT_EQ(builder->Outputs().PasutNrExpr(), " O_SERVIS_IZP.PASUT_NR='O''Hara-7' ");
    // Every tab is hidden for the next caller; a hidden page keeps its output.
    auto* tabs = builder->findChild<QTabWidget*>("PageControl1");
    for (int i = 0; i < tabs->count(); ++i) EXPECT_FALSE(tabs->isTabVisible(i));
    builder->ShowPages({SelectionPage::Clients});
    builder->show();
    builder->findChild<QPushButton*>("BitBtn2")->click();  // "Atcelt visas atlases"
    EXPECT_EQ(builder->Outputs().KlientsExpr(), " ISKLIENT=10 ");  // not until it closes
    builder->findChild<QPushButton*>("BitBtn1")->click();
    // Once the builder is closed, the cleared client page gives an empty fragment, and the agents
    // page, hidden this time, keeps ISAGENTS=3.
    EXPECT_EQ(builder->Outputs().KlientsExpr(), "");
    EXPECT_EQ(builder->Outputs().AgentsExpr(), " ISAGENTS=3 ");
}

TEST_F(ReportWindows, ReverseSubgroupsAndQuickSearch) {
    builder->ShowPages({SelectionPage::Clients, SelectionPage::ClientGroups});
    builder->show();
    // Choosing client 12 and then reversing leaves every other client chosen and only 12 unchosen.
    choose(SelectionPage::Clients, {"Cits klients"});
    builder->Page(SelectionPage::Clients)->findChild<QPushButton*>("ReverssKlienti")->click();
    // Quick search: the prefix makes the row current, Enter chooses it.
    SelectionListPage* groups = builder->Page(SelectionPage::ClientGroups);
    builder->findChild<QTabWidget*>("PageControl1")->setCurrentWidget(groups);
    auto* search = groups->findChild<QLineEdit*>("shKlientuGrupas");
    QTest::keyClicks(search, "Ve");
    // "Ve" is a prefix of group 1's name, so group 1 becomes the current row; its name is in
    // column 1.
    EXPECT_EQ(groups->Grid()->item(groups->CurrentRow(), 1)->text(), "Veikali");
    // "Iezīmēt apakšgrupas": every group below, not the group itself.
    groups->ChooseSubgroups();
    builder->findChild<QPushButton*>("BitBtn1")->click();
    // Three of four (the database's own client "-" is the fourth).
    EXPECT_EQ(builder->Outputs().KlientsExpr(), " ISKLIENT NOT IN(12) ");
    // The names then list the left-out client after the "Nav :" prefix.
    EXPECT_EQ(builder->Outputs().names(SelectionPage::Clients), "Nav :,Cits klients");
    EXPECT_EQ(builder->Outputs().KlGrupaExpr(), " ISKLGRUPA IN(3,4) ");
}

// The goods page's quick search finds a goods item by any of its article
// codes or its name's beginning, without case; Enter chooses it.
TEST_F(ReportWindows, GoodsQuickSearchByAnyArticleCodeOrTheNamesBeginning) {
    db::Database& own = app.Database();
    // Row 60 has two article codes, ARTIKULS and ARTIKULS4, while row 61 has only one.
    db::Statement(own, "INSERT INTO N_KLPREC (ISN, GNOS, ARTIKULS, ARTIKULS4) VALUES (60, 'Svari', "
                       "'SV-1', 'EAN-4750')")
        .execute();
    db::Statement(own, "INSERT INTO N_KLPREC (ISN, GNOS, ARTIKULS) VALUES (61, 'Kases aparāts', "
                       "'KA-9')")
        .execute();
    // Committed before the builder is remade, so its reading of the lists sees both rows.
    own.defaultTransaction().commit();
    builder = std::make_unique<TAtlaseAtsk>(own, false);  // reads its lists as it is made
    builder->ShowPages({SelectionPage::Goods});
    builder->show();
    SelectionListPage* goods = builder->Page(SelectionPage::Goods);
    builder->findChild<QTabWidget*>("PageControl1")->setCurrentWidget(goods);
    // Open must succeed and find only the two new goods.
    ASSERT_TRUE(goods->Open());
    ASSERT_EQ(goods->RowCount(), 2);
    auto* search = goods->findChild<QLineEdit*>("shPreces");
    ASSERT_NE(search, nullptr);
    const auto current = [&] {
        // Column 2 holds the name; with no current row the item is null and an empty string is
        // returned.
        const QTableWidgetItem* item = goods->Grid()->item(goods->CurrentRow(), 2);
        return item ? item->text() : QString();
    };
    // Typed in lower case, the second article code still finds its row.
    QTest::keyClicks(search, "ean-4750");
    EXPECT_EQ(current(), "Svari");
    // Cleared between searches so that the next prefix starts from empty.
    search->clear();
    QTest::keyClicks(search, "kases");
    EXPECT_EQ(current(), "Kases aparāts");
    // Enter chooses the current row, which BitBtn1 then turns into the page's names.
    QTest::keyClick(search, Qt::Key_Return);
    builder->findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_EQ(builder->Outputs().names(SelectionPage::Goods), "Kases aparāts");
}

TEST_F(ReportWindows, CatalogueSummaryOfChosenClientsAndAgentSavedAsPdf) {
    openCatalogue();
    // Runs when m_pSBtnAtlase opens the builder: the choices are made while it is shown, and it is
    // accepted as with OK.
    dialogs.onDialog = [&](QDialog& d) {
        EXPECT_EQ(&d, builder.get());
        d.show();
        choose(SelectionPage::Clients, {"SIA Ābols", "Bērziņa skola"});
        choose(SelectionPage::Agents, {"Anna Kalniņa"});
        d.accept();
        return int(QDialog::Accepted);
    };
    catalogue->findChild<QPushButton*>("m_pSBtnAtlase")->click();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("summa.pdf");
    const QStringList texts = preview(
        [&] { catalogue->findChild<QPushButton*>("VeidotBitBtn")->click(); }, pdf);
    const QString all = texts.join("\n");
    EXPECT_TRUE(all.contains("LAIKA PATĒRIŅŠ PA KLIENTIEM (SUMMĀRĀ FORMA) 15.01.2024-10.03.2024"));
    // The heading lists the chosen clients joined by a comma.
    EXPECT_TRUE(all.contains("SIA Ābols,Bērziņa skola")) << qPrintable(all);
    EXPECT_FALSE(all.contains("Cits klients"));
    EXPECT_TRUE(all.contains("Anna Kalniņa"));
    EXPECT_FALSE(all.contains("Jānis Ērglis"));
    EXPECT_TRUE(all.contains("5:30"));  // 4:30 + 0:00 + 1:00
    // A missing PDF fails here and prints the texts of every recorded dialog.
    ASSERT_TRUE(QFile::exists(pdf)) << qPrintable(dialogs.texts().join(" | "));
    const QString shown = pdfText(pdf);
    // 0:30 is the travel of entry 1 (07:30-08:00), and 52 is the chosen agent's kilometres in the
    // period, 40+5+7 from entries 1, 3 and 4; entry 4, at 16:00 on the last day, still counts.
    for (const char* expected : {"SIA Testa", "Kopā klientam", "Kopā atskaitē", "4:30", "0:30",
                                 "5:30", "52"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected << qPrintable(shown);
}

TEST_F(ReportWindows, MonthlyFormRefusesAPeriodLongerThanTwelveMonths) {
    openCatalogue();
    // rgAtskaitesForma_2 picks the monthly form, which limits the period to twelve months.
    catalogue->findChild<QRadioButton*>("rgAtskaitesForma_2")->click();
    catalogue->findChild<QDateEdit*>("DatumsNo")->setDate({2024, 1, 1});
    // 01.01.2024 to 31.01.2025 spans thirteen months, so lblPeriodsGars shows and the report is
    // refused.
    catalogue->findChild<QDateEdit*>("DatumsLidz")->setDate({2025, 1, 31});
    EXPECT_TRUE(catalogue->findChild<QWidget*>("lblPeriodsGars")->isVisibleTo(catalogue.get()));
    EXPECT_FALSE(catalogue->VeidotBitBtnClick());
    EXPECT_TRUE(dialogs.lastText().startsWith("Periods ir garāks par 12 mēnešiem"));
    // Ending on 31.12.2024 makes exactly twelve months, so the note hides and the report is made.
    catalogue->findChild<QDateEdit*>("DatumsLidz")->setDate({2024, 12, 31});
    EXPECT_FALSE(catalogue->findChild<QWidget*>("lblPeriodsGars")->isVisibleTo(catalogue.get()));
    const QString all = preview([&] { EXPECT_TRUE(catalogue->VeidotBitBtnClick()); }).join("\n");
    EXPECT_TRUE(all.contains("LAIKA PATĒRIŅŠ PA KLIENTIEM (MĒNEŠU GRIEZUMĀ) 01.01.2024-31.12.2024"));
    // The period's last month, 12.2024, must appear in the pages.
    EXPECT_TRUE(all.contains("12.2024"));
    EXPECT_TRUE(all.contains("8:30"));  // 15.01-10.03 (6:30) with 14.01 and 11.03 (1:00 each)
}

TEST_F(ReportWindows, KilometreDialogForOneClientThenAllAgainSavedAsPdf) {
    TKMIzlietojumsAtskaiteForm form(app);
    form.show();
    form.findChild<QDateEdit*>("DatumsNo")->setDate(kFrom);
    form.findChild<QDateEdit*>("DatumsLidz")->setDate(kTo);
    auto* client = form.findChild<QComboBox*>("dblcbKlients");
    // Choosing a client narrows the first report to that client alone.
    client->setCurrentIndex(client->findText("SIA Ābols"));
    QString all = preview([&] { EXPECT_TRUE(form.AtskaiteClick()); }).join("\n");
    EXPECT_TRUE(all.contains("SIA Ābols"));
    EXPECT_FALSE(all.contains("Cits klients"));
    // SpeedButton1 clears the client, so the second report covers every client.
    form.findChild<QToolButton*>("SpeedButton1")->click();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("km.pdf");
    all = preview([&] { form.findChild<QPushButton*>("AtskaiteBitBtn")->click(); }, pdf).join("\n");
    EXPECT_TRUE(all.contains("Cits klients"));
    const QString shown = pdfText(pdf);
    // 64 is all kilometres of the period's work entries, 40+12+5+7; the rejected entry's 100 and
    // the entries outside the period are left out.
    for (const char* expected :
         {"KILOMETRU PATĒRIŅŠ PA KLIENTIEM (MĒNEŠU GRIEZUMĀ)", "1.2024", "3.2024", "Kopā :", "64",
          "52", "Bērziņa skola"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected << qPrintable(shown);
}

TEST_F(ReportWindows, OwnFormsOfTheMakerAgentsAndInvoicesSavedAsPdf) {
    // With this organisation name the catalogue shows its m_pPanelPelnaks panel.
    app.session().OrgName = "SIA Pelnaks";
    // An invoice of 30 for client 12 and agent 3 inside the period; run commits it before the
    // catalogue opens.
    run("INSERT INTO O_PAVOUT (ISN, ISKLIENT, ISAGENTS, DATUMS, KOPSUMMA)"
        " VALUES (1, 12, 3, '05.02.2024', 30)");
    openCatalogue();
    ASSERT_TRUE(catalogue->findChild<QWidget*>("m_pPanelPelnaks")->isVisibleTo(catalogue.get()));
    auto* zero = catalogue->findChild<QCheckBox*>("chbNullesStundas");
    // rgPelnakaAtskaitesForma_1 disables chbNullesStundas and leaves rgAtskaitesForma_0 unchecked.
    catalogue->findChild<QRadioButton*>("rgPelnakaAtskaitesForma_1")->click();
    EXPECT_FALSE(zero->isEnabled());
    EXPECT_EQ(catalogue->findChild<QRadioButton*>("rgAtskaitesForma_0")->isChecked(), false);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("agenti.pdf");
    QString all = preview([&] { EXPECT_TRUE(catalogue->VeidotBitBtnClick()); }, pdf).join("\n");
    EXPECT_TRUE(all.contains("LAIKA PATĒRIŅŠ PA DARBINIEKIEM 15.01.2024 - 10.03.2024"));
    const QString shown = pdfText(pdf);
    for (const char* expected :
         {"LAIKA PATĒRIŅŠ PA DARBINIEKIEM", "Anna Kalniņa", "Jānis Ērglis", "Janvāris", "Marts",
          "Kopā :", "Februāris", "31.01"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << expected << qPrintable(shown);

    // Hours with the invoice sums: the zero-hours box and the twelve-month note.
    catalogue->findChild<QRadioButton*>("rgPelnakaAtskaitesForma_0")->click();
    // Back on form 0 the zero-hours box is enabled again, and it is ticked.
    EXPECT_TRUE(zero->isEnabled());
    zero->setChecked(true);
    auto* note = catalogue->findChild<QWidget*>("lblPeriodsGars");
    // 01.02.2025 ends more than twelve months after 15.01.2024, so the note shows and the report
    // is refused.
    catalogue->findChild<QDateEdit*>("DatumsLidz")->setDate({2025, 2, 1});
    EXPECT_TRUE(note->isVisibleTo(catalogue.get()));
    EXPECT_FALSE(catalogue->VeidotBitBtnClick());
    EXPECT_TRUE(dialogs.lastText().startsWith("Periods ir garāks par 12 mēnešiem"));
    catalogue->findChild<QDateEdit*>("DatumsLidz")->setDate(kTo);
    EXPECT_FALSE(note->isVisibleTo(catalogue.get()));
    const QString pdf2 = dir.filePath("menesi.pdf");
    all = preview([&] { EXPECT_TRUE(catalogue->VeidotBitBtnClick()); }, pdf2).join("\n");
    // Client 12, whose only entry in the period starts and ends at 09:00, is listed with the box
    // ticked, and its invoice sum appears as 30.00.
    EXPECT_TRUE(all.contains("2. Cits klients")) << qPrintable(all);
    EXPECT_FALSE(all.contains("SIA Ābols"));
    const QString shown2 = pdfText(pdf2);
    for (const char* expected : {"(MĒNEŠU GRIEZUMĀ) 15.01.2024-10.03.2024", "1.2024", "Izr. pavadz.:",
                                 "stundas:", "30.00", "Cits klients"})
        EXPECT_TRUE(shown2.contains(QString::fromUtf8(expected))) << expected << qPrintable(shown2);
}

TEST_F(ReportWindows, KilometreDialogSaysAndRefusesAPeriodLongerThanTwelveMonths) {
    TKMIzlietojumsAtskaiteForm form(app);
    form.show();
    auto* note = form.findChild<QWidget*>("lblPeriodsGars");
    // 01.01.2024 to 31.12.2024 is twelve months and passes without the note; one more day, to
    // 01.01.2025, shows the note and the report is refused.
    form.findChild<QDateEdit*>("DatumsNo")->setDate({2024, 1, 1});
    form.findChild<QDateEdit*>("DatumsLidz")->setDate({2024, 12, 31});
    EXPECT_FALSE(note->isVisibleTo(&form));
    form.findChild<QDateEdit*>("DatumsLidz")->setDate({2025, 1, 1});
    EXPECT_TRUE(note->isVisibleTo(&form));
    EXPECT_FALSE(form.AtskaiteClick());
    EXPECT_TRUE(dialogs.lastText().startsWith("Periods ir garāks par 12 mēnešiem"));
}

}  // namespace
