#include "standin_process.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>

namespace testenv {

StandinProcess::StandinProcess(QString program, QString dataDir)
    : m_program(std::move(program)), m_dataDir(std::move(dataDir)) {}

StandinProcess::~StandinProcess() {
    if (running())
        kill();
}

QString StandinProcess::configPath() const { return m_dir.filePath(QStringLiteral("config.json")); }

bool StandinProcess::running() const { return m_process && m_process->state() != QProcess::NotRunning; }

bool StandinProcess::start(int timeoutMs) {
    if (running())
        return true;
    const QString portFile = m_dir.filePath(QStringLiteral("port"));
    QFile::remove(portFile);
    m_process = std::make_unique<QProcess>();
    // Its log of every request is not read: a pipe nobody empties would stop it.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start(m_program, {QStringLiteral("--demo"), QStringLiteral("--data"), m_dataDir, QStringLiteral("--port"),
                                 QString::number(m_port), QStringLiteral("--port-file"), portFile,
                                 QStringLiteral("--config-out"), configPath()});
    if (!m_process->waitForStarted(timeoutMs))
        return false;
    // The port file is written once it listens; the config right after it.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && running()) {
        QFile f(portFile);
        if (f.exists() && QFile::exists(configPath()) && f.open(QIODevice::ReadOnly)) {
            const quint16 port = quint16(f.readAll().trimmed().toUInt());
            if (port != 0) {
                m_port = port;
                return true;
            }
        }
        QThread::msleep(20);
    }
    return false;
}

void StandinProcess::pause() {
    if (running())
        ::kill(pid_t(m_process->processId()), SIGSTOP);
}

void StandinProcess::resume() {
    if (running())
        ::kill(pid_t(m_process->processId()), SIGCONT);
}

void StandinProcess::kill() {
    if (!running())
        return;
    ::kill(pid_t(m_process->processId()), SIGKILL);
    m_process->waitForFinished(30000);
    m_process.reset();
}

std::optional<QList<nlohmann::ordered_json>> StandinProcess::storedRows(const QString &collection) const {
    QFile f(QDir(m_dataDir).filePath(QStringLiteral("store.json")));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto saved = nlohmann::ordered_json::parse(f.readAll().toStdString(), nullptr, false);
    if (!saved.is_object())
        return std::nullopt;
    QList<nlohmann::ordered_json> rows;
    const auto store = saved.value("store", nlohmann::ordered_json::object());
    const auto it = store.find(collection.toStdString());
    if (it == store.end() || !it->is_object())
        return rows;
    for (const auto &row : it->value("rows", nlohmann::ordered_json::array()))
        rows.append(row);
    return rows;
}

} // namespace testenv
