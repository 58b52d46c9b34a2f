#pragma once
// News items.
#include "json/json_envelope.h"

struct NewsData {
    std::optional<QString> articleId;
    std::optional<QString> caption;
    std::optional<QString> content;
    std::optional<QString> createTime;
    std::optional<qint64> id;
    std::optional<QString> image; // required
    std::optional<QString> type;
    std::optional<QString> url;
};
JSON_RECORD_DECL(NewsData);

using NewsEntity = JsonEnvelope<QList<NewsData>>;
JSON_RECORD_DECL(NewsEntity);
