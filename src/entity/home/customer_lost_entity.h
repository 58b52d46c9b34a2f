#pragma once
// Customers without transactions for the firm's configured number of days.
#include "json/json_record_traits.h"

struct CustomerLostData {
    std::optional<QString> createTime;
    std::optional<qint64> id;
    std::optional<QString> img;
    std::optional<QString> name;
    std::optional<QString> tel;
};
JSON_RECORD_DECL(CustomerLostData);

struct CustomerLostEntity {
    std::optional<QList<CustomerLostData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(CustomerLostEntity);
