#pragma once
// Counters of the shop dashboard.
#include "json/json_envelope.h"

struct MallDesktopData {
    std::optional<qint64> registerCount;
    std::optional<qint64> sumCount;
    std::optional<qint64> sumNeedAudit;
    std::optional<qint64> sumNeedPay;
    std::optional<qint64> sumNeedSend;
    std::optional<qint64> sumPay;
    std::optional<double> sumTotal;
    std::optional<qint64> tradeCount;
    std::optional<qint64> visitorApply;
    std::optional<qint64> visitorCount;
    std::optional<double> goodsCount;
    std::optional<double> goodsTotal;
    std::optional<double> goodsTradeCount;
};
JSON_RECORD_DECL(MallDesktopData);

using MallDesktopEntity = JsonEnvelope<MallDesktopData>;
JSON_RECORD_DECL(MallDesktopEntity);
