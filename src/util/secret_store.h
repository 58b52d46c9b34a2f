#pragma once
// Where the secret preference values live: the system keychain when one answers, else
// memory for this run only.
#include <QCoroTask>
#include <QHash>
#include <QString>
#include <optional>

class SecretStore {
public:
    virtual ~SecretStore() = default;
    virtual QString kind() const = 0;
    virtual std::optional<QString> read(const QString &key) = 0;
    virtual QCoro::Task<bool> write(const QString &key, const QString &value) = 0;
    virtual QCoro::Task<bool> remove(const QString &key) = 0;
};

class MemorySecretStore : public SecretStore {
public:
    QString kind() const override { return QStringLiteral("memory"); }
    std::optional<QString> read(const QString &key) override;
    QCoro::Task<bool> write(const QString &key, const QString &value) override;
    QCoro::Task<bool> remove(const QString &key) override;

private:
    QHash<QString, QString> m_values;
};

class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service);
    QString kind() const override { return QStringLiteral("keychain"); }
    // Asks the keychain once with a short time-out; false when nothing answers in time.
    static QCoro::Task<bool> probe(const QString &service, int timeoutMs);
    // Reads the given keys into memory, so later reads are synchronous.
    QCoro::Task<void> preload(const QStringList &keys, int timeoutMs);
    std::optional<QString> read(const QString &key) override;
    QCoro::Task<bool> write(const QString &key, const QString &value) override;
    QCoro::Task<bool> remove(const QString &key) override;

private:
    QString m_service;
    QHash<QString, QString> m_cache;
};
