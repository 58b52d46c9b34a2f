#include "model/email_model.h"

#include "network/dio_utils.h"

QCoro::Task<EmailCheck> EmailModel::verifyEmail(QString address) {
    auto check = std::make_shared<EmailCheck>();
    Json query = Json::object();
    query["email"] = address.toStdString();
    SuccessCallback<Json> onSuccess = [check](const Json &answer, std::optional<qint64>) {
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        if (data != answer.end() && data->is_object()) {
            const auto v = data->find("valid");
            check->valid = v != data->end() && v->is_boolean() && v->get<bool>();
        }
    };
    ErrorCallback<Json> onErr = [check](std::optional<qint64>, std::optional<QString> message, const std::optional<Json> &) {
        check->error = message.value_or(QString());
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("sys/login/verify_email"), query, std::nullopt,
                                            onSuccess, onErr);
    EmailCheck out = *check;
    co_return out;
}
