#pragma once
// Customers without transactions for the firm's configured number of days.
#include "json/json_envelope.h"

struct CustomerLostData {
    std::optional<QString> createTime;
    std::optional<qint64> id;
    std::optional<QString> img;
    std::optional<QString> name;
    std::optional<QString> tel;
};
JSON_RECORD_DECL(CustomerLostData);

using CustomerLostEntity = JsonEnvelope<QList<CustomerLostData>>;
JSON_RECORD_DECL(CustomerLostEntity);
