#pragma once
// The bills of a batch print, one page at a time.
#include "json/json_record_traits.h"

struct BatchPrintBillData {
    std::optional<qint64> id; // required
    std::optional<qint64> typeId; // required
};
JSON_RECORD_DECL(BatchPrintBillData);

struct BatchPrintBillEntity {
    QList<BatchPrintBillData> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(BatchPrintBillEntity);
