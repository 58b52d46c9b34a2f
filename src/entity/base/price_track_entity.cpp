#include "entity/base/price_track_entity.h"

#include "json/json_record.h"

JSON_RECORD(PriceTrackData,
    F("discount", discount),
    F("price", price),
    F("specId", specId));

JSON_ENVELOPE(PriceTrackEntity);
