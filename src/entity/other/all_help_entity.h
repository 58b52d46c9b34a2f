#pragma once
// A flat help article with its group name.
#include "json/json_envelope.h"

struct AllHelpData {
    std::optional<QString> content;
    std::optional<QString> title;
    std::optional<QString> typeName;
    std::optional<QString> url;
    std::optional<QString> video;
    std::optional<QString> videoThumbnail;
};
JSON_RECORD_DECL(AllHelpData);

using AllHelpEntity = JsonEnvelope<QList<AllHelpData>>;
JSON_RECORD_DECL(AllHelpEntity);
