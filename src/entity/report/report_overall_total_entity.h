#pragma once
// Rows of the overall business report.
#include "json/json_envelope.h"

struct ReportOverallTotalData {
    std::optional<QString> billCode;
    std::optional<qint64> billId;
    std::optional<QString> className;
    std::optional<QString> date;
    std::optional<QString> goodsCode;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsName;
    std::optional<QString> photo;
    std::optional<QString> ownerName;
    std::optional<double> payTotal;
    std::optional<double> purBackQty;
    std::optional<double> purBackTotal;
    std::optional<double> purQty;
    std::optional<double> purTotal;
    std::optional<double> receiptTotal;
    std::optional<double> saleRoundTotal;
    std::optional<double> purRoundTotal;
    std::optional<double> saleBackQty;
    std::optional<double> saleBackTotal;
    std::optional<double> saleProfit;
    std::optional<double> saleQty;
    std::optional<double> saleTotal;
    std::optional<qint64> shopId;
    std::optional<QString> shopName;
    std::optional<double> stockAdjustQty;
    std::optional<double> stockPackageQty;
    std::optional<double> stockPackageTotal;
    std::optional<double> stockTotal;
    std::optional<double> stockTransQty;
    std::optional<double> stockTransTotal;
    std::optional<qint64> tpId;
    std::optional<QString> tpName;
    std::optional<qint64> typeId;
    std::optional<QString> unitName;
    std::optional<qint64> whseId;
    std::optional<QString> whseName;
    std::optional<QString> attrName;
    // Read beside the documented keys: the staff drill-down and the adjustment amount column.
    std::optional<qint64> ownerId;
    std::optional<double> stockAdjustTotal;
};
JSON_RECORD_DECL(ReportOverallTotalData);

using ReportOverallTotalEntity = JsonEnvelope<QList<ReportOverallTotalData>>;
JSON_RECORD_DECL(ReportOverallTotalEntity);
