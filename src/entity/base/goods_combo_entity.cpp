#include "entity/base/goods_combo_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsComboData,
    F("code", code),
    F("comment", comment),
    F("create_time", createTime).unset(),
    F("id", id).unset(),
    F("name", name),
    F("photo", photo),
    F("status", status),
    F("combo_names", comboNames),
    F("combo_count", comboCount),
    F("qty", qty),
    F("input_qty", inputQty));

JSON_ENVELOPE(GoodsComboEntity);
