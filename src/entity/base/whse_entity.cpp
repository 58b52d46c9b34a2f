#include "entity/base/whse_entity.h"

#include "json/json_record.h"

JSON_RECORD(WhseData,
    F("address", address),
    F("create_time", createTime),
    F("firm_id", firmId),
    F("id", id),
    F("name", name),
    F("status", status),
    F("sys", sys),
    F("tel", tel));

JSON_ENVELOPE(WhseEntity);

JSON_RECORD(ShopListData,
    F("firm_id", firmId),
    F("id", id),
    F("name", name),
    F("sys", sys));

JSON_ENVELOPE(ShopListEntity);

JSON_RECORD(ShopInitAcntData,
    F("id", id).unset(),
    F("total", total),
    F("name", name));

JSON_ENVELOPE(ShopInitAcntEntity);

JSON_RECORD(SubjectDataLs,
    F("code", code),
    F("firm_id", firmId),
    F("name", name),
    F("sort_id", sortId),
    F("sys", sys),
    F("type_id", typeId),
    F("link_id", linkId));

JSON_RECORD(SubjectData,
    F("ls", ls),
    F("par_code", parCode));

JSON_ENVELOPE(SubjectEntity);

JSON_RECORD(SubjectInfoData,
    F("code", code),
    F("firm_id", firmId),
    F("name", name),
    F("sort_id", sortId),
    F("sys", sys),
    F("type_id", typeId));

JSON_ENVELOPE(SubjectInfoEntity);

JSON_RECORD(SubjectAccountData,
    F("code", code),
    F("name", name),
    F("sys", sys).unset(),
    F("total", total),
    F("shop_name", shopName),
    F("shop_id", shopId),
    F("sort_id", sortId),
    F("has_his", hasHis),
    F("inputTotal", inputTotal));

JSON_ENVELOPE(SubjectAccountEntity);

JSON_RECORD(StockClassTotalData,
    F("stock_qty", stockQty),
    F("stock_count", stockCount),
    F("stock_total", stockTotal),
    F("sum_qty", sumQty));

JSON_ENVELOPE(StockClassTotalEntity);
