#pragma once
// Bills behind one tracked price.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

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
    std::optional<BillType> typeId;
};
JSON_RECORD_DECL(PriceTrackBillData);

using PriceTrackBillEntity = JsonEnvelope<QList<PriceTrackBillData>, JsonUnset::All>;
JSON_RECORD_DECL(PriceTrackBillEntity);
