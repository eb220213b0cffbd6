// The document report on the fixture, through the engine's text dump: the
// period's last day whole, an empty direction, the builder's names texts,
// documents without a handed-to agent left out; the launcher's preview saved
// as a PDF and read back.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

#include "DocumentFixture.h"
#include "documents/TDokumentiAtlaseForm.h"
#include "documents/logic/DocumentReport.h"
#include "report/Layout.h"
#include "reports/TAtlaseAtsk.h"
#include "support/LongRows.h"
#include "widgets/ReportPreview.h"

using namespace dx;
using namespace dx::documents;
using reports::SelectionPage;

namespace {

class DocumentReportTest : public dx::documents::test::DocumentFixture {
protected:
    // Every test in this fixture starts from the filled documents.
    void SetUp() override { Fill(); }

    // March as a whole month, with the title derived from the same range.
    DocumentReportInput march() {
        DocumentReportInput input;
        input.from = QDate(2024, 3, 1);
        input.to = QDate(2024, 3, 31);
        input.title = DocumentReportTitle(input.from, input.to);
        input.organisation = "SIA Testa firma";
        return input;
    }
    // The layout gets a fixed print time, which the dump's "Drukāts" line echoes.
    QString dump(const DocumentReportInput& input) {
        const report::Rows rows = ReadDocumentReport(db(), input);
        return report::Dump(report::Lay(DocumentReport(input), rows,
                                        QDateTime(QDate(2024, 4, 2), QTime(9, 30))));
    }
    // Values of one field in row order, without layout.
    QStringList column(const DocumentReportInput& input, const QString& field) {
        const report::Rows rows = ReadDocumentReport(db(), input);
        QStringList values;
        for (int r = 0; r < rows.count(); ++r) values << rows.value(r, field).toString();
        return values;
    }
};

TEST_F(DocumentReportTest, PeriodIncludesItsLastDayWholeInReceiptOrder) {
    // 102 is dated 31.03 at 16:40; 105 lies in April; 106 was handed to nobody.
    EXPECT_EQ(column(march(), "NUMURS"), (QStringList{"A-1", "A-2", "I-1", "S-1"}));
    EXPECT_EQ(column(march(), "INOUTSTR"),
              (QStringList{"Ienākošais", "Izejošais", "Iekšējais", "Ienākošais"}));
    // Captions may break into lines (" / " in the dump).
    const QString text = dump(march()).replace(" / ", " ");
    // The title carries the period, and the header lines carry the organisation, the print time
    // and the page.
    EXPECT_TRUE(text.contains("DOKUMENTU ATSKAITE 01.03.2024-31.03.2024")) << qPrintable(text);
    EXPECT_TRUE(text.contains("SIA Testa firma"));
    EXPECT_TRUE(text.contains("Drukāts : 02.04.2024 09:30"));
    EXPECT_TRUE(text.contains("Lappuse : 1"));
    EXPECT_TRUE(text.contains("Līguma projekts"));
    EXPECT_TRUE(text.contains("31.03.2024"));
    for (const char* caption : {"Saņemšanas datums", "Iekšējais Nr", "Atbildes termiņš", "Saturs"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
}

TEST(DocumentReportPages, LongValuesAndCaptionsAreNeverCut) {
    DocumentReportInput input;
    input.from = QDate(2024, 3, 1);
    input.to = QDate(2024, 3, 31);
    input.title = DocumentReportTitle(input.from, input.to);
    input.organisation = dx::test::LongText();
    // This test needs no database. Forty long rows, with the given widths for three fields, must
    // fit: unfit lists every value that did not.
    const report::Definition d = DocumentReport(input);
    const report::Document doc = report::Lay(
        d, dx::test::LongRows(d, 40, {{"INTER_NR", 15}, {"NUMURS", 15}, {"INOUTSTR", 10}}),
        QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
    // The direction caption may break only at " / ", never inside a word.
    EXPECT_TRUE(doc.unfit.empty()) << report::DescribeUnfit(doc).toStdString();
    // The direction's caption breaks between its words only.
    EXPECT_TRUE(report::PageTexts(doc, 0).contains("Ienākošais /\nIzejošais /\nIekšējais"))
        << qPrintable(report::PageTexts(doc, 0).join('|'));
}

TEST_F(DocumentReportTest, DocumentWithoutDirectionPrintsNone) {
    DocumentReportInput april = march();
    // A one-day period holding only S-2, whose direction is empty. DirectionText gives "" for null
    // and for 3, "Ienākošais" for 0 and "Iekšējais" for 2.
    april.from = april.to = QDate(2024, 4, 1);
    EXPECT_EQ(column(april, "NUMURS"), QStringList{"S-2"});
    EXPECT_EQ(column(april, "INOUTSTR"), QStringList{""});
    for (const auto& [value, text] : std::vector<std::pair<QVariant, QString>>{
             {QVariant(), ""}, {3, ""}, {0, "Ienākošais"}, {2, "Iekšējais"}})
        EXPECT_EQ(DirectionText(value), text);
}

TEST_F(DocumentReportTest, BuilderNarrowsAndNamesItsChoices) {
    DocumentReportInput input = march();
    // Chosen: the first document kind and the second client group, "Skolas". Together they leave
    // only S-1.
    input.selection.set(SelectionPage::DocumentKinds,
                        reports::CollectSelection({{"Vēstule", "Vēstule"}, {"Akts", "Akts"},
                                                   {"Līgums", "Līgums"}},
                                                  {0}, true));
    input.selection.set(SelectionPage::ClientGroups,
                        reports::CollectSelection({{"1", "Veikali"}, {"2", "Skolas"}}, {1}, false));
    EXPECT_EQ(column(input, "NUMURS"), QStringList{"S-1"});
    const QString text = dump(input);
    EXPECT_TRUE(text.contains("Dokumentu tips(-i):")) << qPrintable(text);
    EXPECT_TRUE(text.contains("Klientu grupa(-s):"));
    EXPECT_TRUE(text.contains("Skolas"));
    // The type's name: the builder's names text, as the page shows it.
    EXPECT_TRUE(text.contains(input.selection.names(SelectionPage::DocumentKinds)));
    // The page prints the builder's names text for the kinds, and that text is not empty.
    EXPECT_FALSE(input.selection.names(SelectionPage::DocumentKinds).isEmpty());
}

}  // namespace

// --- The launcher ---------------------------------------------------------------


namespace {

// The hook handles two dialogs. The preview records its page texts and saves a PDF to the path
// onSaveFile returns. Any other dialog is the builder, where "Akts" is chosen and confirmed with
// BitBtn1.
TEST_F(DocumentReportTest, LauncherPreviewsTheMonthAndSavesItAsPdf) {
    reports::TAtlaseAtsk builder(db(), false);
    TDokumentiAtlaseForm launcher(app, [&]() -> reports::TAtlaseAtsk& { return builder; });
    launcher.show();
    // A new launcher offers the current month.
    EXPECT_EQ(child<QDateEdit>(&launcher, "DatumsNo")->date(), QDate(2024, 3, 1));
    EXPECT_EQ(child<QDateEdit>(&launcher, "DatumsLidz")->date(), QDate(2024, 3, 31));

    // The PDF goes to the fixture's folder, so the test reads back only its own file.
    const QString pdf = folder.filePath("dokumenti.pdf");
    QStringList texts;
    dialogs.onDialog = [&](QDialog& d) {
        if (auto* preview = qobject_cast<widgets::ReportPreview*>(&d)) {
            for (int p = 0; p < preview->document().pageCount(); ++p)
                texts << report::PageTexts(preview->document(), p);
            dialogs.onSaveFile = [&](const QString&, const QString&) { return pdf; };
            preview->findChild<QAction*>("sbSaglabatPdf")->trigger();
            return int(QDialog::Accepted);
        }
        // The selection builder: the document types page, "Akts" chosen.
        EXPECT_TRUE(builder.IsPageVisible(reports::SelectionPage::DocumentKinds));
        EXPECT_FALSE(builder.IsPageVisible(reports::SelectionPage::Agents));
        reports::SelectionListPage* page = builder.Page(reports::SelectionPage::DocumentKinds);
        page->Open();
        for (int r = 0; r < page->RowCount(); ++r)
            if (page->Grid()->item(r, 1)->text() == "Akts") page->SetChosen(r, true);
        builder.findChild<QPushButton*>("BitBtn1")->click();
        return int(QDialog::Accepted);
    };
    // The first report runs with no choice applied, so "Līguma projekts" is printed.
    child<QPushButton>(&launcher, "btAtskaite")->click();
    EXPECT_TRUE(texts.contains("DOKUMENTU ATSKAITE 01.03.2024-31.03.2024")) << qPrintable(texts.join('|'));
    EXPECT_TRUE(texts.contains("Līguma projekts"));
    QProcess text;
    // pdftotext reads the saved PDF back as text, waiting up to thirty seconds.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("DOKUMENTU ATSKAITE 01.03.2024-31.03.2024")) << qPrintable(printed);
    EXPECT_TRUE(printed.contains("Skolas vēstule"));

    // Through "&Atlase/Kārtošana" only the chosen type is printed.
    child<QPushButton>(&launcher, "btAtlase")->click();
    // The "&Atlase/Kārtošana" click has passed through the builder branch above, so this report
    // prints only documents of the chosen type.
    texts.clear();
    child<QPushButton>(&launcher, "btAtskaite")->click();
    EXPECT_TRUE(texts.contains("Iekšējs")) << qPrintable(texts.join('|'));
    EXPECT_FALSE(texts.contains("Līguma projekts"));
    EXPECT_TRUE(texts.contains("Akts"));
}

}  // namespace
