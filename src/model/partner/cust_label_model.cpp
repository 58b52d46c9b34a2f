#include "model/partner/cust_label_model.h"

#include "json/json_value.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/screen_work.h"

namespace {
constexpr ScreenWork::Slot kPostLabel{"postLabel"};
constexpr qsizetype kMaxLabelText = 50;

// The answer's "data" when the call succeeded, else none (the client's toast was shown).
QCoro::Task<std::optional<Json>> call(Method method, QString path, std::optional<Json> query, std::optional<Json> body) {
    std::optional<Json> answer;
    SuccessCallback<Json> onSuccess = [&answer](const Json &whole, std::optional<qint64>) { answer = whole; };
    co_await DioUtils::requestNetwork<Json>(method, path, std::move(query), std::move(body), onSuccess);
    co_return answer;
}
} // namespace

QCoro::Task<QList<LabelGroupData>> CustLabelModel::loadLabelGroupList(bool *ok) {
    std::optional<LabelGroupEntity> answer;
    SuccessCallback<LabelGroupEntity> onSuccess = [&answer](const LabelGroupEntity &e, std::optional<qint64>) {
        answer = e;
    };
    co_await DioUtils::requestNetwork<LabelGroupEntity>(Method::GET, QStringLiteral("base/customer/label_group"),
                                                        Json::object(), std::nullopt, onSuccess);
    QList<LabelGroupData> groups;
    if (answer && answer->data)
        groups = *answer->data;
    if (ok)
        *ok = answer.has_value();
    co_return groups;
}

QCoro::Task<QList<CustomerLabelData>> CustLabelModel::loadCustLabel(qint64 tpId, bool *ok) {
    Json query = Json::object();
    query["tp_id"] = tpId;
    QList<CustomerLabelData> labels;
    bool answered = false;
    SuccessCallback<CustomerLabelEntity> onSuccess = [&labels, &answered](const CustomerLabelEntity &e,
                                                                          std::optional<qint64>) {
        labels = e.data.value_or(QList<CustomerLabelData>());
        answered = true;
    };
    co_await DioUtils::requestNetwork<CustomerLabelEntity>(Method::GET, QStringLiteral("base/customer/label"), query,
                                                           std::nullopt, onSuccess);
    if (ok)
        *ok = answered;
    co_return labels;
}

QCoro::Task<std::optional<Json>> CustLabelModel::postLabel(QString name, QString typeName, std::optional<qint64> id) {
    // A second press while the first label is sent sends nothing.
    const ScreenWork::Busy busy = sharedWrites().once(kPostLabel);
    if (!busy)
        co_return std::nullopt;
    if (name.size() > kMaxLabelText || typeName.size() > kMaxLabelText) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("标签文字长度不超过50个字符"));
        DialogHooks::showTips(tips);
        co_return std::nullopt;
    }
    Json body = Json::object();
    body["id"] = id ? Json(*id) : Json();
    body["name"] = name.toStdString();
    body["type_name"] = typeName.toStdString();
    std::optional<Json> answer = co_await call(Method::POST, QStringLiteral("base/customer/label"), std::nullopt, body);
    co_return answer;
}

std::optional<qint64> CustLabelModel::savedId(const std::optional<Json> &answer) {
    if (!answer || !answer->is_object())
        return std::nullopt;
    const auto data = answer->find("data");
    if (data == answer->end())
        return std::nullopt;
    if (data->is_object()) {
        return jsonInt(*data, "id");
    }
    return jsonInt(*answer, "data");
}

QCoro::Task<bool> CustLabelModel::updateTypeName(QString foreName, QString newName) {
    Json body = Json::object();
    body["fore_name"] = foreName.toStdString();
    body["new_name"] = newName.toStdString();
    const std::optional<Json> answer = co_await call(Method::POST, QStringLiteral("base/customer/label_type"),
                                                     std::nullopt, body);
    co_return answer.has_value();
}

QCoro::Task<bool> CustLabelModel::deleteLabel(qint64 id) {
    Json body = Json::object();
    body["id"] = id;
    const std::optional<Json> answer = co_await call(Method::DELETE, QStringLiteral("base/customer/label"),
                                                     std::nullopt, body);
    co_return answer.has_value();
}

QCoro::Task<std::optional<Json>> CustLabelModel::searchCustLabel(qint64 labelId) {
    Json query = Json::object();
    query["label_id"] = labelId;
    const std::optional<Json> answer = co_await call(Method::GET, QStringLiteral("base/customer/search_label"), query,
                                                     std::nullopt);
    std::optional<Json> use;
    if (answer && answer->is_object()) {
        const auto data = answer->find("data");
        if (data != answer->end() && data->is_object() && !data->empty())
            use = *data;
    }
    co_return use;
}
