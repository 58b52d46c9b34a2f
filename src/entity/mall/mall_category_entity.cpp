#include "entity/mall/mall_category_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallCategoryGoodsList,
    F("code", code),
    F("color_count", colorCount),
    F("def_price", defPrice),
    F("id", id),
    F("name", name),
    F("photo", photo),
    F("size_count", sizeCount),
    F("spec_count", specCount));

JSON_RECORD(MallCategoryEntity,
    F("category_id", categoryId),
    F("category_type", categoryType),
    F("goods_list", goodsList),
    F("id", id),
    F("name", name));
