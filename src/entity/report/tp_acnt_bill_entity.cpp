#include "entity/report/tp_acnt_bill_entity.h"

#include "json/json_record.h"

JSON_RECORD(TpAcntBillData,
    F("cash_money", cashMoney),
    F("code", code),
    F("date", date),
    F("final_total", finalTotal),
    F("id", id).unset(),
    F("settle", settle),
    F("status", status),
    F("type_id", typeId).unset(),
    F("write_money", writeMoney),
    F("un_total", unTotal),
    F("shop_name", shopName),
    F("order_money", orderMoney),
    F("select", select));

QString TpAcntBillData::toString() const
{
    const auto map = TpAcntBillDataToJson(*this);
    return map ? QString::fromStdString(jsonDump(*map)) : QString();
}

JSON_ENVELOPE(TpAcntBillEntity);
