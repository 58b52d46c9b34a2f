#include "util/service_config.h"

#include "util/app_config.h"

#include <QHash>

namespace {
struct AreaDefaults {
    const char *apiUrl;
    const char *imageHost;
    const char *storeUrl;
};

const QHash<QString, AreaDefaults> &areaDefaults() {
    static const QHash<QString, AreaDefaults> d = {
        {QStringLiteral("china"), {"https://cn.api.quenlo.example/", "cn.img.quenlo.example", "https://cn.store.quenlo.example"}},
        {QStringLiteral("sgp"), {"https://sgp.api.quenlo.example/", "sgp.img.quenlo.example", "https://sgp.store.quenlo.example"}},
        {QStringLiteral("us"), {"https://us.api.quenlo.example/", "us.img.quenlo.example", "https://us.store.quenlo.example"}},
    };
    return d;
}
} // namespace

QString ServiceConfig::signKey() { return AppConfig::string("signKey", QStringLiteral("Qn7sK2pX9vLm4TbR")); }
QString ServiceConfig::aesKey() { return AppConfig::string("aesKey", QStringLiteral("Hq4Zt9Wm2Rc6Yv1N")); }
QString ServiceConfig::aesIv() { return AppConfig::string("aesIv", QStringLiteral("Lp3Xs8Dj5Fk0Gb7A")); }
QString ServiceConfig::demoFirmCode() { return AppConfig::string("demoFirmCode", QStringLiteral("13900000000")); }
QString ServiceConfig::shareKey() { return AppConfig::string("shareKey", QStringLiteral("kXmQpLrTsVnW")); }

QString ServiceConfig::areaValue(const QString &areaKey, const char *field) {
    const QByteArray name = QByteArrayLiteral("area.") + areaKey.toUtf8() + '.' + field;
    const AreaDefaults d = areaDefaults().value(areaKey, AreaDefaults{"", "", ""});
    const QByteArray f(field);
    if (f == "apiUrl")
        return AppConfig::string(name.constData(), QString::fromLatin1(d.apiUrl));
    if (f == "imageHost")
        return AppConfig::string(name.constData(), QString::fromLatin1(d.imageHost));
    if (f == "storeUrl")
        return AppConfig::string(name.constData(), QString::fromLatin1(d.storeUrl));
    if (f == "mallUrl")
        return AppConfig::string(name.constData(), areaValue(areaKey, "apiUrl") + QStringLiteral("mall/"));
    return QString();
}
