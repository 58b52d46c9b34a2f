#pragma once
// The application's route observer: a screen that subscribes is told when another screen opens
// over it (`didPushNext`) and when it is uppermost again (`didPopNext`), whether what covers it is
// a page of the navigator, a window or a dialog.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedWidget;

class AppRouteObserver : public QObject {
    Q_OBJECT
public:
    struct Subscriber {
        std::function<void()> didPushNext;
        std::function<void()> didPopNext;
    };
    static AppRouteObserver &instance();

    // Holds until the screen ends or unsubscribes. Subscribing tells nothing: the screen's own
    // state is where it starts.
    void subscribe(QWidget *screen, Subscriber subscriber);
    void unsubscribe(QWidget *screen);
    // Nothing open over the screen: no route above its own, its page the navigator's current one.
    static bool isUppermost(const QWidget *screen);

private:
    AppRouteObserver();
    void watchNavigator();
    void recheck();

    struct Entry {
        QPointer<QWidget> screen;
        Subscriber subscriber;
        bool covered = false;
    };
    std::vector<Entry> m_entries;
    QPointer<QStackedWidget> m_navigator;
};
