#pragma once
// Every stock request of the firm service, as static calls without state. Reads never throw
// and give their starting value (an empty list, an empty map or none) when the call fails;
// the HTTP client has then told the user why. The query builders are public so that the
// exact keys each screen sends can be checked.
#include "entity/base/whse_entity.h"
#include "entity/other/report_stock_detail_entity.h"
#include "entity/report/sn_track_entity.h"
#include "entity/report/stock_batch_exp_entity.h"
#include "entity/report/stock_class_entity.h"
#include "entity/report/stock_history_entity.h"
#include "entity/report/stock_info_entity.h"
#include "entity/report/stock_list_entity.h"
#include "entity/report/stock_trend_entity.h"
#include "entity/report/stock_warn_list_entity.h"
#include "model/bill/cart_model.h"
#include "model/goods/goods_list_drawer_data.h"
#include "util/decimal.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

// The arguments of StockModel::loadStockList.
struct StockListArgs {
    qint64 classId = 0;
    GoodsListDrawerData filter;
    int page = 1;
    int pageSize = 40;
    QString barcode;
    bool showPackage = false;
    bool showZero = false;
    std::optional<bool> sortAsc;
    std::optional<QString> sortField;
    qint64 whseId = 0;
    bool showSku = false;
    bool showWhse = false;
};

// The SKU and warehouse of one cost correction, with the names the question shows.
struct StockCostTarget {
    qint64 colorId = 0;
    QString colorName;
    qint64 goodsId = 0;
    QString goodsName;
    qint64 sizeId = 0;
    QString sizeName;
    Decimal costPrice;
    qint64 specId = 0;
    QString specName;
    qint64 whseId = 0;
    QString whseName;
};

// The SKU a goods editor is about to drop.
struct StockQuitArgs {
    std::optional<qint64> goodsId; // none: a goods not yet saved
    QString goodsName;
    QString skuName;
    QString unitName;
    std::optional<qint64> specId;
    std::optional<qint64> colorId;
    std::optional<qint64> sizeId;
};

class StockModel {
public:
    using Json = nlohmann::ordered_json;

    static QCoro::Task<QList<StockListData>> loadStockList(StockListArgs args);
    // An empty record when the answer has none, none when the call failed.
    static QCoro::Task<std::optional<StockInfoData>> loadStockInfo(qint64 goodsId);
    static QCoro::Task<QList<ReportStockDetailData>> getStockDetail(qint64 goodsId, std::optional<qint64> whseId = {},
                                                                    std::optional<qint64> specId = {},
                                                                    std::optional<qint64> colorId = {},
                                                                    std::optional<qint64> sizeId = {});
    static QCoro::Task<QList<StockHistoryData>> loadStockHistory(qint64 goodsId, int page, int pageSize, qint64 whseId,
                                                                 std::optional<QString> searchStr = {});
    // The "data" map of the answer: column key → total; {} on failure.
    static QCoro::Task<Json> loadStockHistorySum(qint64 goodsId, qint64 whseId);
    static QCoro::Task<QList<StockClassData>> loadStockClassList(qint64 classId, int page, int pageSize,
                                                                 QString search, bool showZero, qint64 whseId);
    static QCoro::Task<std::optional<StockClassTotalData>> loadStockClassTotal(qint64 classId, GoodsListDrawerData filter,
                                                                               qint64 whseId, QString searchCode = {},
                                                                               bool showZero = true);
    static QCoro::Task<QList<StockWarnListData>> getWarnList(int page, int pageSize, QString warnType,
                                                             std::optional<qint64> whseId);
    static QCoro::Task<QList<StockBatchExpData>> getBatchExpList(QString batch, int expState, QString goods, int page,
                                                                 int pageSize, std::optional<qint64> whseId,
                                                                 bool sortAsc = true,
                                                                 std::optional<QString> sortKey = {});
    static QCoro::Task<QList<StockTrendData>> stockTrendList(std::optional<bool> sortAsc, std::optional<QString> sortField,
                                                             bool onlyOrder, int page, int pageSize, QString search,
                                                             qint64 whseId);
    // Empty, with nothing sent, for an empty code.
    static QCoro::Task<QList<SnTrackData>> snTrackList(int page, int pageSize, QString snCode);
    // GET "report/stock/goods_sn": the serial numbers in stock of one SKU in one warehouse.
    static QCoro::Task<QStringList> loadSnStock(qint64 goodsId, SkuIdMap idMap, std::optional<qint64> whseId);

    // POST "bill/adjust_cost" without time-out; true when saved. A refusal is shown in a tips
    // dialog; the progress notice is closed either way.
    static QCoro::Task<bool> adjustCostPrice(qint64 colorId, qint64 goodsId, qint64 sizeId, qint64 specId,
                                             qint64 whseId, Decimal costPrice);
    // Asks the new cost of one SKU in one warehouse and saves it: true only when saved.
    // Needs the cost-view right; an empty, unreadable or negative entry is refused in the
    // dialog, so no slip rewrites the goods' historical costs.
    static QCoro::Task<bool> forceAdjustCostPrice(StockCostTarget target);
    // The goods editor's guard before a SKU is dropped: true means stop and keep the record.
    static QCoro::Task<bool> checkGoodsSkuStockQuit(StockQuitArgs args);

    // The query of each read, in the order the keys are set.
    static Json stockListQuery(const StockListArgs &args);
    static Json stockDetailQuery(qint64 goodsId, std::optional<qint64> whseId, std::optional<qint64> specId,
                                 std::optional<qint64> colorId, std::optional<qint64> sizeId);
    static Json stockHistoryQuery(qint64 goodsId, int page, int pageSize, qint64 whseId,
                                  const std::optional<QString> &searchStr);
    static Json stockHistorySumQuery(qint64 goodsId, qint64 whseId);
    static Json stockClassListQuery(qint64 classId, int page, int pageSize, const QString &search, bool showZero,
                                    qint64 whseId);
    static Json stockClassTotalQuery(qint64 classId, const GoodsListDrawerData &filter, qint64 whseId,
                                     const QString &searchCode, bool showZero);
    static Json warnListQuery(int page, int pageSize, const QString &warnType, std::optional<qint64> whseId);
    static Json batchExpQuery(const QString &batch, int expState, const QString &goods, int page, int pageSize,
                              std::optional<qint64> whseId, bool sortAsc, const std::optional<QString> &sortKey);
    static Json stockTrendQuery(std::optional<bool> sortAsc, const std::optional<QString> &sortField, bool onlyOrder,
                                int page, int pageSize, const QString &search, qint64 whseId);
    static Json snStockQuery(qint64 goodsId, SkuIdMap idMap, std::optional<qint64> whseId);
    static Json adjustCostBody(qint64 colorId, qint64 goodsId, qint64 sizeId, qint64 specId, qint64 whseId,
                               const Decimal &costPrice);
    // Adds the goods filter's keys to a stock query.
    static void _drawerFilter(const GoodsListDrawerData &filter, Json &query);

    // The cost question's title and the checks of its entry.
    static QString costQuestionTitle(const StockCostTarget &target);
    // The new cost of an entry, none for an empty, unreadable or negative one.
    static std::optional<Decimal> costEntryValue(const QString &text);
};
