#include "entity/other/batch_print_bill_entity.h"

#include "json/json_record.h"

JSON_RECORD(BatchPrintBillData,
    F("id", id).unset(),
    F("type_id", typeId).unset());

JSON_ENVELOPE(BatchPrintBillEntity);
