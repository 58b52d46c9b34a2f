#include "entity/report/finance_detail_entity.h"

#include "json/json_record.h"

JSON_RECORD(FinanceDetailData,
    F("bill_id", billId),
    F("bill_type_id", billTypeId),
    F("comment", comment),
    F("create_time", createTime),
    F("firm_id", firmId),
    F("id", id),
    F("shop_id", shopId),
    F("subject_code", subjectCode),
    F("subject_name", subjectName),
    F("shop_name", shopName),
    F("total", total),
    F("tp_id", tpId),
    F("bill_date", billDate),
    F("bill_code", billCode));

JSON_ENVELOPE(FinanceDetailEntity);
