// The offers' windows through the navigation calls the sales window uses, on
// the fixture: the offer texts over the sheet dataset, the offer and request
// printouts, the warehouse order window and a list's printout.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QAction>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTableWidget>

#include "OffersFixture.h"
#include "core/TData.h"
#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "kit/Navigation.h"
#include "offers/OffersWindows.h"
#include "offers/TRealizIzpSetHeaderFooterForm.h"
#include "offers/TUzGrevoPasutijumi.h"
#include "report/Layout.h"
#include "schema/OwnSettings.h"
#include "shell/WindowRegistry.h"
#include "support/QStringPrinter.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/ReportPreview.h"

using namespace dx;
using namespace dx::offers;

namespace {

// Builds the SET list for the sheet's twenty offer-text columns: HEADER_1 to HEADER_5 and FOOTER_1
// to FOOTER_5, each with its _IZCELT flag. Every column is assigned from prefix plus its own name;
// with ":" the first two come out as "HEADER_1 = :HEADER_1, HEADER_1_IZCELT = :HEADER_1_IZCELT".
QString Columns(const QString& prefix) {
    QStringList c;
    for (const char* part : {"HEADER", "FOOTER"})
        for (int i = 1; i <= 5; ++i) {
            c << QStringLiteral("%1_%2").arg(part).arg(i);
            c << QStringLiteral("%1_%2_IZCELT").arg(part).arg(i);
        }
    // name is a reference, so each entry is rewritten in the list itself before the join.
    for (QString& name : c) name = name + " = " + prefix + name;
    return c.join(", ");
}

// Runs the offers' windows on an application object that has its own connection to the fixture's
// database and administrator rights; the tests reach the windows only through navigation's entry
// points.
class OffersWindows : public dx::offers::test::OffersFixture {
protected:
    void SetUp() override {
        OffersFixture::SetUp();
        // This connection is separate from the fixture's db. It sees the fixture rows because run
        // committed each one, and writes through either connection show on the other only after a
        // commit.
        app.UseDatabase(file.connect());
        app.session().IsAdmin = true;
        app.session().RightsMatrix.ParseRights({}, true);
        // Sets the navigation entry points (offerTexts, offerPrintout, warehouseOrder and the
        // rest) that the tests below call.
        RegisterOffersWindows(app, windows, navigation);
    }

    /// The sheet list as the sales window keeps it: the sheet's row, written
    /// back by its own save.
    std::unique_ptr<data::Dataset> sheetDataset() {
        // The dataset is opened on app's connection; tests read back through other connections to
        // see what was committed.
        auto sheet = std::make_unique<data::Dataset>(app.Database(), "O_REALIZ_IZP");
        sheet->setSelectSql("SELECT * FROM O_REALIZ_IZP WHERE ISN = 20");
        sheet->setRefreshSql("SELECT * FROM O_REALIZ_IZP WHERE ISN = :ISN");
        // Only the twenty offer-text columns are written, and the row is found by the key it had
        // when read (:OLD_ISN).
        sheet->setModifySql("UPDATE O_REALIZ_IZP SET " + Columns(":") + " WHERE ISN = :OLD_ISN");
        sheet->setKeyFields({"ISN"});
        sheet->open();
        return sheet;
    }

    /// Runs `call`; a preview's page texts are returned.
    QStringList previewTexts(const std::function<void()>& call) {
        QStringList texts;
        // The handler fails the test and rejects on any dialog other than a preview; otherwise it
        // gathers the texts of every page, in page order.
        dialogs.onDialog = [&](QDialog& d) {
            auto* preview = qobject_cast<widgets::ReportPreview*>(&d);
            EXPECT_NE(preview, nullptr);
            if (!preview) return int(QDialog::Rejected);
            for (int p = 0; p < preview->document().pageCount(); ++p)
                texts << report::PageTexts(preview->document(), p);
            return int(QDialog::Accepted);
        };
        call();
        return texts;
    }

    // Counts order headers in O_PASPAV through the fixture's own connection, not app's.
    int orders() { return scalar(*db, "SELECT COUNT(*) FROM O_PASPAV").toInt(); }

    core::TData app;
    dx::test::ScopedSettings store;
    // Declared before windows, owner is built before the registry that takes its address, and it
    // is destroyed after it.
    QWidget owner;
    shell::WindowRegistry windows{&owner};
    kit::Navigation navigation;
    widgets::DialogRecorder dialogs;
};

TEST_F(OffersWindows, OfferTextsChangeTheSheetBeingEditedAndItsSaveWritesThem) {
    auto sheet = sheetDataset();
    // Editing first leaves the dialog's controls open; the viewed-sheet test below finds them
    // disabled.
    sheet->edit();
    bool shown = false;
    dialogs.onDialog = [&](QDialog& d) {
        shown = true;
        auto* header2 = d.findChild<QComboBox*>("cmbGalvene2");
        auto* memo2 = d.findChild<QPlainTextEdit*>("memGalvene2");
        auto* memo1 = d.findChild<QPlainTextEdit*>("memGalvene1");
        auto* bold1 = d.findChild<QCheckBox*>("cbGalvene1Izcelt");
        EXPECT_TRUE(header2 && memo2 && memo1 && bold1);
        if (!header2 || !memo2 || !memo1 || !bold1) return int(QDialog::Rejected);
        // The five templates of the system settings, in their order.
        EXPECT_EQ(header2->count(), 5);
        // Index 1 holds the text the fixture set as DX_HEADER_2 in N_ISI2.
        EXPECT_EQ(header2->itemText(1), "Cenas ar PVN");
        // The memo starts from the sheet's HEADER_1, and its bold font comes from HEADER_1_IZCELT
        // '1'.
        EXPECT_EQ(memo1->toPlainText(), "Piedāvājums printeriem");
        EXPECT_TRUE(memo1->font().bold());
        EXPECT_TRUE(header2->isEnabled());
        EXPECT_FALSE(memo2->isReadOnly());
        header2->setCurrentIndex(1);
        // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice,
        // so the signal is emitted by hand to copy the template into the memo.
        emit header2->activated(1);
        EXPECT_EQ(memo2->toPlainText(), "Cenas ar PVN");
        // Clicking the highlight box clears it, and the sheet then holds "0" in HEADER_1_IZCELT.
        bold1->click();
        EXPECT_FALSE(memo1->font().bold());
        d.findChild<QPushButton*>("btAizvert")->click();
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(navigation.offerTexts);
    navigation.offerTexts(*sheet);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(sheet->isEditing());
    EXPECT_EQ(sheet->value("HEADER_2").toString(), "Cenas ar PVN");
    EXPECT_EQ(sheet->value("HEADER_1_IZCELT").toString(), "0");
    // Nothing is written until the sheet is saved.
    auto second = file.connect();
    // The second connection sees only committed data; HEADER_2 was never set by the fixture, so
    // null here means the dialog wrote nothing.
    EXPECT_TRUE(scalar(*second, "SELECT HEADER_2 FROM O_REALIZ_IZP WHERE ISN = 20").isNull());
    data::WriteRecord(*sheet);
    EXPECT_EQ(scalar(*second, "SELECT HEADER_2 FROM O_REALIZ_IZP WHERE ISN = 20").toString(),
              "Cenas ar PVN");
    EXPECT_EQ(scalar(*second, "SELECT HEADER_1_IZCELT FROM O_REALIZ_IZP WHERE ISN = 20").toString(),
              "0");
}

TEST_F(OffersWindows, OfferTextsOverAViewedSheetChangeNothing) {
    auto sheet = sheetDataset();
    dialogs.onDialog = [&](QDialog& d) {
        auto* footer1 = d.findChild<QComboBox*>("cmbKajene1");
        auto* memo = d.findChild<QPlainTextEdit*>("memKajene2");
        EXPECT_TRUE(footer1 && memo);
        if (!footer1 || !memo) return int(QDialog::Rejected);
        EXPECT_EQ(memo->toPlainText(), "Piedāvājums derīgs 30 dienas");
        EXPECT_FALSE(footer1->isEnabled());
        EXPECT_TRUE(memo->isReadOnly());
        EXPECT_FALSE(d.findChild<QCheckBox*>("cbKajene2Izcelt")->isEnabled());
        emit footer1->activated(0);  // even a choice that gets through
        return int(QDialog::Accepted);
    };
    navigation.offerTexts(*sheet);
    // FOOTER_1 stays null as in the fixture, and the sheet is not put into edit mode.
    EXPECT_FALSE(sheet->isEditing());
    EXPECT_TRUE(sheet->value("FOOTER_1").isNull());
}

TEST_F(OffersWindows, OfferPrintoutWithAndWithoutTheTotal) {
    // Sheet 20 holds the printer at 10 × 2 = 20.00 under "Printeri" and the toner at 5 × 1 = 5.00
    // under "Piederumi", each group with its own Kopā, and 25.00 overall; the second argument
    // shows or hides the overall total.
    const QStringList with = previewTexts([&] { navigation.offerPrintout(20, true); });
    for (const char* text :
         {"Brīvības iela 1, Rīga", "Tel.: 67000000", "e-pasts: birojs@testa.lv", "SIA Ābols",
          "Pēteris Ozols", "Piedāvājums printeriem", "Printeri", "Kopā: 20.00", "Kopā: 5.00",
          "Pavisam KOPĀ:", "25.00", "Piedāvājums derīgs 30 dienas"})
        EXPECT_TRUE(with.contains(QString::fromUtf8(text))) << text;
    // Saved as PDF from the preview, the totals read back as printed.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("piedavajums.pdf");
    // The save-file question is answered with a path in the temporary directory, and the preview's
    // PDF action is triggered instead of reading the pages.
    dialogs.onSaveFile = [&](const QString&, const QString&) { return pdf; };
    dialogs.onDialog = [&](QDialog& d) {
        d.findChild<QAction*>("sbSaglabatPdf")->trigger();
        return int(QDialog::Accepted);
    };
    navigation.offerPrintout(20, true);
    QProcess text;
    // Needs pdftotext on the PATH. -layout keeps label and value on one line and "-" sends the
    // text to standard output, so \s+ in the regex allows the spacing between them.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QRegularExpression("Kopā: 20\\.00")));
    EXPECT_TRUE(printed.contains(QRegularExpression("Pavisam KOPĀ:\\s+25\\.00")))
        << qPrintable(printed);

    const QStringList without = previewTexts([&] { navigation.offerPrintout(20, false); });
    // Without the total only the overall line goes; the group totals stay.
    EXPECT_TRUE(without.contains("Kopā: 5.00"));
    EXPECT_FALSE(without.contains("Pavisam KOPĀ:"));
    EXPECT_FALSE(without.contains("25.00"));
    // A sheet that is not there prints nothing.
    dialogs.onDialog = [](QDialog&) {
        ADD_FAILURE() << "a preview of nothing";
        return int(QDialog::Rejected);
    };
    // No sheet 999 exists: the handler above fails the test if a preview opens, and the recorder's
    // last message carries the empty-report text.
    navigation.offerPrintout(999, true);
    EXPECT_EQ(dialogs.lastText(), "Atskaite ir tukša!");
}

// The amount's column names the currency of the system settings, EUR until
// one is set, as the offer's own footer texts do.
TEST_F(OffersWindows, OfferNamesTheCurrencyOfTheSystemSettings) {
    const auto amountTitle = [&] {
        // Returns the first page text starting with "Summa", or an empty string if there is none.
        for (const QString& t : previewTexts([&] { navigation.offerPrintout(20, true); }))
            if (t.startsWith("Summa")) return t;
        return QString();
    };
    EXPECT_EQ(amountTitle(), "Summa\nar PVN (EUR)");
    db::Database& own = app.Database();
    // Written and committed on app's connection; the next printout shows USD, so the setting is
    // read again for each printout.
    data::WriteAndCommit(own, [&] { schema::WriteOwnSettings(own, {{"VALUTA", "USD"}}); });
    EXPECT_EQ(amountTitle(), "Summa\nar PVN (USD)");
}

TEST_F(OffersWindows, WarehouseOrderWindowWritesOnceAndAsksBeforeASecondOrder) {
    // The answers to "Izveidot atkal?": no, then yes.
    dialogs.answers = {false, true};
    auto press = [&](const QStringList& expectRows) {
        // expectRows is copied because onDialog stays set after this call of press returns.
        dialogs.onDialog = [&, expectRows](QDialog& d) {
            auto* grid = d.findChild<QTableWidget*>("grdPreces");
            EXPECT_NE(grid, nullptr);
            if (!grid) return int(QDialog::Rejected);
            QStringList rows;
            for (int r = 0; r < grid->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < grid->columnCount(); ++c) cells << grid->item(r, c)->text();
                rows << cells.join(" | ");
            }
            EXPECT_EQ(rows, expectRows);
            d.findChild<QPushButton*>("btSaglabat")->click();
            // The recorder gets the dialog's own result after the save click.
            return d.result();
        };
        navigation.warehouseOrder(5, 1);
    };
    // Request 1 in department 5 gives the printer at 2 + 1 = 3 and 11.80 against stock 5, and the
    // toner at 6 and 5.90 against stock 3 + 4 = 7. The columns are goods, quantity, price and
    // stock; the paper and the free-text line do not appear.
    const QStringList rows{"Printeris | 3 | 11.80 | 5", "Tonera kasete | 6 | 5.90 | 7"};
    press(rows);
    EXPECT_EQ(dialogs.lastText(),
              "Pasūtījums izveidots !!!\nKlients=SIA Ābols\nDatums=14.06.2024\nNumurs=7");
    EXPECT_EQ(orders(), 1);
    press(rows);
    EXPECT_EQ(dialogs.lastText(), "Pasūtījums ir jau izveidots! Izveidot atkal?");
    EXPECT_EQ(orders(), 1);
    press(rows);
    EXPECT_EQ(orders(), 2);
    // Short of stock: refused at once, without asking about a second order.
    run("UPDATE O_DETALAS SET SKAITS = 9 WHERE ISN = 3");
    const size_t before = dialogs.messages.size();
    press({"Printeris | 3 | 11.80 | 5", "Tonera kasete | 9 | 5.90 | 7"});
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_TRUE(dialogs.lastText().startsWith(
        "Pasūtīto preču skaits ir lielāks nekā esošais atlikums! Pasūtījums nevar izveidot"));
    EXPECT_EQ(orders(), 2);
}

TEST_F(OffersWindows, WarehouseOrderRefusedForShortStockAndWithoutTheRight) {
    dialogs.onDialog = [&](QDialog& d) {
        d.findChild<QPushButton*>("btSaglabat")->click();
        return int(QDialog::Rejected);
    };
    // Request 2 asks for 6 printers against a stock of 5.
    navigation.warehouseOrder(5, 2);
    EXPECT_TRUE(dialogs.lastText().startsWith(
        "Pasūtīto preču skaits ir lielāks nekā esošais atlikums! Pasūtījums nevar izveidot"));
    app.session().IsAdmin = false;
    // With only this right string, request 1's order is still refused even though it has enough
    // stock; at least one message appears and neither call leaves an order.
    app.session().RightsMatrix.ParseRights("01_TTFF", false);  // no "new" right of sales
    const size_t before = dialogs.messages.size();
    navigation.warehouseOrder(5, 1);
    EXPECT_GT(dialogs.messages.size(), before);
    EXPECT_EQ(orders(), 0);
}

TEST_F(OffersWindows, SalesRequestPrintout) {
    // The texts are request 1's own fields, the two agents by name, and the firm's name, address
    // and phone/fax lines from N_ISI joined by newlines.
    const QStringList texts = previewTexts([&] { navigation.salesRequestPrintout(1); });
    for (const char* text :
         {"Pieteikums realizācijas daļai", "SIA Ābols", "Ābeļu iela 3", "29000000", "Pēteris",
          "14.06.2024", "10:15", "Anna Kalniņa", "Jānis Ērglis", "20.06.2024", "14:00",
          "Interesējošie produkti un pakalpojumi", "Zvanīt pirms brauciena",
          "SIA Testa firma\nRīga, Brīvības 1\nTālr.67000000 fax 67000001"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
}

TEST_F(OffersWindows, ListPrintoutAsFilteredAndSortedWithTheColumnsShown) {
    data::Dataset list(app.Database(), "O_REALIZ_PIET");
    list.setSelectSql(
        "SELECT R.ISN, R.NUMURS, K.GNOS KLIENTS, R.DATUMS, R.STATUSS FROM O_REALIZ_PIET R "
        "JOIN N_KLIENT K ON R.ISKLIENT = K.ISN WHERE R.ISKLIENT = 11 ORDER BY R.NUMURS DESC");
    // Even with one row per page of the dataset, the printout still holds both rows of client 11.
    list.setPageSize(1);  // the rest is read for the printout
    list.setDisplayFormat("DATUMS", "dd.MM.yyyy");
    list.open();
    widgets::DbGrid grid;
    grid.setDataset(&list);
    grid.setColumns({"NUMURS", "KLIENTS", "DATUMS", "STATUSS"});
    grid.setColumnTitle("KLIENTS", "Klients");
    QHeaderView* header = grid.horizontalHeader();
    // Logical index 3 is STATUSS, hidden so it is not printed. moveSection takes visual indices,
    // and with nothing moved yet visual 1 is KLIENTS. resizeSection takes logical indices: KLIENTS
    // gets 300, NUMURS and DATUMS get 100.
    header->hideSection(3);
    header->moveSection(1, 0);  // the client first
    header->resizeSection(1, 300);
    header->resizeSection(0, 100);
    header->resizeSection(2, 100);
    grid.show();
    report::Document doc;
    dialogs.onDialog = [&](QDialog& d) {
        doc = qobject_cast<widgets::ReportPreview*>(&d)->document();
        return int(QDialog::Accepted);
    };
    navigation.listPrintout("Realizācijas pieteikumi", grid);
    ASSERT_EQ(doc.pageCount(), 1);
    QStringList titles, cells;
    double clientWidth = 0, numberWidth = 0;
    // Only text items count, and the band tells titles from cells; the expected order follows the
    // moved columns and the query's descending NUMURS.
    for (const report::PlacedItem& item : doc.pages[0].items) {
        if (item.kind != report::ItemKind::Text) continue;
        if (item.band == "columnHeader") titles << item.lines.join(' ');
        if (item.band != "detail") continue;
        cells << item.lines.join(' ');
        if (item.lines.join(' ') == "Bērziņa skola") clientWidth = item.rect.width();
        if (item.lines.join(' ') == "9") numberWidth = item.rect.width();
    }
    EXPECT_EQ(titles, (QStringList{"Klients", "NUMURS", "DATUMS"}));
    EXPECT_EQ(cells, (QStringList{"Bērziņa skola", "9", "15.06.2024", "Bērziņa skola", "8",
                                  "15.06.2024"}));
    // Sections of 300 and 100 give printed widths in about a 3:1 ratio, checked with one added to
    // each width.
    EXPECT_NEAR((clientWidth + 1) / (numberWidth + 1), 3.0, 0.01);
    EXPECT_TRUE(report::PageTexts(doc, 0).contains("Realizācijas pieteikumi"));
}

}  // namespace
