#pragma once
// A change notifier without state of its own: list screens redraw their loading indicator
// when it notifies.
#include <QObject>

class LoadingProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void notify() { Q_EMIT changed(); }
Q_SIGNALS:
    void changed();
};
