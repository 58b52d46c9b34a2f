#pragma once
// The run function of a widget test (see test_main.h): a widget application, the program wired as
// at start-up, then the test's own functions (which may replace any hook the wiring set).
#include "main/wire_application.h"

#include <QApplication>
#include <QtTest>
#include "test_main.h"

#define ERP_WIDGET_TEST_MAIN(TestObject)                                                                     \
    int ERP_TEST_RUN_NAME(TestObject)(int argc, char *argv[]) {                                              \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        wireApplication();                                                                                   \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
