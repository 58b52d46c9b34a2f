#pragma once
// Sales summary of one customer with its goods lines.
#include "entity/report/sale_summary.h"
#include "json/json_envelope.h"

struct CustSaleInfoDataDetail {
    QString colorName;
    QString goodsName;
    std::optional<qint64> id;
    double price = 0.0;
    double qty = 0.0;
    QString sizeName;
    QString specName;
    double total = 0.0;
    double dualQty = 0.0;
};
JSON_RECORD_DECL(CustSaleInfoDataDetail);

struct CustSaleInfoData : SaleSummary {
    double debt = 0.0;
    std::optional<QList<CustSaleInfoDataDetail>> detail;
};
JSON_RECORD_DECL(CustSaleInfoData);

using CustSaleInfoEntity = JsonEnvelope<CustSaleInfoData>;
JSON_RECORD_DECL(CustSaleInfoEntity);
