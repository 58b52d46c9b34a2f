#include "model/std_model.h"

#include "model/firm.h"
#include "network/dio_utils.h"

namespace {
Json tradeOf() { return Firm::data.tradeId ? Json(*Firm::data.tradeId) : Json(); }
} // namespace

QCoro::Task<QList<AttrData>> StdModel::loadAttrList(int page, QString q, qint64 typeId, int pageSize) {
    Json query = Json::object();
    query["type_id"] = typeId;
    query["page"] = page;
    query["page_size"] = pageSize;
    query["trade_id"] = tradeOf();
    if (!q.isEmpty())
        query["q"] = q.toStdString();
    QList<AttrData> list;
    SuccessCallback<AttrEntity> onSuccess = [&list](const AttrEntity &e, std::optional<qint64>) {
        list = e.data.value_or(QList<AttrData>());
    };
    co_await DioUtils::requestNetwork<AttrEntity>(Method::GET, QStringLiteral("base/std/attr"), query, std::nullopt,
                                                  onSuccess);
    co_return list;
}

QCoro::Task<QList<SkuGroupData>> StdModel::loadColorGroupList(qint64 typeId) {
    Json query = Json::object();
    query["type_id"] = typeId;
    query["trade_id"] = tradeOf();
    QList<SkuGroupData> list;
    SuccessCallback<SkuGroupEntity> onSuccess = [&list](const SkuGroupEntity &e, std::optional<qint64>) {
        list = e.data.value_or(QList<SkuGroupData>());
    };
    co_await DioUtils::requestNetwork<SkuGroupEntity>(Method::GET, QStringLiteral("base/std/sku_group"), query,
                                                      std::nullopt, onSuccess);
    co_return list;
}

QCoro::Task<QList<Json>> StdModel::toSku(qint64 skuType, QList<qint64> stdIdList, bool *ok) {
    Json ids = Json::array();
    for (qint64 id : std::as_const(stdIdList))
        ids.push_back(id);
    Json body = Json::object();
    body["sku_type"] = skuType;
    body["std_list"] = std::move(ids);
    QList<Json> list;
    bool received = false;
    SuccessCallback<Json> onSuccess = [&list, &received](const Json &answer, std::optional<qint64>) {
        received = true;
        const auto it = answer.is_object() ? answer.find("data") : answer.end();
        if (it == answer.end() || !it->is_array())
            return;
        for (const Json &item : *it)
            if (item.is_object())
                list.append(item);
    };
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("base/std/to_sku"), std::nullopt, body,
                                            onSuccess);
    if (ok)
        *ok = received;
    co_return list;
}
