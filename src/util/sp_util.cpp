#include "util/sp_util.h"

#include "platform/services.h"
#include "util/secret_store.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
using Json = SpUtil::Json;

const QStringList kSecretKeys = {QStringLiteral("accessToken"), QStringLiteral("refreshToken"),
                                 QStringLiteral("password"), QStringLiteral("accountList"),
                                 QStringLiteral("cloudDeviceIdKey")};

struct Store {
    bool open = false;
    Json values = Json::object();  // the preferences image
    Json secrets = Json::object(); // secret values, mirrored from the secret store
    bool saveScheduled = false;
    std::shared_ptr<PreferencesService> backend;
    std::shared_ptr<SecretStore> secretStore;
    SpUtil *instance = nullptr;
};

Store &store() {
    static Store s;
    return s;
}

std::string k(const QString &key) { return key.toStdString(); }

const Json *find(const QString &key) {
    auto &s = store();
    if (!s.open)
        return nullptr;
    const Json &map = SpUtil::isSecretKey(key) ? s.secrets : s.values;
    auto it = map.find(k(key));
    return it == map.end() ? nullptr : &*it;
}

std::optional<Json> parseObject(const Json &v) {
    if (!v.is_string())
        return std::nullopt;
    const auto &text = v.get_ref<const std::string &>();
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

void scheduleSave() {
    auto &s = store();
    if (s.saveScheduled)
        return;
    s.saveScheduled = true;
    if (QCoreApplication::instance())
        QTimer::singleShot(0, [] { SpUtil::flush(); });
}
} // namespace

// Each account's remembered password is a secret of its own.
static const QString kAccountPasswordPrefix = QStringLiteral("password/");

bool SpUtil::isSecretKey(const QString &key) {
    return kSecretKeys.contains(key) || key.startsWith(kAccountPasswordPrefix);
}

void SpUtil::setBackend(std::shared_ptr<PreferencesService> backend) { store().backend = std::move(backend); }

void SpUtil::setSecretStore(std::shared_ptr<SecretStore> s) { store().secretStore = std::move(s); }

QString SpUtil::secretStoreKind() { return store().secretStore ? store().secretStore->kind() : QString(); }

void SpUtil::reset() {
    auto &s = store();
    delete s.instance;
    s = Store{};
}

bool SpUtil::isOpen() { return store().open; }

QCoro::Task<SpUtil *> SpUtil::getInstance() {
    auto &s = store();
    if (s.instance)
        co_return s.instance;
    s.instance = new SpUtil();
    if (!s.backend)
        s.backend.reset(platform<PreferencesService>(), [](PreferencesService *) {});
    if (!s.backend || !s.backend->open()) {
        qWarning("preferences: no store; running with defaults and remembering nothing");
        co_return s.instance;
    }
    const auto image = s.backend->load();
    if (image && !image->isEmpty()) {
        Json parsed = Json::parse(image->constData(), image->constData() + image->size(), nullptr, false);
        if (!parsed.is_discarded() && parsed.is_object()) {
            s.values = std::move(parsed);
        } else {
            s.backend->keepAside();
        }
    } else if (!image) {
        s.backend->keepAside();
    }
    // Secrets that an older file may hold never stay in the preferences: they move to the
    // secret store below.
    bool moved = false;
    Json legacy = Json::object();
    for (auto it = s.values.begin(); it != s.values.end();) {
        if (isSecretKey(QString::fromStdString(it.key()))) {
            legacy[it.key()] = it.value();
            it = s.values.erase(it);
            moved = true;
        } else {
            ++it;
        }
    }

    if (!s.secretStore) {
        const QString service = QStringLiteral("QuenloErp");
        if (co_await KeychainSecretStore::probe(service, 1500)) {
            auto keychain = std::make_shared<KeychainSecretStore>(service);
            co_await keychain->preload(kSecretKeys, 1500);
            // The remembered passwords of the stored accounts.
            QStringList accountKeys;
            if (auto list = keychain->read(QStringLiteral("accountList"))) {
                const Json arr = Json::parse(list->toStdString(), nullptr, false);
                if (arr.is_array())
                    for (const auto &e : arr)
                        if (auto entry = parseObject(e); entry && entry->contains("code") && (*entry)["code"].is_string())
                            accountKeys << kAccountPasswordPrefix + QString::fromStdString((*entry)["code"].get<std::string>());
            }
            co_await keychain->preload(accountKeys, 1500);
            s.secretStore = keychain;
        } else {
            qInfo("secrets: no system keychain answered; sign-in secrets are kept in memory for this run only");
            s.secretStore = std::make_shared<MemorySecretStore>();
        }
    }
    const auto readSecret = [&s](const QString &key) {
        if (auto text = s.secretStore->read(key)) {
            Json v = Json::parse(text->toStdString(), nullptr, false);
            if (!v.is_discarded())
                s.secrets[k(key)] = std::move(v);
        }
    };
    for (const auto &key : kSecretKeys)
        readSecret(key);
    if (auto it = s.secrets.find("accountList"); it != s.secrets.end() && it->is_array())
        for (const auto &e : *it)
            if (auto entry = parseObject(e); entry && entry->contains("code") && (*entry)["code"].is_string())
                readSecret(kAccountPasswordPrefix + QString::fromStdString((*entry)["code"].get<std::string>()));
    for (auto it = legacy.begin(); it != legacy.end(); ++it) {
        if (s.secrets.contains(it.key()))
            continue;
        s.secrets[it.key()] = it.value();
        s.secretStore->write(QString::fromStdString(it.key()), QString::fromStdString(it.value().dump()));
    }
    s.open = true;
    if (moved)
        scheduleSave();
    co_return s.instance;
}

std::optional<QString> SpUtil::getString(const QString &key) {
    const Json *v = find(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return QString::fromStdString(v->get<std::string>());
}

std::optional<qint64> SpUtil::getInt(const QString &key) {
    const Json *v = find(key);
    if (!v || !v->is_number_integer())
        return std::nullopt;
    return v->get<qint64>();
}

double SpUtil::getDouble(const QString &key, double defValue) {
    const Json *v = find(key);
    if (!v)
        return defValue;
    return v->is_number_float() ? v->get<double>() : 0.0;
}

bool SpUtil::getBool(const QString &key, bool defValue) {
    const Json *v = find(key);
    if (!v)
        return defValue;
    return v->is_boolean() ? v->get<bool>() : false;
}

QStringList SpUtil::getStringList(const QString &key) {
    const Json *v = find(key);
    QStringList out;
    if (!v || !v->is_array())
        return out;
    for (const auto &e : *v) {
        if (!e.is_string())
            return {};
        out << QString::fromStdString(e.get<std::string>());
    }
    return out;
}

std::optional<Json> SpUtil::getObject(const QString &key) {
    const Json *v = find(key);
    if (!v)
        return std::nullopt;
    return parseObject(*v);
}

std::optional<QList<Json>> SpUtil::getObjectList(const QString &key) {
    const Json *v = find(key);
    if (!v || !v->is_array())
        return std::nullopt;
    QList<Json> out;
    for (const auto &e : *v) {
        auto o = parseObject(e);
        if (!o)
            return std::nullopt;
        out.append(std::move(*o));
    }
    return out;
}

std::optional<bool> SpUtil::haveKey(const QString &key) {
    if (!store().open)
        return std::nullopt;
    return find(key) != nullptr;
}

std::optional<bool> SpUtil::put(const QString &key, Json value) {
    auto &s = store();
    if (!s.open)
        return std::nullopt;
    if (isSecretKey(key)) {
        const QString text = QString::fromStdString(value.dump());
        s.secrets[k(key)] = std::move(value);
        s.secretStore->write(key, text);
        return true;
    }
    s.values[k(key)] = std::move(value);
    scheduleSave();
    return true;
}

std::optional<bool> SpUtil::putString(const QString &key, const QString &value) { return put(key, value.toStdString()); }
std::optional<bool> SpUtil::putInt(const QString &key, qint64 value) { return put(key, Json(static_cast<int64_t>(value))); }
std::optional<bool> SpUtil::putDouble(const QString &key, double value) { return put(key, Json(value)); }
std::optional<bool> SpUtil::putBool(const QString &key, bool value) { return put(key, Json(value)); }

std::optional<bool> SpUtil::putStringList(const QString &key, const QStringList &value) {
    Json arr = Json::array();
    for (const auto &v : value)
        arr.push_back(v.toStdString());
    return put(key, std::move(arr));
}

std::optional<bool> SpUtil::putObject(const QString &key, const Json &object) { return put(key, object.dump()); }

std::optional<bool> SpUtil::putObjectList(const QString &key, const QList<Json> &list) {
    Json arr = Json::array();
    for (const auto &o : list)
        arr.push_back(o.dump());
    return put(key, std::move(arr));
}

std::optional<bool> SpUtil::remove(const QString &key) {
    auto &s = store();
    if (!s.open)
        return std::nullopt;
    if (isSecretKey(key)) {
        s.secrets.erase(k(key));
        s.secretStore->remove(key);
        return true;
    }
    s.values.erase(k(key));
    scheduleSave();
    return true;
}

void SpUtil::saveRecent(const Json &entry, QList<Json> &list, const QString &key, int limit) {
    const Json none; // null: an absent id equals another absent id
    auto idOf = [&none](const Json &o) -> const Json & {
        if (!o.is_object())
            return none;
        auto it = o.find("id");
        return it == o.end() ? none : *it;
    };
    const Json &id = idOf(entry);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (idOf(list[i]) == id) {
            list.removeAt(i);
            break;
        }
    }
    list.insert(0, entry);
    if (list.size() > limit)
        list.removeLast();
    putObjectList(key, list);
}

void SpUtil::saveRecentMap(const Json &entry, QList<Json> &list) {
    saveRecent(entry, list, QStringLiteral("searchHomeItem"), 20);
}

void SpUtil::saveRecentObject(const Json &entry, QList<Json> &list, const QString &key) {
    saveRecent(entry, list, key, 9);
}

void SpUtil::clearRecentObject(const QString &key) { putObjectList(key, {}); }

bool SpUtil::flush() {
    auto &s = store();
    s.saveScheduled = false;
    if (!s.open || !s.backend)
        return false;
    const std::string text = s.values.dump(1);
    const bool ok = s.backend->save(QByteArray(text.data(), qsizetype(text.size())));
    if (!ok)
        qWarning("preferences: changes could not be written; they are kept in memory for this run");
    return ok;
}
