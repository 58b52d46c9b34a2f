#pragma once
// The bill list's filter record: the report filter plus the bill list's own criteria.
#include "model/report_model.h"

struct BillListDrawerData : ReportDrawerData {
    std::optional<QDateTime> createStart;
    std::optional<QDateTime> createEnd;
    std::optional<QDateTime> sendStart;
    std::optional<QDateTime> sendEnd;
    std::optional<WhseData> toWarehouse;
    QString goodsComment;
    QString snCode;
    QString batchCode;
    QString customText;
    QString invoice;
    QString addressName;
    QString addressTel;

    // Reads the report filter's keys by the same rules; the bill list's own keys come with it.
    static std::optional<BillListDrawerData> fromJson(const Json &json);
};
