#pragma once
// The local preferences: typed get and put by key. Reads answer from memory and never
// fail; writes update memory at once and the disk soon after. Secret keys (tokens and
// passwords) go to the secret store, never to the preferences file; "accountList" holds
// account codes only and is a preference.
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class PreferencesService;
class SecretStore;

class SpUtil {
public:
    using Json = nlohmann::ordered_json;

    static QCoro::Task<SpUtil *> getInstance();
    static bool isOpen();

    // Test and start-up seams: used before getInstance.
    static void setBackend(std::shared_ptr<PreferencesService> backend);
    // A given store is used at once; otherwise getInstance opens the preferences, answers, and
    // opens the secret store (the system keychain, else memory) in the background.
    static void setSecretStore(std::shared_ptr<SecretStore> store);
    // Opens a secret store with the given keys read into memory; null when none answers.
    // Empty (the default): the system keychain, probed with a short time-out.
    using SecretStoreOpener = std::function<QCoro::Task<std::shared_ptr<SecretStore>>(QStringList keys)>;
    static void setSecretStoreOpener(SecretStoreOpener opener);
    // Completes once the secret values can be read (at once when the store is closed or
    // the secrets are there). Secrets written before are kept and stored then.
    static QCoro::Task<void> secretsLoaded();
    static QString secretStoreKind();
    // Forgets the open store (tests).
    static void reset();

    static bool isSecretKey(const QString &key);

    static std::optional<QString> getString(const QString &key);
    static std::optional<qint64> getInt(const QString &key);
    static double getDouble(const QString &key, double defValue);
    static bool getBool(const QString &key, bool defValue = false);
    static QStringList getStringList(const QString &key);
    static std::optional<Json> getObject(const QString &key);
    static std::optional<QList<Json>> getObjectList(const QString &key);
    static std::optional<bool> haveKey(const QString &key);

    template <class T>
    static std::optional<T> getObj(const QString &key, const std::function<T(const Json &)> &convert) {
        auto obj = getObject(key);
        if (!obj)
            return std::nullopt;
        try {
            return convert(*obj);
        } catch (...) {
            return std::nullopt;
        }
    }
    template <class T>
    static std::optional<QList<T>> getObjList(const QString &key, const std::function<T(const Json &)> &convert) {
        auto list = getObjectList(key);
        if (!list)
            return std::nullopt;
        QList<T> out;
        try {
            for (const auto &o : *list)
                out.append(convert(o));
        } catch (...) {
            return std::nullopt;
        }
        return out;
    }

    // Each put answers nothing when the store is not open, else whether it was accepted.
    static std::optional<bool> putString(const QString &key, const QString &value);
    static std::optional<bool> putInt(const QString &key, qint64 value);
    static std::optional<bool> putDouble(const QString &key, double value);
    static std::optional<bool> putBool(const QString &key, bool value);
    static std::optional<bool> putStringList(const QString &key, const QStringList &value);
    static std::optional<bool> putObject(const QString &key, const Json &object);
    static std::optional<bool> putObjectList(const QString &key, const QList<Json> &list);
    static std::optional<bool> remove(const QString &key);

    // Moves or inserts entry at the head of the caller's list (changed in place) and stores it.
    static void saveRecentMap(const Json &entry, QList<Json> &list);
    static void saveRecentObject(const Json &entry, QList<Json> &list, const QString &key);
    static void clearRecentObject(const QString &key);

    // Writes pending changes now; false when the write failed or the store is closed.
    static bool flush();

private:
    static std::optional<bool> put(const QString &key, Json value);
    static QCoro::Task<void> adoptSecretStore(std::shared_ptr<SecretStore> secretStore);
    static void saveRecent(const Json &entry, QList<Json> &list, const QString &key, int limit);
};
