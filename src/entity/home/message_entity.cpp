#include "entity/home/message_entity.h"

#include "json/json_record.h"

JSON_RECORD(MessageData,
    F("caption", caption),
    F("content", content),
    F("create_time", createTime),
    F("create_user_id", createUserId),
    F("firm_id", firmId),
    F("id", id),
    F("info_id", infoId),
    F("info_table", infoTable),
    F("read", read),
    F("type", type));

JSON_ENVELOPE(MessageEntity);
