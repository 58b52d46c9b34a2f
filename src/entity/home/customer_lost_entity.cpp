#include "entity/home/customer_lost_entity.h"

#include "json/json_record.h"

JSON_RECORD(CustomerLostData,
    F("create_time", createTime),
    F("id", id),
    F("img", img),
    F("name", name),
    F("tel", tel));

JSON_ENVELOPE(CustomerLostEntity);
