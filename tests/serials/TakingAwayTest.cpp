// What the serial windows' commands that take something away ask first: a
// question only where nothing in the program brings back what goes. Taking
// an item back from its invoice ("Izrakstīšana", Delete) is undone by
// "Saistīt" and goes at once; deleting a received item ("Saņemts", "Dzēst")
// loses its typed serial number and warranty and asks.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <functional>
#include <memory>

#include "SerialsFixture.h"
#include "serials/TIzrakstisana.h"
#include "serials/TSanForm.h"
#include "widgets/DbGrid.h"

using namespace dx;
using namespace dx::serials;

namespace {

class TakingAway : public dx::serials::test::SerialsFixture {
protected:
    void SetUp() override {
        Fill({"UPDATE N_KLPREC SET GARANTTALONS = 'T' WHERE ISN = 21",
              "UPDATE N_KLIENT SET PIRCEJS = 'T', PIEGADAT = 'T' WHERE ISN = 10",
              // written out on R-400 and assigned under it
              "INSERT INTO O_PAVOUT (ISN, NR_PAVADZ, DATUMS, ISKLIENT) VALUES (400, 'R-400',"
              " '13.03.2024', 10)",
              "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, DAUDZUMS, ISPAVOUT_PARENT)"
              " VALUES (1, 400, 21, 1, 400)",
              "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPAVOUT, ISPIRCEJS) VALUES (113, 21,"
              " 'P10-2', 400, 10)",
              // received on S-300, its serial number typed
              "INSERT INTO O_PAVADZ (ISN, NR_PAVADZ, DAT_SANEM, ISKLIENT) VALUES (300, 'S-300',"
              " '12.03.2024', 10)",
              "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPAVADZ, ISKLIENT) VALUES (114, 21,"
              " 'P10-3', 300, 10)"});
    }

    // Delete on the assigned item of R-400 in "Izrakstīšana".
    void TakeBackFromInvoice() {
        TIzrakstisana window(db(), true, nullptr);
        window.show();
        ASSERT_TRUE(window.ibqPavout.locate("ISN", 400));
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(window.findChild<widgets::DbGrid*>("dbgSaistitas"), &del);
    }
    // "Dzēst" on the item of S-300 in "Saņemts".
    void DeleteReceived() {
        TSanForm window(db(), true, true);
        window.show();
        ASSERT_TRUE(window.ibqPavadz.locate("ISPAVADZ", 300));
        ASSERT_TRUE(window.O_SN.locate("ISN", 114));
        window.findChild<QPushButton*>("btnDzest")->click();
    }
};

TEST_F(TakingAway, AsksOnlyWhereNothingBringsItBack) {
    struct Case {
        const char* command;
        std::function<void()> run;
        const char* question;  // nullptr: none, the command does its work at once
        const char* kept;      // 1 while the item is as it was
    };
    const Case cases[] = {
        {"Izrakstīšana: Delete", [this] { TakeBackFromInvoice(); }, nullptr,
         "SELECT COUNT(*) FROM O_SN WHERE ISN = 113 AND ISPAVOUT = 400"},
        {"Saņemts: Dzēst", [this] { DeleteReceived(); }, "Dzēst ierakstu?",
         "SELECT COUNT(*) FROM O_SN WHERE ISN = 114"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        dialogs.messages.clear();
        dialogs.answers = {false};  // "Nē" to any question
        c.run();
        if (c.question) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.lastText(), c.question);
        } else {
            EXPECT_TRUE(dialogs.messages.empty()) << qPrintable(dialogs.texts().join("|"));
        }
        // "Nē" keeps the item; without a question it is taken at once.
        EXPECT_EQ(committed(c.kept).toInt(), c.question ? 1 : 0);
    }
}

}  // namespace
