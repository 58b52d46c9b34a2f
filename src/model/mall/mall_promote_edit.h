#pragma once
// The shop promotions without screens: the list columns' texts, the shared rows of the
// promotion editors (period, daily window, repeat days, customers, goods scope) and each
// editor's working record with its defaults, checks and save body. Money is parsed exactly
// and rounded half away from zero to the firm's decimals before it enters a record.
#include "entity/base/price_level_entity.h"
#include "entity/mall/coupon_list_entity.h"
#include "entity/mall/limit_info_entity.h"
#include "entity/mall/points_info_entity.h"
#include "entity/mall/reach_info_entity.h"
#include "entity/mall/special_goods_entity.h"
#include "entity/mall/special_info_entity.h"
#include "model/save_answer.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QTime>
#include <nlohmann/json.hpp>
#include <optional>

// Texts of the promotion and share list columns.
namespace PromoteText {
using Json = nlohmann::ordered_json;
// 0 "全部", 1 "部分参与", other "部分不参与".
QString goodsScope(const Json &value);
// 1 "启用", other "停用".
QString status(const Json &value);
// The translated server text of the repeat type, a blank, the days.
QString repeat(const Json &type, const Json &days);
// true "是", else "否".
QString yesNo(const Json &value);
// true "已过期", else empty.
QString expired(const Json &value);
// A coupon row for the grid: its writer's map with "grant_count" = stock + tp_count.
Json couponRow(const CouponListData &coupon);
// The goods ids of a share row's "ids": each part a number, 0 when it is none; [0] without.
QList<qint64> shareGoodsIds(const Json &ids);
// The goods row of the editors: "全部货品", "添加参与货品，已选%s款", "添加不参与货品，已选%s款".
QString goodsRow(qint64 selectGoodsType, qsizetype count);
} // namespace PromoteText

// Money and rates typed into the editors.
namespace PromoteMoney {
// The firm's total decimals (2 until configured).
int totalDecimals();
int priceDecimals();
int discountDecimals();
// The typed number (the firm's style, no sign) rounded half away from zero to `decimals`; 0 for
// an empty text, none for one that is no unsigned number, which the save checks refuse as
// missing.
std::optional<double> parse(const QString &text, int decimals);
// A stored amount as a field edits it: rounded to `decimals`, the firm's decimal mark, empty when
// absent.
QString show(const std::optional<double> &value, int decimals);
} // namespace PromoteMoney

// The repeat row: "每天", "每周" (days 0..6) or "每月" (days 1..31).
namespace PromoteRepeat {
QStringList types();
struct Day {
    QString value;
    QString label;
};
// The days of a sheet for position 1 (weekly) or 2 (monthly); none for 0.
QList<Day> days(int position);
// The values joined by "," in the order of the days.
QString join(const QStringList &values, int position);
// The sheet's items whose value occurs in the stored days.
QList<int> marked(const std::optional<QString> &repeatDays, int position);
// What the row shows: the translated type ("每天" when none), a blank, the days.
QString shown(const std::optional<QString> &type, const std::optional<QString> &days);
} // namespace PromoteRepeat

// The first and last day of a promotion.
struct PromotePeriod {
    QDateTime begin;
    QDateTime end;
    // From now to now + the given seconds.
    static PromotePeriod fromNow(qint64 seconds);
    // Reads both texts (a full date-time, else the firm's date); an unreadable one keeps its
    // default.
    void load(const std::optional<QString> &beginText, const std::optional<QString> &endText);
    void pickBegin(const QDate &day);
    void pickEnd(const QDate &day);
    // "yyyy-MM-dd 00:00:00" and "yyyy-MM-dd 23:59:59".
    QString beginSent() const;
    QString endSent() const;
};

// The daily window ("不限" is the whole day).
struct PromoteDayWindow {
    std::optional<QTime> start;
    std::optional<QTime> end;
    bool wholeDay = true;
    static bool isWholeDay(const QTime &start, const QTime &end);
    void load(const std::optional<QString> &begin, const std::optional<QString> &end);
    void pick(const QTime &start, const QTime &end);
    // The picker opens on the window, 09:00 to 18:00 when none.
    QTime pickerStart() const;
    QTime pickerEnd() const;
    QString shown() const;
    QString beginSent() const;
    QString endSent() const;
};

// The customer row over a record's "tp_list".
struct PromoteCustomers {
    QList<PriceLevelData> chosen;
    // Each part of the list matched by id among the levels; unknown ids are skipped.
    void load(const QString &tpList, const QList<PriceLevelData> &levels);
    QString names() const;
    QString shown(const QString &tpList) const;
    // The picked levels become the chosen ones; answers their "tp_list".
    QString choose(const QList<PriceLevelData> &picked);
};

// The editors' server calls; a failure is the client's toast and the empty result.
class PromoteModel {
public:
    using Json = nlohmann::ordered_json;
    // Accepted on "retCode" 0; the record is the answer's "data", the new id.
    using SaveAnswer = ::SaveAnswer<qint64>;
    // GET "mall/<kind>/id_list" with "id" (none: an empty query, the points rules).
    // *ok false when the request failed (an empty list is then no answer).
    static QCoro::Task<QList<qint64>> loadIdList(QString kind, std::optional<qint64> id, bool *ok = nullptr);
    static QCoro::Task<std::optional<LimitInfoData>> loadLimitInfo(qint64 id);
    static QCoro::Task<std::optional<ReachInfoData>> loadReachInfo(qint64 id);
    static QCoro::Task<std::optional<SpecialInfoData>> loadSpecialInfo(qint64 id);
    static QCoro::Task<std::optional<PointsInfoData>> loadPointsConfig(bool *ok = nullptr);
    // POST for a new record, else PUT.
    static QCoro::Task<SaveAnswer> save(QString path, bool isNew, Json body);
    // The prices of every given goods, asked in slices of `slice` ids; none when a slice failed.
    static QCoro::Task<std::optional<QList<SpecialGoodsData>>> loadSpecialGoods(qint64 priceLevelId, QList<qint64> ids,
                                                                                std::optional<qint64> promoteId,
                                                                                int slice = 100);
};

// What the promotion editors' records share: the record, a new one's from
// `Self::initialRecord()`, and the cap on chosen goods.
template <class Self, class Record> struct PromoteEditOf {
    using Json = nlohmann::ordered_json;
    static constexpr int kMaxGoods = 999;
    Record rec = Self::initialRecord();

    // A saved promotion of chosen goods: their ids are loaded apart.
    bool needsGoodsIds() const { return rec.id && rec.selectGoodsType.value_or(0) != 0; }
};

// The coupon editor's record.
struct CouponEdit : PromoteEditOf<CouponEdit, CouponListData> {
    std::optional<QDateTime> begin;
    std::optional<QDateTime> end;
    QList<qint64> goodsIds;
    // The last entry under "发放张数" was below "tp_count"; saving stays refused until mended.
    bool grantRefused = false;

    static CouponListData initialRecord() { return {}; }
    // Defaults: now to now + 30 days, "tp_limit" 1, the name "满减券".
    static CouponEdit open(CouponListData record);
    bool isNew() const { return !rec.id.has_value(); }
    QString grantText() const;
    // "stock" = entered − "tp_count"; an entry below "tp_count" is refused with its toast.
    std::optional<QString> setGrant(const QString &text);
    QString takenText() const;
    void setReach(const QString &text);
    void setReduce(const QString &text);
    void setLimit(const QString &text);
    void pickBegin(const QDate &day);
    void pickEnd(const QDate &day);
    void clearPeriod();
    // The first failing check's toast.
    std::optional<QString> saveProblem() const;
    // The period as sent.
    void complete();
    Json body() const;
};

// The points rules editor's record and its ten fields.
struct PointsEdit : PromoteEditOf<PointsEdit, PointsInfoData> {
    QList<qint64> goodsIds;
    PromoteCustomers customers;
    QString remark, amountTotal, amountPoints, orderTotal, orderPoints;
    QString months = QStringLiteral("12");
    QString payPoints, payMoney;
    QString rate = QStringLiteral("20");
    QString remindDays;

    static PointsInfoData initialRecord();
    void load(const PointsInfoData &record, const QList<PriceLevelData> &levels);
    bool amountTicked() const;
    bool orderTicked() const;
    // Ticking a row or typing in its fields.
    void chooseType(const QString &type);
    bool foreverTicked() const;
    bool monthsTicked() const;
    void tickForever();
    void tickMonths();
    void setMonths(const QString &text);
    // "元" for a language code beginning "zh", else the currency text.
    static QString payUnit(const QString &languageCode, const QString &currency);
    std::optional<QString> saveProblem() const;
    // The fields into the record.
    void readFields();
    Json body() const;
};

// The limited-time discount editor's record.
struct LimitEdit : PromoteEditOf<LimitEdit, LimitInfoData> {
    PromotePeriod period = PromotePeriod::fromNow(864000);
    PromoteDayWindow window;
    PromoteCustomers customers;
    QList<qint64> goodsIds;
    QList<LimitInfoDataDiscount> rates;

    static LimitInfoData initialRecord();
    // One row per level whose type is not "P", factor 1.
    void initLevels(const QList<PriceLevelData> &levels);
    // The answer's record (goods ids are loaded apart).
    void load(const LimitInfoData &record, const QList<PriceLevelData> &levels);
    QString rateText(int row) const;
    void setRate(int row, const QString &text);
    // Position 0..2; the days chosen in the sheet (none: dismissed).
    void chooseRepeat(int position, const std::optional<QStringList> &days);
    std::optional<QString> saveProblem() const;
    // Window, dates and the rates that are not 1; the toast when no rate is left or one is 0.
    std::optional<QString> complete();
    Json body() const;
};

// The spend-threshold editor's record.
struct ReachEdit : PromoteEditOf<ReachEdit, ReachInfoData> {
    PromotePeriod period = PromotePeriod::fromNow(2592000);
    PromoteCustomers customers;
    QList<qint64> goodsIds;

    static ReachInfoData initialRecord();
    void load(const ReachInfoData &record, const QList<PriceLevelData> &levels);
    void addStep();
    void removeStep(int index);
    void setReachType(int index, bool money);
    void setReduceType(int index, bool amount);
    void setReach(int index, const QString &text);
    void setReduce(int index, const QString &text);
    QString reachLabel(int index) const;
    QString reduceLabel(int index) const;
    QString reduceHint(int index) const;
    std::optional<QString> saveProblem() const;
    void complete();
    Json body() const;
};

// One special price of a goods specification.
struct SpecialPriceEntry {
    qint64 goodsId = 0;
    qint64 specId = 0;
    std::optional<double> price;
};

// The special-price editor's record, its entries and the goods already loaded.
struct SpecialEdit : PromoteEditOf<SpecialEdit, SpecialInfoData> {
    PromotePeriod period = PromotePeriod::fromNow(864000);
    PromoteDayWindow window;
    PromoteCustomers customers;
    // Changed only through the calls below, which keep the index by (goods, spec).
    QList<SpecialPriceEntry> entries;

    static SpecialInfoData initialRecord();
    void load(const SpecialInfoData &record, const QList<PriceLevelData> &levels);
    const QList<qint64> &goodsIds() const;
    void appendGoods(const QList<qint64> &ids);
    void removeGoods(qint64 id);
    void clearGoods();
    // The goods of one query: an entry for each specification without one.
    void takeGoods(const QList<qint64> &asked, const QList<SpecialGoodsData> &rows);
    // Ids never queried yet; their prices must be loaded before a save.
    QList<qint64> unloadedIds() const;
    QString priceText(qint64 goodsId, qint64 specId) const;
    void setPrice(qint64 goodsId, qint64 specId, const QString &text);
    // The repeat row: a dismissed sheet keeps the days; "每天" empties them.
    void chooseRepeat(int position, const std::optional<QStringList> &days);
    std::optional<QString> saveProblem() const;
    // Window and dates, then the goods list; the toast of a missing or negative price.
    std::optional<QString> complete();
    Json body() const;

private:
    QSet<qint64> m_loaded;
    QHash<std::pair<qint64, qint64>, qsizetype> m_index;
    Json m_goodsList = Json::array();
};
