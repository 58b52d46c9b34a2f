#include "model/stock/warehouse_model.h"

#include "model/config/firm.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/screen_work.h"
#include "util/toast.h"

namespace {
constexpr ScreenWork::Slot kWhseSave{"whseSave"};
const QString whsePath = QStringLiteral("base/warehouse/list");
}

QCoro::Task<QList<WhseData>> WarehouseModel::loadList(WarehouseListQuery query) {
    Json param = Json::object();
    param["page"] = query.page;
    param["page_size"] = query.pageSize;
    if (query.id)
        param["id"] = *query.id;
    if (!query.q.isEmpty())
        param["q"] = query.q.toStdString();
    if (query.skipPower)
        param["skip_power"] = true;
    const std::optional<QList<WhseData>> answer = co_await servicecall::data<WhseEntity>(whsePath, param);
    co_return answer.value_or(QList<WhseData>());
}

QCoro::Task<void> WarehouseModel::reloadFirmList() {
    const quint64 session = Firm::generation();
    WarehouseListQuery query;
    query.pageSize = 1000;
    QList<WhseData> list = co_await loadList(query);
    if (session == Firm::generation())
        Firm::warehouseList = std::move(list);
}

QCoro::Task<bool> WarehouseModel::deleteData(qint64 id) {
    Json body = Json::object();
    body["id_list"] = Json::array({id});
    bool ok = false;
    std::optional<QString> refusal;
    SuccessCallback<Json> onSuccess = [&ok](const Json &, std::optional<qint64>) { ok = true; };
    ErrorCallback<Json> onErr = [&refusal](std::optional<qint64>, std::optional<QString> message,
                                           const std::optional<Json> &) { refusal = message.value_or(QString()); };
    co_await DioUtils::requestNetwork<Json>(Method::DELETE, whsePath, std::nullopt, body, onSuccess, onErr);
    if (ok) {
        reloadFirmList();
        co_return true;
    }
    if (refusal && DialogHooks::showTips) {
        TipsRequest tips{*refusal};
        co_await DialogHooks::showTips(std::move(tips));
    }
    co_return false;
}

QCoro::Task<SaveAnswer<WhseData>> WarehouseModel::saveWhseInfo(QString name, WhseSaveOptions options) {
    // Held from the duplicate question on: a second press asks and sends nothing.
    const ScreenWork::Busy busy = sharedWrites().once(kWhseSave);
    if (!busy)
        co_return {};
    if (name.isEmpty()) {
        Toast::show(tt(QStringLiteral("仓库名称不能为空!")));
        co_return {};
    }
    if (hasDuplicate(name, options.id)) {
        ConfirmRequest ask{tt(QStringLiteral("已经存在相同名称的仓库，确认继续保存吗？"))};
        const bool go = DialogHooks::showConfirm ? co_await DialogHooks::showConfirm(std::move(ask)) : false;
        if (!go)
            co_return {};
    }
    Json body = Json::object();
    body["id"] = options.id ? Json(*options.id) : Json(nullptr);
    body["name"] = name.toStdString();
    body["tel"] = options.tel.toStdString();
    body["status"] = options.status ? 1 : 0;
    body["address"] = options.address.toStdString();
    SaveAnswer<WhseData> result;
    SuccessCallback<WhseEntity> onSuccess = [&result](const WhseEntity &e, std::optional<qint64>) {
        result.accepted = true;
        if (e.data && !e.data->isEmpty())
            result.record = e.data->first();
    };
    co_await DioUtils::requestNetwork<WhseEntity>(Method::POST, whsePath, std::nullopt, body, onSuccess);
    if (result.accepted)
        reloadFirmList();
    co_return result;
}

bool WarehouseModel::hasDuplicate(const QString &name, std::optional<qint64> id) {
    for (const WhseData &w : Firm::warehouseList)
        if (w.name == name && w.id != id)
            return true;
    return false;
}

std::optional<QString> WarehouseModel::deleteGuard(qint64 id, const QString &name) {
    if (Firm::defaultWarehouse && Firm::defaultWarehouse->id == id)
        return ttArgs(QStringLiteral("系统设置模块中，指定了【%s】为默认仓库，不能删除，你可以先调整系统设置中的默认仓库，再删除"),
                      {name});
    return std::nullopt;
}
