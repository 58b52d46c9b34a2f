#include "model/goods/unit_model.h"

#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/screen_work.h"
#include "util/toast.h"

namespace {
const QString kUnitList = QStringLiteral("base/unit/list");
constexpr ScreenWork::Slot kSpecAppend{"specAppend"};

Json idsJson(const QList<qint64> &ids) {
    Json out = Json::array();
    for (qint64 id : ids)
        out.push_back(id);
    return out;
}

QCoro::Task<std::optional<GoodsUseUnitData>> goodsUse(QString path, Json query) {
    const SuccessCallback<GoodsUseUnitEntity> noCallback;
    const std::optional<GoodsUseUnitEntity> answer =
        co_await DioUtils::requestData<GoodsUseUnitEntity>(Method::GET, path, noCallback, std::move(query));
    std::optional<GoodsUseUnitData> out;
    if (answer && answer->data)
        out = *answer->data;
    co_return out;
}
} // namespace

QCoro::Task<QList<UnitData>> UnitModel::loadList(int page, UnitListQuery query) {
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = query.pageSize;
    if (query.unitId)
        q["id"] = *query.unitId;
    if (!query.q.isEmpty())
        q["q"] = query.q.toStdString();
    if (query.sortAsc && query.sortField)
        q[*query.sortAsc ? "asc" : "desc"] = query.sortField->toStdString();
    const std::optional<QList<UnitData>> answer = co_await servicecall::data<UnitEntity>(kUnitList, q);
    co_return answer.value_or(QList<UnitData>());
}

QCoro::Task<std::optional<UnitData>> UnitModel::searchAddUnit(QString specNames, QString unitName, QString dualName,
                                                              QString unitRates) {
    std::optional<UnitData> found;
    if (unitName.size() > 50) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("单位名称太长，不能超过50个字符"));
        co_await DialogHooks::showTips(tips);
        co_return found;
    }
    Json q = Json::object();
    q["spec_names"] = specNames.toStdString();
    q["unit_name"] = unitName.toStdString();
    q["dual_name"] = dualName.toStdString();
    q["unit_rates"] = unitRates.toStdString();
    SuccessCallback<UnitEntity> onSuccess = [&found](const UnitEntity &e, std::optional<qint64>) {
        if (e.data && !e.data->isEmpty())
            found = e.data->first();
    };
    co_await DioUtils::requestNetwork<UnitEntity>(Method::GET, QStringLiteral("base/unit/search_add_unit"), q,
                                                  std::nullopt, onSuccess);
    co_return found;
}

QCoro::Task<QList<SpecData>> UnitModel::specList(qint64 unitId, bool *ok) {
    QList<SpecData> list;
    bool answered = false;
    SuccessCallback<SpecEntity> onSuccess = [&list, &answered](const SpecEntity &e, std::optional<qint64>) {
        list = e.data.value_or(QList<SpecData>());
        answered = true;
    };
    Json query = Json::object();
    query["unit_id"] = unitId;
    co_await DioUtils::requestNetwork<SpecEntity>(Method::GET, QStringLiteral("base/unit/spec_list"), query,
                                                  std::nullopt, onSuccess);
    if (ok)
        *ok = answered;
    co_return list;
}

QCoro::Task<std::optional<Json>> UnitModel::appendSpec(QString specName, qint64 unitId, double specRate) {
    // Held per unit and spec name: the same spec sent again while the first is unanswered
    // sends nothing, another spec (a bill's next line) goes on.
    const ScreenWork::Busy busy =
        sharedWrites().once({kSpecAppend, QString::number(unitId) + QLatin1Char(':') + specName});
    if (!busy)
        co_return std::nullopt;
    Json body = Json::object();
    body["spec_name"] = specName.toStdString();
    body["spec_rate"] = specRate;
    body["unit_id"] = unitId;
    std::optional<Json> added;
    SuccessCallback<Json> onSuccess = [&added](const Json &answer, std::optional<qint64>) {
        const auto it = answer.is_object() ? answer.find("data") : answer.end();
        if (it != answer.end() && it->is_object())
            added = *it;
    };
    ErrorCallback<Json> onErr = [](std::optional<qint64>, std::optional<QString> message, const std::optional<Json> &) {
        Toast::show(message);
    };
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("base/unit/append_spec"), std::nullopt, body,
                                            onSuccess, onErr);
    co_return added;
}

Json UnitModel::specLines(const QList<UnitDataSpecList> &specList, qint64 unitType) {
    const bool sorted = unitType == 2 || unitType == 3;
    Json lines = Json::array();
    for (int i = 0; i < specList.size(); ++i) {
        const UnitDataSpecList &spec = specList[i];
        Json line = Json::object();
        line["id"] = spec.id && *spec.id != 0 ? Json(*spec.id) : Json();
        line["name"] = spec.name.toStdString();
        line["rate"] = spec.unitRate;
        if (sorted)
            line["sort_id"] = i + 1;
        lines.push_back(std::move(line));
    }
    return lines;
}

QCoro::Task<std::optional<UnitData>> UnitModel::saveUnit(InfoAction action, std::optional<qint64> baseUnitId,
                                                         QString baseUnitName, QString dualName,
                                                         QList<UnitDataSpecList> specList, qint64 unitType,
                                                         QList<qint64> updateGoodsSpecIdList) {
    std::optional<UnitData> saved;
    if (baseUnitName.isEmpty()) {
        Toast::show(tt(QStringLiteral("必须输入单位名称")));
        co_return saved;
    }
    Json body = Json::object();
    body["base_unit_name"] = baseUnitName.toStdString();
    body["base_unit_id"] = baseUnitId ? Json(*baseUnitId) : Json();
    body["dual_name"] = dualName.toStdString();
    body["unit_type"] = unitType;
    body["spec_list"] = specLines(specList, unitType);
    body["update_goods_spec_id_list"] = idsJson(updateGoodsSpecIdList);
    bool done = false;
    SuccessCallback<UnitEntity> onSuccess = [&saved, &done](const UnitEntity &e, std::optional<qint64>) {
        done = true;
        if (e.data && !e.data->isEmpty())
            saved = e.data->first();
    };
    std::optional<QString> refusal;
    ErrorCallback<UnitEntity> onErr = [&refusal](std::optional<qint64>, std::optional<QString> message,
                                                 const std::optional<UnitEntity> &) {
        refusal = message.value_or(QString());
    };
    co_await DioUtils::requestNetwork<UnitEntity>(action == InfoAction::ADD ? Method::POST : Method::PUT, kUnitList,
                                                  std::nullopt, body, onSuccess, onErr);
    if (refusal) {
        TipsRequest tips;
        tips.content = *refusal;
        co_await DialogHooks::showTips(tips);
    } else if (done) {
        Toast::show(tt(QStringLiteral(" 单位保存成功！")));
    }
    co_return saved;
}

QCoro::Task<bool> UnitModel::deleteUnit(QList<qint64> idList) {
    if (idList.isEmpty())
        co_return false;
    Json body = Json::object();
    body["id"] = idList.first();
    body["id_list"] = idsJson(idList);
    co_return co_await servicecall::done(Method::DELETE, kUnitList, std::nullopt, body);
}

QCoro::Task<std::optional<GoodsUseUnitData>> UnitModel::goodsUseUnit(qint64 unitId) {
    // No goods is being edited: "goods_id" goes as null (an empty value).
    Json query = Json::object();
    query["id"] = unitId;
    query["goods_id"] = nullptr;
    return goodsUse(QStringLiteral("base/unit/goods_use_unit"), query);
}

QCoro::Task<std::optional<GoodsUseUnitData>> UnitModel::goodsUseSpec(qint64 specId) {
    Json query = Json::object();
    query["spec_id"] = specId;
    query["goods_id"] = nullptr;
    return goodsUse(QStringLiteral("base/unit/goods_use_spec"), query);
}
