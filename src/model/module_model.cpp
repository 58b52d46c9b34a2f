#include "model/module_model.h"

#include "model/firm.h"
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
