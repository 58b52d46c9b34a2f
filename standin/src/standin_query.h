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

} // namespace standin
