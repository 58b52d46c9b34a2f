#pragma once
// The images a goods keeps per specification, colour and size ("base/goods/sku/image"); the
// goods editor writes them back as "sku_image_list" of a goods save.
#include "json/json_envelope.h"
#include "util/img_data.h"

struct GoodsSkuImageData {
    std::optional<qint64> colorId; // of the standard colour when stdColor
    std::optional<qint64> firmId;
    std::optional<qint64> goodsId;
    QString image; // object key of the image
    std::optional<qint64> sizeId; // of the standard size when stdSize
    std::optional<qint64> specId;
    QString specName;
    QString colorName;
    QString sizeName;
    bool stdColor = false;
    bool stdSize = false;
    std::optional<ImgData> imgData; // held while the goods is edited; never read from a map
};
JSON_RECORD_DECL(GoodsSkuImageData);

using GoodsSkuImageEntity = JsonEnvelope<QList<GoodsSkuImageData>>;
JSON_RECORD_DECL(GoodsSkuImageEntity);
