// Window placement and grid layouts kept in the settings store.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include "settings/SettingsStore.h"
#include "support/TestDatabase.h"
#include "widgets/WindowSettings.h"

using namespace dx::settings;
using namespace dx::widgets;

namespace {

// Each test runs while its ScopedSettings member lives; the tests save and restore through the
// settings store.
class WindowSettingsTest : public ::testing::Test {
protected:
    dx::test::ScopedSettings store;
};

}  // namespace

TEST_F(WindowSettingsTest, WindowPlacementRoundTripsAndStopsAtTheFirstMissingValue) {
    QWidget saved;
    saved.setObjectName("ServisaPiet");
    saved.setGeometry(40, 50, 640, 480);
    // With true the size is saved along with the position; the restore below checks both.
    SaveWindowPlacement(saved, true);

    QWidget restored;
    restored.setObjectName("ServisaPiet");
    // The starting geometry differs from the saved one, so equal values can only come from the
    // store.
    restored.setGeometry(0, 0, 100, 100);
    RestoreWindowPlacement(restored, true);
    EXPECT_EQ(restored.pos(), saved.pos());
    EXPECT_EQ(restored.size(), QSize(640, 480));

    // Saved without size: restoring with size keeps the window's own size.
    QWidget other;
    // Both widgets have the same object name, and the restore is expected to find the values saved
    // from the first.
    other.setObjectName("Projekti");
    other.setGeometry(10, 20, 300, 200);
    SaveWindowPlacement(other, false);
    QWidget again;
    again.setObjectName("Projekti");
    again.setGeometry(0, 0, 120, 90);
    // The size was saved with false, so the position is restored and the widget keeps its own
    // 120x90.
    RestoreWindowPlacement(again, true);
    EXPECT_EQ(again.pos(), other.pos());
    EXPECT_EQ(again.size(), QSize(120, 90));
}

namespace {

// Each column shows "<field> title" but carries the bare field name under Qt::UserRole; the tests
// give another column set by changing those names.
std::unique_ptr<QStandardItemModel> modelWith(const QStringList& fields) {
    auto model = std::make_unique<QStandardItemModel>(2, int(fields.size()));
    for (int c = 0; c < fields.size(); ++c) {
        model->setHeaderData(c, Qt::Horizontal, fields[c] + " title");
        model->setHeaderData(c, Qt::Horizontal, fields[c], Qt::UserRole);
    }
    return model;
}

}  // namespace

TEST_F(WindowSettingsTest, GridLayoutRoundTripsOrderWidthAndVisibility) {
    auto model = modelWith({"NUMURS", "DATUMS", "KLIENTS"});
    QTableView grid;
    grid.setObjectName("DBGrid1");
    grid.setModel(model.get());
    // Moves logical column 2 to visual position 0; the resize and the hiding below use logical
    // indexes 1 and 0.
    grid.horizontalHeader()->moveSection(2, 0);  // KLIENTS first
    grid.horizontalHeader()->resizeSection(1, 123);
    grid.horizontalHeader()->setSectionHidden(0, true);
    SaveGridLayout(grid);

    auto model2 = modelWith({"NUMURS", "DATUMS", "KLIENTS"});
    QTableView restored;
    restored.setObjectName("DBGrid1");
    restored.setModel(model2.get());
    RestoreGridLayout(restored);
    QHeaderView* h = restored.horizontalHeader();
    // Visual position 0 again holds logical column 2, so the order was restored.
    EXPECT_EQ(h->logicalIndex(0), 2);
    EXPECT_EQ(h->sectionSize(1), 123);
    EXPECT_TRUE(h->isSectionHidden(0));
    EXPECT_FALSE(h->isSectionHidden(1));
}

TEST_F(WindowSettingsTest, GridLayoutOfAnotherColumnSetIsDropped) {
    auto model = modelWith({"NUMURS", "DATUMS", "KLIENTS"});
    QTableView grid;
    grid.setObjectName("DBGrid2");
    grid.setModel(model.get());
    grid.horizontalHeader()->setSectionHidden(0, true);
    SaveGridLayout(grid);

    // One set adds a column and the other replaces one; neither matches the saved set, so section
    // 0 must stay shown and in its own place.
    for (const QStringList& fields : {QStringList{"NUMURS", "DATUMS", "KLIENTS", "STATUSS"},
                                      QStringList{"NUMURS", "DATUMS", "ADRESE"}}) {
        auto other = modelWith(fields);
        QTableView restored;
        restored.setObjectName("DBGrid2");
        restored.setModel(other.get());
        RestoreGridLayout(restored);
        EXPECT_FALSE(restored.horizontalHeader()->isSectionHidden(0)) << fields.join(",").toStdString();
        EXPECT_EQ(restored.horizontalHeader()->logicalIndex(0), 0);
    }
}
