/*
 * Runs the tests under a QCoreApplication, in the C locale and with private folders.
 */
#include "test_env.h"

#include <QCoreApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    testenv::isolateProcess();
    return RUN_ALL_TESTS();
}
