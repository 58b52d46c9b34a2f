#include "util/map_launcher.h"

#include "platform/platform_services.h"
#include "platform/services.h"

#include <QUrlQuery>

namespace {
bool mapLauncherOpen(const QUrl &url) {
    auto *launcher = platform<UrlLauncherService>();
    return launcher && launcher->available() && launcher->canLaunch(url) && launcher->launch(url);
}
} // namespace

QUrl MapLauncher::searchUrl(const QString &text) {
    QUrl url(QStringLiteral("geo:0,0"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("q"), text);
    url.setQuery(q);
    return url;
}

bool MapLauncher::openSearch(const QString &text) { return !text.trimmed().isEmpty() && mapLauncherOpen(searchUrl(text)); }

bool MapLauncher::call(const QString &phone) {
    if (phone.trimmed().isEmpty())
        return false;
    return mapLauncherOpen(QUrl(QStringLiteral("tel:") + phone.trimmed()));
}
