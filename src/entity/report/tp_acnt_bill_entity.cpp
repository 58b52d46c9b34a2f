#include "entity/report/tp_acnt_bill_entity.h"

#include "entity/bill/write_off_bill_fields.h"

JSON_RECORD_OF(TpAcntBillData, WriteOffBill,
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
