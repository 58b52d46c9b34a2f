#pragma once
// Customers with a coming birthday.
#include "json/json_envelope.h"

struct CustomerBirthdayData {
    std::optional<QString> birthday;
    std::optional<qint64> id;
    std::optional<QString> img;
    std::optional<QString> name;
    std::optional<QString> tel;
};
JSON_RECORD_DECL(CustomerBirthdayData);

using CustomerBirthdayEntity = JsonEnvelope<QList<CustomerBirthdayData>>;
JSON_RECORD_DECL(CustomerBirthdayEntity);
