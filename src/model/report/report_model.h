#pragma once
// The report filter record and the base of the report models: what every report request
// sends for the filter, and how a filter is remembered between runs.
#include "entity/base/customer_entity.h"
#include "entity/base/goods_class_entity.h"
#include "entity/base/goods_list_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/base/whse_entity.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

struct BillListDrawerData;

struct ReportDrawerData {
    using Json = nlohmann::ordered_json;

    // Positions in the state, settlement and source lists; the last one ("全部") means all.
    int status = 3;
    int settle = 3;
    int source = 2;
    QList<GoodsListData> goodsList;
    QList<TpData> tpList;
    std::optional<WhseData> warehouse;
    std::optional<ShopListData> shop;
    std::optional<OwnerData> owner;
    // Entries may be empty; they are never sent.
    QList<std::optional<qint64>> typeIdList;
    // Attribute type id (as text) to the chosen value ids, in insertion order.
    Json attrDict = Json::object();
    QList<qint64> labelIdList;
    // Kept exactly as typed.
    QString minQty;
    QString maxQty;
    QString minTotal;
    QString maxTotal;
    // The business-date range; none is open at that end.
    std::optional<QDateTime> startTime;
    std::optional<QDateTime> endTime;
    std::optional<GoodsClassData> goodsClass;
    QString comment;
    QString deliveryName;
    // Not stored: set by drill-downs, or used by the bill list only.
    std::optional<qint64> specId;
    std::optional<UserData> placer;
    std::optional<UserData> sender;

    // The stored form, keys in a fixed order; dates as the day in the firm's date format.
    Json toJson() const;
    // None when a required key is missing or of the wrong kind; unreadable dates give none.
    static std::optional<ReportDrawerData> fromJson(const Json &json);
    // A goods as the filter stores it, hands it to the goods picker and to a drill-down: what
    // it holds ("id", "name", "code", ...), never null, whether it came from the picker, a row
    // of a report or an older stored record.
    static Json goodsEntry(const GoodsListData &goods);
    // A bill-list filter with this record's values (placer and sender left out). The lists
    // are copies, so editing one filter never changes the other.
    BillListDrawerData clone() const;

protected:
    // Reads this record's keys into target; false when the read fails.
    static bool readInto(const Json &json, ReportDrawerData &target);
};

class ReportModel {
public:
    using Json = nlohmann::ordered_json;

    ReportModel();
    virtual ~ReportModel() = default;

    // Held by the screen too; read anew at each request.
    std::shared_ptr<ReportDrawerData> filter;

    // Adds the filter's keys (and "q" for a non-empty search text) to the query and returns it.
    Json &buildCommonParams(Json &query, const QString &searchStr = QString()) const;
    // The last 30 days: from 00:00:00 thirty days back to 23:59:59 today (TimeUtils' clock).
    void init30DayRange();

    // A date-time as the service reads it in a query: local "yyyy-MM-dd HH:mm:ss.zzz".
    static QString queryDateTime(const QDateTime &time);
};
