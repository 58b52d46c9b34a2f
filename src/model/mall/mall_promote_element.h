#pragma once
// The coupon and promotion elements of the shop's home page as their editors hold them: the
// working row, what a chosen promotion gives the element, the tile's subtitle and the saves
// (done only at "retCode" 0).
#include "entity/mall/limit_info_entity.h"
#include "entity/mall/limit_list_entity.h"
#include "entity/mall/mall_coupon_entity.h"
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_limit_entity.h"
#include "entity/mall/mall_reach_entity.h"
#include "entity/mall/mall_special_entity.h"
#include "entity/mall/reach_info_entity.h"
#include "entity/mall/reach_list_entity.h"
#include "entity/mall/special_info_entity.h"
#include "entity/mall/special_list_entity.h"

#include <QCoroTask>
#include <optional>

enum class PromoteElementKind { limit, reach, special };

namespace MallPromoteElement {
inline constexpr int kMinCols = 1, kMaxCols = 3, kMinRows = 1, kMaxRows = 6;
inline constexpr int kListSize = 100;

// A new element's row: no "id", 2 columns, 1 row.
MallHomeData newRow();
QString path(PromoteElementKind kind);
// POST when the working row has no "id", else PUT.
bool isPost(const MallHomeData &working);
// "home_id" (the given row's id, null without one), "id", "goods_cols", "goods_rows".
Json body(const std::optional<MallHomeData> &given, qint64 promotionId, const MallHomeData &working);
QCoro::Task<bool> save(PromoteElementKind kind, std::optional<MallHomeData> given, qint64 promotionId,
                       MallHomeData working);

// The coupon element: POST without a row, else PUT; "home_id" and "coupon".
Json couponBody(const MallCouponEntity &record, const std::optional<MallHomeData> &given);
QCoro::Task<bool> saveCoupon(MallCouponEntity record, std::optional<MallHomeData> given);
// The swatch of a colour style (0..2): the first unless the style is 1, 2 or 3.
int couponSwatch(std::optional<qint64> colorStyle);

// The tile's and the sheet row's date line: with the daily times for limit and special, the
// dates alone for reach.
QString dateLine(const std::optional<QString> &begin, const std::optional<QString> &dayBegin,
                 const std::optional<QString> &end, const std::optional<QString> &dayEnd, bool withTimes);

// What a chosen sheet row gives the element.
void takeRow(MallLimitEntity &e, const LimitListData &row);
void takeRow(MallReachEntity &e, const ReachListData &row);
void takeRow(MallSpecialEntity &e, const SpecialListData &row);
// What a promotion made with the add page gives the element.
void takeAdded(MallLimitEntity &e, const LimitInfoData &made);
void takeAdded(MallReachEntity &e, const ReachInfoData &made);
void takeAdded(MallSpecialEntity &e, const SpecialInfoData &made);
} // namespace MallPromoteElement
