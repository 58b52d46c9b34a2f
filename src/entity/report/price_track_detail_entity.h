#pragma once
// Tracked prices of one goods per trading partner, one line per specification.
#include "json/json_envelope.h"

struct PriceTrackDetailDataDetail {
    std::optional<double> discount;
    std::optional<double> finalPrice;
    std::optional<double> price;
    std::optional<qint64> specId;
    std::optional<QString> specName;
};
JSON_RECORD_DECL(PriceTrackDetailDataDetail);

struct PriceTrackDetailData {
    QList<PriceTrackDetailDataDetail> detail;
    std::optional<QString> goodsCode;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsName;
    std::optional<QString> goodsPhoto;
    std::optional<qint64> tpId;
    std::optional<QString> tpImg;
    std::optional<QString> tpName;
    std::optional<QString> tpTel;
    std::optional<qint64> levelId;
    std::optional<QString> levelName;
    QString levelType;
    std::optional<qint64> tpType;
    std::optional<QString> updateTime;
};
JSON_RECORD_DECL(PriceTrackDetailData);

using PriceTrackDetailEntity = JsonEnvelope<QList<PriceTrackDetailData>>;
JSON_RECORD_DECL(PriceTrackDetailEntity);
