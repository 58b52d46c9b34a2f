#include "entity/mall/mall_album_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallAlbumGoodsList,
    F("code", code),
    F("id", id),
    F("name", name),
    F("photo", photo),
    F("defPrice", defPrice));

JSON_RECORD(MallAlbumEntity,
    F("caption", caption),
    F("goods_list", goodsList),
    F("id", id),
    F("goods_cols", goodsCols),
    F("goods_rows", goodsRows),
    F("image", image),
    F("name", name),
    F("style", style));
