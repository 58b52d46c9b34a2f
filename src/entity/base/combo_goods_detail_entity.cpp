#include "entity/base/combo_goods_detail_entity.h"

#include "json/json_record.h"

JSON_RECORD(ComboGoodsDetailData,
    F("code", code),
    F("color_id", colorId),
    F("color_name", colorName),
    F("id", id).unset(),
    F("name", name),
    F("qty", qty),
    F("size_id", sizeId),
    F("size_name", sizeName),
    F("spec_id", specId),
    F("spec_name", specName),
    F("unit_rate", unitRate),
    F("type", type));

JSON_ENVELOPE(ComboGoodsDetailEntity);
