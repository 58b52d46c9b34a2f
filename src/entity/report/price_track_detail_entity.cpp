#include "entity/report/price_track_detail_entity.h"

#include "json/json_record.h"

JSON_RECORD(PriceTrackDetailDataDetail,
    F("discount", discount),
    F("final_price", finalPrice),
    F("price", price),
    F("spec_id", specId),
    F("spec_name", specName));

JSON_RECORD(PriceTrackDetailData,
    F("detail", detail),
    F("goods_code", goodsCode),
    F("goods_id", goodsId),
    F("goods_name", goodsName),
    F("goods_photo", goodsPhoto),
    F("tp_id", tpId),
    F("tp_img", tpImg),
    F("tp_name", tpName),
    F("tp_tel", tpTel),
    F("level_id", levelId),
    F("level_name", levelName),
    F("level_type", levelType),
    F("tp_type", tpType),
    F("update_time", updateTime));

JSON_ENVELOPE(PriceTrackDetailEntity);
