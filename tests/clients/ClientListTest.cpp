// Picking several clients: the two lists on their own, and the dialog on a
// real database, kept between showings as the program keeps it.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "clients/TfmClientList.h"
#include "tests/clients/ClientsFixture.h"
#include "widgets/Dialogs.h"

namespace dx::clients {
namespace {

using namespace dx::clients::test;

// Collects the names in list order, so a test can compare the order of a list as one string list.
QStringList namesOf(const QList<PickedClient>& clients) {
    QStringList names;
    for (const PickedClient& c : clients) names << c.name;
    return names;
}

// Four clients, keys 1 to 4 named A to D. addOne and removeOne take a row of the offered or chosen
// list, not a key, so addOne(1) moves B, whose key is 2.
ClientPickLists abcd() {
    ClientPickLists lists;
    lists.fill({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}});
    return lists;
}

// B leaves row 1 of the offered list and, taken back from row 0 of the chosen list, is appended
// after D rather than returning to its old place.
TEST(ClientPickLists, AClientMovedThereAndBackComesLast) {
    ClientPickLists lists = abcd();
    ASSERT_TRUE(lists.addOne(1));
    EXPECT_EQ(namesOf(lists.offered()), (QStringList{"A", "C", "D"}));
    EXPECT_EQ(lists.chosenKeys(), QList<int>{2});
    ASSERT_TRUE(lists.removeOne(0));
    EXPECT_EQ(namesOf(lists.offered()), (QStringList{"A", "C", "D", "B"}));
    EXPECT_TRUE(lists.chosen().isEmpty());
}

// C is chosen first, and addAll appends A, B and D behind it in their offered order, giving keys
// 3, 1, 2, 4. Taken back into an empty offered list, C stands first, and removeAll appends the
// rest in chosen order. isEmpty stays false because every client is still held, all of them in the
// offered list.
TEST(ClientPickLists, MovingAllKeepsTheOrderAndAppends) {
    ClientPickLists lists = abcd();
    lists.addOne(2);  // C
    lists.addAll();
    EXPECT_TRUE(lists.offered().isEmpty());
    EXPECT_EQ(lists.chosenKeys(), (QList<int>{3, 1, 2, 4}));
    lists.removeOne(0);  // C back
    lists.removeAll();
    EXPECT_EQ(namesOf(lists.offered()), (QStringList{"C", "A", "B", "D"}));
    EXPECT_TRUE(lists.chosen().isEmpty());
    EXPECT_FALSE(lists.isEmpty());
}

// -1 and 4 lie outside the four offered rows, and row 0 of the chosen list does not exist yet.
// Each call returns false and leaves both lists in their first order.
TEST(ClientPickLists, AMoveWithoutAClientDoesNothing) {
    ClientPickLists lists = abcd();
    EXPECT_FALSE(lists.addOne(-1));
    EXPECT_FALSE(lists.addOne(4));
    EXPECT_FALSE(lists.removeOne(0));
    EXPECT_EQ(namesOf(lists.offered()), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(lists.chosen().isEmpty());
}

// One TfmClientList per test, kept across every execute call, so a test sees the lists as the
// previous showing left them.
class ClientListTest : public ClientsFixture {
protected:
    void SetUp() override {
        ClientsFixture::SetUp();
        // Built after the base SetUp, which provides the database the form reads its clients from.
        form = std::make_unique<TfmClientList>(*db);
    }

    // Shows the dialog; `act` works its controls and must end it.
    QList<int> execute(const std::function<void(QDialog&)>& act) {
        // The recorder's onDialog stands in for the modal run. It shows the dialog, lets act work
        // it, checks that act closed it, and hands the dialog's result back to Execute.
        dialogs.onDialog = [&](QDialog& dialog) {
            dialog.show();
            act(dialog);
            // A dialog left open would return a result that no button set.
            EXPECT_FALSE(dialog.isVisible()) << "the dialog was left open";
            return dialog.result();
        };
        return form->Execute();
    }

    // Looked up by object name: lbSrc holds the offered clients, lbDst the chosen ones.
    QListWidget* src() { return form->findChild<QListWidget*>("lbSrc"); }
    QListWidget* dst() { return form->findChild<QListWidget*>("lbDst"); }
    void click(const char* name) { form->findChild<QPushButton*>(name)->click(); }
    static QStringList texts(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // Selects a client in a list and presses a move button.
    void move(QListWidget* list, const QString& name, const char* button) {
        // Exactly one match is required, so a missing or doubled name fails the test instead of
        // moving some other row.
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << qPrintable(name);
        list->setCurrentItem(found.front());
        click(button);
    }

    widgets::DialogRecorder dialogs;
    std::unique_ptr<TfmClientList> form;
};

// The fixture's clients in the order the first showing offers them; "-" is the name of the
// Placeholder client.
const QStringList kEveryone{"-", "Alfa", "Beta", QStringLiteral("Cēsis"), "Dzintars", "Egle"};

TEST_F(ClientListTest, TheDialogShowsItsCaptionsAndButtons) {
    EXPECT_EQ(form->windowTitle(), "Klientu saraksts");
    const std::pair<const char*, const char*> buttons[] = {{"bAdd", "Pievienot vienu"},
                                                           {"bAddAll", "Pievienot visus"},
                                                           {"bRemove", "Noņemt vienu"},
                                                           {"bRemoveAll", "Noņemt visus"}};
    for (auto [name, hint] : buttons)
        EXPECT_EQ(form->findChild<QPushButton*>(name)->toolTip(), QString::fromUtf8(hint)) << name;
    EXPECT_EQ(form->findChild<QPushButton*>("bApply")->text(), QStringLiteral("Kopēt"));
    EXPECT_EQ(form->findChild<QPushButton*>("bClose")->text(), QStringLiteral("Aizvērt"));
}

// Kopēt returns the keys in the order the clients were chosen, Egle before Beta, not in their
// offered order.
TEST_F(ClientListTest, KopetReturnsTheChosenClientsAndKeepsThemForTheNextShowing) {
    QStringList offered;
    const QList<int> chosen = execute([&](QDialog&) {
        offered = texts(src());
        move(src(), "Egle", "bAdd");
        move(src(), "Beta", "bAdd");
        click("bApply");
    });
    EXPECT_EQ(offered, kEveryone);
    EXPECT_EQ(chosen, (QList<int>{Egle, Beta}));
    EXPECT_EQ(form->ChosenClients(), chosen);

    // A client added meanwhile is not offered: the lists are kept as they were.
    run("INSERT INTO N_KLIENT (ISN, GNOS) VALUES (15, 'Ābeles')");
    QStringList offeredAgain, chosenAgain;
    const QList<int> again = execute([&](QDialog&) {
        offeredAgain = texts(src());
        chosenAgain = texts(dst());
        click("bApply");
    });
    // Beta and Egle are still chosen, and the newly inserted Ābeles does not appear at all.
    EXPECT_EQ(offeredAgain, (QStringList{"-", "Alfa", QStringLiteral("Cēsis"), "Dzintars"}));
    EXPECT_EQ(chosenAgain, (QStringList{"Egle", "Beta"}));
    EXPECT_EQ(again, (QList<int>{Egle, Beta}));
}

TEST_F(ClientListTest, AClientTakenBackGoesToTheEndOfTheOfferedList) {
    const QList<int> chosen = execute([&](QDialog&) {
        move(src(), "Alfa", "bAdd");
        move(src(), QStringLiteral("Cēsis"), "bAdd");
        // Alfa goes back behind Egle, the last offered client, not to its first place after "-".
        move(dst(), "Alfa", "bRemove");
        EXPECT_EQ(texts(src()), (QStringList{"-", "Beta", "Dzintars", "Egle", "Alfa"}));
        click("bApply");
    });
    EXPECT_EQ(chosen, QList<int>{Cesis});
}

TEST_F(ClientListTest, MoveButtonsWithoutASelectedClientDoNothing) {
    execute([&](QDialog&) {
        // Row -1 clears the current row, and the chosen list is still empty, so neither button has
        // a client to move.
        src()->setCurrentRow(-1);
        click("bAdd");
        click("bRemove");
        EXPECT_EQ(texts(src()), kEveryone);
        EXPECT_EQ(dst()->count(), 0);
        click("bApply");
    });
    EXPECT_TRUE(form->ChosenClients().isEmpty());
}

TEST_F(ClientListTest, LeavingWithoutKopetReturnsEveryChosenClientAndYieldsNothing) {
    // Three ways to end the dialog without Kopēt; each must put the chosen clients back and return
    // no keys.
    const std::pair<const char*, std::function<void(QDialog&)>> ways[] = {
        {"Aizvērt", [&](QDialog&) { click("bClose"); }},
        {"close box", [](QDialog& dialog) { dialog.close(); }},
        {"Esc", [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
    };
    // The same form serves every way, so each pass starts from the order the previous pass left.
    for (const auto& [way, leave] : ways) {
        const QList<int> chosen = execute([&](QDialog& dialog) {
            move(src(), "Beta", "bAdd");
            move(src(), "Alfa", "bAdd");
            leave(dialog);
        });
        EXPECT_TRUE(chosen.isEmpty()) << way;
        EXPECT_EQ(dst()->count(), 0) << way;
        // After the moves the offered list reads "-", Cēsis, Dzintars, Egle, so rows 4 and 5 hold
        // the returned clients in chosen order, Beta then Alfa. The count of six shows none was
        // doubled or lost.
        EXPECT_EQ(texts(src()).mid(4), (QStringList{"Beta", "Alfa"})) << way;
        EXPECT_EQ(src()->count(), kEveryone.size()) << way;
    }
}

// All six keys come back in offered order. The next showing offers nothing and returns the same
// six keys. bRemoveAll then restores exactly kEveryone, because addAll kept that order.
TEST_F(ClientListTest, EveryClientChosenIsNotOfferedASecondTime) {
    const QList<int> all = execute([&](QDialog&) {
        click("bAddAll");
        click("bApply");
    });
    EXPECT_EQ(all, (QList<int>{Placeholder, Alfa, Beta, Cesis, Dzintars, Egle}));

    QStringList offered;
    const QList<int> again = execute([&](QDialog&) {
        offered = texts(src());
        click("bApply");
    });
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(again, all);

    const QList<int> none = execute([&](QDialog&) {
        click("bRemoveAll");
        EXPECT_EQ(texts(src()), kEveryone);
        click("bApply");
    });
    EXPECT_TRUE(none.isEmpty());
}

}  // namespace
}  // namespace dx::clients
