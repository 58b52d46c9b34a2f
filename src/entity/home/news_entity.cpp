#include "entity/home/news_entity.h"

#include "json/json_record.h"

JSON_RECORD(NewsData,
    F("article_id", articleId),
    F("caption", caption),
    F("content", content),
    F("create_time", createTime),
    F("id", id),
    F("image", image).unset(),
    F("type", type),
    F("url", url));

JSON_ENVELOPE(NewsEntity);
