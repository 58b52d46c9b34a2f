#include "entity/home/money_account_entity.h"

#include "json/json_record.h"

JSON_RECORD(MoneyAccountData,
    F("pay_total", payTotal),
    F("receipt_total", receiptTotal),
    F("subject_code", subjectCode),
    F("subject_name", subjectName));

JSON_ENVELOPE(MoneyAccountEntity);
