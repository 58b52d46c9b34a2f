#include "entity/home/cust_debt_entity.h"

#include "json/json_record.h"

JSON_RECORD(CustDebtData,
    F("debt", debt),
    F("id", id),
    F("img", img),
    F("name", name),
    F("tel", tel));

JSON_ENVELOPE(CustDebtEntity);
