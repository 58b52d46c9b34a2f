#include "util/app_config.h"

#include <QFile>
#include <QStandardPaths>

namespace {
nlohmann::ordered_json &config() {
    static nlohmann::ordered_json c;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        AppConfig::reload();
    }
    return c;
}
bool g_loading = false;
} // namespace

QString AppConfig::filePath() {
    const QString env = qEnvironmentVariable("ERP_CONFIG");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/config.json");
}

void AppConfig::reload() {
    if (g_loading)
        return;
    g_loading = true;
    auto &c = config();
    c = nlohmann::ordered_json::object();
    QFile f(filePath());
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray text = f.readAll();
        auto parsed = nlohmann::ordered_json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object())
            c = std::move(parsed);
        else
            qWarning("config: %s is not a JSON object; using defaults", qPrintable(filePath()));
    }
    g_loading = false;
}

const nlohmann::ordered_json &AppConfig::all() { return config(); }

QString AppConfig::string(const char *key, const QString &defValue) {
    const auto &c = config();
    auto it = c.find(key);
    if (it == c.end() || !it->is_string())
        return defValue;
    return QString::fromStdString(it->get<std::string>());
}

qint64 AppConfig::integer(const char *key, qint64 defValue) {
    const auto &c = config();
    auto it = c.find(key);
    if (it == c.end() || !it->is_number_integer())
        return defValue;
    return it->get<qint64>();
}
