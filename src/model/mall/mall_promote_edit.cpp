#include "model/mall/mall_promote_edit.h"

#include "entity/base/id_list_entity.h"
#include "network/dio_utils.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/json_whole.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <algorithm>

namespace mallpromote {
using Json = nlohmann::ordered_json;

QString textOf(const Json &v) {
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_null())
        return QString();
    return QString::fromStdString(v.dump());
}

Json idArray(const QList<qint64> &ids) {
    Json out = Json::array();
    for (qint64 id : ids)
        out.push_back(id);
    return out;
}

// A whole number typed into a field; 0 when it is none (every count here is unsigned).
qint64 wholeOf(const QString &text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (ok)
        return std::max<qint64>(n, 0);
    const Decimal d = TypedNumber::parse(text, false);
    return d.isValid() ? qint64(d.rounded(0, Decimal::Rounding::Down).toDouble()) : 0;
}

QDateTime withTime(const QDate &day, const QTime &t) { return QDateTime(day, t); }

// A stored record as its editor holds it: a name, the period read and its days written back.
template <class Record>
void loadPeriod(Record &rec, PromotePeriod &period) {
    if (!rec.name)
        rec.name = QString();
    period.load(rec.beginDate, rec.endDate);
    rec.beginDate = timeToDate(period.begin);
    rec.endDate = timeToDate(period.end);
}

template <class Record>
void sendPeriod(Record &rec, const PromotePeriod &period) {
    rec.beginDate = period.beginSent();
    rec.endDate = period.endSent();
}

template <class Record>
void sendWindow(Record &rec, const PromoteDayWindow &window) {
    rec.dayBeginTime = window.beginSent();
    rec.dayEndTime = window.endSent();
}

// The goods of a record whose scope is not all goods.
template <class Record>
Json scopedGoods(const Record &rec, const QList<qint64> &goodsIds) {
    return idArray(rec.selectGoodsType.value_or(0) != 0 ? goodsIds : QList<qint64>());
}

// What an editor sends: the id, the record under its key, the goods.
template <class Record>
Json saveBody(const Record &rec, const char *key, const QList<qint64> &goodsIds) {
    Json b = Json::object();
    b["id"] = rec.id ? Json(*rec.id) : Json();
    b[key] = recordToJson(rec).value_or(Json::object());
    b["goods_id_list"] = scopedGoods(rec, goodsIds);
    return b;
}

} // namespace mallpromote

// ---- list texts ------------------------------------------------------------------------

QString PromoteText::goodsScope(const Json &value) {
    const auto n = jsonWholeOf(value);
    if (n && *n == 0)
        return tt("全部");
    if (n && *n == 1)
        return tt("部分参与");
    return tt("部分不参与");
}

QString PromoteText::status(const Json &value) {
    const auto n = jsonWholeOf(value);
    return tt(n && *n == 1 ? "启用" : "停用");
}

QString PromoteText::repeat(const Json &type, const Json &days) {
    const std::optional<QString> t = type.is_string() ? std::optional<QString>(mallpromote::textOf(type)) : std::nullopt;
    // A row without days shows the type alone.
    const QString d = mallpromote::textOf(days);
    return Language::trans(t) + QLatin1Char(' ') + d;
}

QString PromoteText::yesNo(const Json &value) { return tt(value.is_boolean() && value.get<bool>() ? "是" : "否"); }

QString PromoteText::expired(const Json &value) {
    return value.is_boolean() && value.get<bool>() ? tt("已过期") : QString();
}

PromoteText::Json PromoteText::couponRow(const CouponListData &coupon) {
    Json row = recordToJson(coupon).value_or(Json::object());
    row["grant_count"] = coupon.stock + coupon.tpCount;
    return row;
}

QList<qint64> PromoteText::shareGoodsIds(const Json &ids) {
    const QString text = ids.is_string() ? QString::fromStdString(ids.get<std::string>()) : QString();
    QList<qint64> out;
    for (const QString &part : text.split(QLatin1Char(',')))
        out << static_cast<qint64>(strToInt(part));
    return out;
}

QString PromoteText::goodsRow(qint64 selectGoodsType, qsizetype count) {
    if (selectGoodsType == 0)
        return tt("全部货品");
    return ttArgs(selectGoodsType == 1 ? QStringLiteral("添加参与货品，已选%s款") : QStringLiteral("添加不参与货品，已选%s款"),
                  {QString::number(count)});
}

// ---- money -------------------------------------------------------------------------------

int PromoteMoney::totalDecimals() { return firmFormat().decimalTotal.value_or(2); }
int PromoteMoney::priceDecimals() { return firmFormat().decimalPrice.value_or(2); }
int PromoteMoney::discountDecimals() { return firmFormat().decimalDiscount.value_or(2); }

std::optional<double> PromoteMoney::parse(const QString &text, int decimals) {
    if (text.trimmed().isEmpty())
        return 0.0;
    const Decimal d = TypedNumber::parse(text, false);
    if (!d.isValid())
        return std::nullopt;
    return d.rounded(decimals).toDouble();
}

QString PromoteMoney::show(const std::optional<double> &value, int decimals) {
    if (!value)
        return QString();
    return TypedNumber::editText(Decimal::fromDouble(*value), decimals);
}

// ---- repeat days -------------------------------------------------------------------------

QStringList PromoteRepeat::types() { return {QStringLiteral("每天"), QStringLiteral("每周"), QStringLiteral("每月")}; }

QList<PromoteRepeat::Day> PromoteRepeat::days(int position) {
    QList<Day> out;
    if (position == 1)
        for (int i = 0; i <= 6; ++i)
            out << Day{QString::number(i), ttArgs(QStringLiteral("星期%s"), {QString::number(i)})};
    else if (position == 2)
        for (int i = 1; i <= 31; ++i)
            out << Day{QString::number(i), ttArgs(QStringLiteral("%s日"), {QString::number(i)})};
    return out;
}

QString PromoteRepeat::join(const QStringList &values, int position) {
    QStringList out;
    for (const Day &d : days(position))
        if (values.contains(d.value))
            out << d.value;
    return out.join(QLatin1Char(','));
}

QList<int> PromoteRepeat::marked(const std::optional<QString> &repeatDays, int position) {
    const QStringList stored = repeatDays.value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts);
    QList<int> out;
    const QList<Day> list = days(position);
    for (int i = 0; i < list.size(); ++i)
        if (stored.contains(list[i].value))
            out << i;
    return out;
}

QString PromoteRepeat::shown(const std::optional<QString> &type, const std::optional<QString> &days) {
    return Language::trans(type.value_or(QStringLiteral("每天"))) + QLatin1Char(' ') + days.value_or(QString());
}

// ---- period, window, customers -----------------------------------------------------------

PromotePeriod PromotePeriod::fromNow(qint64 seconds) {
    const QDateTime now = TimeUtils::now();
    return {now, now.addSecs(seconds)};
}

void PromotePeriod::load(const std::optional<QString> &beginText, const std::optional<QString> &endText) {
    if (const auto b = strToDate(beginText))
        begin = *b;
    if (const auto e = strToDate(endText))
        end = *e;
}

void PromotePeriod::pickBegin(const QDate &day) { begin = mallpromote::withTime(day, QTime(0, 0, 0)); }
void PromotePeriod::pickEnd(const QDate &day) { end = mallpromote::withTime(day, QTime(23, 59, 59)); }

QString PromotePeriod::beginSent() const { return begin.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }
QString PromotePeriod::endSent() const { return end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"); }

bool PromoteDayWindow::isWholeDay(const QTime &s, const QTime &e) {
    return s.hour() == 0 && s.minute() == 0 && e.hour() == 23 && e.minute() == 59;
}

void PromoteDayWindow::load(const std::optional<QString> &b, const std::optional<QString> &e) {
    const auto read = [](const std::optional<QString> &t, const QString &def) -> std::optional<QTime> {
        const QString text = QStringLiteral("2020-12-12 ") + (t && !t->isEmpty() ? *t : def);
        const auto dt = strToTime(text);
        if (!dt)
            return std::nullopt;
        return QTime(dt->time().hour(), dt->time().minute());
    };
    start = read(b, QStringLiteral("00:00:00"));
    end = read(e, QStringLiteral("23:59:59"));
    wholeDay = !start || !end || isWholeDay(*start, *end);
}

void PromoteDayWindow::pick(const QTime &s, const QTime &e) {
    start = QTime(s.hour(), s.minute());
    end = QTime(e.hour(), e.minute());
    wholeDay = isWholeDay(*start, *end);
}

QTime PromoteDayWindow::pickerStart() const { return start.value_or(QTime(9, 0)); }
QTime PromoteDayWindow::pickerEnd() const { return end.value_or(QTime(18, 0)); }

QString PromoteDayWindow::shown() const {
    if (wholeDay || !start || !end)
        return tt("不限");
    const auto fmt = [](const QTime &t) { return timeStrToTime(t.toString(QStringLiteral("HH:mm"))); };
    return fmt(*start) + QLatin1Char(' ') + tt("至") + QLatin1Char(' ') + fmt(*end);
}

QString PromoteDayWindow::beginSent() const {
    if (wholeDay || !start)
        return QStringLiteral("00:00:00");
    return start->toString(QStringLiteral("HH:mm")) + QStringLiteral(":00");
}

QString PromoteDayWindow::endSent() const {
    if (wholeDay || !end)
        return QStringLiteral("23:59:59");
    return end->toString(QStringLiteral("HH:mm")) + QStringLiteral(":00");
}

void PromoteCustomers::load(const QString &tpList, const QList<PriceLevelData> &levels) {
    chosen.clear();
    if (tpList.isEmpty())
        return;
    for (const QString &part : tpList.split(QLatin1Char(','))) {
        const qint64 id = strToInt(part);
        for (const PriceLevelData &l : levels)
            if (l.id == id) {
                chosen << l;
                break;
            }
    }
}

QString PromoteCustomers::names() const {
    QStringList out;
    for (const PriceLevelData &l : chosen)
        out << l.name.value_or(QString());
    return out.join(QStringLiteral(",  "));
}

QString PromoteCustomers::shown(const QString &tpList) const { return tpList.isEmpty() ? tt("全部客户") : names(); }

QString PromoteCustomers::choose(const QList<PriceLevelData> &picked) {
    chosen = picked;
    QStringList ids;
    for (const PriceLevelData &l : chosen)
        ids << QString::number(l.id.value_or(0));
    return ids.join(QLatin1Char(','));
}

// ---- server calls ------------------------------------------------------------------------

QCoro::Task<QList<qint64>> PromoteModel::loadIdList(QString kind, std::optional<qint64> id, bool *ok) {
    QList<qint64> ids;
    bool answered = false;
    SuccessCallback<IdListEntity> onSuccess = [&ids, &answered](const IdListEntity &e, std::optional<qint64>) {
        ids = e.data.value_or(QList<qint64>());
        answered = true;
    };
    Json query = Json::object();
    if (id)
        query["id"] = *id;
    co_await DioUtils::requestNetwork<IdListEntity>(Method::GET, QStringLiteral("mall/") + kind + QStringLiteral("/id_list"),
                                                    query, std::nullopt, onSuccess);
    if (ok)
        *ok = answered;
    co_return ids;
}

namespace mallpromote {
template <class Entity, class Record>
QCoro::Task<std::optional<Record>> loadInfo(QString path, std::optional<qint64> id, bool *ok = nullptr) {
    std::optional<Record> out;
    bool answered = false;
    SuccessCallback<Entity> onSuccess = [&out, &answered](const Entity &e, std::optional<qint64>) {
        out = e.data;
        answered = true;
    };
    Json query = Json::object();
    if (id)
        query["id"] = *id;
    co_await DioUtils::requestNetwork<Entity>(Method::GET, path, query, std::nullopt, onSuccess);
    if (ok)
        *ok = answered;
    co_return out;
}
} // namespace mallpromote

QCoro::Task<std::optional<LimitInfoData>> PromoteModel::loadLimitInfo(qint64 id) {
    co_return co_await mallpromote::loadInfo<LimitInfoEntity, LimitInfoData>(QStringLiteral("mall/limit/info"), id);
}
QCoro::Task<std::optional<ReachInfoData>> PromoteModel::loadReachInfo(qint64 id) {
    co_return co_await mallpromote::loadInfo<ReachInfoEntity, ReachInfoData>(QStringLiteral("mall/reach/info"), id);
}
QCoro::Task<std::optional<SpecialInfoData>> PromoteModel::loadSpecialInfo(qint64 id) {
    co_return co_await mallpromote::loadInfo<SpecialInfoEntity, SpecialInfoData>(QStringLiteral("mall/special/info"), id);
}
QCoro::Task<std::optional<PointsInfoData>> PromoteModel::loadPointsConfig(bool *ok) {
    co_return co_await mallpromote::loadInfo<PointsInfoEntity, PointsInfoData>(QStringLiteral("mall/points/config"),
                                                                                std::nullopt, ok);
}

QCoro::Task<PromoteModel::SaveAnswer> PromoteModel::save(QString path, bool isNew, Json body) {
    SaveAnswer answer;
    SuccessCallback<Json> onSuccess = [&answer](const Json &map, std::optional<qint64> code) {
        answer.accepted = code == 0 && map.is_object();
        if (answer.accepted && map.contains("data"))
            answer.record = jsonWholeOf(map["data"]);
    };
    co_await DioUtils::requestNetwork<Json>(isNew ? Method::POST : Method::PUT, path, Json::object(), std::move(body),
                                            onSuccess);
    co_return answer;
}

QCoro::Task<std::optional<QList<SpecialGoodsData>>> PromoteModel::loadSpecialGoods(qint64 priceLevelId, QList<qint64> ids,
                                                                                    std::optional<qint64> promoteId,
                                                                                    int slice) {
    QList<SpecialGoodsData> out;
    for (qsizetype from = 0; from < ids.size(); from += slice) {
        Json body = Json::object();
        body["price_level_id"] = priceLevelId;
        body["goods_id_list"] = mallpromote::idArray(ids.mid(from, slice));
        body["promote_id"] = promoteId ? Json(*promoteId) : Json();
        std::optional<QList<SpecialGoodsData>> part;
        SuccessCallback<SpecialGoodsEntity> onSuccess = [&part](const SpecialGoodsEntity &a, std::optional<qint64>) {
            part = a.data.value_or(QList<SpecialGoodsData>());
        };
        co_await DioUtils::requestNetwork<SpecialGoodsEntity>(Method::POST, QStringLiteral("mall/special/raw_goods_list"),
                                                              Json::object(), body, onSuccess);
        if (!part)
            co_return std::nullopt;
        out << *part;
    }
    co_return out;
}

// ---- coupon ------------------------------------------------------------------------------

CouponEdit CouponEdit::open(CouponListData record) {
    CouponEdit e;
    const QDateTime now = TimeUtils::now();
    e.begin = strToDate(record.beginDate).value_or(now);
    e.end = strToDate(record.endDate).value_or(now.addDays(30));
    if (!record.tpLimit)
        record.tpLimit = 1;
    if (!record.name)
        record.name = tt("满减券");
    e.rec = std::move(record);
    return e;
}

QString CouponEdit::grantText() const { return QString::number(rec.stock + rec.tpCount); }

std::optional<QString> CouponEdit::setGrant(const QString &text) {
    const qint64 entered = mallpromote::wholeOf(text);
    // Fewer than were already collected would leave a negative stock.
    if (entered < rec.tpCount) {
        grantRefused = true;
        return ttArgs(QStringLiteral("发放张数不能少于已领取的%s张"), {QString::number(rec.tpCount)});
    }
    grantRefused = false;
    rec.stock = entered - rec.tpCount;
    return std::nullopt;
}

QString CouponEdit::takenText() const {
    return ttArgs(QStringLiteral("已被领取%s张, 剩余%s张"), {QString::number(rec.tpCount), QString::number(rec.stock)});
}

void CouponEdit::setReach(const QString &text) { rec.reach = PromoteMoney::parse(text, PromoteMoney::totalDecimals()); }
void CouponEdit::setReduce(const QString &text) { rec.reduce = PromoteMoney::parse(text, PromoteMoney::totalDecimals()); }
void CouponEdit::setLimit(const QString &text) { rec.tpLimit = mallpromote::wholeOf(text); }

void CouponEdit::pickBegin(const QDate &day) { begin = mallpromote::withTime(day, QTime(0, 0, 0)); }
void CouponEdit::pickEnd(const QDate &day) { end = mallpromote::withTime(day, QTime(23, 59, 59)); }
void CouponEdit::clearPeriod() {
    begin.reset();
    end.reset();
}

std::optional<QString> CouponEdit::saveProblem() const {
    if (rec.selectGoodsType.value_or(0) >= 1 && goodsIds.isEmpty())
        return tt("商品不能为空！");
    if (goodsIds.size() > kMaxGoods)
        return tt("商品限定不能超过999个");
    if (!rec.reach)
        return tt("满多少元不能为空！");
    if (!rec.reduce)
        return tt("减多少元不能为空！");
    // The field still shows an entry that was refused; the stock kept is not what it says.
    if (grantRefused)
        return ttArgs(QStringLiteral("发放张数不能少于已领取的%s张"), {QString::number(rec.tpCount)});
    return std::nullopt;
}

void CouponEdit::complete() {
    const QDateTime now = TimeUtils::now();
    rec.beginDate = begin.value_or(now).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    rec.endDate = end.value_or(now.addDays(10000)).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

CouponEdit::Json CouponEdit::body() const { return mallpromote::saveBody(rec, "coupon", goodsIds); }

// ---- points ------------------------------------------------------------------------------

PointsInfoData PointsEdit::initialRecord() {
    PointsInfoData r;
    r.tpList = QString();
    r.repeatOtherPromote = false;
    r.comment = QString();
    return r;
}

void PointsEdit::load(const PointsInfoData &record, const QList<PriceLevelData> &levels) {
    rec = record;
    const auto whole = [](const std::optional<qint64> &v) { return v ? QString::number(*v) : QString(); };
    amountTotal.clear();
    amountPoints.clear();
    orderTotal.clear();
    orderPoints.clear();
    if (rec.bonusType == QStringLiteral("y")) {
        amountTotal = whole(rec.bonusTotal);
        amountPoints = whole(rec.bonusPoints);
    } else {
        orderTotal = whole(rec.bonusTotal);
        orderPoints = whole(rec.bonusPoints);
    }
    if (rec.expireMonth.value_or(-1) != 0)
        months = whole(rec.expireMonth);
    payPoints = whole(rec.payPoints);
    payMoney = PromoteMoney::show(rec.payMoney, PromoteMoney::totalDecimals());
    const Decimal r = Decimal::fromDouble(rec.payRate.value_or(0));
    rate = r.isValid() ? TypedNumber::editText(r * Decimal(100), 2) : QStringLiteral("0");
    remindDays = whole(rec.remindDays);
    remark = rec.comment.value_or(QString());
    customers.load(rec.tpList.value_or(QString()), levels);
}

bool PointsEdit::amountTicked() const { return !rec.bonusType || *rec.bonusType == QStringLiteral("y"); }
bool PointsEdit::orderTicked() const { return !rec.bonusType || *rec.bonusType == QStringLiteral("d"); }
void PointsEdit::chooseType(const QString &type) { rec.bonusType = type; }
bool PointsEdit::foreverTicked() const { return rec.expireMonth == 0; }
bool PointsEdit::monthsTicked() const { return rec.expireMonth != 0; }
void PointsEdit::tickForever() { rec.expireMonth = 0; }
void PointsEdit::tickMonths() { rec.expireMonth = mallpromote::wholeOf(months); }

void PointsEdit::setMonths(const QString &text) {
    months = text;
    rec.expireMonth = mallpromote::wholeOf(text);
}

QString PointsEdit::payUnit(const QString &languageCode, const QString &currency) {
    return languageCode.startsWith(QLatin1String("zh")) ? QStringLiteral("元") : currency;
}

std::optional<QString> PointsEdit::saveProblem() const {
    if (rec.selectGoodsType.value_or(0) >= 1 && goodsIds.size() > kMaxGoods)
        return tt("货品不能超过999个");
    return std::nullopt;
}

void PointsEdit::readFields() {
    const bool perAmount = rec.bonusType == QStringLiteral("y");
    const int total = PromoteMoney::totalDecimals();
    // The per-amount pair takes the firm's decimals; the record keeps whole numbers.
    rec.bonusTotal = perAmount ? qint64(PromoteMoney::parse(amountTotal, total).value_or(0)) : mallpromote::wholeOf(orderTotal);
    rec.bonusPoints = perAmount ? qint64(PromoteMoney::parse(amountPoints, total).value_or(0)) : mallpromote::wholeOf(orderPoints);
    rec.payPoints = mallpromote::wholeOf(payPoints);
    rec.payMoney = PromoteMoney::parse(payMoney, total);
    const Decimal percent = TypedNumber::parse(rate, false);
    rec.payRate = percent.isValid() ? percent.divided(Decimal(100), 6).toDouble() : 0.0;
    rec.remindDays = mallpromote::wholeOf(remindDays);
    rec.comment = remark;
}

PointsEdit::Json PointsEdit::body() const {
    Json b = Json::object();
    b["points"] = recordToJson(rec).value_or(Json::object());
    b["goods_id_list"] = mallpromote::scopedGoods(rec, goodsIds);
    return b;
}

// ---- limited-time discount ---------------------------------------------------------------

LimitInfoData LimitEdit::initialRecord() {
    LimitInfoData r;
    r.name = QString();
    r.repeatDays = QString();
    r.tpList = QString();
    r.selectGoodsType = 0;
    r.status = 1;
    return r;
}

void LimitEdit::initLevels(const QList<PriceLevelData> &levels) {
    rates.clear();
    for (const PriceLevelData &l : levels) {
        if (l.type == QStringLiteral("P"))
            continue;
        LimitInfoDataDiscount d;
        d.discount = 1.0;
        d.levelId = l.id;
        d.levelName = l.name;
        rates << d;
    }
}

void LimitEdit::load(const LimitInfoData &record, const QList<PriceLevelData> &levels) {
    rec = record;
    mallpromote::loadPeriod(rec, period);
    window.load(rec.dayBeginTime, rec.dayEndTime);
    customers.load(rec.tpList, levels);
    initLevels(levels);
    if (rec.discount)
        for (const auto &entry : *rec.discount) {
            if (!entry || !entry->levelId)
                continue;
            for (LimitInfoDataDiscount &row : rates)
                if (row.levelId == entry->levelId)
                    row.discount = entry->discount.value_or(1.0);
        }
}

QString LimitEdit::rateText(int row) const {
    if (row < 0 || row >= rates.size())
        return QString();
    const double f = rates[row].discount.value_or(1.0);
    return f == 1.0 ? QString() : PromoteMoney::show(f, PromoteMoney::totalDecimals());
}

void LimitEdit::setRate(int row, const QString &text) {
    if (row < 0 || row >= rates.size())
        return;
    rates[row].discount = text.trimmed().isEmpty() ? 1.0 : PromoteMoney::parse(text, PromoteMoney::discountDecimals());
}

void LimitEdit::chooseRepeat(int position, const std::optional<QStringList> &days) {
    rec.repeatDays = QString();
    if (position > 0 && days)
        rec.repeatDays = PromoteRepeat::join(*days, position);
    rec.repeatType = PromoteRepeat::types().value(position, QStringLiteral("每天"));
}

std::optional<QString> LimitEdit::saveProblem() const {
    const qint64 scope = rec.selectGoodsType.value_or(0);
    if ((scope == 1 || scope == 2) && goodsIds.isEmpty())
        return tt("货品不能为空！");
    if (rec.name.value_or(QString()).trimmed().isEmpty())
        return tt("活动名称不能为空!");
    if (goodsIds.size() > kMaxGoods)
        return tt("货品不能超过999个");
    return std::nullopt;
}

std::optional<QString> LimitEdit::complete() {
    mallpromote::sendWindow(rec, window);
    mallpromote::sendPeriod(rec, period);
    QList<std::optional<LimitInfoDataDiscount>> sent;
    for (const LimitInfoDataDiscount &row : rates)
        if (row.discount.value_or(1.0) != 1.0)
            sent << row;
    rec.discount = sent;
    // A factor of 0 would give the goods away: refused like a missing one.
    const bool zero = std::any_of(rates.cbegin(), rates.cend(),
                                  [](const LimitInfoDataDiscount &row) { return row.discount && *row.discount <= 0; });
    if (sent.isEmpty() || zero)
        return tt("底部活动折扣不能为空");
    return std::nullopt;
}

LimitEdit::Json LimitEdit::body() const { return mallpromote::saveBody(rec, "limit", goodsIds); }

// ---- spend threshold ---------------------------------------------------------------------

ReachInfoData ReachEdit::initialRecord() {
    ReachInfoData r;
    r.name = QString();
    r.selectGoodsType = 0;
    r.repeatOtherPromote = false;
    r.tpList = QString();
    r.status = 1;
    return r;
}

void ReachEdit::load(const ReachInfoData &record, const QList<PriceLevelData> &levels) {
    rec = record;
    mallpromote::loadPeriod(rec, period);
    customers.load(rec.tpList.value_or(QString()), levels);
}

void ReachEdit::addStep() {
    ReachInfoDataReach step;
    step.reachType = QStringLiteral("y");
    step.reduceType = QStringLiteral("y");
    rec.reach << step;
}

void ReachEdit::removeStep(int index) {
    if (index >= 0 && index < rec.reach.size())
        rec.reach.removeAt(index);
}

void ReachEdit::setReachType(int index, bool money) {
    if (index >= 0 && index < rec.reach.size())
        rec.reach[index].reachType = money ? QStringLiteral("y") : QStringLiteral("j");
}

void ReachEdit::setReduceType(int index, bool amount) {
    if (index >= 0 && index < rec.reach.size())
        rec.reach[index].reduceType = amount ? QStringLiteral("y") : QStringLiteral("d");
}

void ReachEdit::setReach(int index, const QString &text) {
    if (index < 0 || index >= rec.reach.size())
        return;
    const bool money = rec.reach[index].reachType == QStringLiteral("y");
    rec.reach[index].reach = PromoteMoney::parse(text, money ? PromoteMoney::totalDecimals() : 4);
}

void ReachEdit::setReduce(int index, const QString &text) {
    if (index >= 0 && index < rec.reach.size())
        rec.reach[index].reduce = PromoteMoney::parse(text, PromoteMoney::totalDecimals());
}

QString ReachEdit::reachLabel(int index) const {
    return tt(rec.reach.value(index).reachType == QStringLiteral("y") ? "满多少元" : "满多少件");
}
QString ReachEdit::reduceLabel(int index) const {
    return tt(rec.reach.value(index).reduceType == QStringLiteral("y") ? "立减(元)" : "打几折");
}
QString ReachEdit::reduceHint(int index) const {
    return tt(rec.reach.value(index).reduceType == QStringLiteral("y") ? "输入金额" : "示例：输入8代表8折");
}

std::optional<QString> ReachEdit::saveProblem() const {
    const qint64 scope = rec.selectGoodsType.value_or(0);
    if ((scope == 1 || scope == 2) && goodsIds.size() > kMaxGoods)
        return tt("货品不能超过999个");
    if (rec.reach.isEmpty())
        return tt("没有设置任何满减方式，不能保存");
    for (int i = 0; i < rec.reach.size(); ++i)
        if (!rec.reach[i].reach || !rec.reach[i].reduce)
            return ttArgs(QStringLiteral("第%s种满减方式输入不完整！"), {QString::number(i + 1)}) + QLatin1Char('\n') +
                   tt("不能保存");
    return std::nullopt;
}

void ReachEdit::complete() { mallpromote::sendPeriod(rec, period); }

ReachEdit::Json ReachEdit::body() const { return mallpromote::saveBody(rec, "reach", goodsIds); }

// ---- special price -----------------------------------------------------------------------

SpecialInfoData SpecialEdit::initialRecord() {
    SpecialInfoData r;
    r.name = QString();
    r.repeatDays = QString();
    r.tpList = QString();
    r.status = 1;
    r.goodsIdList = QList<qint64>();
    return r;
}

void SpecialEdit::load(const SpecialInfoData &record, const QList<PriceLevelData> &levels) {
    rec = record;
    mallpromote::loadPeriod(rec, period);
    if (!rec.goodsIdList)
        rec.goodsIdList = QList<qint64>();
    window.load(rec.dayBeginTime, rec.dayEndTime);
    customers.load(rec.tpList.value_or(QString()), levels);
}

const QList<qint64> &SpecialEdit::goodsIds() const {
    static const QList<qint64> none;
    return rec.goodsIdList ? *rec.goodsIdList : none;
}

void SpecialEdit::appendGoods(const QList<qint64> &ids) {
    QList<qint64> out;
    QSet<qint64> seen;
    for (const QList<qint64> *list : {&ids, &goodsIds()})
        for (qint64 id : *list)
            if (!seen.contains(id)) {
                seen.insert(id);
                out << id;
            }
    rec.goodsIdList = out;
}

void SpecialEdit::removeGoods(qint64 id) {
    if (rec.goodsIdList)
        rec.goodsIdList->removeAll(id);
    entries.removeIf([id](const SpecialPriceEntry &e) { return e.goodsId == id; });
    m_loaded.remove(id);
    m_index.clear();
    for (qsizetype i = 0; i < entries.size(); ++i)
        m_index.insert({entries[i].goodsId, entries[i].specId}, i);
}

void SpecialEdit::clearGoods() {
    rec.goodsIdList = QList<qint64>();
    entries.clear();
    m_loaded.clear();
    m_index.clear();
}

void SpecialEdit::takeGoods(const QList<qint64> &asked, const QList<SpecialGoodsData> &rows) {
    for (qint64 id : asked)
        m_loaded.insert(id);
    for (const SpecialGoodsData &g : rows) {
        if (!g.id)
            continue;
        for (const SpecialGoodsDataPriceList &p : g.priceList) {
            const std::pair<qint64, qint64> key{*g.id, p.specId.value_or(0)};
            // An entry already there keeps what the user typed over a reload.
            if (m_index.contains(key))
                continue;
            m_index.insert(key, entries.size());
            entries << SpecialPriceEntry{key.first, key.second, p.specialPrice};
        }
    }
}

QList<qint64> SpecialEdit::unloadedIds() const {
    QList<qint64> out;
    for (qint64 id : goodsIds())
        if (!m_loaded.contains(id))
            out << id;
    return out;
}

QString SpecialEdit::priceText(qint64 goodsId, qint64 specId) const {
    const auto it = m_index.constFind({goodsId, specId});
    if (it == m_index.constEnd())
        return QString();
    const SpecialPriceEntry &e = entries[*it];
    return e.price ? PromoteMoney::show(e.price, PromoteMoney::priceDecimals()) : QString();
}

void SpecialEdit::setPrice(qint64 goodsId, qint64 specId, const QString &text) {
    const std::optional<double> price = PromoteMoney::parse(text, PromoteMoney::priceDecimals());
    if (const auto it = m_index.constFind({goodsId, specId}); it != m_index.constEnd()) {
        entries[*it].price = price;
        return;
    }
    m_index.insert({goodsId, specId}, entries.size());
    entries << SpecialPriceEntry{goodsId, specId, price};
}

void SpecialEdit::chooseRepeat(int position, const std::optional<QStringList> &days) {
    if (position == 0)
        rec.repeatDays = QString();
    else if (days)
        rec.repeatDays = PromoteRepeat::join(*days, position);
    rec.repeatType = PromoteRepeat::types().value(position, QStringLiteral("每天"));
}

std::optional<QString> SpecialEdit::saveProblem() const {
    if (rec.name.value_or(QString()).isEmpty())
        return tt("活动名称不能为空");
    if (goodsIds().isEmpty())
        return tt("货品不能为空！");
    if (goodsIds().size() > kMaxGoods)
        return tt("货品不能超过999个");
    return std::nullopt;
}

std::optional<QString> SpecialEdit::complete() {
    mallpromote::sendWindow(rec, window);
    mallpromote::sendPeriod(rec, period);
    m_goodsList = Json::array();
    for (const SpecialPriceEntry &e : entries) {
        // A negative special price is refused like a missing one.
        if (!e.price || *e.price <= 0)
            return tt("有商品没有设置特价。请设置后保存");
        m_goodsList.push_back(Json{{"id", e.goodsId}, {"spec_id", e.specId}, {"price", *e.price}});
    }
    return std::nullopt;
}

SpecialEdit::Json SpecialEdit::body() const {
    Json b = Json::object();
    b["id"] = rec.id ? Json(*rec.id) : Json();
    b["special"] = recordToJson(rec).value_or(Json::object());
    b["goods_list"] = m_goodsList;
    return b;
}
