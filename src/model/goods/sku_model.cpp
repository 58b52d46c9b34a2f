#include "json/json_value.h"
#include "model/goods/sku_model.h"

#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/screen_work.h"

namespace {
const QString kSkuList = QStringLiteral("base/sku/list");
constexpr ScreenWork::Slot kSkuPost{"skuPost"};

} // namespace

QCoro::Task<QList<SkuGroupData>> SkuModel::loadGroupList(int page, int pageSize, qint64 typeId,
                                                         std::optional<qint64> groupId) {
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    q["type_id"] = typeId;
    if (groupId)
        q["group_id"] = *groupId;
    const std::optional<QList<SkuGroupData>> answer = co_await servicecall::data<SkuGroupEntity>(kSkuList, q);
    co_return answer.value_or(QList<SkuGroupData>());
}

QCoro::Task<Json> SkuModel::saveData(InfoAction action, std::optional<qint64> groupId, QString groupName,
                                     QList<SkuGroupDataSkuList> skuList, qint64 typeId, QString typeName) {
    Json items = Json::array();
    for (const SkuGroupDataSkuList &sku : std::as_const(skuList))
        items.push_back(Json{{"id", sku.id ? Json(*sku.id) : Json()}, {"name", sku.name.toStdString()}});
    Json body = Json::object();
    body["type_id"] = typeId;
    body["type_name"] = typeName.toStdString();
    body["group_id"] = groupId.value_or(0);
    body["group_name"] = groupName.toStdString();
    body["sku_list"] = std::move(items);
    Json result = Json::object();
    ErrorCallback<Json> onErr = [&result](std::optional<qint64> code, std::optional<QString> message,
                                          const std::optional<Json> &answer) {
        if (answer && answer->is_object()) {
            const auto it = answer->find("data");
            if (it != answer->end() && it->is_object())
                result = *it;
        }
        result["msg"] = message.value_or(QString()).toStdString();
        result["code"] = code ? Json(*code) : Json();
    };
    const SuccessCallback<Json> noSuccess;
    co_await DioUtils::requestNetwork<Json>(action == InfoAction::ADD ? Method::POST : Method::PUT, kSkuList,
                                            std::nullopt, body, noSuccess, onErr);
    co_return result;
}

QCoro::Task<void> SkuModel::deleteSkuGroup(qint64 typeId, qint64 groupId) {
    Json body = Json::object();
    body["type_id"] = typeId;
    body["group_id"] = groupId;
    std::optional<QString> refusal;
    Json data;
    ErrorCallback<Json> onErr = [&refusal, &data](std::optional<qint64>, std::optional<QString> message,
                                                  const std::optional<Json> &answer) {
        refusal = message.value_or(QString());
        if (answer && answer->is_object()) {
            const auto it = answer->find("data");
            if (it != answer->end())
                data = *it;
        }
    };
    const SuccessCallback<Json> noSuccess;
    co_await DioUtils::requestNetwork<Json>(Method::DELETE, kSkuList, std::nullopt, body, noSuccess, onErr);
    if (!refusal)
        co_return;
    const std::optional<qint64> billId = jsonInt(data, "id");
    const std::optional<BillType> billType = jsonBillType(data, "type_id");
    if (billId && billType) {
        BillRefusalRequest r;
        r.title = tt(QStringLiteral("删除失败"));
        r.message = *refusal;
        r.billId = *billId;
        r.typeId = *billType;
        co_await DialogHooks::showBillRefusal(r);
    } else {
        TipsRequest tips;
        tips.content = *refusal;
        co_await DialogHooks::showTips(tips);
    }
}

QCoro::Task<bool> SkuModel::updateSkuTypeName(qint64 typeId, QString typeName) {
    Json body = Json::object();
    body["type_id"] = typeId;
    body["type_name"] = typeName.toStdString();
    co_return co_await servicecall::done(Method::PUT, QStringLiteral("base/sku/type"), std::nullopt, body);
}

QCoro::Task<std::optional<SkuInfoData>> SkuModel::searchAddSkuName(qint64 typeId, QString skuName,
                                                                   std::optional<qint64> goodsId) {
    Json q = Json::object();
    q["type_id"] = typeId;
    q["sku_name"] = skuName.toStdString();
    q["goods_id"] = goodsId ? Json(*goodsId) : Json();
    std::optional<SkuInfoData> found;
    SuccessCallback<SkuInfoEntity> onSuccess = [&found](const SkuInfoEntity &e, std::optional<qint64>) {
        if (e.data && !e.data->isEmpty())
            found = e.data->first();
    };
    co_await DioUtils::requestNetwork<SkuInfoEntity>(Method::GET, QStringLiteral("base/sku/search_add"), q,
                                                     std::nullopt, onSuccess);
    co_return found;
}

QCoro::Task<std::optional<qint64>> SkuModel::postSingleSku(qint64 typeId, qint64 groupId, QString name) {
    // The same name sent again while the first is unanswered sends nothing; the next name of a
    // run of entries goes on.
    const ScreenWork::Busy busy =
        sharedWrites().once({kSkuPost, QStringLiteral("%1:%2:%3").arg(typeId).arg(groupId).arg(name)});
    if (!busy)
        co_return std::nullopt;
    Json body = Json::object();
    body["type_id"] = typeId;
    body["group_id"] = groupId;
    body["id"] = nullptr;
    body["name"] = name.toStdString();
    std::optional<qint64> id;
    SuccessCallback<Json> onSuccess = [&id](const Json &answer, std::optional<qint64>) {
        const auto it = answer.is_object() ? answer.find("data") : answer.end();
        if (it != answer.end())
            id = jsonInt(*it, "id");
    };
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("base/sku"), std::nullopt, body, onSuccess);
    co_return id;
}

QCoro::Task<void> SkuModel::topSku(qint64 id, qint64 typeId, qint64 groupId) {
    Json body = Json::object();
    body["id"] = id;
    body["type_id"] = typeId;
    body["group_id"] = groupId;
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("base/sku/top"), std::nullopt, body);
}
