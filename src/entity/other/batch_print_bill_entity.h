#pragma once
// The bills of a batch print, one page at a time.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct BatchPrintBillData {
    std::optional<qint64> id; // required
    std::optional<BillType> typeId; // required
};
JSON_RECORD_DECL(BatchPrintBillData);

using BatchPrintBillEntity = JsonEnvelopeOf<QList<BatchPrintBillData>, std::optional<QString>, std::optional<qint64>>;
JSON_RECORD_DECL(BatchPrintBillEntity);
