#pragma once
// The member lines of one combo ("base/goods/combo/detail"). Its written map also reads as a
// goods list row, so the keys shared with GoodsListData carry over.
#include "json/json_envelope.h"

struct ComboGoodsDetailData {
    QString code;
    std::optional<qint64> colorId;
    QString colorName;
    std::optional<qint64> id; // unset; the member goods
    QString name;
    double qty = 0.0; // in one combo
    std::optional<qint64> sizeId;
    QString sizeName;
    std::optional<qint64> specId;
    QString specName;
    double unitRate = 1.0;
    qint64 type = 0; // 1 service goods
};
JSON_RECORD_DECL(ComboGoodsDetailData);

using ComboGoodsDetailEntity = JsonEnvelope<QList<ComboGoodsDetailData>, JsonUnset::All>;
JSON_RECORD_DECL(ComboGoodsDetailEntity);
