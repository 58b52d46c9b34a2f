#pragma once
// The adverts of the home dashboard.
#include "json/json_envelope.h"

struct SysAdData {
    std::optional<QString> content;
    std::optional<qint64> count;
    std::optional<qint64> id;
    std::optional<QString> imgUrl;
    std::optional<QString> openUrl;
    std::optional<QString> title;
    std::optional<qint64> type;
    std::optional<QString> darkUrl;
};
JSON_RECORD_DECL(SysAdData);

using SysAdEntity = JsonEnvelope<QList<SysAdData>>;
JSON_RECORD_DECL(SysAdEntity);
