// The write-out window on a small set of outgoing invoices, driven through
// its objectNames: "Saistīt" asks for an item per unit through the serial
// choice (a cancel writes nothing, an item chosen twice is asked again, the
// refusals end the command), the line moves from the open lines to the
// assigned items, Delete takes an item back, a line of an invoice chosen by
// its day, "Atlasīt" with the outgoing set, and the warranty card through the
// engine's text dump.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <deque>
#include <memory>

#include "SerialsFixture.h"
#include "goods/TIzrSerialoIzveleForm.h"
#include "report/Layout.h"
#include "serials/TIzrakstisana.h"
#include "serials/logic/WarrantyCard.h"
#include "settings/SettingsStore.h"
#include "widgets/DbGrid.h"
#include "widgets/DbLookupBox.h"
#include "widgets/ReportPreview.h"

using namespace dx;
using namespace dx::serials;

namespace {

// An answer to the serial choice that cancels it.
const QString kCancel = QStringLiteral("<Atcelt>");

// R-400 belongs to client 11, and R-401 and R-402 to client 10. Items 110, 112 and 113 are free,
// and 111 is already on R-401. The window opens on R-400, and serial choices are answered from the
// `serials` queue.
class WriteOutWindow : public dx::serials::test::SerialsFixture {
protected:
    void SetUp() override {
        Fill({"UPDATE N_KLPREC SET GARANTTALONS = 'T' WHERE ISN IN (20, 21, 22)",
              "UPDATE N_KLPREC SET ARTIKULS = 'K-200' WHERE ISN = 20",
              "UPDATE N_KLIENT SET PIRCEJS = 'T' WHERE ISN IN (10, 11)",
              "UPDATE N_KLIENT SET ADRESE = 'Cēsis, Skolas 3', REGNR = '90000012345',"
              " PVNKODS = 'LV90000012345' WHERE ISN = 11",
              "UPDATE N_ISI SET ISIORGNOS = 'SIA Testa firma', ISIORGADR = 'Rīga, Dzirnavu 5',"
              " ISIORGTIRADR = 'Rīga, Dzirnavu 5', ISIORGTEL = '67000001', ISIORGFAKSS = '67000002'",
              "INSERT INTO O_PAVOUT (ISN, NR_PAVADZ, DATUMS, ISKLIENT) VALUES (400, 'R-400',"
              " '13.03.2024', 11)",
              "INSERT INTO O_PAVOUT (ISN, NR_PAVADZ, DATUMS, ISKLIENT) VALUES (401, 'R-401',"
              " '12.03.2024', 10)",
              // last month: not listed at first
              "INSERT INTO O_PAVOUT (ISN, NR_PAVADZ, DATUMS, ISKLIENT) VALUES (402, 'R-402',"
              " '28.02.2024', 10)",
              "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, DAUDZUMS) VALUES (1, 400, 20, 3)",
              "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, DAUDZUMS) VALUES (2, 400, 21, 1)",
              // goods without a warranty card: never open for assignment
              "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, DAUDZUMS) VALUES (3, 400, 1, 2)",
              "INSERT INTO O_PRCOUT (ISN, ISPAVOUT, ISPRECE, DAUDZUMS) VALUES (4, 401, 21, 1)",
              "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, GAR_TERM) VALUES (110, 20, 'K200-8', 12)",
              "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, GAR_TERM) VALUES (112, 20, 'K200-9', 36)",
              "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN, ISPAVOUT) VALUES (111, 20, 'K200-X', 401)",
              "INSERT INTO O_SN (ISN, ISPRECE, IEN_SN) VALUES (113, 21, 'P10-2')"});
        // Dialogs the window opens are handed to onDialog, and its return value serves as the
        // dialog's result.
        dialogs.onDialog = [this](QDialog& d) { return onDialog(d); };
        // The window is made after Fill, so its queries run on the filled database with the
        // session already set.
        window = std::make_unique<TIzrakstisana>(db(), true, nullptr);
        window->show();
        // R-400 is the current invoice. Assignments in these tests go under it, and their lines
        // get ISPAVOUT_PARENT 400.
        ASSERT_TRUE(window->ibqPavout.locate("ISN", 400));
    }
    // The window is destroyed in TearDown, while the database and the dialog recorder still exist.
    void TearDown() override { window.reset(); }

    // Answers the serial choice from `serials` as a user types them, and
    // keeps the texts of a preview's first page.
    int onDialog(QDialog& d) {
        // A report preview is accepted at once, after the texts of its first page are kept for the
        // warranty-card test.
        if (auto* preview = qobject_cast<widgets::ReportPreview*>(&d)) {
            previewTexts = report::PageTexts(preview->document(), 0);
            return QDialog::Accepted;
        }
        // Any dialog other than the serial choice is rejected.
        if (!qobject_cast<goods::TIzrSerialoIzveleForm*>(&d)) return QDialog::Rejected;
        ++asked;
        // When the queue is empty the answer is kCancel, so a command that asks more often than
        // the test planned ends as a cancel.
        const QString serial = serials.empty() ? kCancel : serials.front();
        if (!serials.empty()) serials.pop_front();
        if (serial == kCancel) {
            d.findChild<QPushButton*>("btnAtcelt")->click();
        } else {
            d.findChild<QLineEdit*>("edSN")->setText(serial);
            d.findChild<QPushButton*>("btnIzveleties")->click();
        }
        // The dialog's result after the button click is returned, so the window sees what its own
        // buttons set.
        return d.result();
    }
    // The queue is replaced and the count reset before line `line` is picked and "Saistīt"
    // pressed. An ASSERT here ends only this helper, not the calling test.
    void assign(int line, std::initializer_list<QString> answers) {
        serials.assign(answers);
        asked = 0;
        ASSERT_TRUE(window->ibqAtvertas.locate("ISN", line)) << line;
        child<QPushButton>(window.get(), "btnSaistit")->click();
    }
    QList<int> keys(data::Dataset& ds, const char* field) {
        // All rows are fetched first, so that rowCount covers every row of the dataset.
        ds.fetchAll();
        QList<int> out;
        for (int r = 0; r < ds.rowCount(); ++r) out << ds.value(r, field).toInt();
        return out;
    }
    // This reads through a second connection, so only what the window committed is counted.
    int writtenOut(int invoice) {
        return committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVOUT = " + QString::number(invoice))
            .toInt();
    }
    QVariant parentOf(int line) {
        return committed("SELECT ISPAVOUT_PARENT FROM O_PRCOUT WHERE ISN = " +
                         QString::number(line));
    }

    // newLogin rebuilds this in TheClientChoiceIsKeptForItsDatabase.
    std::unique_ptr<TIzrakstisana> window;
    // These are the serial choice's answers, taken from the front. kCancel cancels the choice.
    std::deque<QString> serials;
    // This counts how often the serial choice was shown since the last assign.
    int asked = 0;
    QStringList previewTexts;
};

TEST_F(WriteOutWindow, ACancelAtTheThirdUnitWritesNothing) {
    // R-401 (12.03) comes before R-400 (13.03), and R-402 of February is not listed.
    EXPECT_EQ(keys(window->ibqPavout, "ISN"), (QList<int>{401, 400}));
    EXPECT_EQ(keys(window->ibqAtvertas, "ISN"), (QList<int>{1, 2}));
    assign(1, {"K200-3", "K200-8", kCancel});
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(writtenOut(400), 0);
    EXPECT_TRUE(parentOf(1).isNull());
    EXPECT_EQ(keys(window->ibqAtvertas, "ISN"), (QList<int>{1, 2}));
}

TEST_F(WriteOutWindow, AnItemChosenTwiceIsAskedAgainAndTheLineMovesToTheAssigned) {
    // There are three units and four answers. The repeated "K200-3" is refused with a message and
    // its unit is asked again, so the choice is shown four times.
    assign(1, {"K200-3", "K200-3", "K200-8", "K200-9"});
    EXPECT_EQ(asked, 4);
    // The duplicate's message is the only one shown.
    EXPECT_EQ(dialogs.texts(), QStringList{"S/N 'K200-3' ir jau izvēlēts!"});
    // Written in one commit: the items with the invoice and its buyer, the
    // line under the current invoice.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_SN WHERE ISPAVOUT = 400 AND ISPIRCEJS = 11"
                        " AND ISN IN (100, 110, 112)")
                  .toInt(),
              3);
    // The line's parent is the current invoice, R-400.
    EXPECT_EQ(parentOf(1).toInt(), 400);
    EXPECT_EQ(keys(window->ibqAtvertas, "ISN"), (QList<int>{2}));
    // Item 100 is the register's K200-3. Together with 110 and 112, it now fills the assigned
    // grid.
    EXPECT_EQ(keys(window->ibqIzrakstitas, "ISN"), (QList<int>{100, 110, 112}));
    // NR_PAVADZ is the invoice the item is written out on.
    EXPECT_EQ(window->ibqIzrakstitas.value(0, "NR_PAVADZ").toString(), "R-400");
}

TEST_F(WriteOutWindow, RefusedItemsEndTheCommandWithoutWriting) {
    struct Case {
        QString serial;
        QString message;
    };
    const Case cases[] = {
        {"K200-X", "Prece(s) 'Kopētājs K-200' ir jau izrakstīta pavadzimē 'R-401'"},
        {"A-77", "Prece(s) 'Printeris P-20' nav izrastīšanas pavadzīmē 'R-400'"},
        // on the invoice, but another line's goods
        {"P10-1", "Prece(s) 'Printeris P-10' nav izrastīšanas pavadzīmē 'R-400'"},
        {"NAV-TADA", "Nav preces ar s/n: NAV-TADA !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial.toStdString());
        dialogs.messages.clear();
        assign(1, {"K200-8", c.serial, "K200-9"});
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(dialogs.lastText(), c.message);
        EXPECT_EQ(writtenOut(400), 0);
        EXPECT_TRUE(parentOf(1).isNull());
    }
}

TEST_F(WriteOutWindow, ChoosingALineAsksWhichOne) {
    auto* lines = child<widgets::DbGrid>(window.get(), "dbgAtvertas");
    // With every open line selected, the command asks for only one. With none selected, it asks
    // for a line. In both cases the serial choice is never shown.
    lines->selectAll();
    child<QPushButton>(window.get(), "btnSaistit")->click();
    EXPECT_EQ(dialogs.lastText(), "Vajag izvelēt tikai vienu prece!");
    lines->clearSelection();
    child<QPushButton>(window.get(), "btnSaistit")->click();
    EXPECT_EQ(dialogs.lastText(), "Vajag izvelēt prece!");
    EXPECT_EQ(asked, 0);
}

TEST_F(WriteOutWindow, ALineOfAnInvoiceChosenByDayAndDeleteTakesItBack) {
    // R-401 chosen on page "Preces" by its day: its open line joins those of
    // the current invoice R-400.
    child<QDateEdit>(window.get(), "dtpPavDatums")->setDate(QDate(2024, 3, 12));
    auto* invoice = child<widgets::DbLookupBox>(window.get(), "dblcbPavadzime");
    // The date 12.03 matches only R-401.
    ASSERT_EQ(keys(window->ibqPavDatuma, "ISN"), QList<int>{401});
    emit invoice->activated(0);
    EXPECT_EQ(keys(window->ibqAtvertas, "ISN"), (QList<int>{1, 2, 4}));

    assign(4, {"P10-2"});
    EXPECT_EQ(parentOf(4).toInt(), 400);
    // The line's parent is the current invoice, 400, while the item's ISPAVOUT is 401, the line's
    // own invoice.
    EXPECT_EQ(committed("SELECT ISPAVOUT FROM O_SN WHERE ISN = 113").toInt(), 401);
    // Assigned under R-400's write-out, written out on R-401.
    ASSERT_EQ(keys(window->ibqIzrakstitas, "ISN"), QList<int>{113});
    EXPECT_EQ(window->ibqIzrakstitas.value(0, "NR_PAVADZ").toString(), "R-401");

    // Delete opens the line again.
    auto* assigned = child<widgets::DbGrid>(window.get(), "dbgSaistitas");
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Delete takes back the assigned grid's current row, item 113, which is its only row. The
    // line's parent and the item's buyer are both cleared.
    QApplication::sendEvent(assigned, &del);
    EXPECT_TRUE(parentOf(4).isNull());
    EXPECT_TRUE(committed("SELECT ISPIRCEJS FROM O_SN WHERE ISN = 113").isNull());
    EXPECT_EQ(keys(window->ibqAtvertas, "ISN"), (QList<int>{1, 2, 4}));
    EXPECT_TRUE(keys(window->ibqIzrakstitas, "ISN").isEmpty());
}

TEST_F(WriteOutWindow, SelectionUsesTheOutgoingSet) {
    // The dialog chooses February to March and client SIA Ābols (10). R-400, which belongs to
    // client 11, drops out, and R-402, which falls inside the date range, comes in.
    dialogs.onDialog = [](QDialog& d) {
        d.findChild<QDateEdit*>("deNo")->setDate(QDate(2024, 2, 1));
        d.findChild<QDateEdit*>("deLidz")->setDate(QDate(2024, 3, 31));
        auto* byClient = d.findChild<QCheckBox*>("cbKlienta");
        byClient->setChecked(true);
        auto* client = d.findChild<widgets::DbLookupBox*>("dblcbKlients");
        const int row = client->findText("SIA Ābols");
        EXPECT_GE(row, 0);
        client->setCurrentIndex(row);
        emit client->activated(row);
        d.findChild<QPushButton*>("btnAtlasit")->click();
        return d.result();
    };
    child<QPushButton>(window.get(), "btnAtlasit")->click();
    EXPECT_EQ(keys(window->ibqPavout, "ISN"), (QList<int>{402, 401}));
    // The chosen client's key is saved as "isklient" under this database's "SanAtlase" section,
    // and nothing is saved under "PiegAtlase".
    EXPECT_EQ(settings::ReadSettingInt("isklient", settings::DatabaseSection("SanAtlase")), 10);
    EXPECT_TRUE(settings::ReadSettingNames("PiegAtlase").isEmpty());
}

// The client of "Atlase" is a key of the database: after a new login into the
// same database "Atlase" shows it ticked and selects by it; on another
// database nothing is ticked and every client's invoices are listed.
TEST_F(WriteOutWindow, TheClientChoiceIsKeptForItsDatabase) {
    // The client is set by key with setKeyValue, not by its text as in the previous test.
    const auto chooseClient = [](QDialog& d) {
        d.findChild<QDateEdit*>("deNo")->setDate(QDate(2024, 2, 1));
        d.findChild<QDateEdit*>("deLidz")->setDate(QDate(2024, 3, 31));
        d.findChild<QCheckBox*>("cbKlienta")->setChecked(true);
        auto* client = d.findChild<widgets::DbLookupBox*>("dblcbKlients");
        client->setKeyValue(10);
        d.findChild<QPushButton*>("btnAtlasit")->click();
        return d.result();
    };
    struct Shown {
        bool ticked = false;
        QVariant client;
    } shown;
    // keepShown records what the dialog shows when it opens and then accepts it unchanged.
    const auto keepShown = [&shown](QDialog& d) {
        shown.ticked = d.findChild<QCheckBox*>("cbKlienta")->isChecked();
        shown.client = d.findChild<widgets::DbLookupBox*>("dblcbKlients")->keyValue();
        d.findChild<QPushButton*>("btnAtlasit")->click();
        return d.result();
    };
    const auto newLogin = [&](const QString& location) {
        // The old window is destroyed before the login changes, so the new window reads the
        // settings of the new location.
        window.reset();
        store.LogInto(location);
        window = std::make_unique<TIzrakstisana>(db(), true, nullptr);
        window->show();
    };

    dialogs.onDialog = chooseClient;
    child<QPushButton>(window.get(), "btnAtlasit")->click();
    ASSERT_EQ(keys(window->ibqPavout, "ISN"), (QList<int>{402, 401}));

    // This is the same database as before, so the dialog opens ticked with client 10, and the
    // listing stays 402, 401.
    newLogin(dx::test::ScopedSettings::kFirstDatabase);
    dialogs.onDialog = keepShown;
    child<QPushButton>(window.get(), "btnAtlasit")->click();
    EXPECT_TRUE(shown.ticked);
    EXPECT_EQ(shown.client.toInt(), 10);
    EXPECT_EQ(keys(window->ibqPavout, "ISN"), (QList<int>{402, 401}));

    // onDialog is still keepShown. On another location nothing is ticked, and all three invoices
    // are listed.
    newLogin("citsserveris:/srv/firma/dati.fdb");
    child<QPushButton>(window.get(), "btnAtlasit")->click();
    EXPECT_FALSE(shown.ticked);
    // A missing key and a non-positive key both count as no client.
    EXPECT_FALSE(shown.client.isValid() && shown.client.toInt() > 0);
    EXPECT_EQ(keys(window->ibqPavout, "ISN"), (QList<int>{402, 401, 400}));
}

TEST_F(WriteOutWindow, TheAssignedItemsMenuShowsTheWarrantyStartDisabled) {
    auto* assigned = child<widgets::DbGrid>(window.get(), "dbgSaistitas");
    // The menu is owned by the unique_ptr and is deleted at the end of the test. This check runs
    // before any item is assigned.
    const std::unique_ptr<QMenu> menu(assigned->makeContextMenu());
    QAction* warrantyStart = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == "miGarantijasSakums") warrantyStart = a;
    ASSERT_NE(warrantyStart, nullptr);
    EXPECT_EQ(warrantyStart->text(), "Piešķirt garantijas sākumu");
    EXPECT_FALSE(warrantyStart->isEnabled());
}

TEST_F(WriteOutWindow, WarrantyCardPrintsSellerBuyerItemsAndConditions) {
    // The seller's numbers, bank and account as "Sistēmas iestatījumi" keeps them.
    for (const char* sql :
         {"INSERT INTO DX_IESTATIJUMI (ATSLEGA, VERTIBA) VALUES ('ORG_REGNR', '40003123456')",
          "INSERT INTO DX_IESTATIJUMI (ATSLEGA, VERTIBA) VALUES ('ORG_PVNKODS', 'LV40003123456')",
          "INSERT INTO DX_IESTATIJUMI (ATSLEGA, VERTIBA) VALUES ('ORG_BANKA', 'AS Banka')",
          "INSERT INTO DX_IESTATIJUMI (ATSLEGA, VERTIBA) VALUES ('ORG_KONTS', "
          "'LV12HABA0000000000001')"})
        run(sql);
    // The seller's settings are committed before the window reads them for the card.
    db().defaultTransaction().commitRetaining();
    assign(1, {"K200-3", "K200-8", "K200-9"});
    ASSERT_EQ(writtenOut(400), 3);
    // "Drukāt" opens a ReportPreview, and onDialog keeps the texts of its first page.
    child<QPushButton>(window.get(), "btnDrukat")->click();
    ASSERT_FALSE(previewTexts.isEmpty());
    const QString all = previewTexts.join('|');
    // QStringList::contains compares whole strings, so each text must be one whole text item on
    // the page. A label such as "Saņēmējs:" and its value are therefore separate items.
    for (const char* text : {"Garantijas talons",
                             "SIA Testa firma",
                             "Juridiskā adrese: Rīga, Dzirnavu 5",
                             "Tālr.: 67000001",
                             "Fakss: 67000002",
                             "Reģistr. Nr.: 40003123456",
                             "Nodokļu maksātāja kods: LV40003123456",
                             "Banka: AS Banka",
                             "Konts: LV12HABA0000000000001",
                             "Saņēmējs:",
                             "Bērziņa skola",
                             "Juridiskā adrese:",
                             "Cēsis, Skolas 3",
                             "Reģistr. Nr.",
                             "90000012345",
                             "Nodokļu maksātāja kods",
                             "LV90000012345",
                             "Datums: 13.03.2024",
                             "Gat.term. (mēneši)",
                             "Kopētājs K-200",
                             "K-200",
                             "Pārstāvis: _______________________",
                             "Z.V. ",
                             "Garantijas noteikumi:",
                             "1) Garantijas remonts tiek veikts, ja:",
                             "2) Servisdienests var atteikt garantijas remontu. ja ir:"})
        EXPECT_TRUE(previewTexts.contains(QString::fromUtf8(text))) << text << "\n"
                                                                    << qPrintable(all);
    // One row for the goods: its serial numbers together and the term of its
    // first item (K200-3: 24 months; the others have 12 and 36).
    EXPECT_TRUE(previewTexts.contains("K200-3, K200-8, K200-9")) << qPrintable(all);
    // 24 is the GAR_TERM of item 100 (K200-3). The terms 12 and 36 of items 110 and 112 must not
    // appear as items of their own.
    EXPECT_TRUE(previewTexts.contains("24")) << qPrintable(all);
    EXPECT_FALSE(previewTexts.contains("12") || previewTexts.contains("36"));
    // The address is printed once when the trade address equals the legal one.
    EXPECT_FALSE(all.contains("Adrese: Rīga"));
    // ISIORGADR and ISIORGTIRADR are equal, so "Rīga, Dzirnavu 5" appears only once.
    EXPECT_EQ(all.count(QString::fromUtf8("Rīga, Dzirnavu 5")), 1);
}

}  // namespace
