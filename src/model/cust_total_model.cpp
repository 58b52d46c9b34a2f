#include "model/cust_total_model.h"

#include "network/dio_utils.h"
#include "util/language.h"

CustTotalModel::CustTotalModel() {
    const auto option = [](const char *title, const char *tips, const char *key) {
        return ReportSortOption{tt(QString::fromUtf8(title)), tt(QString::fromUtf8(tips)), QString::fromUtf8(key)};
    };
    sortList = {option("不排序", "", ""),
                option("笔数", "按照货品共销售了多少单进行排序", "count"),
                option("数量", "按货品销售数量进行排序", "qty"),
                option("金额", "按货品销售金额进行排序", "total"),
                option("利润", "按销售利润进行排序", "profit")};
}

QCoro::Task<std::optional<CustSaleListData>> CustTotalModel::getCustSaleList(int page, int pageSize, QString searchStr) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["desc"] = sortList.value(0).key.toStdString();
    buildCommonParams(query, searchStr);
    std::optional<CustSaleListData> result;
    SuccessCallback<CustSaleListEntity> onSuccess = [&result](const CustSaleListEntity &e, std::optional<qint64>) {
        result = e.data;
    };
    co_await DioUtils::requestNetwork<CustSaleListEntity>(Method::GET, QStringLiteral("report/cust_sale/list"), query,
                                                          std::nullopt, onSuccess);
    co_return result;
}

QCoro::Task<std::optional<CustSaleInfoData>> CustTotalModel::getCustSaleInfo(qint64 customerId) {
    Json query = Json::object();
    query["tp_id"] = customerId;
    buildCommonParams(query);
    std::optional<CustSaleInfoData> result;
    SuccessCallback<CustSaleInfoEntity> onSuccess = [&result](const CustSaleInfoEntity &e, std::optional<qint64>) {
        result = e.data;
    };
    co_await DioUtils::requestNetwork<CustSaleInfoEntity>(Method::GET, QStringLiteral("report/cust_sale/info"), query,
                                                          std::nullopt, onSuccess);
    co_return result;
}

QCoro::Task<QList<CustSaleHistoryData>> CustTotalModel::getCustSaleHistory(int page, int pageSize, qint64 customerId) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["tp_id"] = customerId;
    buildCommonParams(query);
    QList<CustSaleHistoryData> result;
    SuccessCallback<CustSaleHistoryEntity> onSuccess = [&result](const CustSaleHistoryEntity &e, std::optional<qint64>) {
        result = e.data.value_or(QList<CustSaleHistoryData>());
    };
    co_await DioUtils::requestNetwork<CustSaleHistoryEntity>(Method::GET, QStringLiteral("report/cust_sale/history"),
                                                             query, std::nullopt, onSuccess);
    co_return result;
}

QCoro::Task<QList<CustomerTrendData>> CustTotalModel::trendList(QString dateType) {
    Json query = Json::object();
    query["date_type"] = dateType.toStdString();
    QList<CustomerTrendData> result;
    SuccessCallback<CustomerTrendEntity> onSuccess = [&result](const CustomerTrendEntity &e, std::optional<qint64>) {
        result = e.data.value_or(QList<CustomerTrendData>());
    };
    co_await DioUtils::requestNetwork<CustomerTrendEntity>(Method::GET, QStringLiteral("home/block/cust_trend"), query,
                                                           std::nullopt, onSuccess);
    co_return result;
}

QCoro::Task<QList<CustomerLevelCountData>> CustTotalModel::levelCount() {
    QList<CustomerLevelCountData> result;
    SuccessCallback<CustomerLevelCountEntity> onSuccess = [&result](const CustomerLevelCountEntity &e,
                                                                    std::optional<qint64>) {
        result = e.data.value_or(QList<CustomerLevelCountData>());
    };
    co_await DioUtils::requestNetwork<CustomerLevelCountEntity>(
        Method::GET, QStringLiteral("base/customer/level_count"), Json::object(), std::nullopt, onSuccess);
    co_return result;
}

QCoro::Task<QList<CustomerTrendDetailData>> CustTotalModel::trendCustomers(int page, int pageSize,
                                                                           std::optional<QDateTime> start,
                                                                           std::optional<QDateTime> end, QString type) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    if (start)
        query["start_time"] = queryDateTime(*start).toStdString();
    if (end)
        query["end_time"] = queryDateTime(*end).toStdString();
    query["type"] = type.toStdString();
    QList<CustomerTrendDetailData> result;
    SuccessCallback<CustomerTrendDetailEntity> onSuccess = [&result](const CustomerTrendDetailEntity &e,
                                                                     std::optional<qint64>) {
        result = e.data.value_or(QList<CustomerTrendDetailData>());
    };
    co_await DioUtils::requestNetwork<CustomerTrendDetailEntity>(Method::GET, QStringLiteral("report/customer/list"),
                                                                 query, std::nullopt, onSuccess);
    co_return result;
}
