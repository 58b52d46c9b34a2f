#include "model/std_model.h"

#include "model/config/firm.h"
#include "model/service_call.h"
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
    const std::optional<QList<AttrData>> answer =
        co_await servicecall::data<AttrEntity>(QStringLiteral("base/std/attr"), query);
    co_return answer.value_or(QList<AttrData>());
}

QCoro::Task<QList<SkuGroupData>> StdModel::loadColorGroupList(qint64 typeId) {
    Json query = Json::object();
    query["type_id"] = typeId;
    query["trade_id"] = tradeOf();
    const std::optional<QList<SkuGroupData>> answer =
        co_await servicecall::data<SkuGroupEntity>(QStringLiteral("base/std/sku_group"), query);
    co_return answer.value_or(QList<SkuGroupData>());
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
