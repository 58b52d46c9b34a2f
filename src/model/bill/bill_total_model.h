#pragma once
// The report centre's requests: bill totals by chosen groups, order totals, detail lines,
// account lines and overall totals, each with its "/sum" twin over the whole filtered result.
// Every call sends the model's filter at the moment of the call; a failure shows the request
// layer's toast and gives [] or {}.
#include "entity/bill/bill_type.h"
#include "entity/bill/detail_total_entity.h"
#include "entity/report/order_total_entity.h"
#include "entity/report/report_overall_total_entity.h"
#include "model/report/report_model.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class BillTotalModel : public ReportModel {
public:
    // The column sorted on the server: ascending true, descending false.
    struct Sort {
        std::optional<bool> asc;
        QString field;
    };
    struct OrderGroups {
        bool bill = false, goodsClass = false, date = false, goods = false, owner = false, shop = false, sku = false,
             tp = false, whse = false;
    };
    struct OverallGroups {
        bool goodsClass = false, date = false, goods = false, owner = false, shop = false, tp = false, whse = false;
    };
    struct OverallTargets {
        bool adjust = false, cash = false, package = false, pur = false, sale = false, trans = false;
    };
    struct DetailSearch {
        QString batch;
        std::optional<int> cartState; // none: all lines
        std::optional<int> goodsType; // none: all goods
        QString bill;
        QString goods;
        QString sku;
        QString sn;
    };

    // Group indexes: 0 date, 1 shop, 2 warehouse, 3 partner, 4 staff, 5 goods, 6 spec, 7 class,
    // 8 bill, 9 + i the i-th attribute type of the firm.
    QCoro::Task<QList<Json>> billTotal(Sort sort, QList<int> groups, int page, int pageSize, BillType typeId);
    QCoro::Task<Json> billTotalSum(BillType typeId);
    QCoro::Task<QList<OrderTotalData>> orderTotal(Sort sort, OrderGroups groups, int page, int pageSize, BillType typeId);
    QCoro::Task<Json> orderTotalSum(BillType typeId);
    QCoro::Task<QList<BillDetailTotalData>> jxcDetailTotal(DetailSearch search, Sort sort, int page, int pageSize);
    QCoro::Task<Json> jxcDetailTotalSum(DetailSearch search);
    QCoro::Task<QList<AccountDetailTotalData>> accountDetailTotal(Sort sort, int page, int pageSize, QString billSearch,
                                                                  QString subjectSearch);
    QCoro::Task<Json> accountDetailTotalSum(QString billSearch, QString subjectSearch);
    QCoro::Task<QList<ReportOverallTotalData>> overallTotal(Sort sort, std::optional<qint64> attrTypeId,
                                                            OverallGroups groups, int page, int pageSize,
                                                            OverallTargets targets);
    QCoro::Task<Json> overallTotalSum(std::optional<qint64> attrTypeId, OverallTargets targets);

    // The queries as sent (keys in order), built from the filter held now.
    Json billTotalQuery(const Sort &sort, const QList<int> &groups, int page, int pageSize, BillType typeId) const;
    Json billTotalSumQuery(BillType typeId) const;
    Json orderTotalQuery(const Sort &sort, const OrderGroups &groups, int page, int pageSize, BillType typeId) const;
    Json jxcDetailQuery(const DetailSearch &search, const Sort *sort, int page, int pageSize) const;
    Json accountDetailQuery(const Sort *sort, int page, int pageSize, const QString &billSearch,
                            const QString &subjectSearch) const;
    Json overallQuery(const Sort *sort, std::optional<qint64> attrTypeId, const OverallGroups *groups, int page,
                      int pageSize, const OverallTargets &targets) const;

    // One key, "asc" or "desc", whose value is the field; nothing unless both are given.
    static void addSort(Json &query, const Sort &sort);

    // The answer's "data" object; {} when it is missing or no object.
    static Json sumOf(const Json &answer);
    // The answer's "data" list of objects; [] when there is none.
    static QList<Json> rowsOf(const Json &answer);
};
