#pragma once
// The customer reports: sales per customer, one customer's summary and bills (sent with the
// model's filter), and the customer trend and customers per price level (no filter).
#include "entity/base/customer_side_entity.h"
#include "entity/report/cust_sale_history_entity.h"
#include "entity/report/cust_sale_info_entity.h"
#include "entity/report/cust_sale_list_entity.h"
#include "entity/report/customer_trend_detail_entity.h"
#include "entity/report/customer_trend_entity.h"
#include "model/report/report_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct ReportSortOption {
    QString title;
    QString tips;
    QString key;
};

class CustTotalModel : public ReportModel {
public:
    CustTotalModel();

    // The five orders of the list, titles translated when the model is made.
    QList<ReportSortOption> sortList;

    // None when the call fails or the answer has no data.
    QCoro::Task<std::optional<CustSaleListData>> getCustSaleList(int page, int pageSize, QString searchStr);
    QCoro::Task<std::optional<CustSaleInfoData>> getCustSaleInfo(qint64 customerId);
    QCoro::Task<QList<CustSaleHistoryData>> getCustSaleHistory(int page, int pageSize, qint64 customerId);

    // "month" or "quarter"; empty on failure.
    static QCoro::Task<QList<CustomerTrendData>> trendList(QString dateType);
    static QCoro::Task<QList<CustomerLevelCountData>> levelCount();
    // The customers behind one trend count ("new", "active", "lazy", "birthday"); an unset
    // date is not sent. Empty on failure or without "data".
    static QCoro::Task<QList<CustomerTrendDetailData>> trendCustomers(int page, int pageSize,
                                                                      std::optional<QDateTime> start,
                                                                      std::optional<QDateTime> end, QString type);
};
