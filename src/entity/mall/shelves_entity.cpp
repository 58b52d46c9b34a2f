#include "entity/mall/shelves_entity.h"

#include "entity/mall/json_list_with_holes.h"

JSON_RECORD(ShelvesDataTpList,
    F("level_id", levelId),
    F("level_name", levelName));

JSON_FIELDS(ShelvesData,
    F("all_tp", allTp),
    F("comment", comment),
    F("create_time", createTime),
    F("id", id),
    F("moq", moq),
    F("sale_limit", saleLimit),
    F("status", status),
    F("total_goods", totalGoods),
    F("tp_list", tpList),
    F("user_id", userId));
JSON_READER(ShelvesData, json) {
    return jsonReadWithHoles<ShelvesData>(json, {"tp_list"}, [&](ShelvesData &r) {
        jsonReadListWithHoles<ShelvesData>(r.tpList, json, "tp_list");
    });
}
JSON_WRITER(ShelvesData, record) { return jsonWriteFields(record); }

JSON_RECORD(ShelvesEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));
