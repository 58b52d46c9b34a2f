#include "entity/mall/mall_desktop_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallDesktopData,
    F("register_count", registerCount),
    F("sum_count", sumCount),
    F("sum_need_audit", sumNeedAudit),
    F("sum_need_pay", sumNeedPay),
    F("sum_need_send", sumNeedSend),
    F("sum_pay", sumPay),
    F("sum_total", sumTotal),
    F("trade_count", tradeCount),
    F("visitor_apply", visitorApply),
    F("visitor_count", visitorCount),
    F("goods_count", goodsCount),
    F("goods_total", goodsTotal),
    F("goods_trade_count", goodsTradeCount));

JSON_ENVELOPE(MallDesktopEntity);
