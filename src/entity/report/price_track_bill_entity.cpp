#include "entity/report/price_track_bill_entity.h"

#include "json/json_record.h"

JSON_RECORD(PriceTrackBillDataSpecPrice,
    F("discount", discount).unset(),
    F("id", id).unset(),
    F("name", name).unset(),
    F("price", price).unset());

JSON_RECORD(PriceTrackBillData,
    F("account_time", accountTime).unset(),
    F("code", code).unset(),
    F("comment", comment).unset(),
    F("date", date).unset(),
    F("discount", discount).unset(),
    F("final_total", finalTotal).unset(),
    F("id", id).unset(),
    F("price", price).unset(),
    F("spec_price", specPrice).unset(),
    F("type_id", typeId).unset());

JSON_ENVELOPE(PriceTrackBillEntity);
