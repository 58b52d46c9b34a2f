#pragma once
// The adverts of the home dashboard.
#include "json/json_record_traits.h"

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

struct SysAdEntity {
    std::optional<QList<SysAdData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(SysAdEntity);
