#pragma once
// The request model of every goods report: purchase and sale totals per goods, per class and
// per partner, one goods' summary and bill lines, and the purchase-sale-stock totals, history
// and indicators. Each screen owns one; detail screens share their opener's, so their
// requests carry the opener's filter. Failures give none, [] or {} after the request
// layer's toast.
#include "entity/report/goods_jxc_info_entity.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "entity/report/goods_pur_history_entity.h"
#include "entity/report/goods_pur_info_entity.h"
#include "entity/report/goods_pur_list_entity.h"
#include "entity/report/goods_sale_history_entity.h"
#include "entity/report/goods_sale_info_entity.h"
#include "entity/report/goods_sale_list_entity.h"
#include "entity/report/goods_total_class_entity.h"
#include "entity/report/goods_tp_count_entity.h"
#include "entity/report/goods_tp_total_entity.h"
#include "model/report/report_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

struct GoodsSortOption {
    QString title;
    QString tips;
    QString key;
};

// A screen's own sort choice and direction: screens that share a model never change each
// other's order.
struct GoodsSortState {
    int index = 0;
    bool asc = false;
};

// The named arguments of the two goods totals lists.
struct GoodsListQueryArgs {
    QString q;
    // An entry of the list's sort choices; with it the grid sort is not sent.
    std::optional<int> sortIndex;
    // The user picked sortIndex in a sort sheet just now: the same entry again flips the
    // direction. Any other load keeps the order the list already has.
    bool sortPicked = false;
    std::optional<QString> gridSortKey;
    std::optional<bool> gridSortAsc;
    bool expandSku = false;
};

class GoodsTotalModel : public ReportModel {
public:
    GoodsTotalModel();

    int sortIndex = 0;
    bool sortAsc = false;
    QList<GoodsSortOption> purSortList;
    QList<GoodsSortOption> saleSortList;
    QList<GoodsSortOption> tpSortList;

    // Applies the sort choice to sortIndex and sortAsc and returns {query key, value}. A pick
    // of the stored entry flips the direction, a pick of another starts descending; a load
    // that is no pick keeps the stored direction for the stored entry and starts any other
    // entry descending.
    std::pair<const char *, QString> applySort(const QList<GoodsSortOption> &list, int index, bool picked);
    // The same rule on a screen's own state.
    static std::pair<const char *, QString> applySort(GoodsSortState &state, const QList<GoodsSortOption> &list, int index,
                                                      bool picked);

    QCoro::Task<std::optional<GoodsPurListData>> getGoodsPurchaseList(int page, int pageSize, GoodsListQueryArgs args = {});
    QCoro::Task<std::optional<GoodsSaleListData>> getGoodsSaleList(int page, int pageSize, GoodsListQueryArgs args = {});
    QCoro::Task<std::optional<GoodsPurInfoData>> getGoodsPurchaseInfo(qint64 goodsId);
    QCoro::Task<std::optional<GoodsSaleInfoData>> getGoodsSaleInfo(qint64 goodsId);
    QCoro::Task<QList<GoodsPurHistoryData>> getGoodsPurchaseHistory(qint64 goodsId, int page, int pageSize);
    QCoro::Task<QList<GoodsSaleHistoryData>> getGoodsSaleHistory(qint64 goodsId, int page, int pageSize);
    QCoro::Task<QList<GoodsTotalClassData>> getGoodsPurClassList(qint64 parentClassId, int page, int pageSize,
                                                                 QString search, QString totalType);
    // Page 1 of 30 unless told; the kind "销售" reads the sale path, any other the purchase path.
    // With `sort` the screen's own state is used and changed, else the model's.
    QCoro::Task<QList<GoodsTpTotalData>> GoodsTpTotalList(qint64 goodsId, int sortIndex, QString kind, int page = 1,
                                                          bool sortPicked = false, GoodsSortState *sort = nullptr);
    // Sends the goods id only: the filter plays no part.
    QCoro::Task<std::optional<GoodsTpCountData>> getGoodsTpCount(qint64 goodsId);
    // "q" goes whenever searchStr is given, also empty.
    QCoro::Task<QList<GoodsJxcListData>> getGoodsJxcList(std::optional<qint64> goodsId, int page, int pageSize,
                                                         std::optional<QString> searchStr = std::nullopt,
                                                         std::optional<QString> gridSortField = std::nullopt,
                                                         std::optional<bool> gridSortAsc = std::nullopt);
    QCoro::Task<Json> getGoodsJxcListSum(std::optional<qint64> goodsId, std::optional<QString> searchStr = std::nullopt);
    QCoro::Task<QList<GoodsJxcInfoData>> getGoodsJxcHistory(qint64 goodsId, int page, int pageSize);
    // Rows grouped by the given codes: 0 day, 1 month, 2 shop, 3 warehouse, 4 goods, 5 class,
    // 6 + i the i-th attribute type of the firm.
    QCoro::Task<QList<Json>> goodsJxcAnalysis(std::optional<bool> asc, std::optional<QString> sortField,
                                              QList<int> groups, int page, int pageSize);
    QCoro::Task<Json> goodsJxcAnalysisSum();

    // The queries as sent (the sorts are applied as a request would).
    Json goodsListQuery(const QList<GoodsSortOption> &sorts, int page, int pageSize, const GoodsListQueryArgs &args);
    Json tpTotalQuery(qint64 goodsId, int sortIndex, const QString &kind, int page, bool sortPicked,
                      GoodsSortState *sort = nullptr);
    Json jxcListQuery(std::optional<qint64> goodsId, int page, int pageSize, const std::optional<QString> &searchStr,
                      const std::optional<QString> &gridSortField, const std::optional<bool> &gridSortAsc) const;
    Json jxcListSumQuery(std::optional<qint64> goodsId, const std::optional<QString> &searchStr) const;
    Json analysisQuery(std::optional<bool> asc, const std::optional<QString> &sortField, const QList<int> &groups,
                       int page, int pageSize) const;
    Json analysisSumQuery() const;

    static constexpr int kTpPageSize = 30;
};
