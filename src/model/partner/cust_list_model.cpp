#include "model/partner/cust_list_model.h"

#include "model/config/firm.h"
#include "model/partner/partner_record.h"
#include "network/dio_utils.h"
#include "util/id_text.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "util/toast.h"

CustListModel::CustListModel(QObject *parent) : QObject(parent) {
    const auto add = [this](const char *title, const char *tips, const char *key) {
        m_sort.sortList.append(SortEntry{tt(QString::fromUtf8(title)), tt(QString::fromUtf8(tips)), QString::fromUtf8(key)});
    };
    add("创建时间", "按创建客户资料时间排序", "create_time");
    add("欠款", "根据客户累计欠款多少排序", "debt");
    add("最近交易", "据最近一次成时间排序, 可发现客户流失趋势", "recent_time");
    add("活跃度", "按客户交易频次排序", "activity");
    add("销售金额", "根据客户累计消费金额排序", "total");
    add("销售笔数", "根据客户累计消费的次数, 或订单数排序", "bill_count");
    add("生日", "排序后,可对接近过生的客户做促销", "birthday");
    add("客户", "按客户名称的拼音码排序", "name");
    m_sort.readStored(QString::fromLatin1(kSortPref));
}

CustListModel::Json CustListModel::listQuery(int page, int pageSize, const QString &searchStr,
                                             const LoadArgs &args) const {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    m_sort.putSortKey(query, args.gridSortField, args.gridSortAsc);
    if (args.labelId && *args.labelId != 0)
        query["label_id"] = *args.labelId;
    if (!searchStr.isEmpty())
        query["q"] = searchStr.toStdString();
    if (shopSource)
        query["source"] = *shopSource;
    if (shopDeal)
        query["deal"] = true;
    const CustomerListDrawerData &f = *drawerData;
    const auto text = [&query](const char *key, const QString &v) {
        if (!v.isEmpty())
            query[key] = v.toStdString();
    };
    text("min_debt", f.minDebt);
    text("max_debt", f.maxDebt);
    text("min_total", f.minTotal);
    text("max_total", f.maxTotal);
    text("min_discount", f.minDiscount);
    text("max_discount", f.maxDiscount);
    text("min_bill_count", f.minBillCount);
    text("max_bill_count", f.maxBillCount);
    text("min_recent_days", f.minRecentDays);
    text("max_recent_days", f.maxRecentDays);
    if (f.status < 2)
        query["status"] = f.status;
    if (!f.levelList.isEmpty())
        query["level_list"] = joinedIds(f.levelList).toStdString();
    if (!f.labelList.isEmpty())
        query["label_list"] = joinedIds(f.labelList).toStdString();
    if (f.begDate)
        query["min_date"] = timeToDate(f.begDate).toStdString();
    if (f.endDate)
        query["max_date"] = timeToDate(f.endDate).toStdString();
    if (f.begBirthday)
        query["min_birthday"] = birthdayToStr(f.begBirthday).toStdString();
    if (f.endBirthday)
        query["max_birthday"] = birthdayToStr(f.endBirthday).toStdString();
    if (args.status)
        query["status"] = *args.status;
    return query;
}

QCoro::Task<QList<CustomerData>> CustListModel::loadCustomerList(int page, int pageSize, QString searchStr,
                                                                 LoadArgs args) {
    const Json query = listQuery(page, pageSize, searchStr, args);
    QCoro::Task<QList<CustomerData>> load =
        PartnerRecord::loadList<CustomerEntity, CustomerData>(QStringLiteral("base/customer/list"), query);
    co_return co_await std::move(load);
}

QCoro::Task<bool> CustListModel::deleteCust(QList<qint64> ids) {
    if (!Firm::data.modifyTp.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限删除往来单位")));
        co_return false;
    }
    if (ids.isEmpty())
        co_return false;
    co_return co_await deletePartnerList(std::move(ids));
}

QCoro::Task<bool> deletePartnerList(QList<qint64> ids) {
    if (!Firm::data.modifyTp.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限删除往来单位")));
        co_return false;
    }
    nlohmann::ordered_json idList = nlohmann::ordered_json::array();
    for (qint64 id : ids)
        idList.push_back(id);
    bool done = false;
    SuccessCallback<nlohmann::ordered_json> onSuccess = [&done](const nlohmann::ordered_json &, std::optional<qint64>) {
        done = true;
    };
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["id_list"] = std::move(idList);
    co_await DioUtils::requestNetwork<nlohmann::ordered_json>(Method::DELETE, QStringLiteral("base/tp/list"),
                                                              nlohmann::ordered_json::object(), std::move(body), onSuccess);
    co_return done;
}

#include "moc_cust_list_model.cpp"
