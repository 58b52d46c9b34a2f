#include "entity/base/code_name_entity.h"

#include "entity/record_alias.h"
#include "json/json_record.h"

static JsonRecordAlias<CodeNameDataColorList> s_codeNameDataSizeList("CodeNameDataSizeList");

JSON_ENVELOPE(CodeNameEntity);

JSON_RECORD(CodeNameData,
    F("code", code),
    F("color_list", colorList),
    F("default_spec_id", defaultSpecId),
    F("default_spec_name", defaultSpecName),
    F("dual_name", dualName),
    F("id", id),
    F("name", name),
    F("size_list", sizeList),
    F("spec_list", specList),
    F("stock_list", stockList),
    F("unit_id", unitId),
    F("unit_name", unitName),
    F("unit_type", unitType));

JSON_RECORD(CodeNameDataColorList,
    F("id", id).unset(),
    F("name", name).unset());

JSON_RECORD(CodeNameDataSpecList,
    F("id", id).unset(),
    F("name", name).unset(),
    F("unit_rate", unitRate).unset());

JSON_RECORD(CodeNameDataStockList,
    F("color_id", colorId).unset(),
    F("dual_qty", dualQty).unset(),
    F("qty", qty).unset(),
    F("size_id", sizeId).unset(),
    F("spec_id", specId).unset());
