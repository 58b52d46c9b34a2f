#pragma once
// Customer sales report: one row per customer and the totals over all rows.
#include "json/json_envelope.h"

struct CustSaleListDataLs {
    std::optional<qint64> count;
    std::optional<qint64> id;
    std::optional<QString> img;
    std::optional<QString> name;
    std::optional<double> price;
    std::optional<double> qty;
    std::optional<QString> tel;
    std::optional<double> total;
    std::optional<double> profit;
    std::optional<double> dualQty;
};
JSON_RECORD_DECL(CustSaleListDataLs);

struct CustSaleListData {
    std::optional<qint64> count;
    QList<CustSaleListDataLs> ls;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<double> profit;
};
JSON_RECORD_DECL(CustSaleListData);

using CustSaleListEntity = JsonEnvelope<CustSaleListData>;
JSON_RECORD_DECL(CustSaleListEntity);
