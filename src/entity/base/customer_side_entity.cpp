#include "entity/base/customer_side_entity.h"

#include "json/json_record.h"

JSON_RECORD(CustomerAddressData,
    F("address", address),
    F("def_address", defAddress),
    F("firm_id", firmId),
    F("id", id),
    F("linkman", linkman),
    F("shop_name", shopName),
    F("tel", tel),
    F("tp_id", tpId));

JSON_ENVELOPE(CustomerAddressEntity);

JSON_RECORD(CustomerApplyData,
    F("avatar_url", avatarUrl),
    F("city", city),
    F("country", country),
    F("create_time", createTime),
    F("firm_id", firmId),
    F("message", message),
    F("nick_name", nickName),
    F("open_id", openId),
    F("owner_id", ownerId),
    F("province", province),
    F("reply", reply),
    F("reply_time", replyTime),
    F("tel", tel),
    F("tp_id", tpId),
    F("tp_name", tpName),
    F("union_id", unionId),
    F("code", code));

JSON_ENVELOPE(CustomerApplyEntity);

JSON_RECORD(CustomerLabelData,
    F("id", id),
    F("name", name));

JSON_ENVELOPE(CustomerLabelEntity);

JSON_RECORD(LabelGroupDataLabelList,
    F("firm_id", firmId),
    F("id", id).unset(),
    F("name", name),
    F("sort_id", sortId),
    F("spell", spell),
    F("sys", sys),
    F("type_name", typeName));

JSON_RECORD(LabelGroupData,
    F("label_list", labelList),
    F("type_name", typeName));

JSON_ENVELOPE(LabelGroupEntity);

JSON_RECORD(CustomerLevelCountData,
    F("count", count),
    F("level_id", levelId),
    F("level_name", levelName));

JSON_ENVELOPE(CustomerLevelCountEntity);

JSON_RECORD(PointsListData,
    F("bill_code", billCode).unset(),
    F("bill_id", billId).unset(),
    F("bill_type_name", billTypeName).unset(),
    F("create_points", createPoints).unset(),
    F("create_time", createTime).unset(),
    F("create_type", createType).unset(),
    F("id", id).unset(),
    F("points", points).unset(),
    F("type_id", typeId).unset());

JSON_ENVELOPE(PointsListEntity);

JSON_RECORD(DeliveryData,
    F("firm_id", firmId),
    F("id", id),
    F("name", name),
    F("sort_id", sortId),
    F("spell", spell));

JSON_ENVELOPE(DeliveryEntity);
