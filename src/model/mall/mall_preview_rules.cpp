#include "model/mall/mall_preview_rules.h"

#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <QTime>

namespace MallPreviewRules {

double cellWidth(double width, int columns) {
    const int c = qMax(1, columns);
    return (width - (kGap * c - kGap)) / c;
}

double nameSize(int columns) {
    if (columns == 1)
        return 15.0;
    if (columns == 2)
        return 13.6;
    return 11.0;
}

QString goodsImageSuffix(double cellWidth) {
    return cellWidth > 200 ? QStringLiteral("?imageMogr2/crop/1000x1000/gravity/center/format/webp")
                           : QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
}

bool PromoteState::counting() const {
    return label == QStringLiteral("距开始") || label == QStringLiteral("距结束");
}

namespace previewrules {
// The day of a date text (ISO or the firm's format) at a daily time "HH:mm[:ss]".
std::optional<QDateTime> moment(const QString &date, const QString &time) {
    std::optional<QDateTime> day = parseIsoDate(date.trimmed());
    if (!day)
        day = TimeUtils::checkToDate(date.trimmed(), TimeUtils::dateFormat());
    if (!day)
        return std::nullopt;
    QTime t = QTime::fromString(time.trimmed(), QStringLiteral("HH:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(time.trimmed(), QStringLiteral("HH:mm"));
    if (!t.isValid())
        return std::nullopt;
    return QDateTime(day->date(), t);
}
} // namespace previewrules

PromoteState promoteState(const QString &beginDate, const QString &endDate, int status, const QString &dayBegin,
                          const QString &dayEnd, const QDateTime &now) {
    PromoteState s;
    if (beginDate.trimmed().isEmpty() || endDate.trimmed().isEmpty())
        return s;
    const auto start = previewrules::moment(beginDate, dayBegin);
    const auto end = previewrules::moment(endDate, dayEnd);
    if (!start || !end)
        return s;
    if (status == 0) {
        s.label = QStringLiteral("已停用");
        return s;
    }
    // Whole seconds, truncated toward zero.
    const qint64 toStart = now.msecsTo(*start) / 1000;
    if (toStart > 0) {
        s.label = QStringLiteral("距开始");
        s.seconds = toStart;
        return s;
    }
    const qint64 toEnd = now.msecsTo(*end) / 1000;
    s.label = toEnd < 0 ? QStringLiteral("已结束") : QStringLiteral("距结束");
    s.seconds = qMax<qint64>(0, toEnd);
    return s;
}

QString countdownText(const QString &label, qint64 seconds) {
    const qint64 v = qMax<qint64>(0, seconds);
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return tt(label) + QStringLiteral(" ┋") + two(v / 86400) + QStringLiteral("┋ 天 ┋") + two(v % 86400 / 3600) +
           QStringLiteral("┋ 时 ┋") + two(v % 3600 / 60) + QStringLiteral("┋ 分 ┋") + two(v % 60) +
           QStringLiteral("┋ 秒");
}

CouponTicket couponTicket(const MallCouponData &coupon, int colorStyle) {
    CouponTicket t;
    const qint64 stock = coupon.stock.value_or(0);
    t.image = QStringLiteral("mall/coupon_grey_small");
    t.textColor = QStringLiteral("white");
    if (stock > 0) {
        if (colorStyle == 1) {
            t.image = QStringLiteral("mall/coupon_red_small");
        } else if (colorStyle == 2) {
            t.image = QStringLiteral("mall/coupon_green_small");
            t.textColor = QStringLiteral("green");
        } else if (colorStyle == 3) {
            t.image = QStringLiteral("mall/coupon_golden_small");
            t.textColor = QStringLiteral("orange");
        }
    }
    t.reduce = roundToCurrency(coupon.reduce.value_or(0));
    t.reach = QStringLiteral("满") + roundToTotal(coupon.reach.value_or(0)) + QStringLiteral("可用");
    t.side = stock != 0 ? QStringLiteral("剩\n%1\n张").arg(coupon.tpLimit.value_or(0)) : QStringLiteral("已\n领\n完");
    return t;
}

AlbumStyle1 albumStyle1(int goodsCount) { return {goodsCount >= 1, goodsCount >= 2, goodsCount >= 3}; }

bool swiperTakesRoom(int pictures) { return pictures > 0; }
bool buttonTakesRoom(int pictures) { return pictures > 0; }
bool couponListTakesRoom(const std::optional<QList<MallCouponData>> &data) { return data && !data->isEmpty(); }
bool albumTakesRoom(const std::optional<qint64> &id, int style) { return !id || (style >= 0 && style <= 2); }
bool swiperTurns(int pictures) { return pictures >= 2; }
double swiperHeight(double width, double ratio) { return width * ratio; }

} // namespace MallPreviewRules
