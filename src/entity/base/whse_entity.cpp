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

JSON_RECORD(WhseEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));

JSON_RECORD(ShopListData,
    F("firm_id", firmId),
    F("id", id),
    F("name", name),
    F("sys", sys));

JSON_RECORD(ShopListEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));

JSON_RECORD(ShopInitAcntData,
    F("id", id).unset(),
    F("total", total),
    F("name", name));

JSON_RECORD(ShopInitAcntEntity,
    F("data", data).unset(),
    F("msg", msg).unset(),
    F("retCode", retCode).unset());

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

JSON_RECORD(SubjectEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));

JSON_RECORD(SubjectInfoData,
    F("code", code),
    F("firm_id", firmId),
    F("name", name),
    F("sort_id", sortId),
    F("sys", sys),
    F("type_id", typeId));

JSON_RECORD(SubjectInfoEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));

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

JSON_RECORD(SubjectAccountEntity,
    F("data", data).unset(),
    F("msg", msg).unset(),
    F("retCode", retCode).unset());

JSON_RECORD(StockClassTotalData,
    F("stock_qty", stockQty),
    F("stock_count", stockCount),
    F("stock_total", stockTotal),
    F("sum_qty", sumQty));

JSON_RECORD(StockClassTotalEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));
