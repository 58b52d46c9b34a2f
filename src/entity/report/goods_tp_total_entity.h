#pragma once
// Totals of one goods per trading partner.
#include "json/json_envelope.h"

struct GoodsTpTotalData {
    std::optional<double> backCount;
    std::optional<double> backQty;
    std::optional<double> backTotal;
    std::optional<QString> name;
    std::optional<double> price;
    std::optional<double> profit;
    std::optional<double> saleCount;
    std::optional<double> saleQty;
    std::optional<double> saleTotal;
    std::optional<qint64> tpId;
    std::optional<QString> levelName;
    std::optional<QString> img;
    std::optional<QString> tel;
    std::optional<double> debt;
};
JSON_RECORD_DECL(GoodsTpTotalData);

using GoodsTpTotalEntity = JsonEnvelope<QList<GoodsTpTotalData>, JsonUnset::All>;
JSON_RECORD_DECL(GoodsTpTotalEntity);
