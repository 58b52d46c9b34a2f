#include "model/stock/stock_model.h"

#include "entity/report/stock_goods_sn_entity.h"
#include "model/goods/attr_dict_query.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <QDateTime>
#include <memory>

namespace {
const QString kStockListPath = QStringLiteral("report/stock/list");
const QString kStockInfoPath = QStringLiteral("report/stock/info");
const QString kStockDetailPath = QStringLiteral("report/stock/detail");
const QString kStockHistoryPath = QStringLiteral("report/stock/history");
const QString kStockHistorySumPath = QStringLiteral("report/stock/history/sum");
const QString kStockClassPath = QStringLiteral("report/stock/class");
const QString kStockClassTotalPath = QStringLiteral("report/stock/class_total");
const QString kStockWarnPath = QStringLiteral("report/stock/warn");
const QString kStockBatchExpPath = QStringLiteral("report/stock/batch_exp");
const QString kStockTrendPath = QStringLiteral("report/stock/trend");
const QString kStockSnTrackPath = QStringLiteral("bill/goods/sn_track");
const QString kStockGoodsSnPath = QStringLiteral("report/stock/goods_sn");
const QString kStockAdjustCostPath = QStringLiteral("bill/adjust_cost");

using StockJson = nlohmann::ordered_json;

std::string stockText(const QString &text) { return text.toStdString(); }

// The sort key, only when both the direction and the field are given.
void putStockSort(StockJson &query, std::optional<bool> asc, const std::optional<QString> &field) {
    if (asc && field)
        query[*asc ? "asc" : "desc"] = stockText(*field);
}

QString stockFilterDay(const QDateTime &date, const char *time) {
    return date.date().toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

// A list read: the answer's list, or the empty list it started from.
template <class Entity, class Row>
QCoro::Task<QList<Row>> stockListRead(QString path, StockJson query) {
    auto rows = std::make_shared<QList<Row>>();
    SuccessCallback<Entity> onSuccess = [rows](const Entity &answer, std::optional<qint64>) {
        if constexpr (requires { answer.data.has_value(); }) {
            if (answer.data)
                *rows = *answer.data;
        } else {
            *rows = answer.data;
        }
    };
    co_await DioUtils::requestNetwork<Entity>(Method::GET, path, std::move(query), std::nullopt, onSuccess);
    QList<Row> out = std::move(*rows);
    co_return out;
}
} // namespace

// ---- queries ----------------------------------------------------------------------------

void StockModel::_drawerFilter(const GoodsListDrawerData &f, Json &query) {
    if (!f.priceMap.isEmpty()) {
        Json prices = Json::object();
        for (const auto &[level, range] : f.priceMap)
            prices[stockText(level)] = Json{{"min", stockText(range.min)}, {"max", stockText(range.max)}};
        query["price_list"] = prices.dump();
    }
    if (!f.minStock.isEmpty())
        query["min_stock"] = stockText(f.minStock);
    if (!f.maxStock.isEmpty())
        query["max_stock"] = stockText(f.maxStock);
    if (f.status < 2)
        query["status"] = f.status;
    if (!f.attrList.isEmpty())
        query["attr_dict"] = attrDictQuery(f.attrList);
    if (f.begDate)
        query["min_date"] = stockText(stockFilterDay(*f.begDate, "00:00:00"));
    if (f.endDate)
        query["max_date"] = stockText(stockFilterDay(*f.endDate, "23:59:59"));
}

StockModel::Json StockModel::stockListQuery(const StockListArgs &a) {
    Json q = Json::object();
    q["page"] = a.page;
    q["page_size"] = a.pageSize;
    if (a.whseId != 0)
        q["whse_id"] = a.whseId;
    if (a.classId != 0)
        q["class_id"] = a.classId;
    if (!a.barcode.isEmpty())
        q["barcode"] = stockText(a.barcode);
    q["show_zero"] = a.showZero ? 1 : 0;
    q["show_sku"] = a.showSku ? 1 : 0;
    q["show_whse"] = a.showWhse ? 1 : 0;
    q["show_package"] = a.showPackage ? 1 : 0;
    putStockSort(q, a.sortAsc, a.sortField);
    _drawerFilter(a.filter, q);
    return q;
}

StockModel::Json StockModel::stockDetailQuery(qint64 goodsId, std::optional<qint64> whseId, std::optional<qint64> specId,
                                              std::optional<qint64> colorId, std::optional<qint64> sizeId) {
    Json q = Json::object();
    q["goods_id"] = goodsId;
    if (whseId)
        q["whse_id"] = *whseId;
    if (specId)
        q["spec_id"] = *specId;
    if (colorId)
        q["color_id"] = *colorId;
    if (sizeId)
        q["size_id"] = *sizeId;
    return q;
}

StockModel::Json StockModel::stockHistoryQuery(qint64 goodsId, int page, int pageSize, qint64 whseId,
                                               const std::optional<QString> &searchStr) {
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    q["goods_id"] = goodsId;
    if (whseId != 0)
        q["whse_id"] = whseId;
    if (searchStr)
        q["q"] = stockText(*searchStr);
    return q;
}

StockModel::Json StockModel::stockHistorySumQuery(qint64 goodsId, qint64 whseId) {
    Json q = Json::object();
    q["goods_id"] = goodsId;
    if (whseId != 0)
        q["whse_id"] = whseId;
    return q;
}

StockModel::Json StockModel::stockClassListQuery(qint64 classId, int page, int pageSize, const QString &search,
                                                 bool showZero, qint64 whseId) {
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    q["class_id"] = classId;
    q["show_zero"] = showZero ? 1 : 0;
    if (whseId != 0)
        q["whse_id"] = whseId;
    if (!search.isEmpty())
        q["q"] = stockText(search);
    return q;
}

StockModel::Json StockModel::stockClassTotalQuery(qint64 classId, const GoodsListDrawerData &filter, qint64 whseId,
                                                  const QString &searchCode, bool showZero) {
    Json q = Json::object();
    if (whseId != 0)
        q["whse_id"] = whseId;
    if (classId != 0)
        q["class_id"] = classId;
    q["show_zero"] = showZero ? 1 : 0;
    if (!searchCode.isEmpty())
        q["barcode"] = stockText(searchCode);
    _drawerFilter(filter, q);
    return q;
}

StockModel::Json StockModel::warnListQuery(int page, int pageSize, const QString &warnType,
                                           std::optional<qint64> whseId) {
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    q["warn_type"] = stockText(warnType);
    if (whseId && *whseId != 0)
        q["whse_id"] = *whseId;
    return q;
}

StockModel::Json StockModel::batchExpQuery(const QString &batch, int expState, const QString &goods, int page,
                                           int pageSize, std::optional<qint64> whseId, bool sortAsc,
                                           const std::optional<QString> &sortKey) {
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    q["exp_state"] = expState;
    if (whseId && *whseId != 0)
        q["whse_id"] = *whseId;
    if (!goods.isEmpty())
        q["goods_str"] = stockText(goods);
    if (!batch.isEmpty())
        q["batch_str"] = stockText(batch);
    putStockSort(q, sortAsc, sortKey);
    return q;
}

StockModel::Json StockModel::stockTrendQuery(std::optional<bool> sortAsc, const std::optional<QString> &sortField,
                                             bool onlyOrder, int page, int pageSize, const QString &search,
                                             qint64 whseId) {
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    putStockSort(q, sortAsc, sortField);
    if (onlyOrder)
        q["only_order"] = true;
    if (whseId != 0)
        q["whse_id"] = whseId;
    if (!search.isEmpty())
        q["q"] = stockText(search);
    return q;
}

StockModel::Json StockModel::snStockQuery(qint64 goodsId, SkuIdMap idMap, std::optional<qint64> whseId) {
    Json q = Json::object();
    if (whseId)
        q["whse_id"] = *whseId;
    q["goods_id"] = goodsId;
    // A dimension the map lacks goes as the bare key, not as 0.
    const auto entry = [&idMap](int key) { return idMap.contains(key) ? Json(idMap.value(key)) : Json(); };
    q["spec_id"] = entry(SkuKey::spec);
    q["color_id"] = entry(SkuKey::colour);
    q["size_id"] = entry(SkuKey::size);
    return q;
}

StockModel::Json StockModel::adjustCostBody(qint64 colorId, qint64 goodsId, qint64 sizeId, qint64 specId,
                                            qint64 whseId, const Decimal &costPrice) {
    Json b = Json::object();
    b["goods_id"] = goodsId;
    b["whse_id"] = whseId;
    b["spec_id"] = specId;
    b["color_id"] = colorId;
    b["size_id"] = sizeId;
    b["cost_price"] = costPrice.toDouble();
    b["owner_id"] = Firm::data.ownerId ? Json(*Firm::data.ownerId) : Json();
    return b;
}

// ---- reads ------------------------------------------------------------------------------

QCoro::Task<QList<StockListData>> StockModel::loadStockList(StockListArgs args) {
    co_return co_await stockListRead<StockListEntity, StockListData>(kStockListPath, stockListQuery(args));
}

QCoro::Task<std::optional<StockInfoData>> StockModel::loadStockInfo(qint64 goodsId) {
    auto got = std::make_shared<std::optional<StockInfoData>>();
    SuccessCallback<StockInfoEntity> onSuccess = [got](const StockInfoEntity &answer, std::optional<qint64>) {
        *got = answer.data.value_or(StockInfoData{});
    };
    Json query = Json::object();
    query["goods_id"] = goodsId;
    co_await DioUtils::requestNetwork<StockInfoEntity>(Method::GET, kStockInfoPath, std::move(query), std::nullopt,
                                                       onSuccess);
    std::optional<StockInfoData> out = std::move(*got);
    co_return out;
}

QCoro::Task<QList<ReportStockDetailData>> StockModel::getStockDetail(qint64 goodsId, std::optional<qint64> whseId,
                                                                     std::optional<qint64> specId,
                                                                     std::optional<qint64> colorId,
                                                                     std::optional<qint64> sizeId) {
    co_return co_await stockListRead<ReportStockDetailEntity, ReportStockDetailData>(
        kStockDetailPath, stockDetailQuery(goodsId, whseId, specId, colorId, sizeId));
}

QCoro::Task<QList<StockHistoryData>> StockModel::loadStockHistory(qint64 goodsId, int page, int pageSize, qint64 whseId,
                                                                  std::optional<QString> searchStr) {
    co_return co_await stockListRead<StockHistoryEntity, StockHistoryData>(
        kStockHistoryPath, stockHistoryQuery(goodsId, page, pageSize, whseId, searchStr));
}

QCoro::Task<StockModel::Json> StockModel::loadStockHistorySum(qint64 goodsId, qint64 whseId) {
    Json sums = Json::object();
    const SuccessCallback<Json> noCallback;
    const std::optional<Json> answer = co_await DioUtils::requestData<Json>(Method::GET, kStockHistorySumPath, noCallback,
                                                                            stockHistorySumQuery(goodsId, whseId));
    // With Json the whole answer comes back; the sums are its "data".
    if (answer && answer->is_object())
        if (const auto data = answer->find("data"); data != answer->end() && data->is_object())
            sums = *data;
    co_return sums;
}

QCoro::Task<QList<StockClassData>> StockModel::loadStockClassList(qint64 classId, int page, int pageSize, QString search,
                                                                  bool showZero, qint64 whseId) {
    co_return co_await stockListRead<StockClassEntity, StockClassData>(
        kStockClassPath, stockClassListQuery(classId, page, pageSize, search, showZero, whseId));
}

QCoro::Task<std::optional<StockClassTotalData>> StockModel::loadStockClassTotal(qint64 classId, GoodsListDrawerData filter,
                                                                                qint64 whseId, QString searchCode,
                                                                                bool showZero) {
    auto got = std::make_shared<std::optional<StockClassTotalData>>();
    SuccessCallback<StockClassTotalEntity> onSuccess = [got](const StockClassTotalEntity &answer, std::optional<qint64>) {
        *got = answer.data;
    };
    co_await DioUtils::requestNetwork<StockClassTotalEntity>(
        Method::GET, kStockClassTotalPath, stockClassTotalQuery(classId, filter, whseId, searchCode, showZero),
        std::nullopt, onSuccess);
    std::optional<StockClassTotalData> out = std::move(*got);
    co_return out;
}

QCoro::Task<QList<StockWarnListData>> StockModel::getWarnList(int page, int pageSize, QString warnType,
                                                              std::optional<qint64> whseId) {
    co_return co_await stockListRead<StockWarnListEntity, StockWarnListData>(
        kStockWarnPath, warnListQuery(page, pageSize, warnType, whseId));
}

QCoro::Task<QList<StockBatchExpData>> StockModel::getBatchExpList(QString batch, int expState, QString goods, int page,
                                                                  int pageSize, std::optional<qint64> whseId,
                                                                  bool sortAsc, std::optional<QString> sortKey) {
    co_return co_await stockListRead<StockBatchExpEntity, StockBatchExpData>(
        kStockBatchExpPath, batchExpQuery(batch, expState, goods, page, pageSize, whseId, sortAsc, sortKey));
}

QCoro::Task<QList<StockTrendData>> StockModel::stockTrendList(std::optional<bool> sortAsc,
                                                              std::optional<QString> sortField, bool onlyOrder,
                                                              int page, int pageSize, QString search, qint64 whseId) {
    co_return co_await stockListRead<StockTrendEntity, StockTrendData>(
        kStockTrendPath, stockTrendQuery(sortAsc, sortField, onlyOrder, page, pageSize, search, whseId));
}

QCoro::Task<QList<SnTrackData>> StockModel::snTrackList(int page, int pageSize, QString snCode) {
    if (snCode.isEmpty())
        co_return QList<SnTrackData>();
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    q["sn_code"] = stockText(snCode);
    co_return co_await stockListRead<SnTrackEntity, SnTrackData>(kStockSnTrackPath, std::move(q));
}

QCoro::Task<QStringList> StockModel::loadSnStock(qint64 goodsId, SkuIdMap idMap, std::optional<qint64> whseId) {
    auto received = std::make_shared<QStringList>();
    SuccessCallback<StockGoodsSnEntity> onSuccess = [received](const StockGoodsSnEntity &answer, std::optional<qint64>) {
        *received = answer.data.value_or(QStringList());
    };
    co_await DioUtils::requestNetwork<StockGoodsSnEntity>(Method::GET, kStockGoodsSnPath,
                                                          snStockQuery(goodsId, std::move(idMap), whseId),
                                                          std::nullopt, onSuccess);
    QStringList out = *received;
    co_return out;
}

// ---- cost correction --------------------------------------------------------------------

QCoro::Task<bool> StockModel::adjustCostPrice(qint64 colorId, qint64 goodsId, qint64 sizeId, qint64 specId,
                                              qint64 whseId, Decimal costPrice) {
    // The notice stays for as long as the request runs, and no longer.
    Toast::show(tt(QStringLiteral("正在调整货品成本，请稍后...")), 1000000);
    auto saved = std::make_shared<bool>(false);
    auto refusal = std::make_shared<std::optional<QString>>();
    SuccessCallback<Json> onSuccess = [saved](const Json &, std::optional<qint64>) { *saved = true; };
    ErrorCallback<Json> onErr = [refusal](std::optional<qint64>, std::optional<QString> message,
                                          const std::optional<Json> &) { *refusal = message.value_or(QString()); };
    co_await DioUtils::requestNetwork<Json>(Method::POST, kStockAdjustCostPath, std::nullopt,
                                            adjustCostBody(colorId, goodsId, sizeId, specId, whseId, costPrice),
                                            onSuccess, onErr, false);
    Toast::dismissAll();
    if (*refusal && DialogHooks::showTips) {
        TipsRequest tips; // (a named request: GCC 12 destroys temporaries of a co_await twice)
        tips.content = **refusal;
        co_await DialogHooks::showTips(std::move(tips));
    }
    co_return *saved;
}

QString StockModel::costQuestionTitle(const StockCostTarget &t) {
    const QString lines = QStringLiteral("\n\n");
    return QStringLiteral("‡") + tt(QStringLiteral("强制调整成本")) + QStringLiteral("‡") + lines +
           ttArgs(QStringLiteral("请输入 ┋%s-%s-%s-%s %s┋ 的成本单价，确认保存后，将更新货品相关所有历史成本，并重算利润等。"),
                  {t.goodsName, t.specName, t.colorName, t.sizeName, t.whseName}) +
           lines + tt(QStringLiteral("警告：请谨慎核对成本后再行调整。"));
}

std::optional<Decimal> StockModel::costEntryValue(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('+')) || trimmed.startsWith(QLatin1Char('-')))
        return std::nullopt;
    // Typed in the firm's notation ("12,5" where "," is the decimal mark).
    const Decimal value = TypedNumber::parse(trimmed, false);
    if (!value.isValid() || value.signum() < 0)
        return std::nullopt;
    return value;
}

QCoro::Task<bool> StockModel::forceAdjustCostPrice(StockCostTarget target) {
    if (!Firm::data.viewCostPrice.value_or(false)) {
        Toast::show(tt(QStringLiteral("没有成本查看权限，无法进行成本调整")));
        co_return false;
    }
    if (!DialogHooks::showInput)
        co_return false;
    InputRequest ask;
    ask.title = costQuestionTitle(target);
    ask.markedTitle = true;
    // Without group marks, so that a cost of 1,000 or more confirmed unchanged still reads.
    const QString start = TypedNumber::ungrouped(roundToPrice(target.costPrice.toDouble()));
    ask.initial = start;
    ask.decimalPlaces = firmFormat().decimalPrice;
    ask.numeric = true;
    ask.maxLength = 7;
    ask.autoSelection = true;
    ask.enablePaste = false;
    ask.accept = [](const QString &text) { return costEntryValue(text).has_value(); };
    const std::optional<QString> entered = co_await DialogHooks::showInput(std::move(ask));
    if (!entered)
        co_return false;
    const std::optional<Decimal> cost = costEntryValue(*entered);
    if (!cost) // a dialog that could not refuse it: still never posted
        co_return false;
    if (*entered == start) {
        ConfirmRequest same;
        same.content = tt(QStringLiteral("价格没有变化，确认继续吗？"));
        if (!DialogHooks::showConfirm)
            co_return false;
        const bool goOn = co_await DialogHooks::showConfirm(std::move(same));
        if (!goOn)
            co_return false;
    }
    const bool saved = co_await adjustCostPrice(target.colorId, target.goodsId, target.sizeId, target.specId,
                                                target.whseId, *cost);
    if (saved)
        Toast::show(tt(QStringLiteral("货品成本调整成功！")));
    co_return saved;
}

// ---- the goods editor's guard -----------------------------------------------------------

QCoro::Task<bool> StockModel::checkGoodsSkuStockQuit(StockQuitArgs args) {
    if (!args.goodsId)
        co_return false;
    // A failed read is told by the request layer; the drop then waits until stock is known.
    auto failed = std::make_shared<bool>(false);
    auto rows = std::make_shared<QList<ReportStockDetailData>>();
    SuccessCallback<ReportStockDetailEntity> onSuccess = [rows](const ReportStockDetailEntity &answer,
                                                                std::optional<qint64>) {
        *rows = answer.data.value_or(QList<ReportStockDetailData>());
    };
    ErrorCallback<ReportStockDetailEntity> onErr = [failed](std::optional<qint64> code, std::optional<QString> message,
                                                            const std::optional<ReportStockDetailEntity> &) {
        *failed = true;
        DioUtils::_onError(kStockDetailPath, code.value_or(-1), message.value_or(QString()));
    };
    co_await DioUtils::requestNetwork<ReportStockDetailEntity>(
        Method::GET, kStockDetailPath, stockDetailQuery(*args.goodsId, std::nullopt, args.specId, args.colorId, args.sizeId),
        std::nullopt, onSuccess, onErr);
    if (*failed)
        co_return true;
    const ReportStockDetailData *held = nullptr;
    for (const ReportStockDetailData &row : *rows)
        if (row.qty.value_or(0) != 0) {
            held = &row;
            break;
        }
    if (!held)
        co_return false;
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("【%s】存在【%s】的库存【%s】%s，取消后会导致成为垃圾库存，无法与后续出入库进行匹配，确认要取消吗？"),
                         {args.goodsName, args.skuName, roundToQty(*held->qty), args.unitName}) +
                  QStringLiteral("\n\n") +
                  ttArgs(QStringLiteral("如必须要取消，建议返回去【库存查询】模块核实下【%s】涉及库存详情。回溯相关单据或清零后再取消。"),
                         {args.skuName});
    ask.defOk = false;
    ask.alignStart = true;
    if (!DialogHooks::showConfirm)
        co_return true;
    const bool confirmed = co_await DialogHooks::showConfirm(std::move(ask));
    co_return !confirmed;
}
