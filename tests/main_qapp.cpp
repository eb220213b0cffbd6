// Test entry for folders that need windows: a QApplication on the offscreen
// platform, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "security/PasswordHash.h"

int main(int argc, char** argv) {
#ifdef DX_TEST_SCREEN
    // A workstation's screen, for the windows' placement.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" DX_TEST_SCREEN);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    // Standard folders point into a test area, never at a real database.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName("Pelnaks");
    QApplication::setApplicationName("Dorvinex");
    // Test-only: new password hashes get 1 000 iterations instead of the
    // program's 600 000 (about 0.15 s each; the suites make many
    // users). The tests of the count itself set it back.
    dx::security::setPasswordIterationsForTests(1000);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
