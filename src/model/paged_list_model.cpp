#include "model/paged_list_model.h"

#include "network/dio_utils.h"

namespace {
const Json &dataOf(const Json &answer) {
    static const Json none;
    if (!answer.is_object())
        return none;
    const auto it = answer.find("data");
    return it == answer.end() ? none : *it;
}

Json baseQuery(const std::optional<Json> &params) {
    return params && params->is_object() ? *params : Json::object();
}
} // namespace

QCoro::Task<QList<Json>> PagedListModel::loadPage(QString path, std::optional<Json> params, int page, int pageSize,
                                                  QString q) {
    Json query = baseQuery(params);
    query["page"] = page;
    query["page_size"] = pageSize;
    if (!q.isEmpty())
        query["q"] = q.toStdString();
    auto received = std::make_shared<QList<Json>>();
    SuccessCallback<Json> onSuccess = [received](const Json &answer, std::optional<qint64>) {
        const Json &data = dataOf(answer);
        if (data.is_array())
            for (const Json &row : data)
                if (row.is_object())
                    received->append(row);
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, path, query, std::nullopt, onSuccess);
    QList<Json> out = *received;
    co_return out;
}

QCoro::Task<std::optional<Json>> PagedListModel::loadOne(QString path, std::optional<Json> params, QString idKey,
                                                         qint64 id) {
    Json query = baseQuery(params);
    query[idKey.toStdString()] = id;
    query["page"] = 1;
    query["page_size"] = 1;
    auto found = std::make_shared<std::optional<Json>>();
    SuccessCallback<Json> onSuccess = [found](const Json &answer, std::optional<qint64>) {
        const Json &data = dataOf(answer);
        if (data.is_array() && !data.empty() && data[0].is_object())
            *found = data[0];
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, path, query, std::nullopt, onSuccess);
    std::optional<Json> out = *found;
    co_return out;
}
