#pragma once

// The plainest calls of the models: one whose only answer is whether it was done, and those of
// which only the envelope's data, or the answer as it came, is wanted. A failure shows the
// service's message, as any call without its own error handling does.

#include "network/dio_utils.h"

#include <QString>
#include <optional>

namespace servicecall {

using Json = nlohmann::ordered_json;

// True once the service accepted the call.
inline QCoro::Task<bool> done(Method method, QString path, std::optional<Json> query, std::optional<Json> body) {
    bool ok = false;
    SuccessCallback<Json> onSuccess = [&ok](const Json &, std::optional<qint64>) { ok = true; };
    co_await DioUtils::requestNetwork<Json>(method, std::move(path), std::move(query), std::move(body), onSuccess);
    co_return ok;
}

// The data of the answer; empty when the call failed. The query goes in the address, whatever
// the method.
template <class Entity>
QCoro::Task<decltype(Entity::data)> data(QString path, std::optional<Json> query, Method method = Method::GET) {
    decltype(Entity::data) out;
    SuccessCallback<Entity> onSuccess = [&out](const Entity &answer, std::optional<qint64>) { out = answer.data; };
    co_await DioUtils::requestNetwork<Entity>(method, std::move(path), std::move(query), std::nullopt, onSuccess);
    co_return out;
}

// The rows of a list answer; none when the call failed.
template <class Entity, class Rows = typename decltype(Entity::data)::value_type>
QCoro::Task<Rows> rows(QString path, std::optional<Json> query, Method method = Method::GET) {
    const std::optional<Rows> answer = co_await data<Entity>(std::move(path), std::move(query), method);
    co_return answer.value_or(Rows());
}

// The whole answer; none when the call failed.
inline QCoro::Task<std::optional<Json>> answer(QString path, std::optional<Json> query) {
    std::optional<Json> out;
    SuccessCallback<Json> onSuccess = [&out](const Json &whole, std::optional<qint64>) { out = whole; };
    co_await DioUtils::requestNetwork<Json>(Method::GET, std::move(path), std::move(query), std::nullopt, onSuccess);
    co_return out;
}

} // namespace servicecall
