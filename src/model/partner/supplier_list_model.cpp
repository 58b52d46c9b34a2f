#include "model/partner/supplier_list_model.h"

#include "model/partner/cust_list_model.h"
#include "model/partner/partner_record.h"
#include "network/dio_utils.h"
#include "util/language.h"

SupplierListModel::SupplierListModel(QObject *parent) : QObject(parent) {
    const auto add = [this](const char *title, const char *tips, const char *key) {
        m_sort.sortList.append(SortEntry{tt(title), tt(tips), QString::fromUtf8(key)});
    };
    add("创建时间", "按创建供应商资料时间排序", "create_time");
    add("应付款", "根据对供应商累计应付款排序", "debt");
    add("最近交易", "据最近一次成时间排序", "recent_time");
    add("交易金额", "根据对供应商累计交易金额排序", "total");
    add("交易笔数", "根据对供应商累计交易次数, 或订单数排序", "bill_count");
    m_sort.readStored(QString::fromLatin1(kSortPref));
}

nlohmann::ordered_json SupplierListModel::listQuery(int page, const LoadArgs &args) {
    if (args.pageSize)
        pageSize = *args.pageSize;
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    if (args.searchStr)
        query["q"] = args.searchStr->toStdString();
    m_sort.putSortKey(query, args.gridSortField, args.gridSortAsc);
    if (args.id)
        query["id"] = *args.id;
    if (args.labelId && *args.labelId != 0)
        query["label_id"] = *args.labelId;
    return query;
}

QCoro::Task<QList<SupplierData>> SupplierListModel::loadList(int page, LoadArgs args) {
    const Json query = listQuery(page, args);
    QCoro::Task<QList<SupplierData>> load =
        PartnerRecord::loadList<SupplierEntity, SupplierData>(QStringLiteral("base/supplier/list"), query);
    co_return co_await std::move(load);
}

QCoro::Task<bool> SupplierListModel::deleteSupplier(QList<qint64> ids) {
    co_return co_await deletePartnerList(std::move(ids));
}

#include "moc_supplier_list_model.cpp"
