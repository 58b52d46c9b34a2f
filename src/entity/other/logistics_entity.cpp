#include "entity/other/logistics_entity.h"

#include "json/json_record.h"

JSON_RECORD(LogisticsDataList,
    F("status", status),
    F("time", time));

JSON_RECORD(LogisticsData,
    F("courier", courier),
    F("courierPhone", courierPhone),
    F("deliverystatus", deliverystatus),
    F("expName", expName),
    F("expPhone", expPhone),
    F("expSite", expSite),
    F("issign", issign),
    F("list", list),
    F("logo", logo),
    F("number", number),
    F("takeTime", takeTime),
    F("type", type),
    F("updateTime", updateTime));

JSON_ENVELOPE(LogisticsEntity);

QString logisticsDeliveryStatusText(const std::optional<QString> &deliveryStatus) {
    static const QStringList states = {QStringLiteral("快递揽件"), QStringLiteral("在途中"),
                                       QStringLiteral("正在派件"), QStringLiteral("已签收"),
                                       QStringLiteral("派送失败"), QStringLiteral("疑难减"),
                                       QStringLiteral("退件签收")};
    if (!deliveryStatus)
        return {};
    bool ok = false;
    const int i = deliveryStatus->trimmed().toInt(&ok);
    return ok && i >= 0 && i < states.size() ? states.at(i) : QString();
}
