// The preview window and the layout behind it: a long report is laid out
// on a worker thread while the window keeps handling events, and the
// preview pages, zooms and saves.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "report/Layout.h"
#include "support/QStringPrinter.h"
#include "widgets/Dialogs.h"
#include "widgets/ReportPreview.h"

using namespace dx;
using namespace dx::report;

namespace {

// A list report whose detail line shows text T and number N with 2 decimals. The summary sums N
// over the whole report, and the page footer's {page} and {pages} are filled in, as seen later in
// the label text "Lapa 1 no N".
Definition listReport() {
    Definition d;
    d.name = "Saraksts";
    d.detail = Band(BandKind::Detail, 5, {Item::Field(QRectF(0, 0, 80, 4.5), "T"),
                                          Item::Field(QRectF(90, 0, 30, 4.5), "N", {FormatKind::Number, 2})});
    d.summary = Band(BandKind::Summary, 6, {Item::Sum(QRectF(90, 0, 30, 5), "N", SumScope::Report)});
    d.pageFooter = Band(BandKind::PageFooter, 6, {Item::Label(QRectF(0, 0, 60, 4), "Lapa {page} no {pages}")});
    return d;
}

// N is 1.0 in every row, so the report total equals the row count; for example, 10000 rows give
// "10000.00".
Rows manyRows(int count) {
    Rows rows({"T", "N"});
    for (int i = 0; i < count; ++i) rows.append({QStringLiteral("Ieraksts Nr. %1").arg(i + 1), 1.0});
    return rows;
}

// The 1 ms timer can only tick if the GUI thread handles events while LayOutInBackground runs.
TEST(ReportPreview, TenThousandRowsAreLaidOutWhileTheWindowKeepsHandlingEvents) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    const std::optional<Document> doc = widgets::LayOutInBackground(listReport(), manyRows(10000));
    timer.stop();
    ASSERT_TRUE(doc.has_value());
    EXPECT_GT(ticks, 0);  // the GUI thread went on while the layout ran
    EXPECT_GT(doc->pageCount(), 150);
    // The summary band with the total lands on the last page, which is index pageCount() - 1.
    EXPECT_TRUE(PageTexts(*doc, doc->pageCount() - 1).contains("10000.00"));
}

TEST(ReportPreview, PagesThroughZoomsAndSavesThePdf) {
    widgets::DialogRecorder dialogs;
    // 200 rows must give at least three pages, so that first, next and last each lead to a
    // different page.
    const Document doc = Lay(listReport(), manyRows(200), QDateTime::currentDateTime());
    ASSERT_GE(doc.pageCount(), 3);
    // The preview receives both the laid-out document and a table built from the same report and
    // rows, which the CSV export writes.
    widgets::ReportPreview preview(doc, TableOfReport(listReport(), manyRows(200)));
    auto* label = preview.findChild<QLabel*>("lblLapa");
    auto action = [&](const char* name) { return preview.findChild<QAction*>(name); };
    EXPECT_EQ(label->text(), QStringLiteral("Lapa 1 no %1").arg(doc.pageCount()));
    // currentPage() counts from 0 while the label counts from 1. On the first page, sbIepriekseja
    // is disabled.
    EXPECT_FALSE(action("sbIepriekseja")->isEnabled());
    action("sbNakama")->trigger();
    EXPECT_EQ(preview.currentPage(), 1);
    action("sbPedeja")->trigger();
    EXPECT_EQ(label->text(), QStringLiteral("Lapa %1 no %1").arg(doc.pageCount()));
    EXPECT_FALSE(action("sbNakama")->isEnabled());
    action("sbPirma")->trigger();
    EXPECT_EQ(preview.currentPage(), 0);

    const QSize before = preview.findChild<QLabel*>("imgLapa")->size();
    preview.setZoom(2.0);
    // At zoom 2 the page image must be more than 1.5 times its former width, which leaves room for
    // scaling that is not exactly double.
    EXPECT_GT(preview.findChild<QLabel*>("imgLapa")->width(), before.width() * 3 / 2);

    QTemporaryDir dir;
    // The hook accepts each suggested name inside the temporary folder, so the files are named
    // after the report, "Saraksts".
    dialogs.onSaveFile = [&](const QString&, const QString& suggested) {
        return dir.filePath(suggested);
    };
    action("sbSaglabatPdf")->trigger();
    action("sbEksportsCsv")->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath("Saraksts.pdf")));
    QFile csv(dir.filePath("Saraksts.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // The total line ";200.00" has an empty T column and the sum of 200 ones in the N column.
    EXPECT_EQ(lines.size(), 1 + 200 + 1);  // titles, rows, the total
    EXPECT_EQ(lines.last(), ";200.00");
    EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join(" | "));
}

TEST(ReportPreview, AFileThatCannotBeWrittenIsToldAndNothingElse) {
    widgets::DialogRecorder dialogs;
    const Document doc = Lay(listReport(), manyRows(3), QDateTime::currentDateTime());
    // An empty table leaves the XLSX export disabled. Saving into a folder that does not exist
    // must return false and raise exactly one error message that names the path.
    widgets::ReportPreview preview(doc, {});
    EXPECT_FALSE(preview.findChild<QAction*>("sbEksportsXlsx")->isEnabled());  // no table to export
    EXPECT_FALSE(preview.savePdf("/nonexistent-folder/x.pdf"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, widgets::MessageKind::Error);
    EXPECT_TRUE(dialogs.lastText().startsWith("Neizdevās ierakstīt failu \"/nonexistent-folder/x.pdf\""))
        << qPrintable(dialogs.lastText());
}

}  // namespace
