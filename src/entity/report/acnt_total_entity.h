#pragma once
// Account totals of one trading partner.
#include "json/json_record_traits.h"

struct AcntTotalData {
    qint64 acntCount = 0;
    double acntTotal = 0.0;
    qint64 billCount = 0;
    double billTotal = 0.0;
    double debt = 0.0;
};
JSON_RECORD_DECL(AcntTotalData);

struct AcntTotalEntity {
    std::optional<AcntTotalData> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(AcntTotalEntity);
