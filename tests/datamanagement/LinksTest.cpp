// Attaching and detaching records on the fixture: each refusal leaves the
// links as they were, an attach is committed, and two users attaching
// crosswise on the server never make a cycle or a second parent.
#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <barrier>
#include <thread>

#include "LinkFixture.h"
#include "datamanagement/logic/Links.h"
#include "support/ServerDatabase.h"

using namespace dx;
using namespace dx::datamanagement;

namespace {

class LinksTest : public test::LinkFixture {
protected:
    QString parentOf(const char* table, int isn) {
        const QVariant p = committed(QStringLiteral("SELECT COALESCE(ISPARENT, 0) || ':' ||"
                                                    " COALESCE(ISPARENT_FLAG, '') FROM %1"
                                                    " WHERE ISN = %2")
                                         .arg(table)
                                         .arg(isn));
        return p.toString();
    }
};

TEST_F(LinksTest, RefusalsChangeNothing) {
    // SP 701 under PR 501 first: SI 801 -> SP 701 -> PR 501.
    ASSERT_EQ(Attach(db(), {701, "SP"}, {501, "PR"}), "");
    struct Case {
        const char* name;
        RecordKey child;
        RecordKey parent;
        const char* message;
    } cases[] = {
        {"no record to attach to", {702, "SP"}, {-1, ""}, kNoFocus},
        {"the record itself", {702, "SP"}, {702, "SP"}, kNotItself},
        {"a sheet that has its request", {801, "SI"}, {901, "RP"}, kHasParent},
        {"already attached, even under the same parent", {701, "SP"}, {501, "PR"}, kHasParent},
        {"the project under its grandchild", {501, "PR"}, {801, "SI"}, kWouldLoop},
        {"the project under its child", {501, "PR"}, {701, "SP"}, kWouldLoop},
        {"a record that is not there", {799, "SP"}, {501, "PR"}, kMissing},
        {"under a record that is not there", {702, "SP"}, {599, "PR"}, kMissing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Attach(db(), c.child, c.parent), QString::fromUtf8(c.message)) << c.name;
    EXPECT_EQ(parentOf("O_PROJEKTI", 501), "0:");
    EXPECT_EQ(parentOf("O_SERVIS_PIET", 701), "501:PR");
    EXPECT_EQ(parentOf("O_SERVIS_PIET", 702), "0:");
    EXPECT_EQ(parentOf("O_SERVIS_IZP", 801), "701:SP");
}

TEST_F(LinksTest, AttachCommitsAndKeysOfOtherKindsAreOtherRecords) {
    // DR 701 and SP 701 share a key but are two records.
    EXPECT_EQ(Attach(db(), {701, "DR"}, {701, "SP"}), "");
    EXPECT_EQ(parentOf("O_DOKREG_HEAD", 701), "701:SP");
    EXPECT_FALSE(db().defaultTransaction().hasUncommittedWork());
    // A record under a parent whose chain reaches a record of the same key
    // and another kind: no loop.
    EXPECT_EQ(Attach(db(), {701, "SP"}, {601, "DR"}), "");
    EXPECT_EQ(parentOf("O_SERVIS_PIET", 701), "601:DR");
}

TEST_F(LinksTest, DetachRemovesOnlyTheLinkAsShown) {
    // Detached from another parent than its own: left alone.
    EXPECT_FALSE(Detach(db(), {801, "SI"}, {501, "PR"}));
    EXPECT_EQ(parentOf("O_SERVIS_IZP", 801), "701:SP");
    EXPECT_TRUE(Detach(db(), {801, "SI"}, {701, "SP"}));
    EXPECT_EQ(parentOf("O_SERVIS_IZP", 801), "0:");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SERVIS_IZP WHERE ISN = 801 AND ISPARENT IS NULL"
                        " AND ISPARENT_FLAG IS NULL")
                  .toInt(),
              1);
    // Once free it may be attached again, anywhere.
    EXPECT_EQ(Attach(db(), {801, "SI"}, {501, "PR"}), "");
}

TEST_F(LinksTest, ChildrenTreeToAnyDepth) {
    ASSERT_EQ(Attach(db(), {701, "SP"}, {501, "PR"}), "");
    ASSERT_EQ(Attach(db(), {601, "DR"}, {501, "PR"}), "");
    ASSERT_EQ(Attach(db(), {703, "SP"}, {501, "PR"}), "");  // rejected: not shown
    const std::vector<ChildNode> tree = ReadChildren(db(), {501, "PR"});
    ASSERT_EQ(tree.size(), 2u);
    // Service requests before documents.
    EXPECT_EQ(tree[0].key, (RecordKey{701, "SP"}));
    EXPECT_EQ(tree[0].text, "101 05.03.2024 SIA Ābols SP 'Nomainīt printeri'");
    ASSERT_EQ(tree[0].children.size(), 1u);
    EXPECT_EQ(tree[0].children[0].key, (RecordKey{801, "SI"}));
    EXPECT_EQ(tree[0].children[0].text, "06.03.2024 SIA Ābols SI 'Printeris nomainīts'");
    EXPECT_EQ(tree[1].key, (RecordKey{601, "DR"}));
    EXPECT_EQ(tree[1].text, "17 05.03.2024 SIA Ābols DR 'Vēstule'");
    EXPECT_TRUE(ReadChildren(db(), {702, "SP"}).empty());
}

TEST_F(LinksTest, AStoredLoopIsShownOnceAndNotFollowed) {
    // Written by other means: SP 701 <-> SI 801.
    run("UPDATE O_SERVIS_PIET SET ISPARENT = 801, ISPARENT_FLAG = 'SI' WHERE ISN = 701");
    commit();
    const std::vector<ChildNode> tree = ReadChildren(db(), {701, "SP"});
    ASSERT_EQ(tree.size(), 1u);
    ASSERT_EQ(tree[0].children.size(), 1u);
    EXPECT_EQ(tree[0].children[0].key, (RecordKey{701, "SP"}));
    EXPECT_TRUE(tree[0].children[0].children.empty());
    // And attaching into the loop neither hangs nor is allowed to close
    // another one.
    EXPECT_EQ(Attach(db(), {702, "SP"}, {801, "SI"}), "");
}

// --- Two users on the server ---------------------------------------------

class CrosswiseAttach : public ::testing::Test {
protected:
    void SetUp() override {
        DX_REQUIRE_ENGINE(server);
        setup = server.connect();
        for (const char* sql : test::kLinkFirm)
            db::Statement(*setup, QString::fromUtf8(sql)).execute();
        setup->defaultTransaction().commit();
    }
    /// The links between SP 702 and RP 901 as committed, and whether they
    /// form a loop.
    std::pair<QString, QString> links() {
        auto other = server.connect();
        auto read = [&](const char* sql) {
            return db::Statement(*other, sql).scalar().toString();
        };
        return {read("SELECT COALESCE(ISPARENT, 0) || ISPARENT_FLAG FROM O_SERVIS_PIET"
                     " WHERE ISN = 702"),
                read("SELECT COALESCE(ISPARENT, 0) || ISPARENT_FLAG FROM O_REALIZ_PIET"
                     " WHERE ISN = 901")};
    }
    void unlink() {
        db::Statement(*setup, "UPDATE O_SERVIS_PIET SET ISPARENT = NULL, ISPARENT_FLAG = NULL"
                              " WHERE ISN = 702")
            .execute();
        db::Statement(*setup, "UPDATE O_REALIZ_PIET SET ISPARENT = NULL, ISPARENT_FLAG = NULL"
                              " WHERE ISN = 901")
            .execute();
        setup->defaultTransaction().commit();
    }

    test::EngineDatabase server{test::Engine::Server};
    std::unique_ptr<db::Database> setup;
};

TEST_F(CrosswiseAttach, ARowInAnotherUsersAttachIsNotPassedOver) {
    auto first = server.connect();
    auto second = server.connect();
    // The first user is attaching SP 702 under RP 901 and has not committed.
    db::Statement(*first, "UPDATE O_SERVIS_PIET SET ISPARENT = 901, ISPARENT_FLAG = 'RP'"
                          " WHERE ISN = 702")
        .execute();
    // The second attaches RP 901 under SP 702 meanwhile: its walk up from
    // SP 702 meets the row the first holds and is refused.
    EXPECT_EQ(Attach(*second, {901, "RP"}, {702, "SP"}), QString::fromUtf8(kHeldByAnother));
    first->defaultTransaction().commit();
    EXPECT_EQ(links(), (std::pair<QString, QString>{"901RP", ""}));
    // Asked again after the commit, the second sees the link and refuses it.
    EXPECT_EQ(Attach(*second, {901, "RP"}, {702, "SP"}), QString::fromUtf8(kWouldLoop));
}

TEST_F(CrosswiseAttach, TwoAttachesAtOnceNeverMakeALoop) {
    auto first = server.connect();
    auto second = server.connect();
    for (int round = 0; round < 12; ++round) {
        unlink();
        QString a, b;
        std::barrier start(2);
        std::thread other([&] {
            start.arrive_and_wait();
            b = Attach(*second, {901, "RP"}, {702, "SP"});
        });
        start.arrive_and_wait();
        a = Attach(*first, {702, "SP"}, {901, "RP"});
        other.join();
        const auto [request, sale] = links();
        // Never both: one link at most, and it is the one that succeeded.
        EXPECT_FALSE(a.isEmpty() && b.isEmpty()) << "round " << round;
        EXPECT_TRUE(request.isEmpty() || sale.isEmpty()) << "round " << round;
        EXPECT_EQ(request, a.isEmpty() ? "901RP" : "") << "round " << round;
        EXPECT_EQ(sale, b.isEmpty() ? "702SP" : "") << "round " << round;
    }
}

}  // namespace
