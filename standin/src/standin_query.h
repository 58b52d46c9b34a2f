#pragma once
// Query readers the route files share.
#include "standin_server.h"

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
