#include "json/json_value.h"
#include "model/config/owner_model.h"

#include "model/config/firm.h"
#include "model/report/report_model.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/screen_work.h"
#include "util/toast.h"

namespace {
const QString ownerPath = QStringLiteral("base/owner/list");
constexpr ScreenWork::Slot kOwnerSave{"ownerSave"};

} // namespace

QCoro::Task<QList<OwnerData>> OwnerModel::loadPage(int page, int pageSize, QString q) {
    OwnerListQuery query;
    query.page = page;
    query.pageSize = pageSize;
    query.q = std::move(q);
    co_return co_await loadList(std::move(query));
}

QCoro::Task<QList<OwnerData>> OwnerModel::loadList(OwnerListQuery q) {
    Json query = Json::object();
    query["page"] = q.page;
    query["page_size"] = q.pageSize;
    if (q.id)
        query["id"] = *q.id;
    if (!q.q.isEmpty())
        query["q"] = q.q.toStdString();
    const std::optional<QList<OwnerData>> answer = co_await servicecall::data<OwnerEntity>(ownerPath, query);
    co_return answer.value_or(QList<OwnerData>());
}

QCoro::Task<QList<PerformanceData>> OwnerModel::performanceList(std::optional<QDateTime> start,
                                                                std::optional<QDateTime> end, QString sortField,
                                                                PerformanceQuery options) {
    Json query = Json::object();
    if (start && start->isValid())
        query["start_time"] = ReportModel::queryDateTime(*start).toStdString();
    if (end && end->isValid())
        query["end_time"] = ReportModel::queryDateTime(*end).toStdString();
    if (options.ownerId)
        query["owner_id"] = *options.ownerId;
    query[options.sortASC ? "asc" : "desc"] = sortField.toStdString();
    const std::optional<QList<PerformanceData>> answer =
        co_await servicecall::data<PerformanceEntity>(QStringLiteral("report/performance/list"), query);
    co_return answer.value_or(QList<PerformanceData>());
}

QCoro::Task<bool> OwnerModel::deleteData(qint64 id) {
    Json body = Json::object();
    body["id"] = id;
    co_return co_await servicecall::done(Method::DELETE, ownerPath, std::nullopt, body);
}

QCoro::Task<SaveAnswer<OwnerData>> OwnerModel::saveOwnerInfo(QString name, SaveOwnerOptions options) {
    // A second press while the first salesman is sent sends nothing.
    const ScreenWork::Busy busy = sharedWrites().once(kOwnerSave);
    if (!busy)
        co_return {};
    if (name.isEmpty()) {
        Toast::show(tt(QStringLiteral("业务员名称不能为空!")));
        co_return {};
    }
    Json body = Json::object();
    body["id"] = jsonOrNull(options.id);
    body["name"] = name.toStdString();
    body["tel"] = options.tel.toStdString();
    // An edited salesperson stays in his own shop.
    if (options.id && options.shopId)
        body["shop_id"] = *options.shopId;
    else
        body["shop_id"] = Firm::defaultOwner ? jsonOrNull(Firm::defaultOwner->shopId) : Json(nullptr);
    body["status"] = options.status ? 1 : 0;
    SaveAnswer<OwnerData> result;
    SuccessCallback<OwnerEntity> onSuccess = [&result](const OwnerEntity &e, std::optional<qint64>) {
        result.accepted = true;
        if (e.data && !e.data->isEmpty())
            result.record = e.data->first();
    };
    co_await DioUtils::requestNetwork<OwnerEntity>(Method::POST, ownerPath, std::nullopt, body, onSuccess);
    co_return result;
}

QCoro::Task<QList<UserData>> OwnerModel::loadUserList() {
    const std::optional<QList<UserData>> answer =
        co_await servicecall::data<UserEntity>(QStringLiteral("base/owner/user_list"), Json::object());
    co_return answer.value_or(QList<UserData>());
}

QCoro::Task<QList<UserData>> OwnerModel::updatePushMsg(qint64 userId, bool pushMsg, bool *accepted) {
    Json body = Json::object();
    body["user_id"] = userId;
    body["push_msg"] = pushMsg;
    QList<UserData> result;
    if (accepted)
        *accepted = false;
    SuccessCallback<UserEntity> onSuccess = [&result, accepted](const UserEntity &e, std::optional<qint64>) {
        result = e.data.value_or(QList<UserData>());
        if (accepted)
            *accepted = true;
    };
    co_await DioUtils::requestNetwork<UserEntity>(Method::PUT, QStringLiteral("base/owner/user/push/msg"), std::nullopt,
                                                  body, onSuccess);
    co_return result;
}

Json OwnerModel::userInfoBody(const OwnerSaveInfo &i) {
    Json b = Json::object();
    b["id"] = jsonOrNull(i.id);
    b["shop_id"] = jsonOrNull(i.shopId);
    b["name"] = i.name.toStdString();
    b["code"] = i.code.toStdString();
    b["tel"] = i.tel.toStdString();
    b["admin"] = i.admin;
    b["login"] = i.login;
    b["view_cost_price"] = i.viewCostPrice;
    b["modify_sale_price"] = i.modifySalePrice;
    b["modify_bill"] = i.modifyBill;
    b["view_other_bill"] = i.viewOtherBill;
    b["module_list"] = i.moduleList.toStdString();
    b["block_list"] = i.blockList.toStdString();
    b["attr_list"] = i.attrList.toStdString();
    b["tp_label_list"] = i.tpLabelList.toStdString();
    b["spl_label_list"] = i.splLabelList.toStdString();
    b["whse_list"] = i.whseList.toStdString();
    b["shop_list"] = i.shopList.toStdString();
    b["user_id"] = jsonOrNull(i.userId);
    b["delete_bill"] = i.deleteBill;
    b["receipt_bill"] = i.receiptBill;
    b["place_bill"] = i.placeBill;
    b["modify_template"] = i.modifyTemplate;
    b["modify_goods"] = i.modifyGoods;
    b["modify_tp"] = i.modifyTp;
    b["excel_import"] = i.excelImport;
    b["excel_export"] = i.excelExport;
    return b;
}

QCoro::Task<bool> OwnerModel::saveUserInfo(OwnerSaveInfo info) {
    bool ok = false;
    std::optional<QString> refusal;
    SuccessCallback<Json> onSuccess = [&ok](const Json &, std::optional<qint64>) { ok = true; };
    ErrorCallback<Json> onErr = [&refusal](std::optional<qint64>, std::optional<QString> message,
                                           const std::optional<Json> &) { refusal = message.value_or(QString()); };
    co_await DioUtils::requestNetwork<Json>(Method::POST, ownerPath, std::nullopt, userInfoBody(info), onSuccess, onErr);
    if (refusal && DialogHooks::showTips) {
        TipsRequest tips{*refusal};
        co_await DialogHooks::showTips(std::move(tips));
    }
    co_return ok;
}
