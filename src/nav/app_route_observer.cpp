#include "nav/app_route_observer.h"

#include "nav/form_routes.h"
#include "widgets/dialog/dialog_route.h"

#include <QStackedWidget>

AppRouteObserver &AppRouteObserver::instance() {
    // Never destroyed: routes may still close while the process ends.
    static auto *observer = new AppRouteObserver;
    return *observer;
}

AppRouteObserver::AppRouteObserver() {
    connect(&DialogStackNotifier::instance(), &DialogStackNotifier::changed, this, &AppRouteObserver::recheck);
}

void AppRouteObserver::subscribe(QWidget *screen, Subscriber subscriber) {
    if (!screen)
        return;
    unsubscribe(screen);
    watchNavigator();
    m_entries.push_back({screen, std::move(subscriber), !isUppermost(screen)});
    connect(screen, &QObject::destroyed, this, [this] { recheck(); });
}

void AppRouteObserver::unsubscribe(QWidget *screen) {
    std::erase_if(m_entries, [screen](const Entry &e) { return !e.screen || e.screen == screen; });
}

bool AppRouteObserver::isUppermost(const QWidget *screen) {
    if (!screen)
        return false;
    if (DialogRoute *top = DialogRoute::top())
        return top->isAncestorOf(screen);
    QStackedWidget *nav = Routes::navigator();
    if (nav && nav->isAncestorOf(screen)) {
        const QWidget *current = nav->currentWidget();
        return current && (current == screen || current->isAncestorOf(screen));
    }
    return true;
}

void AppRouteObserver::watchNavigator() {
    QStackedWidget *nav = Routes::navigator();
    if (nav == m_navigator)
        return;
    if (m_navigator)
        disconnect(m_navigator, nullptr, this, nullptr);
    m_navigator = nav;
    if (nav) {
        connect(nav, &QStackedWidget::currentChanged, this, &AppRouteObserver::recheck);
        connect(nav, &QStackedWidget::widgetRemoved, this, &AppRouteObserver::recheck);
    }
}

void AppRouteObserver::recheck() {
    std::erase_if(m_entries, [](const Entry &e) { return !e.screen; });
    // A reaction may open or close a route, or subscribe: walk a copy of who is told.
    std::vector<QPointer<QWidget>> screens;
    for (const Entry &e : m_entries)
        screens.push_back(e.screen);
    for (const QPointer<QWidget> &screen : screens) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.screen == screen; });
        if (!screen || it == m_entries.end())
            continue;
        const bool covered = !isUppermost(screen);
        if (covered == it->covered)
            continue;
        it->covered = covered;
        const std::function<void()> tell = covered ? it->subscriber.didPushNext : it->subscriber.didPopNext;
        if (tell)
            tell();
    }
}
