// A grid's export: the columns as shown (moved and hidden ones as the user
// left them), every row of the list though only one page was fetched, in
// the list's order, to XLSX and CSV; from the grid's context menu too.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

#include "data/Dataset.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"
#include "widgets/GridExport.h"

using namespace dx;

namespace {

// The row count is well above the page size of 100, so an export that only wrote the fetched page
// would fail the row counts.
constexpr int kRows = 530;

class GridExport : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        db::Statement(*db, "CREATE TABLE T_LIST (ISN INTEGER NOT NULL PRIMARY KEY, NOS VARCHAR(40), "
                           "SUMMA NUMERIC(15,2), D TIMESTAMP, SLEPTS VARCHAR(10))")
            .execute();
        db->defaultTransaction().commit();
        db::Statement insert(*db, "INSERT INTO T_LIST VALUES (:ISN, :NOS, :SUMMA, :D, 'x')");
        for (int i = 1; i <= kRows; ++i) {
            // Row 2 holds a semicolon and quotes to force CSV quoting, and row 3 has leading
            // spaces that the export must drop. D is 1 January 2024 plus i % 300 days, so row 1
            // falls on 02.01.2024 and row 530 on day 230.
            insert.set("ISN", i)
                .set("NOS", i == 2   ? QStringLiteral("Ābols; \"Zaļais\"")
                             : i == 3 ? QStringLiteral("   Rinda 3")  // padding is dropped
                                      : QStringLiteral("Rinda %1").arg(i))
                .set("SUMMA", i * 1.25)
                .set("D", QDateTime(QDate(2024, 1, 1).addDays(i % 300), QTime(0, 0)));
            insert.execute();
        }
        db->defaultTransaction().commitRetaining();
        list = std::make_unique<data::Dataset>(*db, "T_LIST");
        // Descending order means the export's first data line is row 530 and its last is row 1.
        list->setSelectSql("SELECT * FROM T_LIST ORDER BY ISN DESC");
        list->setPageSize(100);
        // The label "Nosaukums" replaces NOS in the header, and "#0.00" turns 530 * 1.25 into
        // "662.50".
        list->setDisplayLabel("NOS", "Nosaukums");
        list->setDisplayFormat("SUMMA", "#0.00");
        list->open();
        grid = std::make_unique<widgets::DbGrid>();
        grid->setObjectName("dbgList");
        grid->setWindowTitle("Saraksts");
        grid->setDataset(list.get());
        grid->setColumns({"ISN", "NOS", "SUMMA", "D", "SLEPTS"});
        // The user moved the sum to the front and hid one column.
        QHeaderView* header = grid->horizontalHeader();
        // moveSection(2, 0) puts SUMMA first on screen, which is why the expected header starts
        // with SUMMA. SLEPTS is hidden, so it must not appear in the export at all.
        header->moveSection(2, 0);
        header->hideSection(4);
        // Only part of the list may be loaded at this point; CsvHoldsEveryRow later expects
        // rowCount() to reach kRows once the export has fetched the rest.
        ASSERT_LT(list->rowCount(), kRows);
    }

    // Runs an external program and returns its standard output. If it has not finished within 30
    // s, the test is marked failed but whatever output was read is still returned.
    QString runTool(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
    std::unique_ptr<data::Dataset> list;
    std::unique_ptr<widgets::DbGrid> grid;
    widgets::DialogRecorder dialogs;
    QTemporaryDir dir;
};

TEST_F(GridExport, CsvHoldsEveryRowInTheColumnsAndOrderShown) {
    const QString path = dir.filePath("list.csv");
    // When the export fails, the texts of the dialogs it raised are printed to show why.
    ASSERT_TRUE(widgets::ExportGridTo(*grid, widgets::TableFormat::Csv, path))
        << qPrintable(dialogs.texts().join(" | "));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first three bytes are dropped before decoding. Lines end in CRLF, and SkipEmptyParts
    // removes the empty piece after the last one.
    const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kRows + 1);
    EXPECT_EQ(lines[0], "SUMMA;ISN;Nosaukums;D");
    EXPECT_EQ(lines[1], QStringLiteral("662.50;530;Rinda 530;%1")
                            .arg(QDate(2024, 1, 1).addDays(530 % 300).toString("dd.MM.yyyy")));
    // Because of the descending order, row 2 sits one line above the last. Its field contains ';'
    // and '"', so it is wrapped in quotes and its own quotes are doubled.
    EXPECT_EQ(lines[kRows - 1], "2.50;2;\"Ābols; \"\"Zaļais\"\"\";03.01.2024");
    EXPECT_EQ(lines[kRows], "1.25;1;Rinda 1;02.01.2024");
    EXPECT_EQ(lines[kRows - 2], "3.75;3;Rinda 3;04.01.2024");
    EXPECT_EQ(list->rowCount(), kRows);
}

TEST_F(GridExport, XlsxFromTheContextMenuHoldsEveryRowWithNumbersAsNumbers) {
    // The save dialog hook checks the caption and the suggested name, which is the window title
    // plus the extension, and returns the path to write.
    dialogs.onSaveFile = [&](const QString& caption, const QString& suggested) {
        EXPECT_EQ(caption, "Eksportēt uz XLSX");
        EXPECT_EQ(suggested, "Saraksts.xlsx");
        return dir.filePath("saraksts.xlsx");
    };
    std::unique_ptr<QMenu> menu(grid->makeContextMenu());
    QAction* xlsx = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == "miEksportsXlsx") xlsx = a;
    ASSERT_NE(xlsx, nullptr);
    ASSERT_TRUE(xlsx->isEnabled());
    xlsx->trigger();
    ASSERT_TRUE(QFile::exists(dir.filePath("saraksts.xlsx"))) << qPrintable(dialogs.texts().join(" | "));
    // An ordinary new file, not the owner-only one it was written as.
    EXPECT_TRUE(QFile::permissions(dir.filePath("saraksts.xlsx")) & QFile::ReadOther);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // xlsx2csv uses ';' and dd.mm.yyyy so its output can be compared with the same header and
    // values as the CSV test.
    const QStringList rows = runTool("xlsx2csv", {"-d", ";", "-f", "%d.%m.%Y", dir.filePath("saraksts.xlsx")})
                                 .split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(rows.size(), kRows + 1);
    EXPECT_EQ(rows[0].trimmed(), "SUMMA;ISN;Nosaukums;D");
    EXPECT_TRUE(rows.last().startsWith("1.25;1;Rinda 1;")) << qPrintable(rows.last());
    // Cell A2 is SUMMA of row 530 and must be a stored number (662.5) rather than text. Cell B531
    // is ISN of the last row, row 1.
    const QString sheet = runTool("unzip", {"-p", dir.filePath("saraksts.xlsx"), "xl/worksheets/sheet1.xml"});
    EXPECT_TRUE(sheet.contains(QRegularExpression(R"(<c r="A2"[^>]*><v>662.5</v>)")));
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral(R"(<c r="B%1"[^>]*><v>1</v>)").arg(kRows + 1))));
}

TEST_F(GridExport, ACancelledSaveDialogWritesNothing) {
    // No onSaveFile hook is set here, so the save dialog yields no path. The export must then
    // return an empty result and leave the folder empty.
    EXPECT_TRUE(widgets::ExportGrid(*grid, widgets::TableFormat::Csv).isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(GridExport, ContextMenuKeepsTheOwnersCommandsAbove) {
    QMenu own;
    own.addAction("Klienta rekvizīti");
    // The owner's commands must come first, then a separator, then the two export commands.
    grid->setContextMenu(&own);
    std::unique_ptr<QMenu> menu(grid->makeContextMenu());
    QStringList captions;
    for (QAction* a : menu->actions()) captions << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(captions, QStringList({"Klienta rekvizīti", "-", "Eksportēt uz XLSX...", "Eksportēt uz CSV..."}));
}

}  // namespace
