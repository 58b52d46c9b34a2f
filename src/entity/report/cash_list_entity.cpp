#include "entity/report/cash_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(CashListData,
    F("balance", balance),
    F("bill_date", billDate),
    F("pay_total", payTotal),
    F("receipt_total", receiptTotal),
    F("shop_id", shopId),
    F("shop_name", shopName),
    F("subject_code", subjectCode),
    F("subject_name", subjectName),
    F("bill_type_id", billTypeId),
    F("create_time", createTime),
    F("comment", comment),
    F("tp_name", tpName),
    F("bill_code", billCode),
    F("bill_id", billId));

JSON_ENVELOPE(CashListEntity);
