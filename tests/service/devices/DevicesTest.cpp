// The goods lists of service records in the service window: a request's
// devices, a sheet's parts and repaired devices, and the orders and
// write-outs made from a sheet's parts.
#include <QComboBox>
#include <QLabel>
#include <QMenu>

#include "support/QStringPrinter.h"
#include "tests/service/devices/DevicesFixture.h"

namespace dx::service::test {
namespace {

// Each test starts with the window open on request 101.
class Devices : public DevicesFixture {
protected:
    void SetUp() override {
        DevicesFixture::SetUp();
        OpenWindow();
        ASSERT_TRUE(data->O_SERVIS_PIET.locate("ISN", 101));
    }
    // Counts committed rows of O_DETALAS, which holds devices, parts and repaired devices alike;
    // they are told apart by the key column named in the condition (ISSPIET, ISSIZP or
    // ISSIZP_REMONTS).
    int count(const QString& where) {
        return committed("SELECT COUNT(*) FROM O_DETALAS WHERE " + where).toInt();
    }
    void addPart(int goods, const QString& quantity, const QString& price) {
        chooseInCatalogue(goods, {});
        // The lambda keeps references to quantity and price; it runs during the click below, while
        // they are still alive.
        lineAction = [&](QDialog& d) {
            d.findChild<QLineEdit*>("edSkaits")->setText(quantity);
            d.findChild<QComboBox*>("cbCena")->setEditText(price);
            d.findChild<QPushButton*>("btnSaglabat")->click();
        };
        // The new-part button opens the line dialog through navigation; the dialog picks the goods
        // in the catalogue and then runs lineAction.
        child<QToolButton>("sbDetalaJauna")->click();
    }
};

TEST_F(Devices, DeviceWithSerialIsAddedAndCommitted) {
    // The serial item's monthly contract is what the status bar is expected to show once the
    // device is added.
    run("UPDATE O_SN SET LIG_TIPS = 'fiksētais reizi mēnesī' WHERE ISN = 500");
    db->defaultTransaction().commit();
    // SN-AAA1 is expected to be serial item 500 of goods 100, as the count below checks.
    chooseInCatalogue(100, "SN-AAA1");
    child<QToolButton>("sbIekartaJauna")->click();
    EXPECT_EQ(count("ISSPIET = 101 AND ISPRECE = 100 AND ISSN = 500"), 1);
    data::Dataset& devices = data->O_DETALAS;
    ASSERT_EQ(devices.rowCount(), 1);
    EXPECT_EQ(devices.value("IEN_SN").toString(), "SN-AAA1");
    // The status bar tells the new device's contract.
    EXPECT_EQ(child<QLabel>("sbPanel1")->text(),
              QString::fromUtf8("Līguma tips ir: fiksētais reizi mēnesī"));
    // Goods with serial items whose number list is cancelled: the browser
    // stays open and is then closed; nothing is added.
    chooseInCatalogue(101, {});
    child<QToolButton>("sbIekartaJauna")->click();
    EXPECT_EQ(count("ISSPIET = 101"), 1);
    // Goods without serial numbers come without a serial item.
    run("DELETE FROM O_SN WHERE ISN = 505");
    db->defaultTransaction().commit();
    chooseInCatalogue(102, {});
    child<QToolButton>("sbIekartaJauna")->click();
    EXPECT_EQ(count("ISSPIET = 101 AND ISPRECE = 102 AND ISSN IS NULL"), 1);
}

TEST_F(Devices, NothingIsAddedBeforeTheHeaderIsSaved) {
    // While a request is being made the buttons rest.
    trigger("tbNew");
    // All four buttons stay off while the new header is unsaved; cancelling brings them back.
    for (const char* b : {"sbIekartaJauna", "sbIekartaDzest", "sbDetalaJauna", "sbRemJauna"})
        EXPECT_FALSE(child<QToolButton>(b)->isEnabled()) << b;
    trigger("tbCancel");
    EXPECT_TRUE(child<QToolButton>("sbIekartaJauna")->isEnabled());
    // A list without a saved record refuses with the message.
    run("UPDATE O_SERVIS_PIET SET DATUMS = '05.01.2020'");
    db->defaultTransaction().commit();
    data->O_SERVIS_PIET.reopen();
    ASSERT_TRUE(data->O_SERVIS_PIET.isEmpty());
    child<QToolButton>("sbIekartaJauna")->click();
    EXPECT_EQ(dialogs.lastText(),
              QString::fromUtf8("Sākumā jāizveido pieteikuma/izpildes lapas galva !!!"));
    // 1 = 1 counts every row, so nothing was written at all.
    EXPECT_EQ(count("1 = 1"), 0);
}

TEST_F(Devices, PartsTakeTheLineDialogsPriceAndQuantity) {
    // Page 1 of PageControl1 holds the execution sheets; sheet 201 is the one under request 101.
    sheetPage();
    ASSERT_TRUE(data->O_SERVIS_IZP.locate("ISN", 201));
    addPart(100, "2", "11.80");
    // The price typed as 11.80 is stored as the number 11.8.
    EXPECT_EQ(count("ISSIZP = 201 AND ISPRECE = 100 AND SKAITS = 2 AND CENA = 11.8"), 1);
    // Quantity 0 is not stored; the list is read again.
    addPart(101, "0", "3");
    // The part with quantity 0 was not written, and the sheet's list still has only the first row.
    EXPECT_EQ(count("ISSIZP = 201"), 1);
    EXPECT_EQ(data->O_DET_IZP.rowCount(), 1);
    // The line's client's special price is offered.
    chooseInCatalogue(100, {});
    lineAction = [&](QDialog& d) {
        auto* prices = d.findChild<QComboBox*>("cbCena");
        // The client's special price is the last entry of the price box. The dialog is closed
        // without saving, so the count stays 1.
        EXPECT_EQ(prices->itemText(prices->count() - 1), "sp.cena 9.5");
        d.findChild<QPushButton*>("btnAizvert")->click();
    };
    child<QToolButton>("sbDetalaJauna")->click();
    EXPECT_EQ(count("ISSIZP = 201"), 1);
}

// Both repaired devices are stored on sheet 201, but the list shows only the one with a serial;
// fetchAll makes sure the whole list is read before its rows are counted.
TEST_F(Devices, RepairedDeviceWithoutSerialIsStoredButNotListed) {
    sheetPage();
    ASSERT_TRUE(data->O_SERVIS_IZP.locate("ISN", 201));
    EXPECT_EQ(
        child<QTabWidget>("pcDetalas")->tabText(child<QTabWidget>("pcDetalas")->currentIndex()),
        QString::fromUtf8("Izmantotās detaļas"));
    chooseInCatalogue(100, "SN-AAA1");
    child<QToolButton>("sbRemJauna")->click();
    chooseInCatalogue(102, {});
    // The delete only has to be committed before the click, because the catalogue is answered
    // then, not when chooseInCatalogue is called.
    run("DELETE FROM O_SN WHERE ISN = 505");  // goods 102 without serial items
    db->defaultTransaction().commit();
    child<QToolButton>("sbRemJauna")->click();
    EXPECT_EQ(count("ISSIZP_REMONTS = 201"), 2);
    EXPECT_EQ(count("ISSIZP_REMONTS = 201 AND ISSN IS NULL AND ISPRECE = 102"), 1);
    data->O_DET_REM_IZP.fetchAll();
    ASSERT_EQ(data->O_DET_REM_IZP.rowCount(), 1);
    EXPECT_EQ(data->O_DET_REM_IZP.value("IEN_SN").toString(), "SN-AAA1");
    // A repaired device goes without a question.
    dialogs.messages.clear();
    // Removal shows no message and leaves one of the two rows.
    child<QToolButton>("sbRemDzest")->click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(count("ISSIZP_REMONTS = 201"), 1);
}

TEST_F(Devices, RemovalAsksForDevicesAndPartsAndCommits) {
    // Row 900 is a device on request 101, and row 901 is a part on sheet 201.
    run("INSERT INTO O_DETALAS (ISN, ISSPIET, ISPRECE, ISSN) VALUES (900, 101, 100, 500)");
    run("INSERT INTO O_DETALAS (ISN, ISSIZP, ISPRECE, CENA, SKAITS) VALUES (901, 201, 100, 5, 1)");
    db->defaultTransaction().commit();
    data->O_DETALAS.reopen();
    struct Case {
        const char* button;
        int key;
        bool sheet;
    } cases[] = {{"sbIekartaDzest", 900, false}, {"sbDetalaDzest", 901, true}};
    for (const Case& c : cases) {
        if (c.sheet) {
            sheetPage();
            ASSERT_TRUE(data->O_SERVIS_IZP.locate("ISN", 201));
        }
        dialogs.messages.clear();
        // The first answer declines the question, and the row must stay; the second answer
        // confirms it, and the row is gone.
        dialogs.answers = {false};
        child<QToolButton>(c.button)->click();
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.button;
        EXPECT_EQ(dialogs.lastText(),
                  QString::fromUtf8("Vai Jūs patiešām vēlaties izdzēst preci?"));
        EXPECT_EQ(count(QString("ISN = %1").arg(c.key)), 1) << c.button;
        dialogs.answers = {true};
        child<QToolButton>(c.button)->click();
        EXPECT_EQ(count(QString("ISN = %1").arg(c.key)), 0) << c.button;
    }
}

// --- Orders and write-outs --------------------------------------------------

class SheetDocuments : public Devices {
protected:
    // Sheet 201 gets two parts: goods 100, 2 at 11.8, and goods 101, 3 at 5.9.
    void SetUp() override {
        Devices::SetUp();
        run("INSERT INTO O_DETALAS (ISN, ISSIZP, ISPRECE, CENA, SKAITS) VALUES (901, 201, 100, "
            "11.8, 2)");
        run("INSERT INTO O_DETALAS (ISN, ISSIZP, ISPRECE, CENA, SKAITS) VALUES (902, 201, 101, "
            "5.9, 3)");
        db->defaultTransaction().commit();
        sheetPage();
        ASSERT_TRUE(data->O_SERVIS_IZP.locate("ISN", 201));
        // Reopened so the sheet's part list reads the two new rows.
        data->O_DET_IZP.reopen();
    }
};

TEST_F(SheetDocuments, OrderSendsThePriceWithoutTaxAndAsksTheSecondTime) {
    dialogs.onDialog = [](QDialog& d) {
        // The order dialog is confirmed with btnVeidot.
        d.findChild<QPushButton*>("btnVeidot")->click();
        return d.result();
    };
    trigger("miVeidotPasutijumu");
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8("Pasūtījums Grevo sistēmā izveidots !!!"));
    // 11.8 with 18 percent tax gives 11.8 / 1.18 = 10.00 without tax.
    EXPECT_NEAR(committed("SELECT CENA FROM O_PASPRC WHERE ISPRECE = 100").toDouble(), 10.00, 1e-9);
    EXPECT_EQ(committed("SELECT NODOKLIS FROM O_PASPRC WHERE ISPRECE = 100").toInt(), 18);
    // One order line for each of the two parts.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_PASPRC").toInt(), 2);
    // The sheet is marked as ordered, which makes the next order ask first.
    EXPECT_EQ(committed("SELECT IR_VEIDOTS_PAS FROM O_SERVIS_IZP WHERE ISN = 201").toInt(), 1);

    dialogs.messages.clear();
    // Declining the warning leaves the single order header in O_PASPAV.
    dialogs.answers = {false};
    trigger("miVeidotPasutijumu");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QString::fromUtf8("Pasūtījums ir jau izveidots! Izveidot atkal?"));
    EXPECT_EQ(dialogs.messages[0].caption, QString::fromUtf8("Brīdinājums"));
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_PASPAV").toInt(), 1);
    // Nothing chosen: no order.
    dialogs.answers = {true};
    dialogs.onDialog = [](QDialog& d) {
        // btnAtlikt leaves the dialog without choosing, so no second order header is written.
        d.findChild<QPushButton*>("btnAtlikt")->click();
        return d.result();
    };
    trigger("miVeidotPasutijumu");
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8("Pasūtījums Grevo sistēmā nav izveidots !!!"));
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_PASPAV").toInt(), 1);
}

TEST_F(SheetDocuments, WriteOutProposesTheNextNumberAndAsksBeforeReusingOne) {
    // With DX41 and DX7b stored, the proposed number is expected to be 42.
    run("INSERT INTO O_PAVOUT (NR_PAVADZ) VALUES ('DX41')");
    run("INSERT INTO O_PAVOUT (NR_PAVADZ) VALUES ('DX7b')");
    db->defaultTransaction().commit();
    QStringList proposed;
    int shown = 0;
    // The handler runs twice. The first time it types 4a, which is refused for not being digits,
    // and then 41, which exists and is declined, so the dialog is shown again with both rows still
    // chosen. The second time it types 42, which is new and is accepted.
    dialogs.onDialog = [&](QDialog& d) {
        auto* number = d.findChild<QLineEdit*>("edNumurs");
        proposed << number->text();
        auto* grid = d.findChild<widgets::DbGrid*>("dbgPreces");
        // None chosen at first; shown again for another number, as chosen.
        EXPECT_EQ(grid->selectionModel()->selectedRows().size(), shown == 0 ? 0 : 2);
        grid->selectAll();
        // First an invalid number, then an existing one, then a new one.
        number->setText(shown++ == 0 ? "4a" : "42");
        d.findChild<QPushButton*>("btnVeidot")->click();
        if (d.result() != QDialog::Accepted) {
            number->setText("41");
            d.findChild<QPushButton*>("btnVeidot")->click();
        }
        return d.result();
    };
    dialogs.answers = {false};  // "DX41" exists: not reused, the dialog again
    trigger("miVeidotIzrakstisanu");
    EXPECT_EQ(proposed.first(), "42");
    EXPECT_TRUE(
        dialogs.texts().contains(QString::fromUtf8("Pavadzīmes numuram jāsastāv no cipariem!")));
    EXPECT_TRUE(dialogs.texts().contains(
        QString::fromUtf8("Pavadzīme ar nr. 'DX41' jau ir datu bazē! Izveidot pavadzīmi?")));
    EXPECT_EQ(dialogs.lastText(), QString::fromUtf8("Izrakstīšana Grevo sistēmā izveidota !!!"));
    // The write-out is stored under the DX prefix with the accepted number.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_PAVOUT WHERE NR_PAVADZ = 'DX42'").toInt(), 1);
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_PRCOUT").toInt(), 2);
    EXPECT_EQ(committed("SELECT SUM(ATLIKUMS) FROM O_TEKATLIK WHERE ISPRECE = 100 AND ISNODALA = 2 "
                        "AND NELEGALIZ = 'F'")
                  .toDouble(),
              5 + 2);
    EXPECT_EQ(committed("SELECT ATLIKUMS FROM O_TEKATLIK WHERE ISPRECE = 101 AND ISNODALA = 2")
                  .toDouble(),
              3);
    // The sheet is marked as written out.
    EXPECT_EQ(committed("SELECT IR_VEIDOTS_IZR FROM O_SERVIS_IZP WHERE ISN = 201").toInt(), 1);
}

TEST_F(SheetDocuments, SheetWithoutPartsMakesNoDocument) {
    // Every O_DETALAS row goes, so sheet 201 has no parts.
    run("DELETE FROM O_DETALAS");
    db->defaultTransaction().commit();
    data->O_DET_IZP.reopen();
    // Both commands refuse with the same message, the text of the order command.
    for (const char* action : {"miVeidotPasutijumu", "miVeidotIzrakstisanu"}) {
        trigger(action);
        EXPECT_EQ(dialogs.lastText(),
                  QString::fromUtf8("Nevar izveidot pasūtījumu - nav izvelētas preces."));
    }
    // Neither a write-out nor an order header is stored.
    EXPECT_EQ(committed("SELECT COUNT(*) FROM O_PAVOUT").toInt() +
                  committed("SELECT COUNT(*) FROM O_PASPAV").toInt(),
              0);
}

}  // namespace
}  // namespace dx::service::test
