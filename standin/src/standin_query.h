#pragma once
// Replies and readers the route files share. The stand-in compiles in batches, so a helper two
// route files need lives here rather than in each file's unnamed namespace.
#include "standin_server.h"

#include <QList>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>

namespace standin {

// The key's value as a whole number; none when it is absent or no whole number.
inline std::optional<qint64> queryInt(const Request &req, const char *key) {
    const auto v = req.queryValue(QString::fromLatin1(key));
    bool okay = false;
    const qint64 n = v ? v->toLongLong(&okay) : 0;
    return okay ? std::optional<qint64>(n) : std::nullopt;
}

inline std::optional<qint64> queryInt(const Request &req, const QString &key) {
    const auto v = req.queryValue(key);
    bool okay = false;
    const qint64 n = v ? v->toLongLong(&okay) : 0;
    return okay ? std::optional<qint64>(n) : std::nullopt;
}

inline std::optional<QString> query(const Request &req, const char *key) {
    return req.queryValue(QString::fromLatin1(key));
}

// The bearer token of the request, empty without one.
inline QString tokenOf(const Request &req) {
    const QByteArray auth = req.header("Authorization");
    return QString::fromUtf8(auth.startsWith("Bearer ") ? auth.mid(7) : QByteArray());
}

// The firm record of the account the request's token was issued to; {} for a token not ours.
inline Json requestFirm(const Request &req, Server &s) {
    const auto account = s.account(s.accountOfToken(tokenOf(req)));
    return account ? account->firm : Json::object();
}

// A right of the account's firm record: the key's flag, else (key absent) administrators hold it.
inline bool firmRight(const Json &firm, const char *right) {
    const auto it = firm.find(right);
    if (it != firm.end())
        return it->is_boolean() && it->get<bool>();
    const auto admin = firm.find("admin");
    return admin != firm.end() && admin->is_boolean() && admin->get<bool>();
}

inline Reply ok(const Json &data = Json(), const QString &msg = QStringLiteral("操作成功")) {
    return Reply::envelope(0, msg, data);
}
inline Reply refused(const QString &msg = QStringLiteral("参数错误"), int code = -1, const Json &data = Json()) {
    return Reply::envelope(code, msg, data);
}
inline Reply refuse(const QString &msg, const Json &data = Json()) { return Reply::envelope(-1, msg, data); }

inline Json array(const QList<Json> &rows) {
    Json a = Json::array();
    for (const Json &r : rows)
        a.push_back(r);
    return a;
}

// The member's value; null when absent or when the body is no object.
inline Json member(const Json &body, const char *key) {
    if (!body.is_object())
        return Json();
    const auto it = body.find(key);
    return it == body.end() ? Json() : *it;
}

inline QString textOf(const Json &v) { return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString(); }

// A whole number, or a text that reads as one.
inline std::optional<qint64> toInt(const Json &v) {
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_string()) {
        bool okay = false;
        const qint64 n = QString::fromStdString(v.get<std::string>()).toLongLong(&okay);
        if (okay)
            return n;
    }
    return std::nullopt;
}

// An integer from a JSON number with no fraction or a decimal text; absent otherwise (null included).
inline std::optional<qint64> intOf(const Json &v) {
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    return toInt(v);
}

inline bool isInt(const Json &body, const char *key) {
    if (!body.is_object())
        return false;
    const auto it = body.find(key);
    return it != body.end() && it->is_number_integer();
}

// The object's keys in their order; none for anything else.
inline QStringList keysOf(const Json &body) {
    QStringList keys;
    if (body.is_object())
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
    return keys;
}

// Exactly these keys, in this order.
inline bool keysAre(const Json &body, std::initializer_list<const char *> keys) {
    if (!body.is_object() || body.size() != keys.size())
        return false;
    auto it = body.begin();
    for (const char *k : keys) {
        if (it.key() != k)
            return false;
        ++it;
    }
    return true;
}

inline QList<Json> &rows(Server &s, const QString &name) { return s.store().collection(name).rows; }
inline QList<Json> &rowsOf(Server &s, const char *store) { return s.store().collection(QString::fromLatin1(store)).rows; }

// "page" (from 1) and "page_size" (above 0): both, or none and the request is refused.
inline std::optional<std::pair<qint64, qint64>> paging(const Request &req) {
    const auto page = queryInt(req, "page");
    const auto size = queryInt(req, "page_size");
    if (!page || !size || *page < 1 || *size < 1)
        return std::nullopt;
    return std::make_pair(*page, *size);
}

// Scripted answers: a queue per method and path, kept in the store ("scripted_answer"), so
// a test can make the next requests of a route answer with given codes before the route's
// own answer is used again.
inline void scriptAnswer(Server &s, const QString &method, const QString &path, int retCode, const QString &msg,
                         const Json &data = Json()) {
    Json row = Json::object();
    row["method"] = method.toStdString();
    row["path"] = path.toStdString();
    row["retCode"] = retCode;
    row["msg"] = msg.toStdString();
    row["data"] = data;
    s.store().collection(QStringLiteral("scripted_answer")).rows.append(row);
}

// The next scripted answer of the method and path, taken from the queue; none when empty.
inline std::optional<Reply> takeScriptedAnswer(Server &s, const QString &method, const QString &path) {
    QList<Json> &rows = s.store().collection(QStringLiteral("scripted_answer")).rows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Json &row = rows.at(i);
        if (Store::text(row.value("method", Json())) != method || Store::text(row.value("path", Json())) != path)
            continue;
        const Json taken = rows.takeAt(i);
        return Reply::envelope(taken.value("retCode", 0), Store::text(taken.value("msg", Json(""))),
                               taken.value("data", Json()));
    }
    return std::nullopt;
}

} // namespace standin
