// The client's signature of an execution sheet: stored and read back pixel
// for pixel, replaced only when the stored one is the one seen, cleared with
// the change that clears it, on this program's database and on the firm's
// (prepared or not); and the "Izpildes lapa" printout with its signature box.
#include <gtest/gtest.h>

#include <QPainter>

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "report/Layout.h"
#include "schema/OwnObjects.h"
#include "service/logic/Printouts.h"
#include "service/logic/SheetPrintout.h"
#include "service/logic/Signature.h"
#include "support/FirmDatabase.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

using namespace dx;
using namespace dx::service;

namespace {

// Tests how a sheet's client signature is stored, replaced, cleared and printed. CompactSignature
// turns a drawn image into a cropped greyscale PNG. SaveSignature writes it with signer, time and
// user, comparing the stored signature's time with the one the caller last saw. ClearSignature
// works inside the caller's transaction, and ReadSignature returns nullopt when nothing is stored.
// Each fixture test gets a fresh database holding request 100 with sheet 200 and one part; a
// firm's database must be prepared before a signature can be saved there.
const QDateTime kSigned(QDate(2024, 3, 13), QTime(10, 15));

// A stroke in two grey levels (a pen pressed harder and lighter) on white:
// drawn between (50, 40) and (150, 60), nothing outside.
QImage drawing() {
    QImage image(400, 150, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Antialiasing is off so each line is drawn in exactly one grey, which lets the pixel
    // comparison expect exact values.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawLine(50, 40, 150, 60);
    p.setPen(QPen(QColor(170, 170, 170), 1));
    p.drawLine(50, 60, 150, 40);
    return image;
}

// Inserts the client, agent, request, sheet and part that the printout texts below come from, then
// commits them.
void fillSheet(db::Database& database) {
    for (const char* sql :
         {"INSERT INTO N_KLIENT (ISN, GNOS, ADRESE) VALUES (10, 'SIA Ābols', 'Liepu iela 5')",
          "INSERT INTO N_AGENTS (ISN, GNOS) VALUES (3, 'Jānis Ērglis')",
          "INSERT INTO O_SERVIS_PIET (ISN, NUMURS, ISKLIENT, ISPIETEICEJS, ISIZPILDITAJS) VALUES "
          "(100, "
          "'  101', 10, 3, 3)",
          "INSERT INTO O_SERVIS_IZP (ISN, ISPARENT, ISPARENT_FLAG, ISKLIENT, ISAGENTS, DATUMS, "
          "TIME_START, TIME_END, TIME_START_CELA, TIME_END_CELA, KM, PIEZIMES) VALUES (200, 100, "
          "'SP', 10, 3, '13.03.2024', '09:00', '10:10', '08:30', '09:00', 42, "
          "'Nomainīts printera rullis; pārbaudīts čeks.')",
          "INSERT INTO O_DETALAS (ISN, ISSIZP, TEXT, SKAITS) VALUES (700, 200, 'Printera rullis', "
          "2)"})
        db::Statement(database, QString::fromUtf8(sql)).execute();
    database.defaultTransaction().commit();
}

// Each call encodes the same drawing, so two calls give equal PNG data; kSigned is the time the
// concurrency test passes as the time it last saw.
SheetSignature signature(const QString& signer = QStringLiteral("Ģirts Ēķis")) {
    return {CompactSignature(drawing()), signer, kSigned, "ANNA"};
}

// Each test gets its own database file from TestDatabase, plus a connection on which the sheet
// rows are already committed.
class Signatures : public ::testing::Test {
protected:
    void SetUp() override {
        database = file.connect();
        fillSheet(*database);
    }
    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> database;
};

TEST_F(Signatures, StoredCompactAndReadBackPixelForPixel) {
    const QByteArray png = CompactSignature(drawing());
    ASSERT_FALSE(png.isEmpty());
    // Cut to the stroke with a margin of 4 and kept as grey levels.
    const QImage expected =
        drawing().convertToFormat(QImage::Format_Grayscale8).copy(46, 36, 109, 29);
    // The strokes span x 50..150 and y 40..60, so a margin of 4 gives a crop at (46, 36) of 109 by
    // 29 pixels; the PNG must be under a quarter of that crop's raw bytes.
    EXPECT_LT(png.size(), expected.sizeInBytes() / 4);
    // A null image and an all-white one both give empty data, so there is nothing to store.
    EXPECT_TRUE(CompactSignature(QImage()).isEmpty());
    QImage blank(100, 50, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(CompactSignature(blank).isEmpty());

    // nullopt as the last seen time means no signature is expected to be stored yet.
    SaveSignature(*database, 200, {png, "Ģirts Ēķis", kSigned, "ANNA"}, std::nullopt);
    // Read through a new connection, so the row must be visible beyond the connection that wrote
    // it.
    const std::optional<SheetSignature> read = ReadSignature(*file.connect(), 200);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->signer, "Ģirts Ēķis");
    EXPECT_EQ(read->time, kSigned);
    EXPECT_EQ(read->user, "ANNA");
    EXPECT_EQ(read->png, png);
    QImage back;
    ASSERT_TRUE(back.loadFromData(read->png, "PNG"));
    back = back.convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(back.size(), expected.size());
    // Every decoded pixel must equal the greyscale crop, so compaction may not lose either grey
    // level.
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            ASSERT_EQ(back.pixelColor(x, y), expected.pixelColor(x, y)) << x << "," << y;
    EXPECT_EQ(SignedText(*read), "Lapa ir parakstīta (Ģirts Ēķis, 13.03.2024 10:15)");
    // Sheet 201 was never inserted, so no signature is found.
    EXPECT_FALSE(ReadSignature(*database, 201));
}

TEST_F(Signatures, ReplacedOnlyWhenTheStoredOneIsTheOneSeen) {
    SaveSignature(*database, 200, signature("Pirmais"), std::nullopt);
    // Another user signed meanwhile: a second "first" signature is refused.
    EXPECT_THROW(SaveSignature(*database, 200, signature("Otrais"), std::nullopt),
                 SignatureChanged);
    // A last seen time one minute off the stored kSigned is refused too; only an exact match
    // replaces the stored signature.
    EXPECT_THROW(SaveSignature(*database, 200, signature("Otrais"), kSigned.addSecs(-60)),
                 SignatureChanged);
    EXPECT_EQ(ReadSignature(*database, 200)->signer, "Pirmais");
    SheetSignature second = signature("Otrais");
    second.time = kSigned.addSecs(300);
    // Passing the stored time kSigned lets the replacement through.
    SaveSignature(*database, 200, second, kSigned);
    EXPECT_EQ(ReadSignature(*file.connect(), 200)->signer, "Otrais");
    // The signature cleared by someone else is not silently put back.
    db::Statement(*database, "DELETE FROM DX_PARAKSTI").execute();
    database->defaultTransaction().commit();
    // Once the row is deleted, passing the time last seen still counts as a change and throws.
    EXPECT_THROW(SaveSignature(*database, 200, signature(), second.time), SignatureChanged);
}

TEST_F(Signatures, ClearedOnlyWithTheChangeThatClearsIt) {
    SaveSignature(*database, 200, signature(), std::nullopt);
    // The clear joins the default transaction: after a rollback the signature is still there, and
    // after a commit a fresh connection no longer finds it.
    ClearSignature(*database, 200);
    database->defaultTransaction().rollback();
    EXPECT_TRUE(ReadSignature(*database, 200));
    ClearSignature(*database, 200);
    database->defaultTransaction().commit();
    EXPECT_FALSE(ReadSignature(*file.connect(), 200));
}

TEST(SignaturesOnTheFirmsDatabase, RefusedUntilPreparedThenKept) {
    // On an unprepared firm database, reading finds nothing and clearing does nothing, but saving
    // throws a DataError whose message is the prepare command text.
    dx::test::TestDatabase firm(dx::test::firmDatabasePath());
    auto database = firm.connect();
    EXPECT_FALSE(SignaturesPrepared(*database));
    EXPECT_FALSE(ReadSignature(*database, 1));
    ClearSignature(*database, 1);  // nothing to clear, no error
    try {
        SaveSignature(*database, 1, signature(), std::nullopt);
        FAIL() << "saved on a database not prepared";
    } catch (const data::DataError& e) {
        EXPECT_EQ(e.message(), schema::PrepareCommandText());
    }

    // The prepared copy carries the current own-objects version, and any existing sheet in it can
    // be signed and read back.
    dx::test::TestDatabase prepared(dx::test::preparedFirmDatabasePath());
    auto ready = prepared.connect();
    EXPECT_EQ(schema::ReadOwnObjects(*ready).version, schema::kOwnObjectsVersion);
    db::Statement any(*ready, "SELECT FIRST 1 ISN FROM O_SERVIS_IZP");
    const int sheet = any.scalar().toInt();
    SaveSignature(*ready, sheet, signature(), std::nullopt);
    const std::optional<SheetSignature> read = ReadSignature(*prepared.connect(), sheet);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->signer, "Ģirts Ēķis");
    EXPECT_EQ(read->png, signature().png);
}

// The printout through the report engine's dump.
TEST_F(Signatures, PrintoutShowsTheSignatureBox) {
    // One fixed print time is used for both dumps, so they differ only by the signature.
    const QDateTime printed(QDate(2024, 3, 13), QTime(11, 0));
    SheetPrintout unsigned_ = ReadSheetPrintout(*database, 200);
    const report::Document blank = report::Lay(unsigned_.definition, unsigned_.rows, printed);
    const QString blankDump = report::Dump(blank);
    SCOPED_TRACE(blankDump.toStdString());
    EXPECT_TRUE(blank.unfit.empty()) << qPrintable(report::DescribeUnfit(blank));
    // Both time ranges, the kilometres, the notes and the part row come from fillSheet; the part
    // count 2 prints as 2.00, and the unsigned box shows its caption and placeholder.
    for (const char* text :
         {"Izpildes lapa, pieteikums Nr. 101", "SIA Ābols", "Liepu iela 5", "Jānis Ērglis",
          "09:00 - 10:10", "08:30 - 09:00", "42", "Nomainīts printera rullis; pārbaudīts čeks.",
          "Printera rullis", "2.00", "Klienta paraksts:", "vārds, uzvārds"})
        EXPECT_TRUE(blankDump.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(blankDump.contains(" image"));
    EXPECT_FALSE(blankDump.contains("Virsstundas"));

    // Once signed, the box holds exactly one image, and the signer's name and signing time take
    // the placeholder's place.
    SaveSignature(*database, 200, signature(), std::nullopt);
    SheetPrintout signed_ = ReadSheetPrintout(*database, 200);
    const report::Document doc = report::Lay(signed_.definition, signed_.rows, printed);
    const QString dump = report::Dump(doc);
    SCOPED_TRACE(dump.toStdString());
    EXPECT_TRUE(doc.unfit.empty()) << qPrintable(report::DescribeUnfit(doc));
    EXPECT_EQ(dump.count(" image"), 1);
    EXPECT_TRUE(dump.contains("Ģirts Ēķis"));
    EXPECT_TRUE(dump.contains("Parakstīts 13.03.2024 10:15"));
    EXPECT_FALSE(dump.contains("vārds, uzvārds"));
    // The picture printed is the stored one.
    bool found = false;
    // Every image item on every page is compared in greyscale with the decoded stored PNG, so what
    // gets printed is the stored signature.
    for (const report::Page& page : doc.pages)
        for (const report::PlacedItem& p : page.items)
            if (p.kind == report::ItemKind::Image) {
                found = true;
                QImage stored;
                stored.loadFromData(signature().png, "PNG");
                EXPECT_EQ(p.image.convertToFormat(QImage::Format_Grayscale8),
                          stored.convertToFormat(QImage::Format_Grayscale8));
            }
    EXPECT_TRUE(found);

    // The request's printouts print the signature of its signed sheet;
    // unsigned they stay as they were.
    for (RequestLayout layout :
         {RequestLayout::Standard, RequestLayout::Vork, RequestLayout::Maker}) {
        // Each of the three request layouts reads request 100, whose only sheet is signed, and
        // must print one image and the signer's name.
        const RequestPrintout request = ReadRequestPrintout(*database, layout, 100);
        const QString printedRequest =
            report::Dump(report::Lay(RequestPrintoutReport(request), request.rows, printed));
        EXPECT_EQ(printedRequest.count(" image"), 1) << printedRequest.toStdString();
        EXPECT_TRUE(printedRequest.contains("Ģirts Ēķis"));
    }
    // After the clear is committed, the Standard request printout has no signature caption at all,
    // while the sheet printout keeps an empty box.
    ClearSignature(*database, 200);
    database->defaultTransaction().commit();
    const RequestPrintout request = ReadRequestPrintout(*database, RequestLayout::Standard, 100);
    const QString unsignedRequest =
        report::Dump(report::Lay(RequestPrintoutReport(request), request.rows, printed));
    EXPECT_FALSE(unsignedRequest.contains("Klienta paraksts:"));

    // A sheet without parts still prints, saying so.
    db::Statement(*database, "DELETE FROM O_DETALAS").execute();
    // The deletion is committed before reading, so ReadSheetPrintout finds no part rows.
    database->defaultTransaction().commit();
    SheetPrintout noParts = ReadSheetPrintout(*database, 200);
    EXPECT_TRUE(report::Dump(report::Lay(noParts.definition, noParts.rows, printed))
                    .contains("Detaļas nav izmantotas."));
}

}  // namespace
