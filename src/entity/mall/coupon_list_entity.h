#pragma once
// The shop's coupons: one record for the list row and the editor.
#include "json/json_envelope.h"

struct CouponListData {
    std::optional<QString> beginDate;
    std::optional<QString> comment;
    std::optional<QString> createTime;
    std::optional<QString> endDate;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<double> reach;
    std::optional<double> reduce;
    std::optional<bool> expire;
    std::optional<qint64> selectGoodsType;
    qint64 stock = 0;
    qint64 tpCount = 0;
    std::optional<qint64> tpLimit;
    std::optional<QString> tpList;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(CouponListData);

using CouponListEntity = JsonEnvelope<QList<CouponListData>>;
JSON_RECORD_DECL(CouponListEntity);
