#include "nav/page_routes.h"

#include "model/config/firm.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_route.h"

#include <QStackedWidget>

namespace {
RouteTag *push(QStackedWidget *nav, QWidget *page) {
    RouteTag *tag = RouteTag::attach(page, QLatin1Char('/') + Routes::pageName(page));
    nav->addWidget(page);
    nav->setCurrentWidget(page);
    return tag;
}

void drop(QStackedWidget *nav, QWidget *w) {
    nav->removeWidget(w);
    w->hide();
    w->deleteLater();
}
} // namespace

PageRoutes &PageRoutes::instance() {
    static PageRoutes routes;
    return routes;
}

QCoro::Task<QVariant> PageRoutes::to(QWidget *page, ToOptions options) {
    std::unique_ptr<QWidget> owned(page);
    QStackedWidget *nav = navigator();
    if (!page || !Firm::modulePower(pageName(page), options.arguments) || !nav)
        co_return QVariant();
    const auto completion = push(nav, owned.release())->completion;
    QVariant result = co_await RouteTag::wait(completion);
    co_return result;
}

void PageRoutes::openNamed(const QString &name, const RouteArgs &arguments) {
    QStackedWidget *nav = navigator();
    if (!nav || !Firm::modulePower(name, arguments))
        return;
    const RouteBuilder *builder = routesList.find(QLatin1Char('/') + name);
    if (!builder) {
        // A name from the service that no route has: said, as on the desktop.
        Toast::show(tt(QStringLiteral("模块没有找到或不支持在此处使用")));
        return;
    }
    if (QWidget *page = (*builder)(nav, arguments))
        push(nav, page);
}

void PageRoutes::back(const QVariant &result) {
    // A sheet or dialog over the pages is the top route: it goes first, as on the desktop.
    if (DialogRoute *top = DialogRoute::top(); top && !top->isClosed()) {
        top->pop(result);
        return;
    }
    QStackedWidget *nav = navigator();
    if (!nav || nav->count() < 2)
        return;
    QWidget *top = nav->widget(nav->count() - 1);
    RouteTag *tag = RouteTag::of(top);
    drop(nav, top);
    nav->setCurrentIndex(nav->count() - 1);
    if (tag)
        tag->completion->complete(result);
}

QCoro::Task<QVariant> PageRoutes::replace(QWidget *page) {
    std::unique_ptr<QWidget> owned(page);
    QStackedWidget *nav = navigator();
    if (!page || !nav || !Firm::modulePower(pageName(page)))
        co_return QVariant();
    QWidget *old = nav->count() > 0 ? nav->widget(nav->count() - 1) : nullptr;
    const auto completion = push(nav, owned.release())->completion;
    if (old)
        drop(nav, old);
    QVariant result = co_await RouteTag::wait(completion);
    co_return result;
}

QCoro::Task<QVariant> PageRoutes::removeUntil(QWidget *page) {
    std::unique_ptr<QWidget> owned(page);
    QStackedWidget *nav = navigator();
    if (!page || !nav)
        co_return QVariant();
    const auto completion = push(nav, owned.release())->completion;
    const QString name = RouteTag::of(page)->name;
    for (int i = nav->count() - 2; i >= 0; --i) {
        QWidget *w = nav->widget(i);
        if (const RouteTag *t = RouteTag::of(w); t && t->name == name)
            break;
        drop(nav, w);
    }
    QVariant result = co_await RouteTag::wait(completion);
    co_return result;
}
