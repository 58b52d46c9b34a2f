#include "model/goods/goods_class_model.h"

#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"

namespace {
const QString kListPath = QStringLiteral("base/goods_class/list");

QCoro::Task<std::optional<GoodsClassEntity>> getClasses(Json query) {
    std::optional<GoodsClassEntity> answer;
    SuccessCallback<GoodsClassEntity> onSuccess = [&answer](const GoodsClassEntity &e, std::optional<qint64>) {
        answer = e;
    };
    co_await DioUtils::requestNetwork<GoodsClassEntity>(Method::GET, kListPath, query, std::nullopt, onSuccess);
    co_return answer;
}
} // namespace

QCoro::Task<QList<GoodsClassData>> GoodsClassModel::loadList(std::optional<qint64> parId) {
    Json query = Json::object();
    if (parId)
        query["par_id"] = *parId;
    const std::optional<GoodsClassEntity> answer = co_await getClasses(query);
    QList<GoodsClassData> list;
    if (answer && answer->data)
        list = *answer->data;
    co_return list;
}

QCoro::Task<QList<GoodsClassData>> GoodsClassModel::loadItemList(qint64 parId, std::optional<int> page, int pageSize) {
    Json query = Json::object();
    query["par_id"] = parId;
    if (page) {
        query["page"] = *page;
        query["page_size"] = pageSize;
    }
    const std::optional<GoodsClassEntity> answer = co_await getClasses(query);
    QList<GoodsClassData> list;
    if (answer && answer->data)
        list = *answer->data;
    co_return list;
}

QCoro::Task<std::optional<GoodsClassData>> GoodsClassModel::addClass(qint64 parId, QString name,
                                                                     std::optional<qint64> currId) {
    Json body = Json::object();
    body["par_id"] = parId;
    body["curr_id"] = currId ? Json(*currId) : Json();
    body["name"] = name.toStdString();
    body["ret_value"] = true;
    std::optional<GoodsClassData> added;
    SuccessCallback<GoodsClassEntity> onSuccess = [&added](const GoodsClassEntity &e, std::optional<qint64>) {
        if (e.data && !e.data->isEmpty())
            added = e.data->first();
    };
    std::optional<QString> refusal;
    ErrorCallback<GoodsClassEntity> onErr = [&refusal](std::optional<qint64>, std::optional<QString> message,
                                                       const std::optional<GoodsClassEntity> &) {
        refusal = message.value_or(QString());
    };
    co_await DioUtils::requestNetwork<GoodsClassEntity>(Method::POST, kListPath, std::nullopt, body, onSuccess, onErr);
    if (refusal) {
        TipsRequest tips;
        tips.content = *refusal;
        // Not awaited: the caller goes on while the message is shown.
        DialogHooks::showTips(tips);
    }
    co_return added;
}

QCoro::Task<bool> GoodsClassModel::editClass(qint64 id, QString name) {
    Json body = Json::object();
    body["id"] = id;
    body["name"] = name.toStdString();
    co_return co_await servicecall::done(Method::PUT, kListPath, std::nullopt, body);
}

QCoro::Task<QString> GoodsClassModel::delClass(qint64 id) {
    Json body = Json::object();
    body["id"] = id;
    bool deleted = false;
    QString error;
    SuccessCallback<Json> onSuccess = [&deleted](const Json &, std::optional<qint64>) { deleted = true; };
    ErrorCallback<Json> onErr = [&error](std::optional<qint64>, std::optional<QString> message, const std::optional<Json> &) {
        error = message.value_or(QString());
    };
    co_await DioUtils::requestNetwork<Json>(Method::DELETE, kListPath, std::nullopt, body, onSuccess, onErr);
    if (!deleted && error.isEmpty())
        error = tt(QStringLiteral("删除失败！"));
    co_return error;
}

QCoro::Task<std::optional<GoodsClassData>> GoodsClassModel::getClass(qint64 id) {
    Json query = Json::object();
    query["id"] = id;
    const std::optional<GoodsClassEntity> answer = co_await getClasses(query);
    std::optional<GoodsClassData> found;
    if (answer && answer->data && !answer->data->isEmpty())
        found = answer->data->first();
    co_return found;
}

QCoro::Task<bool> GoodsClassModel::topClass(qint64 id, qint64 parId) {
    Json body = Json::object();
    body["id"] = id;
    body["par_id"] = parId;
    co_return co_await servicecall::done(Method::POST, QStringLiteral("base/goods_class/top"), std::nullopt, body);
}
