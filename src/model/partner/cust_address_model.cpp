#include "model/partner/cust_address_model.h"

#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/language.h"
#include "util/toast.h"

namespace {
const QString kAddressPath = QStringLiteral("base/customer/address");
constexpr qsizetype kMaxTel = 100;
constexpr qsizetype kMaxLinkman = 100;
constexpr qsizetype kMaxAddress = 250;
} // namespace

QCoro::Task<QList<CustomerAddressData>> CustAddressModel::loadAddressList(std::optional<qint64> tpId, bool *ok) {
    QList<CustomerAddressData> list;
    if (ok)
        *ok = true;
    if (!tpId)
        co_return list;
    Json query = Json::object();
    query["tp_id"] = *tpId;
    bool answered = false;
    SuccessCallback<CustomerAddressEntity> onSuccess = [&list, &answered](const CustomerAddressEntity &e,
                                                                          std::optional<qint64>) {
        list = e.data.value_or(QList<CustomerAddressData>());
        answered = true;
    };
    co_await DioUtils::requestNetwork<CustomerAddressEntity>(Method::GET, kAddressPath, query, std::nullopt, onSuccess);
    if (ok)
        *ok = answered;
    co_return list;
}

QCoro::Task<std::optional<qint64>> CustAddressModel::postAddress(CustomerAddressData address) {
    const std::optional<Json> record = CustomerAddressDataToJson(address);
    if (!record)
        co_return std::nullopt;
    Json body = Json::object();
    body["address"] = *record;
    std::optional<qint64> id;
    SuccessCallback<Json> onSuccess = [&id](const Json &answer, std::optional<qint64>) {
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        if (data == answer.end() || !data->is_object())
            return;
        const auto it = data->find("address_id");
        if (it != data->end() && it->is_number_integer())
            id = it->get<qint64>();
    };
    co_await DioUtils::requestNetwork<Json>(Method::POST, kAddressPath, std::nullopt, body, onSuccess);
    co_return id;
}

QCoro::Task<bool> CustAddressModel::delAddress(qint64 addressId) {
    Json body = Json::object();
    body["address_id"] = addressId;
    co_return co_await servicecall::done(Method::DELETE, kAddressPath, std::nullopt, body);
}

QCoro::Task<std::optional<AnalysisAddressData>> CustAddressModel::analysisAddress(QString text) {
    Json query = Json::object();
    query["address"] = text.toStdString();
    std::optional<AnalysisAddressData> found;
    SuccessCallback<AnalysisAddressEntity> onSuccess = [&found](const AnalysisAddressEntity &e, std::optional<qint64>) {
        found = e.data.value_or(AnalysisAddressData{});
    };
    ErrorCallback<AnalysisAddressEntity> onErr = [](std::optional<qint64>, std::optional<QString> message,
                                                    const std::optional<AnalysisAddressEntity> &) {
        Toast::show(message);
    };
    co_await DioUtils::requestNetwork<AnalysisAddressEntity>(Method::GET, QStringLiteral("base/cloud/address"), query,
                                                             std::nullopt, onSuccess, onErr);
    co_return found;
}

QString CustAddressModel::checkAddress(bool mayModify, const QString &linkman, const QString &tel,
                                       const QString &address) {
    if (!mayModify)
        return tt(QStringLiteral("你没有权限修改"));
    if (address.isEmpty())
        return tt(QStringLiteral("详细地址不能为空"));
    if (tel.size() > kMaxTel)
        return tt(QStringLiteral("电话输入太长"));
    if (linkman.size() > kMaxLinkman)
        return tt(QStringLiteral("收货人名称太长"));
    if (address.size() > kMaxAddress)
        return tt(QStringLiteral("详细地址文字太长"));
    return QString();
}

CustAddressModel::Filled CustAddressModel::recognised(const AnalysisAddressData &answer) {
    Filled f;
    f.linkman = answer.names.value_or(QStringList()).join(QLatin1Char(','));
    f.tel = answer.tels.value_or(QStringList()).join(QLatin1Char(','));
    f.address = answer.address.value_or(QString());
    return f;
}
