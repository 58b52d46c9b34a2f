#include "entity/mall/limit_list_entity.h"

#include "entity/mall/promote_row_head_fields.h"

JSON_RECORD_OF(LimitListData, PromoteRowHead,
    F("select_goods_type", selectGoodsType),
    F("status", status),
    F("user_id", userId));

JSON_ENVELOPE(LimitListEntity);
