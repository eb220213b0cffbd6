// The receive window on the fixture, driven through its objectNames: the
// month's receipt invoices, "Sadalīt pa precēm" once and a second time,
// serial numbers typed one after another, the 500-unit limit, and the
// invoice selection "Atlase" with its stored values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

#include "SerialsFixture.h"
#include "serials/TSanForm.h"
#include "serials/logic/InvoiceSelection.h"
#include "settings/SettingsStore.h"
#include "widgets/DbLineEdit.h"

using namespace dx;
using namespace dx::serials;

namespace {

// Opens the receive window on three invoices: 300 with one line of 3 units, 301 with one line of
// 501 units, and 302 dated in February with no lines.
class ReceiveWindow : public dx::serials::test::SerialsFixture {
protected:
    void SetUp() override {
        Fill({"INSERT INTO N_DEPART (ISN, GNOS) VALUES (5, 'Serviss')",
              "INSERT INTO O_PAVADZ (ISN, NR_PAVADZ, DAT_SANEM, ISKLIENT, ISNODALA)"
              " VALUES (300, 'S-300', '12.03.2024', 10, 5)",
              "INSERT INTO O_PRECE (ISN, ISPAVADZ, ISPRECE, DAUDZUMS) VALUES (1, 300, 20, 3)",
              "INSERT INTO O_PAVADZ (ISN, NR_PAVADZ, DAT_SANEM, ISKLIENT, ISNODALA)"
              " VALUES (301, 'S-301', '01.03.2024', 11, 5)",
              "INSERT INTO O_PRECE (ISN, ISPAVADZ, ISPRECE, DAUDZUMS) VALUES (3, 301, 20, 501)",
              // last month: not listed at first
              "INSERT INTO O_PAVADZ (ISN, NR_PAVADZ, DAT_SANEM, ISKLIENT, ISNODALA)"
              " VALUES (302, 'S-302', '29.02.2024', 10, 5)",
              "UPDATE N_KLIENT SET PIEGADAT = 'T' WHERE ISN IN (10, 11)"});
        // The window is made after the rows are in, so its first load lists them.
        window = std::make_unique<TSanForm>(db(), true, true);
        window->show();
    }
    // Destroys the window at the end of each test, so no window outlives its test.
    void TearDown() override { window.reset(); }
    QPushButton* button(const char* name) { return child<QPushButton>(window.get(), name); }
    QList<int> invoices() {
        // fetchAll first, so rowCount counts every row and not only those fetched so far.
        window->ibqPavadz.fetchAll();
        QList<int> keys;
        for (int r = 0; r < window->ibqPavadz.rowCount(); ++r)
            keys << window->ibqPavadz.value(r, "ISPAVADZ").toInt();
        return keys;
    }

    std::unique_ptr<TSanForm> window;
};

TEST_F(ReceiveWindow, DistributesOnceAndTakesSerialNumbersOneAfterAnother) {
    // Only the March invoices are listed, 301 of 1 March before 300 of 12 March; 302 of 29
    // February falls outside.
    EXPECT_EQ(invoices(), (QList<int>{301, 300}));
    ASSERT_TRUE(window->ibqPavadz.locate("ISPAVADZ", 300));
    button("btnSadalit")->click();
    data::Dataset& items = window->O_SN;
    items.fetchAll();
    // Invoice 300's line of 3 units becomes three items.
    EXPECT_EQ(items.rowCount(), 3);
    // Once the invoice is distributed, the command is no longer offered for it.
    EXPECT_FALSE(button("btnSadalit")->isEnabled());

    // Typing serial numbers: each save goes on to the next item.
    child<QTabWidget>(window.get(), "pcPreces")->setCurrentIndex(1);
    // Each save puts the next item into editing, so the loop only sets the value and saves.
    for (const char* serial : {"S-1", "S-2"}) {
        ASSERT_TRUE(items.isEditing()) << serial;
        items.setValue("IEN_SN", serial);
        button("btnSaglabat")->click();
    }
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVADZ = 300 AND IEN_SN IN ('S-1',"
                        " 'S-2')")
                  .toInt(),
              2);
    ASSERT_TRUE(items.isEditing());
    // After two saves the third item, row 2 counted from 0, is the one in editing.
    EXPECT_EQ(items.currentRow(), 2);
    items.setValue("IEN_SN", "K200-3");  // another item has it
    button("btnSaglabat")->click();
    EXPECT_EQ(dialogs.lastText(), "Dubultojas S/N!");
    // A refused save leaves the item in editing so the user can type another number.
    EXPECT_TRUE(items.isEditing());
    items.setValue("IEN_SN", "S-3");
    button("btnSaglabat")->click();
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVADZ = 300 AND IEN_SN LIKE 'S-%'")
                  .toInt(),
              3);

    // After the last item nothing is left in editing; an item opened and
    // left unchanged is left without a question.
    EXPECT_FALSE(items.isEditing());
    // Leaving the page and coming back opens the current item for editing again.
    auto* pages = child<QTabWidget>(window.get(), "pcPreces");
    pages->setCurrentIndex(0);
    pages->setCurrentIndex(1);
    EXPECT_TRUE(items.isEditing());
    // Leaving an item that was opened but not changed must add no message.
    const size_t asked = dialogs.messages.size();
    pages->setCurrentIndex(0);
    EXPECT_EQ(dialogs.messages.size(), asked);
    EXPECT_FALSE(items.isEditing());

    // Shown again, the command runs and changes nothing.
    window->hide();
    window->show();
    ASSERT_TRUE(window->ibqPavadz.locate("ISPAVADZ", 300));
    button("btnSadalit")->click();
    EXPECT_EQ(dialogs.lastText(), "Preces jau sadalītas!");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVADZ = 300").toInt(), 3);
}

TEST_F(ReceiveWindow, MoreThan500UnitsAreRefusedWithTheMessage) {
    ASSERT_TRUE(window->ibqPavadz.locate("ISPAVADZ", 301));
    button("btnSadalit")->click();
    // 501 units are over the limit, so the line makes no items and the message says why.
    EXPECT_EQ(dialogs.lastText(), "Preču daudzums pārsnieds 500. Prece netiek paņemta.");
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVADZ = 301").toInt(), 0);
}

TEST_F(ReceiveWindow, SelectionIsStoredAndNarrowsTheList) {
    // With nothing stored, the selection starts on the given day with no client (-1) and no
    // number.
    const InvoiceSelection first = RestoreInvoiceSelection(InvoiceKind::Receipt, QDate(2024, 3, 13));
    EXPECT_EQ(first.from, QDate(2024, 3, 13));
    EXPECT_EQ(first.client, -1);
    EXPECT_FALSE(first.byClient);
    EXPECT_FALSE(first.byNumber);

    // The dialog is filled through its objectNames and confirmed; its result becomes the result of
    // the modal call.
    dialogs.onDialog = [](QDialog& dialog) {
        dialog.findChild<QDateEdit*>("deNo")->setDate(QDate(2024, 2, 1));
        dialog.findChild<QDateEdit*>("deLidz")->setDate(QDate(2024, 3, 31));
        dialog.findChild<QCheckBox*>("cbNumura")->setChecked(true);
        dialog.findChild<QLineEdit*>("edNumurs")->setText("S-302");
        dialog.findChild<QPushButton*>("btnAtlasit")->click();
        return dialog.result();
    };
    button("btnAtlasit")->click();
    // The number S-302 and a range from 1 February leave only the February invoice.
    EXPECT_EQ(invoices(), (QList<int>{302}));
    // 1 February 2024 as a whole day number.
    EXPECT_EQ(settings::ReadSettingInt("DatumsNo", "PiegAtlase"), 45323);
    // Restoring with the same day now gives the stored values, not the defaults.
    const InvoiceSelection stored = RestoreInvoiceSelection(InvoiceKind::Receipt, QDate(2024, 3, 13));
    EXPECT_EQ(stored.number, "S-302");
    EXPECT_TRUE(stored.byNumber);
    EXPECT_EQ(stored.to, QDate(2024, 3, 31));
    // The outgoing set is another one.
    EXPECT_FALSE(RestoreInvoiceSelection(InvoiceKind::Outgoing, QDate(2024, 3, 13)).byNumber);
}

}  // namespace
