#pragma once
// How the shop page previews lay out and label their elements: grid cells, name sizes, the
// promotion's state and countdown, coupon tickets, picture suffixes and which elements take no
// room. Pure functions; the widgets only draw what these give.
#include "entity/mall/mall_coupon_entity.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace MallPreviewRules {
inline constexpr double kGap = 10;
inline constexpr int kSwiperTurnMs = 3000;

// Each of c cells of a width W with 10 between them: (W − (10c − 10)) / c; c below 1 counts 1.
double cellWidth(double width, int columns);
// The goods name size by column count: 15.0, 13.6, then 11.0.
double nameSize(int columns);
// The goods picture suffix of a cell: the large webp crop above 200, else the 200 crop.
QString goodsImageSuffix(double cellWidth);

struct PromoteState {
    QString label;        // "已停用", "距开始", "距结束", "已结束" or empty
    qint64 seconds = 0;   // the countdown, never below 0
    bool counting() const;
};
// The promotion's state at `now`: the day of each date joined with its daily time. Empty
// dates (or dates that do not read) give no label and no countdown.
PromoteState promoteState(const QString &beginDate, const QString &endDate, int status, const QString &dayBegin,
                          const QString &dayEnd, const QDateTime &now);
// "<label> ┋dd┋ 天 ┋hh┋ 时 ┋mm┋ 分 ┋ss┋ 秒" with the label translated.
QString countdownText(const QString &label, qint64 seconds);

struct CouponTicket {
    QString image;     // asset name
    QString textColor; // colour name
    QString reduce;    // the amount with the currency sign
    QString reach;     // "满…可用"
    QString side;      // "剩\n<n>\n张" or "已\n领\n完"
};
CouponTicket couponTicket(const MallCouponData &coupon, int colorStyle);

// The brochure's style-1 pictures by goods count: the large one, the right column, its second.
struct AlbumStyle1 {
    bool large = false;
    bool column = false;
    bool third = false;
};
AlbumStyle1 albumStyle1(int goodsCount);

// Elements that draw nothing.
bool swiperTakesRoom(int pictures);
bool buttonTakesRoom(int pictures);
bool couponListTakesRoom(const std::optional<QList<MallCouponData>> &data);
// A new brochure (no id) draws its placeholder; a stored one of an unknown style nothing.
bool albumTakesRoom(const std::optional<qint64> &id, int style);
// The carousel turns by itself only with two pictures or more.
bool swiperTurns(int pictures);
double swiperHeight(double width, double ratio);
} // namespace MallPreviewRules
