// Test entry for folders that need windows: a QApplication on the offscreen
// platform, then GoogleTest. With DX_TEST_PROGRAM_APPLICATION the program's
// own application object, whose guard every event goes through.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "security/PasswordHash.h"
#ifdef DX_TEST_PROGRAM_APPLICATION
#include "shell/Application.h"
#endif

int main(int argc, char** argv) {
#ifdef DX_TEST_SCREEN
    // A workstation's screen, for the windows' placement.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" DX_TEST_SCREEN);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
#ifdef DX_TEST_PROGRAM_APPLICATION
    dx::shell::Application app(argc, argv);
#else
    QApplication app(argc, argv);
#endif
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
