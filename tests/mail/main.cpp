#include <gtest/gtest.h>

#include <QCoreApplication>

#include "security/PasswordHash.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Test-only: new password hashes get 1 000 iterations instead of the
    // program's 600 000 (about 0.15 s each; the suites make many
    // users). The tests of the count itself set it back.
    dx::security::setPasswordIterationsForTests(1000);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
