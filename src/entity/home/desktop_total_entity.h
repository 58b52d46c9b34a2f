#pragma once
// The totals strip of the desktop home tab: purchases, sales, stock and money of today, yesterday
// and the last seven days.
#include "json/json_envelope.h"

struct DesktopTotalData {
    std::optional<double> balanceTotal;
    std::optional<double> payTotal;
    std::optional<double> receiptTotal;
    std::optional<double> sevenPurTotal;
    std::optional<double> sevenSaleTotal;
    std::optional<double> stockQty;
    std::optional<double> stockTotal;
    std::optional<double> todayPurTotal;
    std::optional<double> todaySaleTotal;
    std::optional<qint64> warnCount;
    std::optional<double> yesterdayPurTotal;
    std::optional<double> yesterdaySaleTotal;
};
JSON_RECORD_DECL(DesktopTotalData);

using DesktopTotalEntity = JsonEnvelope<DesktopTotalData>;
JSON_RECORD_DECL(DesktopTotalEntity);
