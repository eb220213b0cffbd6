// What the engine writes: a PDF read back with pdftotext, XLSX read back
// with xlsx2csv and from its sheet XML, CSV byte by byte.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "report/Layout.h"
#include "report/Render.h"
#include "report/TableExport.h"
#include "support/QStringPrinter.h"
#include "util/Progress.h"

using namespace dx::report;

namespace {

QString run(const QString& program, const QStringList& args) {
    // run starts the tool and blocks for up to 30 s. Three things make it fail: a timeout, a start
    // that never happens, or a nonzero exit code. Any of them records a non-fatal gtest failure
    // carrying the tool's stderr and returns an empty string. The calling test goes on, and its
    // own checks then fail on the empty text instead of aborting.
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(program) << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of page `page` (1-based) of a PDF.
QString pdfPage(const QString& path, int page) {
    // Passing the same number to -f and -l limits pdftotext to that one page, and "-" sends the
    // text to stdout for run to capture. -layout keeps a band's items on one line, so phrases such
    // as "Lapa 1 no N" can be matched whole.
    return run("pdftotext", {"-layout", "-f", QString::number(page), "-l", QString::number(page),
                             path, "-"});
}

Definition hoursReport() {
    // This report has a title, a column header over three detail fields, a summary whose Sum
    // covers STUNDAS for the whole report, and a page footer with the {page} and {pages}
    // placeholders.
    Definition d;
    d.name = "Stundas";
    d.title = Band(BandKind::Title, 10, {Item::Label(QRectF(0, 0, 150, 8), "Darba stundu atskaite", {14, true})});
    d.columnHeader = Band(BandKind::ColumnHeader, 6,
                          {Item::Label(QRectF(0, 0, 50, 5), "Darbinieks"),
                           Item::Label(QRectF(60, 0, 30, 5), "Datums"),
                           Item::Label(QRectF(100, 0, 30, 5), "Stundas", {}, Qt::AlignRight)});
    d.detail = Band(BandKind::Detail, 5,
                    {Item::Field(QRectF(0, 0, 50, 4.5), "AGENTS"),
                     Item::Field(QRectF(60, 0, 30, 4.5), "DATUMS", {FormatKind::Date}),
                     Item::Field(QRectF(100, 0, 30, 4.5), "STUNDAS", {FormatKind::Number, 2}, {},
                                 Qt::AlignRight)});
    d.summary = Band(BandKind::Summary, 6,
                     {Item::Label(QRectF(0, 0, 50, 5), "Kopā:"),
                      Item::Sum(QRectF(100, 0, 30, 5), "STUNDAS", SumScope::Report)});
    d.pageFooter = Band(BandKind::PageFooter, 6, {Item::Label(QRectF(0, 0, 60, 4), "Lapa {page} no {pages}")});
    return d;
}

Rows hoursRows(int count) {
    // The column names given here are the fields that the detail band's items and the Sum refer
    // to.
    Rows rows({"AGENTS", "DATUMS", "STUNDAS"});
    const char* names[] = {"Jānis Bērziņš", "Līga Ozoliņa", "Ēriks Šņore"};
    // Names repeat every 3 rows, dates every 28 days and hours every 4 rows, as 1.5, 2.5, 3.5,
    // 4.5. For example, 120 rows hold 30 such cycles of 12 hours, 360 in all.
    for (int i = 0; i < count; ++i)
        rows.append({QString::fromUtf8(names[i % 3]),
                     QDateTime(QDate(2024, 3, 1).addDays(i % 28), QTime(0, 0)), 1.5 + (i % 4)});
    return rows;
}

TEST(PdfFile, HoldsTheTextsWithLatvianLettersOnTheirPages) {
    QTemporaryDir dir;
    const QString path = dir.filePath("stundas.pdf");
    const Document doc = Lay(hoursReport(), hoursRows(120), QDateTime(QDate(2024, 3, 13), QTime(9, 0)));
    // At least three pages are needed so that the first and the last page are different pages,
    // with a middle one between them.
    ASSERT_GE(doc.pageCount(), 3);
    WritePdf(doc, path);

    const QString info = run("pdfinfo", {path});
    // The page count that pdfinfo reads from the file must equal the page count of the laid-out
    // Document.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1").arg(doc.pageCount()))))
        << qPrintable(info);
    const QString fonts = run("pdffonts", {path});
    EXPECT_TRUE(fonts.contains("DejaVuSans")) << qPrintable(fonts);

    const QString first = pdfPage(path, 1);
    EXPECT_TRUE(first.contains("Darba stundu atskaite")) << qPrintable(first);
    EXPECT_TRUE(first.contains("Jānis Bērziņš"));
    EXPECT_TRUE(first.contains("Ēriks Šņore"));
    EXPECT_TRUE(first.contains("Līga Ozoliņa"));
    // The footer on page 1 already names the total page count, so {pages} is resolved after all
    // pages are known.
    EXPECT_TRUE(first.contains(QStringLiteral("Lapa 1 no %1").arg(doc.pageCount())));
    const QString last = pdfPage(path, doc.pageCount());
    // The title band prints only on the first page; the summary's total is looked for on the last
    // page.
    EXPECT_FALSE(last.contains("Darba stundu atskaite"));
    double total = 0;
    // The expected total is recomputed with hoursRows' formula, 30 cycles of 12 = 360, and
    // formatted with two decimals as "360.00".
    for (int i = 0; i < 120; ++i) total += 1.5 + (i % 4);
    EXPECT_TRUE(last.contains(QString::number(total, 'f', 2))) << qPrintable(last);
    EXPECT_TRUE(last.contains(QStringLiteral("Lapa %1 no %1").arg(doc.pageCount())));
}

TEST(PdfFile, ACancelLeavesAnEarlierFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.pdf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is given known bytes first, so a write that was cancelled can be told apart from
    // one that replaced the file.
    f.write("earlier");
    f.close();
    dx::util::Progress progress;
    // Cancelling before the call means WritePdf finds the progress already cancelled.
    progress.cancel();
    // Lay gets no progress here, so the layout finishes and only the writing is cancelled.
    const Document doc = Lay(hoursReport(), hoursRows(10), QDateTime::currentDateTime());
    EXPECT_THROW(WritePdf(doc, path, &progress), Cancelled);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier"));
}

TEST(PdfFile, AnUnwritablePlaceIsAWriteError) {
    const Document doc = Lay(hoursReport(), hoursRows(1), QDateTime::currentDateTime());
    // The folder in this path does not exist, so the file cannot be created; WritePdf must report
    // that as WriteError.
    EXPECT_THROW(WritePdf(doc, "/nonexistent-folder/x.pdf"), WriteError);
}

Table sampleTable() {
    // The rows exercise the CSV quoting rules. The first text holds quotes and a semicolon, the
    // second a line break, and the third row has empty cells. Each column type appears once.
    Table t;
    t.name = "Saraksts";
    t.columns = {{"Nosaukums", ColumnType::Text},
                 {"Summa", ColumnType::Number, 2},
                 {"Datums", ColumnType::Date},
                 {"Ilgums", ColumnType::Duration}};
    t.rows.push_back({QString("SIA \"Ābele\"; filiāle"), 12.5,
                      QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 1.5});
    t.rows.push_back({QString("Otrā\nrinda"), 1000.0, QDateTime(QDate(2023, 12, 31), QTime(0, 0)),
                      QVariant()});
    t.rows.push_back({QString("Žņ"), QVariant(), QVariant(), 0.25});
    // The totals are given by hand, not computed: 12.5 + 1000 = 1012.5 and 1.5 + 0.25 = 1.75. The
    // first cell is left empty.
    t.totals = {QVariant(), 1012.5, QVariant(), 1.75};
    return t;
}

TEST(CsvFile, QuotesSemicolonsQuotesAndLineBreaks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.csv");
    WriteCsv(sampleTable(), path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Three marker bytes come first; the comparison below skips them and reads the rest as UTF-8.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Cells are separated by ";" and rows end in CR LF. A cell holding ";", a quote or a line
    // break is wrapped in quotes, with inner quotes doubled. The line break inside a cell stays a
    // bare LF. Numbers use the column's two decimals. Durations are written as h:mm, so 1.5
    // becomes 1:30 and 0.25 becomes 0:15. A null becomes an empty cell, and the totals row comes
    // last.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
              QString::fromUtf8("Nosaukums;Summa;Datums;Ilgums\r\n"
                                "\"SIA \"\"Ābele\"\"; filiāle\";12.50;05.03.2024;1:30\r\n"
                                "\"Otrā\nrinda\";1000.00;31.12.2023;\r\n"
                                "Žņ;;;0:15\r\n"
                                ";1012.50;;1:45\r\n"));
}

TEST(XlsxFile, HoldsTheRowsWithNumbersAsNumbersAndDatesAsDates) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.xlsx");
    WriteXlsx(sampleTable(), path);

    // xlsx2csv is given the same ";" separator and a dd.mm.yyyy date format, so the texts can be
    // matched as the CSV writer would print them.
    const QString csv = run("xlsx2csv", {"-d", ";", "-f", "%d.%m.%Y", path});
    EXPECT_TRUE(csv.contains("Nosaukums;Summa;Datums;Ilgums")) << qPrintable(csv);
    EXPECT_TRUE(csv.contains(QString::fromUtf8("05.03.2024"))) << qPrintable(csv);
    EXPECT_TRUE(csv.contains(QString::fromUtf8("Žņ"))) << qPrintable(csv);

    // In the sheet's XML a number is a <v> of a cell without a string type,
    // a text a shared string (t="s").
    const QString sheet = run("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
    // Row 1 of the sheet holds the column titles, so the three data rows are 2 to 4 and the totals
    // row is 5.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="B2"[^>]*><v>12.5</v>)"))) << qPrintable(sheet);
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="B3"[^>]*><v>1000</v>)")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="B5"[^>]*><v>1012.5</v>)")));
    // A numeric cell must carry no t="s", or a spreadsheet would treat the figure as text.
    EXPECT_FALSE(sheet.contains(QRegularExpression(R"(<c r="B2"[^>]*t="s")")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="A2"[^>]*t="s")")));
    // 5 March 2024 is day 45356 of the spreadsheet calendar.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="C2"[^>]*><v>45356</v>)")));
    // 1.5 hours as a time: 1.5 / 24.
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="D2"[^>]*><v>0.0625</v>)")));
    // The quotes may be stored as XML entities or as raw characters; either is valid XML, so both
    // are accepted.
    const QString strings = run("unzip", {"-p", path, "xl/sharedStrings.xml"});
    EXPECT_TRUE(strings.contains(QString::fromUtf8("SIA &quot;Ābele&quot;; filiāle")) ||
                strings.contains(QString::fromUtf8("SIA \"Ābele\"; filiāle")))
        << qPrintable(strings);
}

TEST(ReportTable, DetailFieldsUnderTheirColumnTitlesWithComputedTotals) {
    // The detail fields become the columns. Their titles come from the column-header labels:
    // "Darbinieks" stands over AGENTS, both at x 0. Their types come from the fields' formats.
    const Table t = TableOfReport(hoursReport(), hoursRows(4));
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_EQ(t.columns[0].title, "Darbinieks");
    EXPECT_EQ(t.columns[1].type, ColumnType::Date);
    EXPECT_EQ(t.columns[2].type, ColumnType::Number);
    EXPECT_EQ(t.rows.size(), 4u);
    ASSERT_EQ(t.totals.size(), 3);
    // Only STUNDAS has a Sum in the summary. Over 4 rows that is 1.5 + 2.5 + 3.5 + 4.5 = 12, and
    // the columns with no Sum get a null total.
    EXPECT_DOUBLE_EQ(t.totals[2].toDouble(), 1.5 + 2.5 + 3.5 + 4.5);
    EXPECT_TRUE(t.totals[0].isNull());
}

}  // namespace
