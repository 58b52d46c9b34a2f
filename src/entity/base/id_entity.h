#pragma once
// One id returned by saves and look-ups ("base/goods/barcode", "bill/order_bill", ...).
#include "json/json_envelope.h"

struct IdData {
    std::optional<qint64> id; // unset
};
JSON_RECORD_DECL(IdData);

using IdEntity = JsonEnvelope<IdData>;
JSON_RECORD_DECL(IdEntity);
