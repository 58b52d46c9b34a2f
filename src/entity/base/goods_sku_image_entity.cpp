#include "entity/base/goods_sku_image_entity.h"

#include "json/json_record.h"

JSON_FIELDS(GoodsSkuImageData,
    F("color_id", colorId),
    F("firm_id", firmId),
    F("goods_id", goodsId),
    F("image", image),
    F("size_id", sizeId),
    F("spec_id", specId),
    F("spec_name", specName),
    F("color_name", colorName),
    F("size_name", sizeName),
    F("std_color", stdColor),
    F("std_size", stdSize),
    F_NOKEY(imgData)); // written by hand as "img_data"

JSON_READER(GoodsSkuImageData, json) {
    GoodsSkuImageData r = jsonReadFields<GoodsSkuImageData>(json);
    // A map can hold no image record: ImgData has no reader, so the core logs that and
    // the member stays null.
    const auto it = json.find("img_data");
    if (it != json.end() && !it->is_null())
        (void)jsonConvert().convert(QStringLiteral("ImgData"), *it);
    return r;
}

JSON_WRITER(GoodsSkuImageData, record) {
    Json out = jsonWriteFields(record);
    out["img_data"] = record.imgData ? record.imgData->toJson() : Json();
    return out;
}

JSON_ENVELOPE(GoodsSkuImageEntity);
