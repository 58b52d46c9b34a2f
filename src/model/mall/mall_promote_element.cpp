#include "model/mall/mall_promote_element.h"

#include "network/dio_utils.h"
#include "util/time_utils.h"

namespace MallPromoteElement {

namespace promoteelement {
QCoro::Task<bool> atZero(Method method, QString path, Json body) {
    bool done = false;
    SuccessCallback<Json> onSuccess = [&done](const Json &, std::optional<qint64> code) { done = code == 0; };
    co_await DioUtils::requestNetwork<Json>(method, path, Json::object(), std::move(body), onSuccess);
    co_return done;
}
} // namespace promoteelement

MallHomeData newRow() {
    MallHomeData row;
    row.goodsCols = 2;
    row.goodsRows = 1;
    return row;
}

QString path(PromoteElementKind kind) {
    switch (kind) {
    case PromoteElementKind::limit:
        return QStringLiteral("mall/limit/widget_info");
    case PromoteElementKind::reach:
        return QStringLiteral("mall/reach/widget_info");
    case PromoteElementKind::special:
        break;
    }
    return QStringLiteral("mall/special/widget_info");
}

bool isPost(const MallHomeData &working) { return !working.id; }

Json body(const std::optional<MallHomeData> &given, qint64 promotionId, const MallHomeData &working) {
    Json b = Json::object();
    b["home_id"] = given && given->id ? Json(*given->id) : Json();
    b["id"] = promotionId;
    b["goods_cols"] = working.goodsCols ? Json(*working.goodsCols) : Json();
    b["goods_rows"] = working.goodsRows ? Json(*working.goodsRows) : Json();
    return b;
}

QCoro::Task<bool> save(PromoteElementKind kind, std::optional<MallHomeData> given, qint64 promotionId,
                       MallHomeData working) {
    co_return co_await promoteelement::atZero(isPost(working) ? Method::POST : Method::PUT, path(kind),
                                              body(given, promotionId, working));
}

Json couponBody(const MallCouponEntity &record, const std::optional<MallHomeData> &given) {
    Json b = Json::object();
    b["home_id"] = given && given->id ? Json(*given->id) : Json();
    b["coupon"] = MallCouponEntityToJson(record).value_or(Json::object());
    return b;
}

QCoro::Task<bool> saveCoupon(MallCouponEntity record, std::optional<MallHomeData> given) {
    co_return co_await promoteelement::atZero(given ? Method::PUT : Method::POST, QStringLiteral("mall/coupon/widget_info"),
                                              couponBody(record, given));
}

int couponSwatch(std::optional<qint64> colorStyle) {
    const qint64 s = colorStyle.value_or(0);
    return s >= 1 && s <= 3 ? int(s - 1) : 0;
}

QString dateLine(const std::optional<QString> &begin, const std::optional<QString> &dayBegin,
                 const std::optional<QString> &end, const std::optional<QString> &dayEnd, bool withTimes) {
    if (!withTimes)
        return timeStrToDate(begin) + QStringLiteral(" ~ ") + timeStrToDate(end);
    return timeStrToDate(begin) + QLatin1Char(' ') + timeStrToTime(dayBegin) + QStringLiteral(" ~ ") +
           timeStrToDate(end) + QLatin1Char(' ') + timeStrToTime(dayEnd);
}

namespace {
// The fields every promotion element copies from a list row or a saved record.
template <class Element, class Record>
void takeDates(Element &e, const Record &r) {
    e.id = r.id;
    e.name = r.name;
    e.beginDate = r.beginDate;
    e.endDate = r.endDate;
}

template <class Element, class Record>
void takeTimes(Element &e, const Record &r) {
    takeDates(e, r);
    e.dayBeginTime = r.dayBeginTime;
    e.dayEndTime = r.dayEndTime;
}
} // namespace

void takeRow(MallLimitEntity &e, const LimitListData &row) {
    takeTimes(e, row);
    e.status = row.status;
}

void takeRow(MallReachEntity &e, const ReachListData &row) { takeDates(e, row); }

void takeRow(MallSpecialEntity &e, const SpecialListData &row) { takeTimes(e, row); }

void takeAdded(MallLimitEntity &e, const LimitInfoData &made) {
    takeTimes(e, made);
    e.status = made.status;
}

void takeAdded(MallReachEntity &e, const ReachInfoData &made) { takeDates(e, made); }

void takeAdded(MallSpecialEntity &e, const SpecialInfoData &made) { takeDates(e, made); }

} // namespace MallPromoteElement
