#pragma once
// Opens the system's map application on a search text, and the dialler on a phone number,
// through the URL launcher of the platform.
#include "platform/services.h"

#include <QString>
#include <QUrl>
#include <QUrlQuery>

namespace MapLauncher {
// False when the platform has no handler for the address (nothing is opened).
inline bool open(const QUrl &url) {
    auto *launcher = platform<UrlLauncherService>();
    return launcher && launcher->available() && launcher->canLaunch(url) && launcher->launch(url);
}
// "geo:0,0?q=" + the text: the map search every map application takes.
inline QUrl searchUrl(const QString &text) {
    QUrl url(QStringLiteral("geo:0,0"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("q"), text);
    url.setQuery(q);
    return url;
}
inline bool openSearch(const QString &text) { return !text.trimmed().isEmpty() && open(searchUrl(text)); }
// "tel:" + the phone, opened only when the platform can open it.
inline bool call(const QString &phone) {
    return !phone.trimmed().isEmpty() && open(QUrl(QStringLiteral("tel:") + phone.trimmed()));
}
} // namespace MapLauncher
