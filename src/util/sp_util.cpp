#include "util/sp_util.h"
#include "json/json_value.h"

#include "platform/json_file_preferences.h"
#include "platform/services.h"
#include "util/screen_work.h"
#include "util/secret_store.h"
#include "util/worker.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QTimer>
#include <map>

namespace {
using Json = SpUtil::Json;

const QStringList kSecretKeys = {QStringLiteral("accessToken"), QStringLiteral("refreshToken"),
                                 QStringLiteral("password"), QStringLiteral("cloudDeviceIdKey")};
// The account codes are preferences; earlier versions kept the list in the secret store, from
// where it moves back once.
const QString kAccountList = QStringLiteral("accountList");

struct Store {
    bool open = false;
    Json values = Json::object();  // the preferences image
    Json secrets = Json::object(); // secret values, mirrored from the secret store
    bool saveScheduled = false;
    std::shared_ptr<PreferencesService> backend;
    // The image the backend last read or wrote: a flush of the same image has nothing to write
    // (the exit flushes up to three times, each write a wait for the disk).
    std::optional<QByteArray> stored;
    // Null while the secret store is still being opened; secrets written meanwhile wait in
    // pending (absent text: removed) and reach the store once it is there.
    std::shared_ptr<SecretStore> secretStore;
    std::map<QString, std::optional<QString>> pending;
    Json legacy = Json::object(); // secrets found in the preferences file
    std::shared_ptr<QPromise<void>> secretsReady;
    QFuture<void> secretsFuture;
    SpUtil *instance = nullptr;
};

quint64 s_generation = 0; // a reset (tests) ends a secret store opening still under way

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

// Stored values nest a few levels (a bill's lines, their batches). Writing, copying and comparing
// a value recurse once per level, so a file or a stored text nested deeper than this is damaged
// and is refused before it is parsed, not met by a stack overflow at the next write.
constexpr int kPreferenceMaxDepth = 64;

bool preferenceNestsWithin(const char *p, const char *end, int limit) {
    int depth = 0;
    bool inString = false;
    for (; p != end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\') {
                if (++p == end)
                    break;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

Json parsePreference(const char *first, const char *last) {
    if (!preferenceNestsWithin(first, last, kPreferenceMaxDepth))
        return Json(Json::value_t::discarded);
    return Json::parse(first, last, nullptr, false);
}
Json parsePreference(const QByteArray &text) { return parsePreference(text.constData(), text.constData() + text.size()); }
Json parsePreference(const std::string &text) { return parsePreference(text.data(), text.data() + text.size()); }

std::optional<Json> parseObject(const Json &v) {
    if (!v.is_string())
        return std::nullopt;
    const auto &text = v.get_ref<const std::string &>();
    Json parsed = parsePreference(text);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

void scheduleSave();

QString codeOf(const Json &entry) { return jsonString(entry, "code"); }

// The account codes of a stored "accountList" (a list of JSON texts).
QStringList accountCodesOf(const Json &list) {
    QStringList out;
    if (list.is_array())
        for (const auto &e : list)
            if (auto entry = parseObject(e); entry && !codeOf(*entry).isEmpty())
                out << codeOf(*entry);
    return out;
}

QCoro::Task<std::shared_ptr<SecretStore>> openSystemKeychain(QStringList keys) {
    const QString service = QStringLiteral("QuenloErp");
    if (!co_await KeychainSecretStore::probe(service, 1500))
        co_return std::shared_ptr<SecretStore>();
    auto keychain = std::make_shared<KeychainSecretStore>(service);
    co_await keychain->preload(keys, 1500);
    co_return std::shared_ptr<SecretStore>(keychain);
}

// Empty: the system keychain.
SpUtil::SecretStoreOpener &opener() {
    static SpUtil::SecretStoreOpener o;
    return o;
}

QByteArray preferencesImage(const Store &s) {
    const std::string text = s.values.dump(1);
    return QByteArray(text.data(), qsizetype(text.size()));
}

void warnUnwritten(const QString &path, const QString &error) {
    qWarning("preferences: write of %s failed: %s", qPrintable(path), qPrintable(error));
    qWarning("preferences: changes could not be written; they are kept in memory for this run");
}

// The file's writes after a change go to disk off the window's thread: the flush to disk
// took from under a millisecond to half a second on a busy disk, all of it a stall of the
// window. One write runs at a time, with the image of when it starts: changes that come
// faster than the disk takes them make fewer writes, and each write still lands. A flush
// (written at once) or a reset makes the write under way stale: it is not put in place.
constexpr ScreenWork::Slot kPreferencesWrite{"preferencesWrite"};
constexpr ScreenWork::Slot kPreferencesWriting{"preferencesWriting"};
ScreenWork &preferencesWrites() {
    static auto *writes = new ScreenWork; // kept to the end: a write may come back after statics go
    return *writes;
}

QCoro::Task<void> writeSoon() {
    ScreenWork &writes = preferencesWrites();
    co_await writes.whenFree(kPreferencesWriting);
    auto &s = store();
    if (!s.saveScheduled) // written at once meanwhile, or by the write before this one's turn
        co_return;
    s.saveScheduled = false;
    if (!s.open || !s.backend)
        co_return;
    auto *file = dynamic_cast<JsonFilePreferencesService *>(s.backend.get());
    if (!file) {
        SpUtil::flush();
        co_return;
    }
    const ScreenWork::Busy writing = writes.once(kPreferencesWriting);
    const ScreenWork::Ticket self = writes.latest(kPreferencesWrite);
    const QString path = file->filePath();
    const QByteArray image = preferencesImage(s);
    QCoro::Task<WorkOutcome<std::pair<QString, QString>>> written = runOnWorker([path, image] {
        QString error;
        QString name = JsonFilePreferencesService::writeBeside(path, image, &error);
        return std::pair{name, error};
    });
    WorkOutcome<std::pair<QString, QString>> out = co_await std::move(written);
    if (!out)
        co_return;
    auto [name, error] = *out;
    if (name.isEmpty()) {
        warnUnwritten(path, error);
        co_return;
    }
    if (!self.valid()) {
        QFile::remove(name);
        co_return;
    }
    if (!JsonFilePreferencesService::putInPlace(name, path, &error)) {
        warnUnwritten(path, error);
        s.stored.reset();
        co_return;
    }
    s.stored = image;
}

void scheduleSave() {
    auto &s = store();
    if (s.saveScheduled)
        return;
    s.saveScheduled = true;
    if (QCoreApplication::instance())
        QTimer::singleShot(0, [] { writeSoon(); });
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
    ++s_generation;
    delete s.instance;
    s = Store{};
    preferencesWrites().drop(kPreferencesWrite);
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
    bool damaged = !image;
    if (image && !image->isEmpty()) {
        Json parsed = parsePreference(*image);
        if (!parsed.is_discarded() && parsed.is_object())
            s.values = std::move(parsed);
        else
            damaged = true;
    }
    if (!damaged)
        s.stored = *image;
    // A file that cannot be set aside is not written over: what it holds (an unsaved bill among
    // it) may still be taken out of it by hand.
    if (damaged && !s.backend->keepAside()) {
        qWarning("preferences: the file that could not be read stays as it is; changes are kept in memory for this run");
        s.backend.reset();
    }
    // Secrets that an older file may hold never stay in the preferences: they move to the
    // secret store once it is open.
    for (auto it = s.values.begin(); it != s.values.end();) {
        if (isSecretKey(QString::fromStdString(it.key()))) {
            s.legacy[it.key()] = it.value();
            it = s.values.erase(it);
        } else {
            ++it;
        }
    }
    s.open = true;
    if (s.secretStore) {
        co_await adoptSecretStore(s.secretStore);
        co_return s.instance;
    }
    // The keychain may take seconds to answer: the first window does not wait for it.
    s.secretsReady = std::make_shared<QPromise<void>>();
    s.secretsFuture = s.secretsReady->future();
    s.secretsReady->start();
    [](quint64 generation) -> QCoro::Task<void> {
        QStringList keys = kSecretKeys;
        keys << kAccountList;
        for (const QString &code : accountCodesOf(store().values.value(k(kAccountList), Json())))
            keys << kAccountPasswordPrefix + code;
        // A named task: GCC 12 ends a temporary of a conditional inside co_await too early.
        QCoro::Task<std::shared_ptr<SecretStore>> opening = opener() ? opener()(keys) : openSystemKeychain(keys);
        std::shared_ptr<SecretStore> opened = co_await opening;
        if (generation != s_generation)
            co_return;
        if (!opened) {
            qInfo("secrets: no system keychain answered; sign-in secrets are kept in memory for this run only");
            opened = std::make_shared<MemorySecretStore>();
        }
        co_await adoptSecretStore(opened);
    }(s_generation);
    co_return s.instance;
}

QCoro::Task<void> SpUtil::adoptSecretStore(std::shared_ptr<SecretStore> secretStore) {
    auto &s = store();
    bool save = false;
    // An account list of an earlier version, with its passwords, comes back once.
    if (auto text = secretStore->read(kAccountList)) {
        Json list = parsePreference(text->toStdString());
        if (auto *keychain = dynamic_cast<KeychainSecretStore *>(secretStore.get())) {
            QStringList keys;
            for (const QString &code : accountCodesOf(list))
                keys << kAccountPasswordPrefix + code;
            co_await keychain->preload(keys, 1500);
        }
        if (list.is_array() && !s.values.contains(k(kAccountList)))
            s.values[k(kAccountList)] = std::move(list);
        secretStore->remove(kAccountList);
        save = true;
    }
    const auto readSecret = [&](const QString &key) {
        if (s.pending.count(key) || s.secrets.contains(k(key)))
            return; // written during the opening: newer than the stored value
        if (auto text = secretStore->read(key)) {
            Json v = parsePreference(text->toStdString());
            if (!v.is_discarded())
                s.secrets[k(key)] = std::move(v);
        }
    };
    for (const auto &key : kSecretKeys)
        readSecret(key);
    const QStringList codes = accountCodesOf(s.values.value(k(kAccountList), Json()));
    for (const QString &code : codes)
        readSecret(kAccountPasswordPrefix + code);
    // The file loses them only now that the secret store holds them.
    save = save || !s.legacy.empty();
    for (auto it = s.legacy.begin(); it != s.legacy.end(); ++it) {
        if (s.secrets.contains(it.key()))
            continue;
        s.secrets[it.key()] = it.value();
        s.pending[QString::fromStdString(it.key())] = QString::fromStdString(it.value().dump());
    }
    s.legacy = Json::object();
    // Entries of the account list hold codes only: a password beside a code moves to that
    // account's secret.
    if (auto list = s.values.find(k(kAccountList)); list != s.values.end() && list->is_array()) {
        for (auto &e : *list) {
            auto entry = parseObject(e);
            if (!entry || !entry->contains("password"))
                continue;
            const QString code = codeOf(*entry);
            const Json &pw = (*entry)["password"];
            const QString key = kAccountPasswordPrefix + code;
            if (!code.isEmpty() && pw.is_string() && !pw.get<std::string>().empty() && !s.secrets.contains(k(key))) {
                s.secrets[k(key)] = pw;
                s.pending[key] = QString::fromStdString(pw.dump());
            }
            entry->erase("password");
            e = entry->dump();
            save = true;
        }
    }
    s.secretStore = std::move(secretStore);
    for (const auto &[key, text] : s.pending) {
        if (text)
            s.secretStore->write(key, *text);
        else
            s.secretStore->remove(key);
    }
    s.pending.clear();
    if (save)
        scheduleSave();
    if (s.secretsReady) {
        s.secretsReady->finish();
        s.secretsReady.reset();
    }
}

QCoro::Task<void> SpUtil::secretsLoaded() {
    auto &s = store();
    if (!s.open || s.secretStore)
        co_return;
    QFuture<void> ready = s.secretsFuture;
    co_await ready;
}

void SpUtil::setSecretStoreOpener(SecretStoreOpener o) { opener() = std::move(o); }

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
        if (s.secretStore)
            s.secretStore->write(key, text);
        else
            s.pending[key] = text;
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
        if (s.secretStore)
            s.secretStore->remove(key);
        else
            s.pending[key] = std::nullopt;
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
    preferencesWrites().drop(kPreferencesWrite); // this image is newer than any under way
    if (!s.open || !s.backend)
        return false;
    QByteArray image = preferencesImage(s);
    const auto *file = dynamic_cast<JsonFilePreferencesService *>(s.backend.get());
    if (s.stored && *s.stored == image && (!file || QFileInfo::exists(file->filePath())))
        return true;
    const bool ok = s.backend->save(image);
    if (!ok)
        qWarning("preferences: changes could not be written; they are kept in memory for this run");
    s.stored = ok ? std::optional<QByteArray>(std::move(image)) : std::nullopt;
    return ok;
}
