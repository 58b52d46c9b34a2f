#include "entity/bill/bill_list_entity.h"

#include "entity/record_alias.h"
#include "json/json_record.h"

static JsonRecordAlias<BatchPrintBillData> s_billNextData("BillNextData");

JSON_RECORD(BillListData,
    F("bill_count", billCount),
    F("code", code),
    F("comment", comment),
    F("create_time", createTime),
    F("final_total", finalTotal),
    F("group_key", groupKey),
    F("group_name", groupName),
    F("id", id).unset(),
    F("isSelected", isSelected),
    F("maker_id", makerId),
    F("maker_name", makerName),
    F("qty", qty),
    F("settle", settle).unset(),
    F("source", source).unset(),
    F("status", status).unset(),
    F("summary", summary),
    F("tp_id", tpId),
    F("tp_name", tpName),
    F("type_id", typeId).unset(),
    F("whse_name", whseName),
    F("whse_ex_name", whseExName),
    F("account_time", accountTime),
    F("owner_name", ownerName),
    F("date", date),
    F("send_time", sendTime),
    F("total", total),
    F("cart_total", cartTotal),
    F("cash_money", cashMoney),
    F("expenses_money", expensesMoney),
    F("order_money", orderMoney),
    F("courier_code", courierCode),
    F("delivery_name", deliveryName),
    F("shop_name", shopName),
    F("round", round),
    F("invoice", invoice),
    F("account_name", accountName),
    F("send_name", sendName));

JSON_ENVELOPE(BillListEntity);

JSON_RECORD(BillSearchData,
    F("code", code),
    F("id", id),
    F("search_str", searchStr),
    F("type_id", typeId));

JSON_ENVELOPE(BillSearchEntity);

JSON_ENVELOPE(BillNextEntity);

JSON_RECORD(ExecBillData,
    F("bill_id", billId).unset(),
    F("code", code),
    F("comment", comment),
    F("qty", qty),
    F("summary", summary),
    F("type_id", typeId).unset());

JSON_ENVELOPE(ExecBillEntity);

JSON_RECORD(BillConfigData,
    F("class_name", className),
    F("class_name", rawClassName),
    F("firm_id", firmId),
    F("icons", icons),
    F("max_number", maxNumber),
    F("prefix", prefix),
    F("short_name", shortName),
    F("short_name", rawShortName),
    F("status_name", statusName),
    F("status_name", rawStatusName),
    F("type_id", typeId),
    F("type_name", typeName),
    F("type_name", rawTypeName),
    F("tips", tips),
    F("mod_id", modId),
    F("show_debt", showDebt),
    F("show_discount", showDiscount),
    F("show_expenses", showExpenses),
    F("show_pay", showPay),
    F("show_send", showSend),
    F("show_attach", showAttach),
    F("show_other", showOther),
    F("multi_stock", multiStock),
    F("show_rate_spec", showRateSpec));

JSON_ENVELOPE(BillConfigEntity);
