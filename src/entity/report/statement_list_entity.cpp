#include "entity/report/statement_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(StatementListData,
    F("account_time", accountTime),
    F("bill_count", billCount),
    F("bill_total", billTotal),
    F("bill_expense", billExpense),
    F("bill_cash", billCash),
    F("bill_type_id", billTypeId),
    F("comment", comment),
    F("create_time", createTime),
    F("debt", debt),
    F("discount", discount),
    F("id", id),
    F("level_id", levelId),
    F("name", name),
    F("status", status),
    F("sys", sys),
    F("tel", tel),
    F("email", email),
    F("type", type),
    F("settle_days", settleDays),
    F("tp_count", tpCount),
    F("ini_debt", iniDebt));

JSON_ENVELOPE(StatementListEntity);
