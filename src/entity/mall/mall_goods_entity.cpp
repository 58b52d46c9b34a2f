#include "entity/mall/mall_goods_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallGoodsData,
    F("firm_id", firmId),
    F("show_attr", showAttr),
    F("show_comment", showComment),
    F("show_code", showCode),
    F("show_name", showName),
    F("show_photos", showPhotos),
    F("show_price", showPrice),
    F("show_promote", showPromote),
    F("show_stock", showStock),
    F("show_swiper", showSwiper),
    F("show_description", showDescription));

JSON_ENVELOPE(MallGoodsEntity);
