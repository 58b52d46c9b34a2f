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

AppConfigSettings &configStore() {
    static AppConfigSettings s;
    return s;
}

const AppConfigSettings &configSettings() {
    if (!configStore().loaded)
        AppConfig::reload();
    return configStore();
}

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// One file's keys over those read before; false (with the reason) when it cannot be used.
bool readInto(const QString &path, nlohmann::ordered_json &into, QStringList &problems) {
    QFile f(path);
    if (!f.exists()) {
        problems << QStringLiteral("找不到服务设置文件：%1").arg(shown(path));
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        problems << QStringLiteral("无法读取服务设置文件：%1（%2）").arg(shown(path), f.errorString());
        return false;
    }
    const QByteArray text = f.readAll();
    auto parsed = nlohmann::ordered_json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        problems << QStringLiteral("服务设置文件不是有效的 JSON 对象：%1").arg(shown(path));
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
        readInto(list.first(), fresh.values, fresh.problems);
    } else {
        // The installed file and the user's own: one of them may be missing, not both; one
        // that is there must be readable.
        QStringList missing;
        bool anyRead = false;
        for (const QString &path : list) {
            if (!QFile::exists(path))
                missing << shown(path);
            else if (readInto(path, fresh.values, fresh.problems))
                anyRead = true;
        }
        if (!anyRead && fresh.problems.isEmpty())
            fresh.problems << QStringLiteral("找不到服务设置文件：%1").arg(missing.join(QStringLiteral("、")));
    }
    configStore() = std::move(fresh);
}

QStringList AppConfig::problems() { return configSettings().problems; }

const nlohmann::ordered_json &AppConfig::all() { return configSettings().values; }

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
