#include "entity/home/desktop_total_entity.h"

#include "json/json_record.h"

JSON_RECORD(DesktopTotalData,
    F("balance_total", balanceTotal),
    F("pay_total", payTotal),
    F("receipt_total", receiptTotal),
    F("seven_pur_total", sevenPurTotal),
    F("seven_sale_total", sevenSaleTotal),
    F("stock_qty", stockQty),
    F("stock_total", stockTotal),
    F("today_pur_total", todayPurTotal),
    F("today_sale_total", todaySaleTotal),
    F("warn_count", warnCount),
    F("yesterday_pur_total", yesterdayPurTotal),
    F("yesterday_sale_total", yesterdaySaleTotal));

JSON_ENVELOPE(DesktopTotalEntity);
