#include "entity/home/block_sale_entity.h"

#include "json/json_record.h"

JSON_RECORD(BlockSaleData,
    F("back_count", backCount),
    F("back_total", backTotal),
    F("count", count),
    F("qty", qty),
    F("total", total));

JSON_ENVELOPE(BlockSaleEntity);
