// The goods dialogs on a real database under the offscreen platform,
// driven through their controls' names.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "core/Session.h"
#include "data/Dataset.h"
#include "goods/TIzrSerialoIzveleForm.h"
#include "goods/TIzvelePrecePavadzimeiForm.h"
#include "goods/TPrAtlForm.h"
#include "goods/TfmCenasIzvele.h"
#include "goods/TfmIzvele.h"
#include "goods/TfmIzveleNoPrGrupamForm.h"
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"
#include "tests/goods/GoodsFixture.h"
#include "widgets/DbGrid.h"
#include "widgets/Dialogs.h"

namespace dx::goods {
namespace {

// Reports the missing control by name, so a failure shows which one it was, then returns whatever
// findChild gave.
template <class T = QWidget>
T* Child(QWidget& parent, const char* name) {
    T* w = parent.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Tests set `dialogs.onDialog` to act inside each dialog as it is shown and to return its result
// code. `dialogs.messages` collects the message texts shown.
class GoodsDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        db = file.connect();
        test::Fill(*db);
    }
    dx::test::TestDatabase file;
    std::unique_ptr<db::Database> db;
    core::Session session;
    widgets::DialogRecorder dialogs;
};

// --- "Cena un daudzums" ---------------------------------------------------

class LineDialog : public GoodsDialogs {
protected:
    void SetUp() override {
        GoodsDialogs::SetUp();
        // The callback plays the goods browser: it records the department it was asked for and
        // returns `nextGoods` as the user's pick.
        dialog = std::make_unique<TfmCenasIzvele>(*db, session, [this](int department) {
            askedDepartment = department;
            return nextGoods;
        });
    }
    /// Runs the dialog on `line`; `act` does what the user does in it.
    std::optional<kit::GoodsLine> Run(const kit::GoodsLine& line,
                                      const std::function<void(QDialog&)>& act) {
        dialogs.onDialog = [&](QDialog& d) {
            act(d);
            return d.result();
        };
        return dialog->Execute(line);
    }
    static void Click(QDialog& d, const char* button) { Child<QPushButton>(d, button)->click(); }
    // setText changes the field without any keystrokes.
    static void Type(QDialog& d, const char* edit, const QString& text) {
        Child<QLineEdit>(d, edit)->setText(text);
    }
    // The price box is an editable combo, so typing goes to its edit text and not to an item.
    static void TypePrice(QDialog& d, const QString& text) {
        Child<QComboBox>(d, "cbCena")->setEditText(text);
    }

    std::unique_ptr<TfmCenasIzvele> dialog;
    int nextGoods = 100;
    // -1 shows the browser was never asked.
    int askedDepartment = -1;
    // A new line of department 2 for client 10.
    kit::GoodsLine fresh = [] {
        kit::GoodsLine line;
        line.department = 2;
        line.client = 10;
        return line;
    }();
};

// Quantity stays disabled until goods are chosen. Choosing fills name, stock to two decimals,
// quantity 1 and three prices, and picking index 2 saves 9.5 × 3.
TEST_F(LineDialog, GoodsChosenOfferTheirPricesStockAndTheLinesSpecialPrice) {
    const auto line = Run(fresh, [&](QDialog& d) {
        EXPECT_FALSE(Child(d, "edSkaits")->isEnabled());
        Click(d, "btnPreces");
        EXPECT_EQ(askedDepartment, 2);
        EXPECT_TRUE(Child(d, "edSkaits")->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(d, "edTeksts")->text(), "Printeris A");
        EXPECT_EQ(Child<QLineEdit>(d, "edAtlikums")->text(), "7.00");
        EXPECT_EQ(Child<QLineEdit>(d, "edSkaits")->text(), "1");
        auto* prices = Child<QComboBox>(d, "cbCena");
        ASSERT_EQ(prices->count(), 3);
        EXPECT_EQ(prices->itemText(2), "sp.cena 9.5");
        prices->setCurrentIndex(2);
        Type(d, "edSkaits", "3");
        Click(d, "btnSaglabat");
    });
    ASSERT_TRUE(line);
    EXPECT_EQ(line->goods, 100);
    EXPECT_EQ(line->price, 9.5);
    EXPECT_EQ(line->quantity, 3);
    EXPECT_EQ(line->text, "Printeris A");
    EXPECT_FALSE(line->bold);
}

TEST_F(LineDialog, ForbiddenListsAreHidden) {
    // Lists 1 and 2 are hidden, and list 3 is 0 and never offered, so only the special price is
    // left.
    session.ForbiddenPrices = "|1||2|";
    Run(fresh, [&](QDialog& d) {
        Click(d, "btnPreces");
        auto* prices = Child<QComboBox>(d, "cbCena");
        ASSERT_EQ(prices->count(), 1);
        EXPECT_EQ(prices->itemText(0), "sp.cena 9.5");
        Click(d, "btnAizvert");
    });
}

// Goods 101 has no prices above 0, so the combo is empty and the typed text is parsed. Blank or
// spaces give 0.
TEST_F(LineDialog, WithoutPricesTheTypedPriceOrZeroIsTaken) {
    nextGoods = 101;  // no price list above 0, no special price
    struct Case {
        const char* typed;
        double price;
    } cases[] = {{"4.25", 4.25}, {"", 0}, {"  ", 0}};
    for (const Case& c : cases) {
        const auto line = Run(fresh, [&](QDialog& d) {
            Click(d, "btnPreces");
            EXPECT_EQ(Child<QComboBox>(d, "cbCena")->count(), 0);
            TypePrice(d, c.typed);
            Click(d, "btnSaglabat");
        });
        ASSERT_TRUE(line) << c.typed;
        EXPECT_EQ(line->price, c.price) << c.typed;
        EXPECT_EQ(line->goods, 101);
    }
}

TEST_F(LineDialog, BadQuantityOrPriceKeepsTheDialogOpen) {
    struct Case {
        const char* quantity;
        const char* price;
        const char* message;
    } cases[] = {{"x1", "2", "Nekorekts skaits!"}, {"2", "12a", "Cena ievadīta nepareizi!"}};
    // Messages are cleared per case so that lastText belongs to this case.
    for (const Case& c : cases) {
        dialogs.messages.clear();
        const auto line = Run(fresh, [&](QDialog& d) {
            // Set inside `act`, which works because the browser is only asked when btnPreces is
            // clicked.
            nextGoods = 101;
            Click(d, "btnPreces");
            Type(d, "edSkaits", c.quantity);
            TypePrice(d, c.price);
            Click(d, "btnSaglabat");
            // A rejected save leaves the dialog open with result Rejected, and the corrected
            // values then save 2 × 2.
            EXPECT_EQ(d.result(), QDialog::Rejected);  // still open
            ASSERT_FALSE(dialogs.messages.empty());
            EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.message));
            Type(d, "edSkaits", "2");
            TypePrice(d, "2");
            Click(d, "btnSaglabat");
        });
        ASSERT_TRUE(line) << c.message;
        EXPECT_EQ(line->quantity, 2);
        EXPECT_EQ(line->price, 2);
    }
}

// Ticking the heading box disables the price and clears the quantity. The saved line has goods,
// price and quantity 0, is bold, and its text is trimmed.
TEST_F(LineDialog, HeadingDropsTheGoodsPriceAndQuantity) {
    const auto line = Run(fresh, [&](QDialog& d) {
        Click(d, "btnPreces");
        Type(d, "edTeksts", "  Rezerves daļas  ");
        Child<QCheckBox>(d, "cbVirsraksts")->click();
        EXPECT_FALSE(Child(d, "cbCena")->isEnabled());
        EXPECT_TRUE(Child<QLineEdit>(d, "edSkaits")->text().isEmpty());
        Click(d, "btnSaglabat");
    });
    ASSERT_TRUE(line);
    EXPECT_EQ(line->goods, 0);
    EXPECT_EQ(line->price, 0);
    EXPECT_EQ(line->quantity, 0);
    EXPECT_TRUE(line->bold);
    EXPECT_EQ(line->text, "Rezerves daļas");
}

TEST_F(LineDialog, EditingAGoodsLineKeepsItsQuantity) {
    // Department 2, client 10, goods 100, price 12.5 and quantity 4.
    kit::GoodsLine existing{kit::GoodsLine::Mode::Goods, 2, 10, 100, "Printeris A", 12.5, 4, false};
    const auto line = Run(existing, [&](QDialog& d) {
        EXPECT_TRUE(Child(d, "edSkaits")->isEnabled());
        // An edited line shows its stock on opening, without btnPreces being clicked.
        EXPECT_EQ(Child<QLineEdit>(d, "edAtlikums")->text(), "7.00");
        // Enter in the price saves.
        QTest::keyClick(Child<QComboBox>(d, "cbCena"), Qt::Key_Return);
    });
    ASSERT_TRUE(line);
    EXPECT_EQ(line->quantity, 4);
    EXPECT_EQ(line->price, 12.5);
    EXPECT_EQ(line->goods, 100);
    // Closing without saving gives nothing.
    EXPECT_FALSE(Run(existing, [&](QDialog& d) { Click(d, "btnAizvert"); }));
}

// An emptied quantity is no quantity (a price-only line), not the number the
// field held: for a line being edited and for goods just chosen.
TEST_F(LineDialog, AnEmptiedQuantityIsNone) {
    kit::GoodsLine existing{kit::GoodsLine::Mode::Goods, 2, 10, 100, "Printeris A", 12.5, 4, false};
    auto line = Run(existing, [&](QDialog& d) {
        // The field held 4, and emptying it drops the quantity rather than keeping 4.
        Type(d, "edSkaits", "");
        Click(d, "btnSaglabat");
    });
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->quantity.has_value());
    EXPECT_EQ(line->price, 12.5);
    // Goods just chosen start with quantity 1, and emptying that also gives no quantity.
    line = Run(fresh, [&](QDialog& d) {
        Click(d, "btnPreces");
        Type(d, "edSkaits", "");
        TypePrice(d, "15");
        Click(d, "btnSaglabat");
    });
    ASSERT_TRUE(line);
    EXPECT_EQ(line->goods, 100);
    EXPECT_FALSE(line->quantity.has_value());
    // A line without a quantity opens with the field empty and stays so.
    kit::GoodsLine priceOnly = existing;
    // A line with no quantity must open with an empty field and stay empty after saving.
    priceOnly.quantity.reset();
    line = Run(priceOnly, [&](QDialog& d) {
        EXPECT_EQ(Child<QLineEdit>(d, "edSkaits")->text(), "");
        Click(d, "btnSaglabat");
    });
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->quantity.has_value());
}

// --- "Preču izvēle" -----------------------------------------------------------

class CatalogueBrowser : public GoodsDialogs {
protected:
    void SetUp() override {
        GoodsDialogs::SetUp();
        // One browser object serves the whole test. Execute opens its dialog, which goes to
        // onDialog.
        browser = std::make_unique<TfmIzvele>(*db);
    }
    std::unique_ptr<TfmIzvele> browser;
};

// A serial search selects the item's group, expands every level above it and switches the
// department box to the item's department, 3, shown as Liepāja.
TEST_F(CatalogueBrowser, SerialSearchOpensTheGroupPathAndTheItemsDepartment) {
    dialogs.onDialog = [&](QDialog& d) {
        auto* tree = Child<QTreeWidget>(d, "tvGrupas");
        // Three levels, sorted by name, collapsed.
        EXPECT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "Datori");
        EXPECT_FALSE(tree->topLevelItem(1)->isExpanded());
        auto* serial = Child<QLineEdit>(d, "edSerialais");
        serial->setText("SN-AAA2");
        emit serial->returnPressed();
        EXPECT_EQ(tree->currentItem()->text(0), QString::fromUtf8("Krāsu"));
        // The title carries the group name once a group is current.
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Preču izvēle - Krāsu"));  // no keys
        EXPECT_TRUE(tree->currentItem()->parent()->isExpanded());
        EXPECT_TRUE(tree->currentItem()->parent()->parent()->isExpanded());
        EXPECT_EQ(Child<QComboBox>(d, "cbNodala")->currentText(), QString::fromUtf8("Liepāja"));
        // The goods dataset is current on the found item, with its serial in SN.
        data::Dataset& goods = browser->Goods();
        EXPECT_EQ(goods.value("ISPRECE").toInt(), 100);
        EXPECT_EQ(goods.value("SN").toString(), "SN-AAA2");
        // The article search moves to the first match, ignoring case.
        Child<QLineEdit>(d, "edArtikuls")->setText("tn");
        EXPECT_EQ(goods.value("ISPRECE").toInt(), 101);
        Child<QPushButton>(d, "btnIzveleties")->click();
        return d.result();
    };
    // The first argument false asks for goods only, and the choice then carries serialItem -1.
    const kit::GoodsChoice choice = browser->Execute(false, 2);
    EXPECT_EQ(choice.goods, 101);
    EXPECT_EQ(choice.serialItem, -1);
}

// In serial mode, choosing opens a second dialog named TNumuruIzvele that lists the goods' serial
// items. Goods 100 has three, matching CountSerials.
TEST_F(CatalogueBrowser, SerialModeReturnsTheItemAndItsBuyer) {
    int asked = 0;
    dialogs.onDialog = [&](QDialog& d) {
        if (d.objectName() == "TNumuruIzvele") {
            ++asked;
            auto* grid = Child<widgets::DbGrid>(d, "dbgNumuri");
            data::Dataset& items = *grid->dataset();
            EXPECT_EQ(items.rowCount(), 3);
            EXPECT_TRUE(items.locate("IEN_SN", "SN-AAA1"));
            // A double-click on the located row takes that item: serialItem 500 with buyer 10.
            emit grid->doubleClicked(grid->currentIndex());
            return d.result();
        }
        auto* serial = Child<QLineEdit>(d, "edSerialais");
        serial->setText("SN-AAA1");
        emit serial->returnPressed();
        Child<QPushButton>(d, "btnIzveleties")->click();
        return d.result();
    };
    const kit::GoodsChoice choice = browser->Execute(true, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(choice.goods, 100);
    EXPECT_EQ(choice.serialItem, 500);
    EXPECT_EQ(choice.buyer, 10);
}

// Rejecting the numbers dialog does not close the browser, and closing it afterwards returns goods
// 0.
TEST_F(CatalogueBrowser, CancelledSerialChoiceKeepsTheBrowserOpen) {
    int numbers = 0;
    dialogs.onDialog = [&](QDialog& d) {
        if (d.objectName() == "TNumuruIzvele") {
            ++numbers;
            return int(QDialog::Rejected);
        }
        auto* serial = Child<QLineEdit>(d, "edSerialais");
        serial->setText("SN-BBB");
        emit serial->returnPressed();
        Child<QPushButton>(d, "btnIzveleties")->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        Child<QPushButton>(d, "btnAizvert")->click();
        return d.result();
    };
    const kit::GoodsChoice choice = browser->Execute(true, 0);
    EXPECT_EQ(numbers, 1);
    EXPECT_EQ(choice.goods, 0);
}

// --- "Serialo izvele", the goods picker by group, "Preces pavadzīmes izvele" ----

TEST_F(GoodsDialogs, TypedSerialIsLookedUp) {
    // Execute returns whether the typed number was accepted. Serial and SerialItem are read only
    // after a success.
    TIzrSerialoIzveleForm form(*db, {});
    struct Case {
        const char* typed;
        bool ok;
        const char* message;
    } cases[] = {{"DUP", false, "Dubultajs s/n: DUP !"},
                 {"", false, "S/n ir tukšs!"},
                 {" PC-77 ", true, ""}};
    for (const Case& c : cases) {
        dialogs.messages.clear();
        dialogs.onDialog = [&](QDialog& d) {
            Child<QLineEdit>(d, "edSN")->setText(c.typed);
            Child<QPushButton>(d, "btnIzveleties")->click();
            return d.result();
        };
        // The same form is reused across cases, and each run starts from the text set here.
        EXPECT_EQ(form.Execute(), c.ok) << c.typed;
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.message)) << c.typed;
        if (c.ok) {
            EXPECT_EQ(form.Serial(), "PC-77");
            EXPECT_EQ(form.SerialItem(), 505);
        }
    }
}

// Taking the group "Datori" returns its first goods, 102. Closing returns 0.
TEST_F(GoodsDialogs, GroupPickerTakesTheGoodsOfTheChosenGroup) {
    TfmIzveleNoPrGrupamForm picker(*db);
    dialogs.onDialog = [&](QDialog& d) {
        auto* tree = Child<QTreeWidget>(d, "tvGrupas");
        tree->setCurrentItem(tree->topLevelItem(0));  // "Datori"
        Child<QPushButton>(d, "btnIzveleties")->click();
        return d.result();
    };
    EXPECT_EQ(picker.Execute(), 102);
    dialogs.onDialog = [&](QDialog& d) {
        Child<QPushButton>(d, "btnAizvert")->click();
        return d.result();
    };
    EXPECT_EQ(picker.Execute(), 0);
}

TEST_F(GoodsDialogs, GroupPickerFindsByTheBeginningOfNameOrArticle) {
    // These rows are inserted before the picker is made, on the same connection, uncommitted.
    for (const char* sql : {"INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA, ARTIKULS) VALUES (103, "
                            "'Dators B', 20, 'PC-2')",
                            "INSERT INTO N_KLPREC (ISN, GNOS, ISPRGRUPA, ARTIKULS) VALUES (104, "
                            "'Monitors', 20, 'MN-1')"})
        db::Statement(*db, sql).execute();
    TfmIzveleNoPrGrupamForm picker(*db);
    const struct {
        const char* typed;
        int chosen;
    } cases[] = {{"mon", 104}, {"PC-2", 103}, {"mn", 104}, {"zz", 102}};
    for (const auto& c : cases) {
        dialogs.onDialog = [&](QDialog& d) {
            auto* tree = Child<QTreeWidget>(d, "tvGrupas");
            tree->setCurrentItem(tree->topLevelItem(0));  // "Datori": its first goods current
            auto* search = Child<QLineEdit>(d, "edMeklesana");
            search->setText(c.typed);
            // setText does not emit textEdited in Qt, so it is emitted here to run the search.
            emit search->textEdited(search->text());  // as typed
            emit search->returnPressed();             // takes the goods found
            return d.result();
        };
        EXPECT_EQ(picker.Execute(), c.chosen) << c.typed;
    }
}

TEST_F(GoodsDialogs, DocumentLinesStartAllChosenEachTime) {
    // Three N_KLPREC rows, aliased to the columns the form shows.
    data::Dataset lines(*db, "LINES");
    lines.setSelectSql("SELECT GNOS PRECE, PARDCENA1 CENA, ISN SKAITS FROM N_KLPREC ORDER BY ISN");
    lines.open();
    TIzvelePrecePavadzimeiForm form(lines);
    // The first time one line is left out; the next time all are chosen again.
    dialogs.onDialog = [&](QDialog& d) {
        auto* grid = Child<widgets::DbGrid>(d, "dbgPreces");
        EXPECT_EQ(ChosenRows(*grid), (std::vector<int>{0, 1, 2}));
        grid->selectionModel()->select(grid->model()->index(1, 0),
                                       QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        Child<QPushButton>(d, "btnVeidot")->click();
        return d.result();
    };
    EXPECT_EQ(form.Execute(), (std::vector<int>{0, 2}));
    EXPECT_EQ(form.Execute(), (std::vector<int>{0, 2}));
    dialogs.onDialog = [&](QDialog& d) {
        Child<QPushButton>(d, "btnAtlikt")->click();
        return d.result();
    };
    // Postponing returns no rows.
    EXPECT_TRUE(form.Execute().empty());
}

// --- "Preču atlase" ----------------------------------------------------------------

TEST_F(GoodsDialogs, SelectionCriteriaAreKeptWithTheirTicks) {
    // ScopedSettings keeps the criteria the form saves away from other tests and lets the test
    // switch databases.
    dx::test::ScopedSettings store;
    TPrAtlForm form(*db);
    dialogs.onDialog = [&](QDialog& d) {
        Child<QCheckBox>(d, "cbSN")->setChecked(true);
        Child<QLineEdit>(d, "edSN")->setText(" SN-A ");
        // Typed, then unticked: kept, but gives no value.
        Child<QCheckBox>(d, "cbLigNr")->setChecked(true);
        Child<QComboBox>(d, "cmbLigNr")->setEditText("L-5");
        Child<QCheckBox>(d, "cbLigNr")->setChecked(false);
        EXPECT_FALSE(Child(d, "cmbLigNr")->isEnabled());
        Child<QCheckBox>(d, "cbGarTerm")->setChecked(true);
        Child<QLineEdit>(d, "edGarTerm")->setText("1.5");
        Child<QCheckBox>(d, "cbPircejs")->setChecked(true);
        auto* buyer = Child<QComboBox>(d, "cmbPircejs");
        buyer->setCurrentIndex(buyer->findText("SIA Beta"));
        Child<QCheckBox>(d, "cbDatums")->setChecked(true);
        Child<QDateEdit>(d, "deNo")->setDate(QDate(2024, 1, 1));
        Child<QPushButton>(d, "btnAtlasit")->click();
        return d.result();
    };
    ASSERT_TRUE(form.Execute());
    const GoodsSelection& s = form.Selection();
    // The serial number is trimmed.
    EXPECT_EQ(s.serial, "SN-A");
    // The contract number was typed but unticked, so it gives no value.
    EXPECT_EQ(s.contractNumber, "");
    EXPECT_EQ(s.warrantyTerm, 0);  // not a whole number
    // "SIA Beta" is client 11.
    EXPECT_EQ(s.buyer, 11);
    EXPECT_EQ(s.dateFrom, QDate(2024, 1, 1));
    // An unticked criterion gives 0.
    EXPECT_EQ(s.supplier, 0);
    // Opened again, it shows what was chosen, the unticked number included;
    // "A&izvērt" changes nothing.
    dialogs.onDialog = [&](QDialog& d) {
        EXPECT_TRUE(Child<QCheckBox>(d, "cbSN")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(d, "cbLigNr")->isChecked());
        EXPECT_EQ(Child<QComboBox>(d, "cmbLigNr")->currentText(), "L-5");
        EXPECT_EQ(Child<QComboBox>(d, "cmbPircejs")->currentText(), "SIA Beta");
        EXPECT_EQ(Child<QDateEdit>(d, "deNo")->date(), QDate(2024, 1, 1));
        // Only "A&izvērt" follows this change, so it is never saved, and serialChecked stays true
        // below.
        Child<QCheckBox>(d, "cbSN")->setChecked(false);
        Child<QPushButton>(d, "btnAizvert")->click();
        return d.result();
    };
    EXPECT_FALSE(form.Execute());
    EXPECT_TRUE(RestoreGoodsCriteria().serialChecked);

    // The buyer and its tick are the database's: another database starts
    // without them and keeps the user's serial number.
    store.LogInto("citsserveris:/srv/firma/dati.fdb");
    const GoodsCriteria there = RestoreGoodsCriteria();
    EXPECT_FALSE(there.buyerChecked);
    EXPECT_EQ(there.buyer, 0);
    EXPECT_TRUE(there.serialChecked);
    store.LogInto(dx::test::ScopedSettings::kFirstDatabase);
    EXPECT_TRUE(RestoreGoodsCriteria().buyerChecked);
    EXPECT_EQ(RestoreGoodsCriteria().buyer, 11);
}

}  // namespace
}  // namespace dx::goods
