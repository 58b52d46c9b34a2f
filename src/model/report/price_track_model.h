#pragma once
// Tracked prices: the goods that have them, the tracked records per partner, goods and
// quotation type, the bills behind them, their correction and deletion. Reads give an empty
// list and writes false when the call fails (the client has shown why).
#include "entity/base/customer_entity.h"
#include "entity/report/price_track_bill_entity.h"
#include "entity/report/price_track_detail_entity.h"
#include "entity/report/price_track_list_entity.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

class PriceTrackModel {
public:
    using Json = nlohmann::ordered_json;

    // GET "report/price_track/list"; "desc" only when given.
    static QCoro::Task<QList<PriceTrackListData>> loadListData(int page, int pageSize,
                                                               std::optional<QString> desc = std::nullopt);
    // GET "report/price_track/detail": each filter only when given.
    static QCoro::Task<QList<PriceTrackDetailData>> loadDetailData(std::optional<qint64> goodsId, int page, int pageSize,
                                                                   std::optional<TpData> tp = std::nullopt);
    // GET "report/price_track/bill": sortPrice 0 by date, 1 by price; sortAsc the direction.
    static QCoro::Task<QList<PriceTrackBillData>> trackBillList(int sortAsc, qint64 goodsId, int sortPrice, qint64 tpId);
    // POST "report/price_track/detail" with the caller's query and {"track_data": lines}.
    static QCoro::Task<bool> updateTrackPrice(QList<PriceTrackDetailDataDetail> lines, Json query);
    // DELETE "report/price_track/detail" of one specification.
    static QCoro::Task<bool> deleteTrackPrice(qint64 goodsId, qint64 levelId, qint64 specId, qint64 tpId);
};
