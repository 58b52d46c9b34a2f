#include "entity/report/customer_birthday_entity.h"

#include "json/json_record.h"

JSON_RECORD(CustomerBirthdayData,
    F("birthday", birthday),
    F("id", id),
    F("img", img),
    F("name", name),
    F("tel", tel));

JSON_ENVELOPE(CustomerBirthdayEntity);
