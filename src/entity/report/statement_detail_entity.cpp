#include "entity/report/statement_detail_entity.h"

#include "json/json_record.h"

JSON_RECORD(StatementDetailDataBillListDetail,
    F("code", code),
    F("name", name),
    F("unit_name", unitName),
    F("spec_name", specName),
    F("qty", qty),
    F("cash", cash),
    F("total", total),
    F("price", price));

JSON_RECORD(StatementDetailDataBillList,
    F("cash_money", cashMoney),
    F("code", code),
    F("date", date),
    F("comment", comment),
    F("summary", summary),
    F("debt_money", debtMoney),
    F("detail", detail),
    F("final_total", finalTotal),
    F("group_key", groupKey),
    F("id", id),
    F("qty", qty),
    F("price", price),
    F("sum_cash_money", sumCashMoney),
    F("sum_final_total", sumFinalTotal),
    F("type_id", typeId).unset(),
    F("account_time", accountTime),
    F("write_money", writeMoney),
    F("bill_settle", billSettle),
    F("unit_name", unitName),
    F("spec_name", specName));

JSON_RECORD(StatementDetailData,
    F("bill_list", billList),
    F("curr_debt", currDebt),
    F("curr_money", currMoney),
    F("curr_total", currTotal),
    F("prev_debt", prevDebt),
    F("curr_write", currWrite));

JSON_ENVELOPE(StatementDetailEntity);
