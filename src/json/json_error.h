#pragma once
// The failure that a record reader or writer raises inside the conversion core. It never leaves
// src/json: the public entry points turn it into "absent" plus one log line, or an error text.
#include <QString>
#include <exception>
#include <functional>

class JsonError : public std::exception {
public:
    explicit JsonError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Where the reader is, for the log line ("GoodsListEntity.data[3].price[0].price"). Each
// record reader pushes a frame; fields and list elements update it.
struct JsonReadFrame {
    const char *type = nullptr;
    const char *key = nullptr;
    qsizetype index = -1;
    JsonReadFrame *parent = nullptr;
};

class JsonReadScope {
public:
    explicit JsonReadScope(const char *type);
    // On another thread: a copy of the caller's innermost frame over the caller's outer ones,
    // so paths read there come out as they would on the caller's thread.
    explicit JsonReadScope(const JsonReadFrame &callers);
    ~JsonReadScope();
    JsonReadScope(const JsonReadScope &) = delete;
    JsonReadScope &operator=(const JsonReadScope &) = delete;
    void setKey(const char *key) {
        m_frame.key = key;
        m_frame.index = -1;
    }
    void setIndex(qsizetype index) { m_frame.index = index; }

    const JsonReadFrame &frame() const { return m_frame; }

private:
    JsonReadFrame m_frame;
};

// How many parts a list of n elements is read in: 1 (here, in one run) unless the list is
// long, the machine has several cores and this thread is not reading a part already.
int jsonReadPartCount(qsizetype n);

// Reads elements 0 .. n-1 with readOne in `parts` runs of consecutive elements: the first here
// (its index in scope), the others on threads of their own. Returns once every run is done;
// a failure rethrows that of the lowest index, as a reading in order would have stopped there.
void jsonReadInParts(qsizetype n, int parts, JsonReadScope &scope, const std::function<void(qsizetype)> &readOne);

// The current reader path, empty outside any reader.
QString jsonReadPath();
// Writes one diagnostic line.
void jsonLog(const QString &line);
// Writes the one diagnostic line of a failed conversion: "asT<type> error path".
void jsonLogFailure(const QString &typeName, const QString &error);
