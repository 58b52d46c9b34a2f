#include "entity/report/performance_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(PerformanceInfoDataBillList,
    F("id", id).unset(),
    F("type_id", typeId).unset(),
    F("profit", profit),
    F("qty", qty),
    F("total", total),
    F("account_time", accountTime),
    F("tp_id", tpId),
    F("tp_name", tpName),
    F("date", date));

JSON_RECORD(PerformanceInfoDataGoodsList,
    F("code", code),
    F("id", id),
    F("name", name),
    F("total", total));

JSON_RECORD(PerformanceInfoDataTpList,
    F("id", id),
    F("name", name),
    F("tel", tel),
    F("total", total));

JSON_RECORD(PerformanceInfoData,
    F("bill_list", billList),
    F("goods_list", goodsList),
    F("tp_list", tpList));

JSON_ENVELOPE(PerformanceInfoEntity);
