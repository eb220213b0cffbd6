// The "Meklēt" box of the main window, the search window and the coverage
// card, driven through their objectNames on the fixture firm.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "SearchFixture.h"
#include "search/SearchWindows.h"
#include "search/TApkalposanasKarte.h"
#include "search/TMeklesana.h"
#include "shell/TfmMain.h"
#include "support/QStringPrinter.h"

namespace dx::search::test {
namespace {

template <class T = QWidget>
T* child(QObject* window, const QString& name) {
    T* w = window->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << qPrintable(name);
    return w;
}

class SearchWindows : public SearchFixture {
protected:
    void SetUp() override {
        SearchFixture::SetUp();
        main = std::make_unique<shell::TfmMain>(app);
        navigation.serviceRequest = [this](int isn) { opened << "SP" + QString::number(isn); };
        navigation.serviceSheet = [this](int isn) { opened << "SI" + QString::number(isn); };
    }
    // Types into the main window's box and presses Return.
    TMeklesana* searchFromMain(const QString& text) {
        auto* box = child<QLineEdit>(main.get(), "edMeklet");
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        return qobject_cast<TMeklesana*>(main->Windows().Existing("TMeklesana"));
    }
    QTableWidget* grid(TMeklesana* w) { return child<QTableWidget>(w, "gridRezultati"); }

    std::unique_ptr<shell::TfmMain> main;
    QStringList opened;
};

TEST_F(SearchWindows, TheBoxIsDisabledUntilTheSearchIsThere) {
    main->DisableCommandsWithoutWindow();
    EXPECT_FALSE(child<QLineEdit>(main.get(), "edMeklet")->isEnabled());
    RegisterSearchWindows(app, *main, navigation);
    main->DisableCommandsWithoutWindow();
    EXPECT_TRUE(child<QLineEdit>(main.get(), "edMeklet")->isEnabled());
}

TEST_F(SearchWindows, ReturnListsTheHitsAndEnterOpensTheRecord) {
    RegisterSearchWindows(app, *main, navigation);
    TMeklesana* w = searchFromMain("ēriks");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(child<QLineEdit>(w, "edMeklet")->text(), "ēriks");
    QTableWidget* list = grid(w);
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->item(0, 0)->text(), "Servisa pieteikums");
    EXPECT_EQ(list->item(0, 1)->text(), "01.03.2024");
    EXPECT_EQ(list->item(0, 3)->text(), "SIA Ābeļziedi");
    EXPECT_EQ(list->item(1, 0)->text(), "Servisa izpildes lapa");
    EXPECT_EQ(list->item(2, 0)->text(), "Realizācijas izpildes lapa");
    EXPECT_EQ(child<QLabel>(w, "lblStatuss")->text(), "Atrasti 3 ieraksti.");

    // Enter on a line opens it through the service window's calls.
    list->setCurrentCell(1, 0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"SI200"});
    list->setCurrentCell(0, 2);
    child<QPushButton>(w, "btAtvert")->click();
    EXPECT_EQ(opened, (QStringList{"SI200", "SP100"}));

    // The sales window is not there: its line is shown but not opened, and
    // the status line says why.
    list->setCurrentCell(2, 0);
    EXPECT_FALSE(child<QPushButton>(w, "btAtvert")->isEnabled());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(child<QLabel>(w, "lblStatuss")->text().contains("vēl nevar atvērt"));
    // Once it is, it opens.
    QStringList sales;
    navigation.salesSheet = [&](int isn) { sales << QString::number(isn); };
    w->Search("ēriks");
    grid(w)->setCurrentCell(2, 0);
    EXPECT_TRUE(child<QPushButton>(w, "btAtvert")->isEnabled());
    QTest::keyClick(grid(w), Qt::Key_Return);
    EXPECT_EQ(sales, QStringList{"400"});

    // Nothing found says so; a second search from the main window reuses the window.
    EXPECT_EQ(searchFromMain("nav tāda"), w);
    EXPECT_EQ(grid(w)->rowCount(), 0);
    EXPECT_EQ(child<QLabel>(w, "lblStatuss")->text(), "Nekas nav atrasts.");
    w->close();
}

TEST_F(SearchWindows, TheFirstStepsHitsShowBeforeTheLaterStepsEnd) {
    // Two records of each kind a step: "kase" takes three steps.
    TMeklesana w(app, navigation);
    w.SetSteps(2, 60'000);
    w.show();
    w.Search("kase");
    QTableWidget* list = grid(&w);
    EXPECT_TRUE(w.Searching());
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 0)->text(), "Servisa izpildes lapa");
    EXPECT_EQ(list->item(1, 0)->text(), "Realizācijas pieteikums");
    EXPECT_FALSE(child<QPushButton>(&w, "btSenakie")->isEnabled());
    // Meanwhile the user goes to the sales request.
    list->setCurrentCell(1, 0);

    // The later steps add the older requests above, as the list goes by kind,
    // and the line the user is on stays his.
    QElapsedTimer waited;
    waited.start();
    while (w.Searching() && waited.elapsed() < 10'000) QCoreApplication::processEvents();
    EXPECT_FALSE(w.Searching());
    ASSERT_EQ(list->rowCount(), 4);
    EXPECT_EQ(list->item(0, 0)->text(), "Servisa pieteikums");
    EXPECT_EQ(list->item(1, 0)->text(), "Servisa pieteikums");
    EXPECT_EQ(list->currentRow(), 3);
    EXPECT_EQ(list->item(3, 0)->text(), "Realizācijas pieteikums");
    EXPECT_EQ(child<QLabel>(&w, "lblStatuss")->text(), "Atrasti 4 ieraksti.");

    // A new search ends the steps of the one before.
    w.Search("kase");
    EXPECT_TRUE(w.Searching());
    w.Search("");
    EXPECT_FALSE(w.Searching());
    QCoreApplication::processEvents();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(child<QLabel>(&w, "lblStatuss")->text(), "Ierakstiet, ko meklēt.");
    w.close();
}

TEST_F(SearchWindows, AUserSeesOnlyTheKindsHisRightsShow) {
    app.session().IsAdmin = false;
    app.session().RightsMatrix.ParseRights({}, false);
    RegisterSearchWindows(app, *main, navigation);
    TMeklesana* w = searchFromMain("kase");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(grid(w)->rowCount(), 0);
    EXPECT_EQ(child<QLabel>(w, "lblStatuss")->text(), "Jums nav tiesību skatīt pieteikumus.");
    w->close();
}

TEST_F(SearchWindows, TheCoverageCardFromASerialNumber) {
    RegisterSearchWindows(app, *main, navigation);
    TMeklesana* w = searchFromMain("ka-001");
    ASSERT_NE(w, nullptr);
    child<QPushButton>(w, "btKarte")->click();
    auto* card = qobject_cast<TApkalposanasKarte*>(main->Windows().Existing("TApkalposanasKarte"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(child<QLabel>(card, "lblNosaukums")->text(), "SIA Ābeļziedi");
    EXPECT_EQ(child<QLabel>(card, "lblLigums")->text(),
              "Apkalpošanas līgums, Nr. L-5, no 01.01.2024 līdz 31.12.2024");
    EXPECT_EQ(child<QComboBox>(card, "cmbKlients")->currentText(),
              "SIA Ābeļziedi  [S/N: Kases aparāts KA-001]");

    auto* items = child<QTableWidget>(card, "gridIekartas");
    ASSERT_EQ(items->rowCount(), 2);
    EXPECT_EQ(items->item(0, 1)->text(), "KA-001");
    EXPECT_EQ(items->item(0, 2)->text(), "01.06.2024");
    EXPECT_EQ(items->item(1, 3)->text(), "Apkope reizi mēnesī");
    EXPECT_EQ(items->item(1, 4)->text(), "31.12.2024");
    // In force: green; ended: not.
    EXPECT_EQ(items->item(0, 2)->background().color(), items->item(1, 4)->background().color());
    EXPECT_NE(items->item(1, 2)->background().color(), items->item(0, 2)->background().color());

    auto* requests = child<QTableWidget>(card, "gridPieteikumi");
    ASSERT_EQ(requests->rowCount(), 2);
    auto* visits = child<QTableWidget>(card, "gridApmeklejumi");
    ASSERT_EQ(visits->rowCount(), 5);
    EXPECT_EQ(visits->item(0, 2)->text(), "Jānis");
    // Enter on a request or a visit opens it.
    requests->setCurrentCell(1, 0);
    QTest::keyClick(requests, Qt::Key_Return);
    visits->setCurrentCell(0, 0);
    QTest::keyClick(visits, Qt::Key_Return);
    EXPECT_EQ(opened, (QStringList{"SP100", "SI200"}));

    // A text that names several clients: the list chooses among them.
    ASSERT_TRUE(card->ShowFor("a"));
    auto* clients = child<QComboBox>(card, "cmbKlients");
    ASSERT_EQ(clients->count(), 3);
    const int bite = clients->findData(11);
    ASSERT_GE(bite, 0);
    clients->setCurrentIndex(bite);
    emit clients->activated(bite);
    EXPECT_EQ(child<QLabel>(card, "lblNosaukums")->text(), "Čaklā bite");
    EXPECT_EQ(child<QLabel>(card, "lblLigums")->text(), "nav");
    EXPECT_EQ(child<QTableWidget>(card, "gridIekartas")->rowCount(), 1);

    // Nothing named: a message, the card keeps what it showed.
    dialogs.messages.clear();
    EXPECT_FALSE(card->ShowFor("nekas tāds"));
    EXPECT_EQ(dialogs.lastText(), "Nav atrasts neviens klients, iekārta ar S/N vai tālrunis \"nekas tāds\".");
    EXPECT_EQ(child<QLabel>(card, "lblNosaukums")->text(), "Čaklā bite");
    card->close();
    w->close();
}

}  // namespace
}  // namespace dx::search::test
