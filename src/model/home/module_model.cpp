#include "model/home/module_model.h"

#include "model/config/firm.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/language.h"

QString ModuleModel::shownName(const ModuleData &module) {
    const qint64 id = module.id.value_or(0);
    if (id == 105 && Firm::config && Firm::config->colorTypeName)
        return *Firm::config->colorTypeName;
    if (id == 106 && Firm::config && Firm::config->sizeTypeName)
        return *Firm::config->sizeTypeName;
    return Language::trans(module.rawName);
}

QCoro::Task<ModuleMap> ModuleModel::loadModuleList(bool *ok) {
    ModuleMap map;
    bool received = false;
    Json query = Json::object();
    query["trade_id"] = Firm::data.tradeId ? Json(*Firm::data.tradeId) : Json(nullptr);
    SuccessCallback<ModuleEntity> onSuccess = [&](const ModuleEntity &answer, std::optional<qint64>) {
        received = true;
        for (ModuleData m : answer.data.value_or(QList<ModuleData>())) {
            m.name = shownName(m);
            map.insert(m.id.value_or(0), std::move(m));
        }
    };
    co_await DioUtils::requestNetwork<ModuleEntity>(Method::GET, QStringLiteral("sys/module/list"), query,
                                                    std::nullopt, onSuccess);
    if (ok)
        *ok = received;
    co_return map;
}

QCoro::Task<QList<RoleData>> ModuleModel::loadRoleList() {
    QList<RoleData> list;
    SuccessCallback<RoleEntity> onSuccess = [&list](const RoleEntity &answer, std::optional<qint64>) {
        for (RoleData r : answer.data.value_or(QList<RoleData>())) {
            r.name = Language::trans(r.rawName);
            list.append(std::move(r));
        }
    };
    co_await DioUtils::requestNetwork<RoleEntity>(Method::GET, QStringLiteral("sys/module/role"), Json::object(),
                                                  std::nullopt, onSuccess);
    co_return list;
}

QCoro::Task<bool> ModuleModel::moveToOften(qint64 moduleId, bool often) {
    Json body = Json::object();
    body["module_id"] = moduleId;
    body["often"] = often;
    co_return co_await servicecall::done(Method::POST, QStringLiteral("sys/module/to_often"), std::nullopt, body);
}

QCoro::Task<bool> ModuleModel::saveOftenModule(QList<qint64> moduleIds) {
    Json ids = Json::array();
    for (qint64 id : moduleIds)
        ids.push_back(id);
    Json body = Json::object();
    body["module_id_list"] = std::move(ids);
    co_return co_await servicecall::done(Method::POST, QStringLiteral("sys/module/often"), std::nullopt, body);
}
