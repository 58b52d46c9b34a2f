#include "entity/report/cash_total_entity.h"

#include "json/json_record.h"

JSON_RECORD(CashTotalData,
    F("pay_total", payTotal),
    F("receipt_total", receiptTotal),
    F("total", total));

JSON_ENVELOPE(CashTotalEntity);
