#include "service_call.h"

#include <QCoroTask>

namespace testenv {

nlohmann::ordered_json callService(Method method, const QString &path, std::optional<nlohmann::ordered_json> query,
                                   std::optional<nlohmann::ordered_json> body) {
    using Json = nlohmann::ordered_json;
    Json out;
    QCoro::waitFor(DioUtils::requestNetwork<Json>(
        method, path, std::move(query), std::move(body), [&out](const Json &d, std::optional<qint64>) { out = d; },
        [&out](std::optional<qint64> c, std::optional<QString> msg, const std::optional<Json> &d) {
            out = d.value_or(Json{{"retCode", c ? Json(*c) : Json()}});
            if (msg)
                out["msg"] = msg->toStdString();
        }));
    return out;
}

} // namespace testenv
