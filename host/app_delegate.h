#pragma once
#include <QApplication>

// The process must outlive its windows: only the application ends it.
class AppDelegate {
public:
    explicit AppDelegate(QApplication &app) { app.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed()); }
    static bool applicationShouldTerminateAfterLastWindowClosed() { return false; }
};
