#include "entity/home/owner_sale_entity.h"

#include "json/json_record.h"

JSON_RECORD(OwnerSaleData,
    F("id", id),
    F("name", name),
    F("total", total));

JSON_ENVELOPE(OwnerSaleEntity);
