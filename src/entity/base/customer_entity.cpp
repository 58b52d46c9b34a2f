#include "entity/base/customer_entity.h"

#include "entity/record_alias.h"
#include "json/json_record.h"

static JsonRecordAlias<CustomerAddressData> s_customerDataAddr("CustomerDataAddr");

JSON_RECORD(CustomerDataLabel,
    F("firm_id", firmId),
    F("id", id),
    F("name", name),
    F("sort_id", sortId),
    F("spell", spell),
    F("sys", sys),
    F("type_name", typeName));

JSON_RECORD(CustomerData,
    F("birthday", birthday),
    F("comment", comment),
    F("create_time", createTime),
    F("debt", debt),
    F("discount", discount),
    F("id", id).unset(),
    F("img", img),
    F("level_id", levelId),
    F("level_name", levelName),
    F("name", name),
    F("owner_id", ownerId),
    F("owner_name", ownerName),
    F("sort_data", sortData),
    F("ini_debt", iniDebt),
    F("status", status),
    F("sys", sys),
    F("tel", tel),
    F("email", email),
    F("type", type),
    F("addr", addr),
    F("label", label),
    F("settle_days", settleDays),
    F("labels", labels),
    F("source", source));

JSON_ENVELOPE(CustomerEntity);

JSON_RECORD(SupplierData,
    F("comment", comment),
    F("debt", debt),
    F("id", id),
    F("name", name),
    F("select", select),
    F("sort_data", sortData),
    F("status", status),
    F("sys", sys),
    F("tel", tel),
    F("email", email),
    F("type", type),
    F("create_time", createTime),
    F("ini_debt", iniDebt),
    F("level_id", levelId),
    F("labels", labels));

JSON_ENVELOPE(SupplierEntity);

JSON_RECORD(TpData,
    F("birthday", birthday),
    F("comment", comment),
    F("create_time", createTime),
    F("debt", debt),
    F("discount", discount),
    F("id", id),
    F("img", img),
    F("level_id", levelId),
    F("name", name),
    F("owner_id", ownerId),
    F("status", status),
    F("sys", sys),
    F("tel", tel),
    F("type", type),
    F("email", email));

JSON_ENVELOPE(TpEntity);
