// Two workstations on the test server writing out the same goods at the
// same time: every stock change of both is in the balance at the end.
#include <gtest/gtest.h>

#include <barrier>
#include <thread>

#include "db/Statement.h"
#include "goods/logic/WarehouseDocuments.h"
#include "support/ServerDatabase.h"
#include "tests/goods/GoodsFixture.h"

namespace dx::goods {
namespace {

// The catalogue and sheet 70 of client 10 in department 2, written out from.
void FillSheet(const dx::test::EngineDatabase& database) {
    // The setup uses its own connection and commits, so the writers' separate connections see the
    // catalogue and sheet 70.
    auto setup = database.connect();
    test::Fill(*setup);
    db::Statement(*setup,
                  "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, ISNODALA, DATUMS) "
                  "VALUES (70, 10, 1, 2, '05.03.2024')")
        .execute();
    setup->defaultTransaction().commit();
}

// Mirrors the row FillSheet inserted (same sheet key, client, department and day), so the writers
// build the source without reading it.
SheetSource Sheet70() {
    SheetSource sheet;
    sheet.sheet = 70;
    sheet.client = 10;
    sheet.department = 2;
    sheet.date = QDateTime(QDate(2024, 3, 5), QTime(0, 0));
    return sheet;
}

TEST(TwoWriters, SimultaneousWriteOutsLoseNoStockChange) {
    dx::test::EngineDatabase database{dx::test::Engine::Server};
    DX_REQUIRE_ENGINE(database);
    FillSheet(database);
    // Every expected total below is a multiple of this count.
    constexpr int kWriteOuts = 60;
    // Each thread opens its own connection. Failures come back through a string so the main thread
    // can assert after join, because an exception escaping a std::thread calls std::terminate.
    auto writer = [&](const QString& user, int* written, QString* failure) {
        try {
            auto db = database.connect();
            const SheetSource sheet = Sheet70();
            // Invoice numbers are the user name plus the loop index ("DXA0", "DXB0", …), so the
            // two writers never share a number here.
            for (int i = 0; i < kWriteOuts; ++i) {
                // Goods 100 has a balance row; goods 101 gets one from the first.
                WriteInvoice(*db, sheet, user + QString::number(i),
                             {user, QDateTime::currentDateTime()}, {{100, 11.8, 1}, {101, 1, 2}});
                ++*written;
            }
            db->detach();
        } catch (const std::exception& e) {
            *failure = QString::fromUtf8(e.what());
        }
    };
    int writtenA = 0, writtenB = 0;
    QString failureA, failureB;
    // Each thread gets its own counter and failure string, so the two threads write to no common
    // variable.
    std::thread a(writer, QStringLiteral("DXA"), &writtenA, &failureA);
    std::thread b(writer, QStringLiteral("DXB"), &writtenB, &failureB);
    a.join();
    b.join();
    ASSERT_TRUE(failureA.isEmpty()) << failureA.toStdString();
    ASSERT_TRUE(failureB.isEmpty()) << failureB.toStdString();
    EXPECT_EQ(writtenA + writtenB, 2 * kWriteOuts);

    auto check = database.connect();
    auto stock = [&](int goods) {
        return test::Scalar(*check,
                            QString("SELECT SUM(ATLIKUMS) FROM O_TEKATLIK WHERE ISPRECE = %1 "
                                    "AND ISNODALA = 2 AND NELEGALIZ = 'F'")
                                .arg(goods))
            .toDouble();
    };
    // Goods 100 starts at 5 and gains 1 per write-out: 5 + 120 = 125. Goods 101 starts with no row
    // and gains 2 per write-out: 2 × 2 × 60 = 240.
    EXPECT_EQ(stock(100), 5 + 2 * kWriteOuts);
    EXPECT_EQ(stock(101), 2 * 2 * kWriteOuts);
    // One O_PAVOUT row per write-out, 120 in all.
    EXPECT_EQ(test::Scalar(*check, "SELECT COUNT(*) FROM O_PAVOUT").toInt(), 2 * kWriteOuts);
    // The first write-outs of both made goods 101's balance row: one row,
    // as the warehouse program expects.
    EXPECT_EQ(test::Scalar(*check,
                           "SELECT COUNT(*) FROM O_TEKATLIK WHERE ISPRECE = 101 AND "
                           "ISNODALA = 2")
                  .toInt(),
              1);
}

// In each round both writers use the same number, "DX500" to "DX519". One must store it and the
// other must get InvoiceTaken.
TEST(TwoWriters, OneInvoiceNumberWrittenAtOneMomentIsStoredOnce) {
    dx::test::EngineDatabase database{dx::test::Engine::Server};
    DX_REQUIRE_ENGINE(database);
    {
        auto setup = database.connect();
        test::Fill(*setup);
        db::Statement(*setup,
                      "INSERT INTO O_SERVIS_IZP (ISN, ISKLIENT, ISAGENTS, ISNODALA, "
                      "DATUMS) VALUES (70, 10, 1, 2, '05.03.2024')")
            .execute();
        setup->defaultTransaction().commit();
    }
    constexpr int kRounds = 20;
    // The barrier releases both threads into each round together, so the two writes of one number
    // collide rather than run one after the other.
    std::barrier together(2);
    auto writer = [&](const QString& user, int* written, int* taken, QString* failure) {
        try {
            auto db = database.connect();
            const SheetSource sheet = Sheet70();
            for (int i = 0; i < kRounds; ++i) {
                together.arrive_and_wait();
                try {
                    WriteInvoice(*db, sheet, "DX" + QString::number(500 + i),
                                 {user, QDateTime::currentDateTime()}, {{100, 11.8, 1}});
                    ++*written;
                } catch (const InvoiceTaken&) {
                    ++*taken;
                }
            }
            db->detach();
        } catch (const std::exception& e) {
            *failure = QString::fromUtf8(e.what());
        }
    };
    int writtenA = 0, writtenB = 0, takenA = 0, takenB = 0;
    QString failureA, failureB;
    std::thread a(writer, QStringLiteral("ANNA"), &writtenA, &takenA, &failureA);
    std::thread b(writer, QStringLiteral("JANIS"), &writtenB, &takenB, &failureB);
    a.join();
    b.join();
    ASSERT_TRUE(failureA.isEmpty()) << failureA.toStdString();
    ASSERT_TRUE(failureB.isEmpty()) << failureB.toStdString();
    // 20 stored plus 20 refused accounts for all 40 attempts.
    EXPECT_EQ(writtenA + writtenB, kRounds);
    EXPECT_EQ(takenA + takenB, kRounds);  // each told, to ask the user
    auto check = database.connect();
    // The count of distinct numbers equals the row count, so no number is stored twice.
    EXPECT_EQ(test::Scalar(*check, "SELECT COUNT(DISTINCT NR_PAVADZ) FROM O_PAVOUT").toInt(),
              kRounds);
    EXPECT_EQ(test::Scalar(*check, "SELECT COUNT(*) FROM O_PAVOUT").toInt(), kRounds);
}

}  // namespace
}  // namespace dx::goods
