#pragma once
// The failure that a record reader or writer raises inside the conversion core. It never leaves
// src/json: the public entry points turn it into "absent" plus one log line, or an error text.
#include <QString>
#include <exception>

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

namespace jsonrec {
// Throws JsonError with the reason and the current reader path ("... at GoodsListEntity.data[3]").
[[noreturn]] void throwAt(const QString &reason);
} // namespace jsonrec

// The current reader path, empty outside any reader.
QString jsonReadPath();
// Writes one diagnostic line.
void jsonLog(const QString &line);
// Writes the one diagnostic line of a failed conversion: "asT<type> error path".
void jsonLogFailure(const QString &typeName, const QString &error);
