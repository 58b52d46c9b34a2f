#pragma once
// The goods of a shared price sheet with their share prices ("mina/share/price").
#include "json/json_envelope.h"

struct GoodsListPriceDataPriceList {
    std::optional<double> price;      // unset
    std::optional<double> levelPrice; // unset; the reset puts it back into the price
    std::optional<qint64> specId;     // unset
    std::optional<QString> specName;  // unset
};
JSON_RECORD_DECL(GoodsListPriceDataPriceList);

struct GoodsListPriceData {
    std::optional<QString> code;    // unset
    std::optional<double> defPrice; // unset
    std::optional<qint64> id;       // unset
    std::optional<QString> name;    // unset
    std::optional<QString> photo;   // unset; empty when the goods has none
    std::optional<double> price;
    std::optional<QList<GoodsListPriceDataPriceList>> priceList; // unset
    std::optional<QString> unitName;                             // unset
    std::optional<qint64> defSpecId;                             // unset
};
JSON_RECORD_DECL(GoodsListPriceData);

using GoodsListPriceEntity = JsonEnvelope<QList<GoodsListPriceData>, JsonUnset::All>;
JSON_RECORD_DECL(GoodsListPriceEntity);
