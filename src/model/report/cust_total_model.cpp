#include "model/report/cust_total_model.h"

#include "model/service_call.h"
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
    co_return co_await servicecall::data<CustSaleListEntity>(QStringLiteral("report/cust_sale/list"), query);
}

QCoro::Task<std::optional<CustSaleInfoData>> CustTotalModel::getCustSaleInfo(qint64 customerId) {
    Json query = Json::object();
    query["tp_id"] = customerId;
    buildCommonParams(query);
    co_return co_await servicecall::data<CustSaleInfoEntity>(QStringLiteral("report/cust_sale/info"), query);
}

QCoro::Task<QList<CustSaleHistoryData>> CustTotalModel::getCustSaleHistory(int page, int pageSize, qint64 customerId) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["tp_id"] = customerId;
    buildCommonParams(query);
    const std::optional<QList<CustSaleHistoryData>> answer =
        co_await servicecall::data<CustSaleHistoryEntity>(QStringLiteral("report/cust_sale/history"), query);
    co_return answer.value_or(QList<CustSaleHistoryData>());
}

QCoro::Task<QList<CustomerTrendData>> CustTotalModel::trendList(QString dateType) {
    Json query = Json::object();
    query["date_type"] = dateType.toStdString();
    const std::optional<QList<CustomerTrendData>> answer =
        co_await servicecall::data<CustomerTrendEntity>(QStringLiteral("home/block/cust_trend"), query);
    co_return answer.value_or(QList<CustomerTrendData>());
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
    const std::optional<QList<CustomerTrendDetailData>> answer =
        co_await servicecall::data<CustomerTrendDetailEntity>(QStringLiteral("report/customer/list"), query);
    co_return answer.value_or(QList<CustomerTrendDetailData>());
}
