#pragma once
// The compact navigator: full-screen pages on one stack. Chosen only when the desktop flag
// is off, which never happens on the desktop host.
#include "nav/form_routes.h"

class PageRoutes : public Routes {
public:
    static PageRoutes &instance();

    QCoro::Task<QVariant> to(QWidget *page, ToOptions options = {}) override;
    void openNamed(const QString &name, const RouteArgs &arguments = RouteArgs()) override;
    void back(const QVariant &result = QVariant()) override;
    QCoro::Task<QVariant> replace(QWidget *page) override;
    QCoro::Task<QVariant> removeUntil(QWidget *page) override;

private:
    PageRoutes() = default;
};
