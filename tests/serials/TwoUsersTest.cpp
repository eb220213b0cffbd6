// Two workstations on the test server adding serial items at the same time
// through the register's data module: every item is stored under a key of
// its own.
#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "SerialsFixture.h"
#include "data/RecordWrite.h"
#include "serials/TSerialNrData.h"
#include "support/ServerDatabase.h"

namespace dx::serials {
namespace {

// Two threads each append 40 items for goods 20 through their own TSerialNrData, and the test
// checks that the 80 keys they read back are all different and that all 80 rows are stored.
TEST(SerialTwoUsers, ItemsAddedAtOnceGetDistinctKeys) {
    dx::test::EngineDatabase database{dx::test::Engine::Server};
    DX_REQUIRE_ENGINE(database);
    {
        // The register is written and committed on a connection of its own before either writer
        // starts, so both writers can see goods 20, which their items refer to.
        auto setup = database.connect();
        for (const char* sql : test::kRegister) test::Exec(*setup, sql);
        setup->defaultTransaction().commit();
    }
    constexpr int kItems = 40;
    // Each writer opens its own connection. Any exception is caught and stored in `failure`,
    // because an exception that leaves a std::thread's function calls std::terminate and would end
    // the whole test run.
    auto writer = [&](const QString& prefix, QList<int>* keys, QString* failure) {
        try {
            auto db = database.connect();
            TSerialNrData data(*db);
            data.O_SN.open();
            for (int i = 0; i < kItems; ++i) {
                data.O_SN.append();
                data.O_SN.setValue("ISPRECE", 20);
                data.O_SN.setValue("IEN_SN", prefix + QString::number(i));
                data::WriteRecord(data.O_SN);
                // The key is read after WriteRecord, so it is the ISN the stored row got, not a
                // value set by the test.
                keys->append(data.O_SN.value("ISN").toInt());
            }
            data.O_SN.close();
            db->detach();
        } catch (const std::exception& e) {
            *failure = QString::fromUtf8(e.what());
        }
    };
    QList<int> keysA, keysB;
    QString failureA, failureB;
    // Both threads start before either is joined, so their writes can interleave. Each thread
    // writes only to its own key list and failure text, so no locking is needed.
    std::thread a(writer, QStringLiteral("UA-"), &keysA, &failureA);
    std::thread b(writer, QStringLiteral("UB-"), &keysB, &failureB);
    a.join();
    b.join();
    ASSERT_TRUE(failureA.isEmpty()) << failureA.toStdString();
    ASSERT_TRUE(failureB.isEmpty()) << failureB.toStdString();
    const QList<int> all = keysA + keysB;
    // A set of 80 values means no key was handed out twice. A single clash would leave 79.
    EXPECT_EQ(QSet<int>(all.begin(), all.end()).size(), 2 * kItems);

    // A fresh connection counts the rows by their prefixes, so the check covers what both writers
    // left in the database, not what either one read back.
    auto check = database.connect();
    EXPECT_EQ(db::Statement(*check, "SELECT COUNT(*) FROM O_SN WHERE IEN_SN LIKE 'UA-%' OR IEN_SN"
                                    " LIKE 'UB-%'")
                  .scalar()
                  .toInt(),
              2 * kItems);
}

}  // namespace
}  // namespace dx::serials
