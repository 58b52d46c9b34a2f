#include "util/app_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
struct AppConfigSettings {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    QStringList problems;
    bool loaded = false;
};

AppConfigSettings &appConfigStore() {
    static AppConfigSettings s;
    return s;
}

const AppConfigSettings &appConfigSettings() {
    if (!appConfigStore().loaded)
        AppConfig::reload();
    return appConfigStore();
}

QString appConfigShown(const QString &path) { return QDir::toNativeSeparators(path); }

// One file's keys over those read before; false (with the reason) when it cannot be used.
bool appConfigReadInto(const QString &path, nlohmann::ordered_json &into, QStringList &problems) {
    QFile f(path);
    if (!f.exists()) {
        problems << QStringLiteral("找不到服务设置文件：%1").arg(appConfigShown(path));
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("无法读取服务设置文件：%1（%2）").arg(appConfigShown(path), f.errorString());
        return false;
    }
    const QByteArray text = f.readAll();
    auto parsed = nlohmann::ordered_json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        problems << QStringLiteral("服务设置文件不是有效的 JSON 对象：%1").arg(appConfigShown(path));
        return false;
    }
    for (auto it = parsed.begin(); it != parsed.end(); ++it)
        into[it.key()] = std::move(it.value());
    return true;
}
} // namespace

QStringList AppConfig::files() {
    const QString env = qEnvironmentVariable("ERP_CONFIG");
    if (!env.isEmpty())
        return {env};
    QStringList out;
    if (QCoreApplication::instance())
        out << QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(fileName);
    out << QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QLatin1Char('/') +
               QLatin1String(fileName);
    return out;
}

void AppConfig::reload() {
    AppConfigSettings fresh;
    fresh.loaded = true;
    const QStringList list = files();
    if (list.size() == 1) {
        appConfigReadInto(list.first(), fresh.values, fresh.problems);
    } else {
        // The installed file and the user's own: one of them may be missing, not both; one
        // that is there must be readable.
        QStringList missing;
        bool anyRead = false;
        for (const QString &path : list) {
            if (!QFile::exists(path))
                missing << appConfigShown(path);
            else if (appConfigReadInto(path, fresh.values, fresh.problems))
                anyRead = true;
        }
        if (!anyRead && fresh.problems.isEmpty())
            fresh.problems << QStringLiteral("找不到服务设置文件：%1").arg(missing.join(QStringLiteral("、")));
    }
    appConfigStore() = std::move(fresh);
}

QStringList AppConfig::problems() { return appConfigSettings().problems; }

const nlohmann::ordered_json &AppConfig::all() { return appConfigSettings().values; }

QString AppConfig::string(const char *key, const QString &defValue) {
    const auto &c = all();
    auto it = c.find(key);
    if (it == c.end() || !it->is_string())
        return defValue;
    return QString::fromStdString(it->get<std::string>());
}

qint64 AppConfig::integer(const char *key, qint64 defValue) {
    const auto &c = all();
    auto it = c.find(key);
    if (it == c.end() || !it->is_number_integer())
        return defValue;
    return it->get<qint64>();
}
