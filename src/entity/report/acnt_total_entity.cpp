#include "entity/report/acnt_total_entity.h"

#include "json/json_record.h"

JSON_RECORD(AcntTotalData,
    F("acnt_count", acntCount),
    F("acnt_total", acntTotal),
    F("bill_count", billCount),
    F("bill_total", billTotal),
    F("debt", debt));

JSON_ENVELOPE(AcntTotalEntity);
