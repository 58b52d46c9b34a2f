#pragma once
// The report frame's filter record and the base of the report models: what every report
// request sends for the filter. Screens share one filter object with their model, so a
// change made on a screen is sent with the model's next request.
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

struct ReportDrawerData {
    QString minQty;
    QString maxQty;
    QString minTotal;
    QString maxTotal;
    QString comment;
    QString deliveryName;
    // The business-date range; none is open at that end.
    std::optional<QDateTime> startTime;
    std::optional<QDateTime> endTime;
    std::optional<qint64> whseId;
    std::optional<qint64> ownerId;
    std::optional<qint64> shopId;
    std::optional<qint64> goodsClassId;
    QList<qint64> tpIdList;
    QList<qint64> goodsIdList;
    QList<qint64> typeIdList;
    QList<qint64> labelIdList;
    // Below 3 (status, settle) or 2 (source) narrows; the defaults mean all.
    int status = 3;
    int settle = 3;
    int source = 2;
    // Chosen attribute values; an empty object when none.
    nlohmann::ordered_json attrDict = nlohmann::ordered_json::object();
};

class ReportModel {
public:
    using Json = nlohmann::ordered_json;

    ReportModel();
    virtual ~ReportModel() = default;

    // Shared with the screens; read at each request.
    std::shared_ptr<ReportDrawerData> filter;

    // Adds the filter's values (and "q" for a non-empty search text) to the query.
    Json &buildCommonParams(Json &query, const QString &searchStr = QString()) const;
    // The last 30 days: from 00:00 thirty days ago to 23:59 today.
    void init30DayRange();

    // A date-time as the service reads it in a query: local "yyyy-MM-dd HH:mm:ss.zzz".
    static QString queryDateTime(const QDateTime &time);
};
