#include "entity/report/price_track_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(PriceTrackListData,
    F("goods_code", goodsCode),
    F("goods_id", goodsId),
    F("goods_name", goodsName),
    F("goods_photo", goodsPhoto),
    F("pur_price", purPrice),
    F("sale_price", salePrice));

JSON_ENVELOPE(PriceTrackListEntity);
