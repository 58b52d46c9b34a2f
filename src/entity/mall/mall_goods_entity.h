#pragma once
// Switches of the shop's goods detail page, for all goods at once.
#include "json/json_envelope.h"

struct MallGoodsData {
    std::optional<qint64> firmId;
    std::optional<bool> showAttr;
    std::optional<bool> showComment;
    std::optional<bool> showCode;
    std::optional<bool> showName;
    std::optional<bool> showPhotos;
    std::optional<bool> showPrice;
    std::optional<bool> showPromote;
    std::optional<bool> showStock;
    std::optional<bool> showSwiper;
    std::optional<bool> showDescription;
};
JSON_RECORD_DECL(MallGoodsData);

using MallGoodsEntity = JsonEnvelope<MallGoodsData>;
JSON_RECORD_DECL(MallGoodsEntity);
