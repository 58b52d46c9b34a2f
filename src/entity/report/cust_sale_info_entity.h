#pragma once
// Sales summary of one customer with its goods lines.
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

struct CustSaleInfoData {
    double backCount = 0.0;
    double backQty = 0.0;
    double backDualQty = 0.0;
    double backTotal = 0.0;
    double debt = 0.0;
    std::optional<QList<CustSaleInfoDataDetail>> detail;
    std::optional<qint64> id;
    double price = 0.0;
    double profit = 0.0;
    double saleCount = 0.0;
    double saleQty = 0.0;
    double saleDualQty = 0.0;
    double saleTotal = 0.0;
};
JSON_RECORD_DECL(CustSaleInfoData);

using CustSaleInfoEntity = JsonEnvelope<CustSaleInfoData>;
JSON_RECORD_DECL(CustSaleInfoEntity);
