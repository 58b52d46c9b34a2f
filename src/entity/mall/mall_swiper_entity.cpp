#include "entity/mall/mall_swiper_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallSwiperImageList,
    F("image_id", imageId),
    F("image_url", imageUrl),
    F("link_id", linkId),
    F("link_type", linkType),
    F("link_name", linkName));

JSON_RECORD(MallSwiperEntity,
    F("auto_play", autoPlay),
    F("id", id),
    F("image_list", imageList),
    F("ratio", ratio),
    F("style", style));
