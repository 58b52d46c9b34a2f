#pragma once
// The stand-in firm service as a program of its own ("standin --demo --data DIR"), for a test
// that stops, kills and restarts the service under a running client: the first start takes a
// free port, every later one the same port and folder, so the client finds the service where it
// was, holding what it had stored. The program writes the client's config (configPath()).
//
// Its starts and waits block the test's thread (they are the test's own work, no stall of the
// program under test).
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace testenv {

class StandinProcess {
public:
    // program: the standin executable; dataDir: the folder it keeps its stores in.
    StandinProcess(QString program, QString dataDir);
    ~StandinProcess(); // killed, if still running
    StandinProcess(const StandinProcess &) = delete;
    StandinProcess &operator=(const StandinProcess &) = delete;

    // Starts it and waits until it listens (false: it did not within timeoutMs).
    bool start(int timeoutMs = 60000);
    // Stops it where it is (SIGSTOP): connections stay open and requests wait unread.
    void pause();
    // Lets a paused program go on (SIGCONT).
    void resume();
    // Kills it (SIGKILL) and waits until it is gone: its open connections are closed.
    void kill();
    bool running() const;
    quint16 port() const { return m_port; }
    // The client's config that points every region at this program.
    QString configPath() const;
    // What it keeps in its folder (read only): the store's rows of a collection, none when the
    // folder holds no store yet.
    std::optional<QList<nlohmann::ordered_json>> storedRows(const QString &collection) const;

private:
    QString m_program;
    QString m_dataDir;
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    std::unique_ptr<QProcess> m_process;
};

} // namespace testenv
