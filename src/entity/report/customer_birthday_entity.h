#pragma once
// Customers with a coming birthday.
#include "json/json_record_traits.h"

struct CustomerBirthdayData {
    std::optional<QString> birthday;
    std::optional<qint64> id;
    std::optional<QString> img;
    std::optional<QString> name;
    std::optional<QString> tel;
};
JSON_RECORD_DECL(CustomerBirthdayData);

struct CustomerBirthdayEntity {
    std::optional<QList<CustomerBirthdayData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(CustomerBirthdayEntity);
