#include "util/secret_store.h"

#include <QCoroSignal>
#include <QPointer>
#include <qt6keychain/keychain.h>

std::optional<QString> MemorySecretStore::read(const QString &key) {
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QCoro::Task<bool> MemorySecretStore::write(const QString &key, const QString &value) {
    m_values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> MemorySecretStore::remove(const QString &key) {
    m_values.remove(key);
    co_return true;
}

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service)) {}

namespace {
// Runs a keychain job and waits for it at most timeoutMs; the job deletes itself. The
// state is shared so that a job finishing after the time-out touches nothing of ours.
struct JobState {
    std::optional<QKeychain::Error> error;
    QString text;
};

QCoro::Task<std::shared_ptr<JobState>> runJob(QKeychain::Job *job, int timeoutMs) {
    job->setAutoDelete(true);
    auto state = std::make_shared<JobState>();
    QObject::connect(job, &QKeychain::Job::finished, job, [state](QKeychain::Job *j) {
        state->error = j->error();
        if (auto *r = qobject_cast<QKeychain::ReadPasswordJob *>(j); r && j->error() == QKeychain::NoError)
            state->text = r->textData();
    });
    QPointer<QKeychain::Job> guard = job;
    job->start();
    if (!state->error && guard)
        co_await qCoro(job, &QKeychain::Job::finished, std::chrono::milliseconds(timeoutMs));
    co_return state;
}
} // namespace

QCoro::Task<bool> KeychainSecretStore::probe(const QString &service, int timeoutMs) {
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setKey(QStringLiteral("probe"));
    const auto st = co_await runJob(job, timeoutMs);
    co_return st->error && (*st->error == QKeychain::NoError || *st->error == QKeychain::EntryNotFound);
}

QCoro::Task<void> KeychainSecretStore::preload(const QStringList &keys, int timeoutMs) {
    for (const auto &k : keys) {
        auto *job = new QKeychain::ReadPasswordJob(m_service);
        job->setKey(k);
        const auto st = co_await runJob(job, timeoutMs);
        if (st->error && *st->error == QKeychain::NoError)
            m_cache.insert(k, st->text);
    }
}

std::optional<QString> KeychainSecretStore::read(const QString &key) {
    auto it = m_cache.constFind(key);
    if (it == m_cache.constEnd())
        return std::nullopt;
    return *it;
}

QCoro::Task<bool> KeychainSecretStore::write(const QString &key, const QString &value) {
    m_cache.insert(key, value);
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    const auto st = co_await runJob(job, 5000);
    if (!st->error || *st->error != QKeychain::NoError) {
        qWarning("secrets: keychain write failed for one entry"); // never the key's value
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> KeychainSecretStore::remove(const QString &key) {
    m_cache.remove(key);
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const auto st = co_await runJob(job, 5000);
    co_return st->error && (*st->error == QKeychain::NoError || *st->error == QKeychain::EntryNotFound);
}
