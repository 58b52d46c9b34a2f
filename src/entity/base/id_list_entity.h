#pragma once
// A list of ids ("base/goods/power", the shop's "mall/.../id_list").
#include "json/json_envelope.h"

using IdListEntity = JsonEnvelope<QList<qint64>>;
JSON_RECORD_DECL(IdListEntity);
