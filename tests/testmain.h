/*
 * Defines the main function for a suite with one test class: it builds a HeadlessApplication from
 * the command line, then hands one instance of the class to QTest::qExec, whose result becomes the
 * exit status.
 */
#pragma once
// Test entry point of a suite with one test class.
#include "tests/support/headlessapp.h"

#include <QTest>

// The application is declared first, so it exists before the test object is built and is destroyed
// after it.
#define ZEV_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        HeadlessApplication app(argc, argv);                                                       \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
