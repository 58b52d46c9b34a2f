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

// What reading one answer may build, records and trees together: a multiple of the answer's
// bytes with a floor. A value of 2 or 3 bytes ("0", "{}") can cost hundreds of bytes of record,
// so the byte limit alone does not bound memory. Every cost is charged before it is taken.
inline constexpr quint64 kJsonBudgetPerAnswerByte = 8;
inline constexpr quint64 kJsonBudgetFloorBytes = 32ull * 1024 * 1024;
inline constexpr quint64 kJsonTreeValueBytes = 64; // one value of a tree, at a fixed cost

// Raised by a charge past the budget. No std::exception and no JsonError, so that no reader on
// the way takes it for one malformed value and reads on.
struct JsonBudgetExceeded {};

// The budget of the answer being read on this thread, for the scope of the object (an answer
// read inside another gets its own and gives the outer one back).
class JsonReadBudget {
public:
    explicit JsonReadBudget(qsizetype answerBytes);
    ~JsonReadBudget();
    JsonReadBudget(const JsonReadBudget &) = delete;
    JsonReadBudget &operator=(const JsonReadBudget &) = delete;

    quint64 limit() const { return m_limit; }
    // A charge passed the budget: the read has failed, whatever a reader made of it.
    bool exceeded() const { return m_exceeded; }

    // Charges `elements` values of `bytes` in all to the budget in force; throws
    // JsonBudgetExceeded (after one log line with the reader's path, the count and the budget)
    // when it would pass. Nothing without a budget in force.
    static void charge(quint64 bytes, quint64 elements);
    // The same without throwing: false when it would pass (the budget is then exceeded).
    static bool tryCharge(quint64 bytes, quint64 elements);
    static bool active();

private:
    bool take(quint64 bytes, quint64 elements);

    quint64 m_limit = 0;
    quint64 m_used = 0;
    quint64 m_values = 0;
    bool m_exceeded = false;
    JsonReadBudget *m_outer = nullptr;
};
