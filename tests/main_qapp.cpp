// Test entry for folders that need windows: a QApplication on the offscreen
// platform, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Standard folders point into a test area, never at a real database.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
