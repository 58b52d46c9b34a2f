#pragma once
// The main of a widget test: a widget application, the program wired as at start-up, then the
// test's own functions (which may replace any hook the wiring set).
#include "main/wire_application.h"

#include <QApplication>
#include <QtTest>

#define ERP_WIDGET_TEST_MAIN(TestObject)                                                                     \
    int main(int argc, char *argv[]) {                                                                       \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        wireApplication();                                                                                   \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
