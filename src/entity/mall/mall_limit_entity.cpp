#include "entity/mall/mall_limit_entity.h"

#include "entity/mall/promote_row_head_fields.h"

JSON_RECORD(MallLimitGoodsList,
    F("code", code),
    F("def_price", defPrice),
    F("default_spec_id", defaultSpecId),
    F("id", id),
    F("name", name),
    F("cart_price", cartPrice),
    F("photo", photo),
    F("stock_qty", stockQty));

JSON_RECORD_OF(MallLimitEntity, PromoteRowHead,
    F("goods_list", goodsList),
    F("select_goods_type", selectGoodsType),
    F("status", status),
    F("user_id", userId));
