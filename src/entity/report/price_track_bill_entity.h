#pragma once
// Bills behind one tracked price.
#include "json/json_record_traits.h"

struct PriceTrackBillDataSpecPrice {
    std::optional<double> discount;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<double> price;
};
JSON_RECORD_DECL(PriceTrackBillDataSpecPrice);

struct PriceTrackBillData {
    std::optional<QString> accountTime;
    std::optional<QString> code;
    std::optional<QString> comment;
    std::optional<QString> date;
    std::optional<double> discount;
    std::optional<double> finalTotal;
    std::optional<qint64> id;
    std::optional<double> price;
    std::optional<QList<PriceTrackBillDataSpecPrice>> specPrice;
    std::optional<qint64> typeId;
};
JSON_RECORD_DECL(PriceTrackBillData);

struct PriceTrackBillEntity {
    std::optional<QList<PriceTrackBillData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(PriceTrackBillEntity);
