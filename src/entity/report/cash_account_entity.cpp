#include "entity/report/cash_account_entity.h"

#include "json/json_record.h"

JSON_RECORD(CashAccountData,
    F("bill_date", billDate),
    F("pay_total", payTotal),
    F("receipt_total", receiptTotal),
    F("shop_id", shopId),
    F("subject_code", subjectCode),
    F("subject_name", subjectName),
    F("shop_name", shopName));

JSON_ENVELOPE(CashAccountEntity);
