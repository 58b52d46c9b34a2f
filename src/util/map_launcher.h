#pragma once
// Opens the system's map application on a search text, and the dialler on a phone number,
// through the URL launcher of the platform.
#include <QString>
#include <QUrl>

namespace MapLauncher {
// "geo:0,0?q=" + the text: the map search every map application takes.
QUrl searchUrl(const QString &text);
// False when the platform has no handler for it (nothing is opened).
bool openSearch(const QString &text);
// "tel:" + the phone, opened only when the platform can open it.
bool call(const QString &phone);
} // namespace MapLauncher
