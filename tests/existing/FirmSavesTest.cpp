// Saves through the registers' data modules on the firm's database, as it
// stands and prepared: each new row gets a key past the other programs'
// MAX(ISN)+1 ones and is written as typed. And a request's printout.

#include <gtest/gtest.h>

#include <functional>

#include "clients/TClientData.h"
#include "data/Dataset.h"
#include "data/RecordWrite.h"
#include "db/Statement.h"
#include "db/TextBlobs.h"
#include "db/Transaction.h"
#include "documents/TDokRegData.h"
#include "projects/TProjektiData.h"
#include "report/Layout.h"
#include "sales/TRealizPietData.h"
#include "schema/Schema.h"
#include "service/TServisaPietDati.h"
#include "service/logic/Printouts.h"
#include "support/FirmDatabase.h"
#include "support/TestDatabase.h"

namespace dx {
namespace {

// One register's save. It names the table to check and the column whose text is read back. A
// factory builds the data module on the given connection and returns one of its datasets, keeping
// the module in a global below so the returned reference stays valid after the lambda returns.
struct SaveCase {
    const char* table;
    const char* notes;  ///< the text blob written
    std::function<data::Dataset&(db::Database&)> dataset;
    // Field values to set on the appended row; the test skips any field the opened dataset lacks.
    std::vector<std::pair<const char*, QVariant>> values;
};

// The data modules live for the test's duration.
std::unique_ptr<service::TServisaPietDati> service;
std::unique_ptr<sales::TRealizPietData> sales;
std::unique_ptr<clients::TClientData> clients;
std::unique_ptr<documents::TDokRegData> documents;
std::unique_ptr<projects::TProjektiData> projects;

// The text has letters outside ASCII, so comparing it after reading it back also covers how the
// text blob is encoded.
const QString kNotes = QString::fromUtf8("Jāpārbauda printeris");

std::vector<SaveCase> Cases() {
    // Numbers are padded with rightJustified(15, ' '), so "4" becomes fourteen spaces followed by
    // 4.
    return {
        {"O_SERVIS_PIET", "PIEZIMES",
         [](db::Database& db) -> data::Dataset& {
             // Two cases share this global, so building a module here destroys any earlier service
             // module.
             service = std::make_unique<service::TServisaPietDati>(db);
             return service->O_SERVIS_PIET;
         },
         {{"NUMURS", QString("4").rightJustified(15, ' ')},
          {"ISKLIENT", 2},
          {"ISPIETEICEJS", 2},
          {"ISIZPILDITAJS", 3},
          {"ISNODALA", 2},
          {"KONS_VEIDS", 3},
          {"DATUMS", QDate(2024, 3, 13)},
          {"PIEZIMES", kNotes}}},
        {"O_SERVIS_IZP", "PIEZIMES",
         [](db::Database& db) -> data::Dataset& {
             service = std::make_unique<service::TServisaPietDati>(db);
             return service->O_SERVIS_IZP;
         },
         {{"ISPARENT", 1},
          {"ISPARENT_FLAG", "SP"},
          {"ISAGENTS", 3},
          {"ISKLIENT", 2},
          {"ISNODALA", 2},
          {"DATUMS", QDate(2024, 3, 13)},
          {"DATU_VEIDS", 3},
          {"TIME_START", "10:00"},
          {"TIME_END", "11:00"},
          {"PIEZIMES", kNotes}}},
        {"O_REALIZ_PIET", "PIEZIMES",
         [](db::Database& db) -> data::Dataset& {
             // The sales cases likewise share one global and replace each other's module.
             sales = std::make_unique<sales::TRealizPietData>(db);
             return sales->O_REALIZ_PIET;
         },
         {{"NUMURS", QString("3").rightJustified(15, ' ')},
          {"ISKLIENT", 2},
          {"ISPIETEICEJS", 2},
          {"ISIZPILDITAJS", 3},
          {"ISNODALA", 2},
          {"DATUMS", QDate(2024, 3, 13)},
          {"TELEFONS", "67000001"},
          {"PIEZIMES", kNotes}}},
        {"O_REALIZ_IZP", "PIEZIMES",
         [](db::Database& db) -> data::Dataset& {
             sales = std::make_unique<sales::TRealizPietData>(db);
             return sales->O_REALIZ_IZP;
         },
         {{"NUMURS", QString("2").rightJustified(15, ' ')},
          {"ISPARENT", 1},
          {"ISPARENT_FLAG", "RP"},
          {"ISKLIENT", 2},
          {"ISIZPILDITAJS", 3},
          {"ISNODALA", 2},
          {"DATUMS", QDate(2024, 3, 13)},
          {"STATUSS", "Interesējas"},
          {"PIEZIMES", kNotes}}},
        {"N_KLIENT", "KLKOMENTFREE",
         [](db::Database& db) -> data::Dataset& {
             clients = std::make_unique<clients::TClientData>(db);
             return clients->N_KLIENT;
         },
         {{"GNOS", QString::fromUtf8("Ābeļdārzs")}, {"PIRCEJS", "T"}, {"KLKOMENTFREE", kNotes}}},
        {"O_DOKREG_HEAD", "SATURS",
         [](db::Database& db) -> data::Dataset& {
             documents = std::make_unique<documents::TDokRegData>(db);
             return documents->ibqDokumenti;
         },
         {{"INTER_NR", QString("2").rightJustified(15, ' ')},
          {"DAT_SANEM", QDate(2024, 3, 13)},
          {"INOUT", 1},
          {"ISKLIENT", 2},
          {"SATURS", kNotes}}},
        {"O_PROJEKTI", "PIEZIMES",
         [](db::Database& db) -> data::Dataset& {
             projects = std::make_unique<projects::TProjektiData>(db);
             return projects->ibqProjekti;
         },
         {{"NOSAUKUMS", "Serveris"},
          {"ISKLIENT", 2},
          {"ISPIETEICEJS", 2},
          {"DATUMS", QDate(2024, 3, 13)},
          {"STATUSS", "Nav pabeigts"},
          {"PIEZIMES", kNotes}}},
    };
}

// The parameter picks the database: false is the firm's as it stands, true is the prepared one.
class FirmSaves : public ::testing::TestWithParam<bool> {};

TEST_P(FirmSaves, EachRegisterSavesANewRowWithAKeyPastTheOthersAndTheTextAsTyped) {
    // Registers the text-blob columns before any connection or dataset is made in this test.
    db::SetTextBlobColumns(schema::textBlobColumns());
    test::TestDatabase file(GetParam() ? test::preparedFirmDatabasePath()
                                       : test::firmDatabasePath());
    for (const SaveCase& c : Cases()) {
        SCOPED_TRACE(c.table);
        // Each case gets its own connection, which is detached when the case ends.
        auto db = file.connect();
        // An empty table's MAX is NULL, and toInt turns it into 0, so any positive ISN then counts
        // as new.
        const int maxBefore =
            db::Statement(*db, QString("SELECT MAX(ISN) FROM %1").arg(c.table)).scalar().toInt();
        // Ends the transaction of the MAX select before the dataset opens on the same connection.
        db->defaultTransaction().commit();
        data::Dataset& ds = c.dataset(*db);
        // The dataset is opened with its ISN parameter at -1 before a new row is appended to it.
        ds.setParam("ISN", -1);
        ASSERT_NO_THROW(ds.open());
        ds.append();
        for (const auto& [field, value] : c.values)
            if (ds.fieldIndex(field) >= 0) ds.setValue(field, value);
        // A write that throws is reported with its message, and the loop goes on to the next case.
        try {
            data::WriteRecord(ds);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        // Only rows with a key above the earlier MAX are read. For example, if maxBefore is 3,
        // only ISN 4 and higher are read, and exactly one such row is expected.
        db::Statement written(*db, QString("SELECT %1 FROM %2 WHERE ISN > %3")
                                       .arg(c.notes, c.table)
                                       .arg(maxBefore));
        written.execute();
        // ASSERT ends the whole test at the first register that shows no new row.
        ASSERT_TRUE(written.next()) << "no new row past the others' keys";
        EXPECT_EQ(written.value(0).toString(), kNotes);
        EXPECT_FALSE(written.next()) << "more than one new row";
        written.close();
        // Commits the read, then releases every module before detaching, so no dataset is left
        // built on the connection that is about to go.
        db->defaultTransaction().commit();
        service.reset();
        sales.reset();
        clients.reset();
        documents.reset();
        projects.reset();
        db->detach();
    }
}

// Runs only on the firm's database as it stands. Request 1 is printed in each of the three
// layouts.
TEST(FirmPrintouts, ARequestPrintsInEveryLayoutWithItsClientAndNotes) {
    db::SetTextBlobColumns(schema::textBlobColumns());
    test::TestDatabase file(test::firmDatabasePath());
    auto db = file.connect();
    for (const auto layout : {service::RequestLayout::Standard, service::RequestLayout::Vork,
                              service::RequestLayout::Maker}) {
        SCOPED_TRACE(int(layout));
        // The printout of request 1 must have exactly one row for each layout.
        const service::RequestPrintout printout = service::ReadRequestPrintout(*db, layout, 1);
        ASSERT_EQ(printout.rows.count(), 1);
        // A fixed print time keeps the laid-out document independent of the current clock.
        const report::Document doc =
            report::Lay(service::RequestPrintoutReport(printout), printout.rows,
                        QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
        // The dumped text must contain the client's name and the notes, given here as the expected
        // strings.
        const QString text = report::Dump(doc);
        EXPECT_TRUE(text.contains(QString::fromUtf8("Saules dārzs"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QString::fromUtf8("Nedrukā"))) << qPrintable(text);
    }
    db->detach();
}

// Names the two instances AsItStands and Prepared after the parameter.
INSTANTIATE_TEST_SUITE_P(Firm, FirmSaves, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Prepared" : "AsItStands"; });

}  // namespace
}  // namespace dx
