#pragma once
// Coupon element of the shop's home page.
#include "json/json_record_traits.h"

struct MallCouponData {
    std::optional<QString> beginDate;
    std::optional<QString> endDate;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<double> reach;
    std::optional<double> reduce;
    std::optional<qint64> stock;
    std::optional<qint64> tpLimit;
};
JSON_RECORD_DECL(MallCouponData);

struct MallCouponEntity {
    std::optional<qint64> colorStyle;
    std::optional<QList<std::optional<MallCouponData>>> data; // may hold holes
    std::optional<bool> showAll; // required
};
JSON_RECORD_DECL(MallCouponEntity);
