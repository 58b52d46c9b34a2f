#include "entity/report/statement_expire_entity.h"

#include "json/json_record.h"

JSON_RECORD(StatementExpireData,
    F("tp_count", tpCount),
    F("account_time", accountTime),
    F("bill_cash", billCash),
    F("bill_count", billCount),
    F("bill_expense", billExpense),
    F("bill_total", billTotal),
    F("comment", comment),
    F("create_time", createTime),
    F("debt", debt),
    F("discount", discount).unset(),
    F("id", id).unset(),
    F("level_id", levelId).unset(),
    F("name", name),
    F("settle_days", settleDays).unset(),
    F("status", status).unset(),
    F("sys", sys).unset(),
    F("tel", tel),
    F("type", type).unset(),
    F("cash_time", cashTime),
    F("bill_id", billId).unset(),
    F("bill_comment", billComment).unset(),
    F("bill_code", billCode).unset(),
    F("bill_type_id", billTypeId).unset(),
    F("date", date));

JSON_ENVELOPE(StatementExpireEntity);
