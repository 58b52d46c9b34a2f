#include "entity/mall/tp_view_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(TpViewListData,
    F("firm_id", firmId).unset(),
    F("goods_id", goodsId).unset(),
    F("goods_name", goodsName),
    F("goods_code", goodsCode),
    F("photo", photo),
    F("tp_id", tpId).unset(),
    F("view_count", viewCount),
    F("view_time", viewTime));

JSON_ENVELOPE(TpViewListEntity);
