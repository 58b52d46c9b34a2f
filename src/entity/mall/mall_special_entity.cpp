#include "entity/mall/mall_special_entity.h"

#include "entity/record_alias.h"
#include "entity/mall/promote_row_head_fields.h"

static JsonRecordAlias<MallCategoryGoodsList> s_mallSpecialGoodsList("MallSpecialGoodsList");

JSON_RECORD_OF(MallSpecialEntity, PromoteRowHead,
    F("goods_list", goodsList),
    F("status", status),
    F("tp_list", tpList),
    F("user_id", userId));
