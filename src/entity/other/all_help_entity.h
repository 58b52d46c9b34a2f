#pragma once
// A flat help article with its group name.
#include "json/json_record_traits.h"

struct AllHelpData {
    std::optional<QString> content;
    std::optional<QString> title;
    std::optional<QString> typeName;
    std::optional<QString> url;
    std::optional<QString> video;
    std::optional<QString> videoThumbnail;
};
JSON_RECORD_DECL(AllHelpData);

struct AllHelpEntity {
    std::optional<QList<AllHelpData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(AllHelpEntity);
