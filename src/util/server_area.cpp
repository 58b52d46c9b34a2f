#include "util/server_area.h"

#include "network/dio_utils.h"
#include "network/session_hooks.h"
#include "util/language.h"
#include "util/service_config.h"
#include "util/sp_util.h"

#include <QPointer>
#include <QUrl>

namespace {
struct Regions {
    QList<Area> list;
    qsizetype current = 0;
    std::optional<QString> savedKey;
};

Area makeArea(const QString &key, const QString &name, const QString &icon) {
    Area a;
    a.key = key;
    a.name = name;
    a.icon = icon;
    a.apiUrl = ServiceConfig::areaValue(key, "apiUrl");
    a.mallUrl = ServiceConfig::areaValue(key, "mallUrl");
    a.imageHost = ServiceConfig::areaValue(key, "imageHost");
    a.storeUrl = ServiceConfig::areaValue(key, "storeUrl");
    // The image host is served as the service is: a plain-http deployment gives plain links.
    const QString scheme = QUrl(a.apiUrl).scheme();
    if (!scheme.isEmpty())
        a.scheme = scheme;
    return a;
}

Regions &regions() {
    static Regions r = [] {
        Regions x;
        x.list = {makeArea(QStringLiteral("china"), QStringLiteral("中国大陆"), QStringLiteral("other/china")),
                  makeArea(QStringLiteral("sgp"), QStringLiteral("亚洲地区"), QStringLiteral("other/asia")),
                  makeArea(QStringLiteral("us"), QStringLiteral("欧美地区"), QStringLiteral("other/europe"))};
        return x;
    }();
    return r;
}

qsizetype indexOf(const QString &key) {
    const auto &l = regions().list;
    for (qsizetype i = 0; i < l.size(); ++i)
        if (l[i].key == key)
            return i;
    return -1;
}

} // namespace

QString Area::cosUrl() const { return scheme + QStringLiteral("://") + imageHost; }

QString Area::baseUrl() const {
    return apiUrl + QLatin1String(ServerArea::zoneFolder) + QLatin1String(ServerArea::versionFolder);
}

QString Area::responseStr() const {
    if (responseTime == -1)
        return tt(QStringLiteral("测试中..."));
    if (responseTime == 0)
        return tt(QStringLiteral("未知..."));
    const QStringList arg{QString::number(responseTime)};
    if (responseTime > 5000)
        return ttArgs(QStringLiteral("超时(%s毫秒)"), arg);
    if (responseTime <= 700)
        return ttArgs(QStringLiteral("较快(%s毫秒)"), arg);
    return ttArgs(QStringLiteral("较慢(%s毫秒)"), arg);
}

QList<Area> &ServerArea::list() { return regions().list; }

Area &ServerArea::currArea() { return regions().list[regions().current]; }

std::optional<QString> ServerArea::savedKey() { return regions().savedKey; }

void ServerArea::init() {
    auto &r = regions();
    r.savedKey = SpUtil::getString(QStringLiteral("serverAreaKey"));
    const qsizetype at = r.savedKey ? indexOf(*r.savedKey) : -1;
    r.current = at < 0 ? 0 : at;
    sessionHooks().setStoreBase(currArea().storeUrl);
}

void ServerArea::changeArea(const Area &area) {
    auto &r = regions();
    const qsizetype at = indexOf(area.key);
    if (at < 0) {
        qWarning("region: unknown region key %s", qPrintable(area.key));
        return;
    }
    r.current = at;
    r.savedKey = area.key;
    SpUtil::putString(QStringLiteral("serverAreaKey"), area.key);
    DioUtils::setBaseUrl(currArea().baseUrl());
    sessionHooks().setStoreBase(currArea().storeUrl);
}

void ServerArea::refreshResponseTime(QObject *context, std::function<void()> rebuild) {
    QPointer<QObject> guard = context;
    const QString before = DioUtils::baseUrl();
    auto &l = list();
    for (qsizetype i = 0; i < l.size(); ++i) {
        l[i].responseTime = -1;
        DioUtils::setBaseUrl(l[i].baseUrl());
        // The measurement fixes its base URL before it first waits, so the next region's
        // switch does not reach it.
        [](qsizetype index, QPointer<QObject> g, std::function<void()> cb) -> QCoro::Task<void> {
            const qint64 ms = co_await DioUtils::testServerResponseTime();
            auto &areas = ServerArea::list();
            if (index < areas.size())
                areas[index].responseTime = ms;
            if (g && cb)
                cb();
        }(i, guard, rebuild);
    }
    DioUtils::setBaseUrl(before);
    if (guard && rebuild)
        rebuild();
}

void ServerArea::reloadSettings() {
    for (auto &a : regions().list) {
        const qint64 t = a.responseTime;
        a = makeArea(a.key, a.name, a.icon);
        a.responseTime = t;
    }
}
