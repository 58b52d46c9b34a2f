#include "model/tp_model.h"

#include "network/dio_utils.h"

QCoro::Task<QList<TpData>> TpModel::loadTopList(qint64 tpType) {
    auto list = std::make_shared<QList<TpData>>();
    SuccessCallback<TpEntity> onSuccess = [list](const TpEntity &answer, std::optional<qint64>) {
        *list = answer.data.value_or(QList<TpData>());
    };
    Json query{{"type", tpType}};
    co_await DioUtils::requestNetwork<TpEntity>(Method::GET, QStringLiteral("base/tp/top"), query, std::nullopt,
                                                onSuccess);
    QList<TpData> out = *list;
    co_return out;
}

QCoro::Task<bool> TpModel::setTopTp(qint64 id) {
    auto ok = std::make_shared<bool>(false);
    SuccessCallback<Json> onSuccess = [ok](const Json &, std::optional<qint64>) { *ok = true; };
    Json body{{"id", id}};
    co_await DioUtils::requestNetwork<Json>(Method::PUT, QStringLiteral("base/tp/top"), std::nullopt, body, onSuccess);
    const bool out = *ok;
    co_return out;
}

QCoro::Task<std::optional<qint64>> TpModel::removeTopTp(qint64 id) {
    auto result = std::make_shared<std::optional<qint64>>();
    SuccessCallback<Json> onSuccess = [result](const Json &answer, std::optional<qint64>) {
        if (answer.is_object()) {
            const auto it = answer.find("data");
            if (it != answer.end() && it->is_number_integer())
                *result = it->get<qint64>();
        }
    };
    Json query{{"id", id}};
    co_await DioUtils::requestNetwork<Json>(Method::DELETE, QStringLiteral("base/tp/top"), query, std::nullopt,
                                            onSuccess);
    std::optional<qint64> out = *result;
    co_return out;
}

QCoro::Task<std::optional<QList<TpData>>> TpModel::searchList(int page, int pageSize, QString q, qint64 tpType) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    if (!q.isEmpty())
        query["q"] = q.toStdString();
    query["type"] = tpType;
    auto received = std::make_shared<std::optional<QList<TpData>>>();
    SuccessCallback<TpEntity> onSuccess = [received](const TpEntity &answer, std::optional<qint64>) {
        *received = answer.data.value_or(QList<TpData>());
    };
    co_await DioUtils::requestNetwork<TpEntity>(Method::GET, QStringLiteral("base/tp/list"), query, std::nullopt,
                                                onSuccess);
    std::optional<QList<TpData>> out = *received;
    co_return out;
}
