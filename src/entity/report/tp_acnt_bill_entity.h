#pragma once
// Open bills of a trading partner, the rows of the write-off grid.
#include "entity/bill/write_off_bill.h"
#include "json/json_envelope.h"

struct TpAcntBillData : WriteOffBill {
    double writeMoney = 0.0;
    double unTotal = 0.0;
    std::optional<QString> shopName;
    double orderMoney = 0.0;
    bool select = false;

    // The writer's map as compact JSON text; empty while "id" or "type_id" is unassigned.
    QString toString() const;
};
JSON_RECORD_DECL(TpAcntBillData);

using TpAcntBillEntity = JsonEnvelope<QList<TpAcntBillData>>;
JSON_RECORD_DECL(TpAcntBillEntity);
