#include "entity/mall/special_list_entity.h"

#include "entity/mall/promote_row_head_fields.h"

JSON_RECORD_OF(SpecialListData, PromoteRowHead,
    F("status", status),
    F("tp_list", tpList),
    F("user_id", userId));

JSON_ENVELOPE(SpecialListEntity);
