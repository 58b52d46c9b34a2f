#include "model/supplier_list_model.h"

#include "network/dio_utils.h"
#include "util/language.h"
#include "util/sp_util.h"

SupplierListModel::SupplierListModel() {
    const auto add = [this](const char *title, const char *tips, const char *key) {
        sortList.append(SortEntry{tt(title), tt(tips), QString::fromUtf8(key)});
    };
    add("创建时间", "按创建供应商资料时间排序", "create_time");
    add("应付款", "根据对供应商累计应付款排序", "debt");
    add("最近交易", "据最近一次成时间排序", "recent_time");
    add("交易金额", "根据对供应商累计交易金额排序", "total");
    add("交易笔数", "根据对供应商累计交易次数, 或订单数排序", "bill_count");
    if (const auto stored = SpUtil::getObject(QStringLiteral("splListQuery")); stored && stored->is_object()) {
        const auto index = stored->find("sort_index");
        if (index != stored->end() && index->is_number_integer())
            sortIndex = index->get<int>();
        const auto asc = stored->find("sort_asc");
        if (asc != stored->end() && asc->is_boolean())
            sortAsc = asc->get<bool>();
    }
    // An index outside the menu counts as the first entry.
    if (sortIndex < 0 || sortIndex >= sortList.size())
        sortIndex = 0;
}

nlohmann::ordered_json SupplierListModel::listQuery(int page, const LoadArgs &args) {
    if (args.pageSize)
        pageSize = *args.pageSize;
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    if (args.searchStr)
        query["q"] = args.searchStr->toStdString();
    if (!args.gridSortField || !args.gridSortAsc)
        query[sortAsc ? "asc" : "desc"] = sortList.at(sortIndex).key.toStdString();
    else
        query[*args.gridSortAsc ? "asc" : "desc"] = args.gridSortField->toStdString();
    if (args.id)
        query["id"] = *args.id;
    if (args.labelId && *args.labelId != 0)
        query["label_id"] = *args.labelId;
    return query;
}

QCoro::Task<QList<SupplierData>> SupplierListModel::loadList(int page, LoadArgs args) {
    const Json query = listQuery(page, args);
    QList<SupplierData> result;
    SuccessCallback<SupplierEntity> onSuccess = [&result](const SupplierEntity &answer, std::optional<qint64>) {
        if (answer.data)
            result = *answer.data;
    };
    co_await DioUtils::requestNetwork<SupplierEntity>(Method::GET, QStringLiteral("base/supplier/list"), query,
                                                      std::nullopt, onSuccess);
    co_return result;
}
