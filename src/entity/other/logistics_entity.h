#pragma once
// Parcel tracking: the state and history of a shipment by tracking number.
#include "json/json_envelope.h"

struct LogisticsDataList {
    std::optional<QString> status;
    std::optional<QString> time;
};
JSON_RECORD_DECL(LogisticsDataList);

struct LogisticsData {
    std::optional<QString> courier;
    std::optional<QString> courierPhone;
    std::optional<QString> deliverystatus; // a decimal index, see logisticsDeliveryStatusText
    std::optional<QString> expName;
    std::optional<QString> expPhone;
    std::optional<QString> expSite;
    std::optional<QString> issign;
    QList<LogisticsDataList> list;
    std::optional<QString> logo;
    std::optional<QString> number;
    std::optional<QString> takeTime;
    std::optional<QString> type;
    std::optional<QString> updateTime;
};
JSON_RECORD_DECL(LogisticsData);

using LogisticsEntity = JsonEnvelope<LogisticsData>;
JSON_RECORD_DECL(LogisticsEntity);

// The delivery state shown for "deliverystatus" (untranslated): "快递揽件" for "0" to "退件签收"
// for "6"; empty for anything else.
QString logisticsDeliveryStatusText(const std::optional<QString> &deliveryStatus);
