#pragma once
// Account totals of one trading partner.
#include "json/json_envelope.h"

struct AcntTotalData {
    qint64 acntCount = 0;
    double acntTotal = 0.0;
    qint64 billCount = 0;
    double billTotal = 0.0;
    double debt = 0.0;
};
JSON_RECORD_DECL(AcntTotalData);

using AcntTotalEntity = JsonEnvelope<AcntTotalData>;
JSON_RECORD_DECL(AcntTotalEntity);
