#include "entity/report/finance_total_entity.h"

#include "json/json_record.h"

JSON_RECORD(FinanceTotalData,
    F("shop_id", shopId),
    F("subject_code", subjectCode),
    F("subject_name", subjectName),
    F("total", total));

JSON_ENVELOPE(FinanceTotalEntity);
