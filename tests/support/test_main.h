#pragma once
// Tests are compiled into one program per folder, so a test's "main" is a named run function
// that the program's generated entry table calls for "<program> tst_<unit> [QtTest options]".
// Precompiled after <QtTest>, so a core test written with QTEST_GUILESS_MAIN gets this one.
#include <QCoreApplication>
#include <QtTest>

#define ERP_TEST_RUN_NAME(TestObject) erpTestRun_##TestObject

#undef QTEST_GUILESS_MAIN
#define QTEST_GUILESS_MAIN(TestObject)                                                                       \
    int ERP_TEST_RUN_NAME(TestObject)(int argc, char *argv[]) {                                              \
        QCoreApplication app(argc, argv);                                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
