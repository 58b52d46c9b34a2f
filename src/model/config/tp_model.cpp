#include "model/config/tp_model.h"
#include "model/report/report_model.h"

#include "entity/base/id_entity.h"
#include "model/config/firm.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/id_text.h"
#include "util/language.h"
#include "util/pub_function.h"

namespace {
const QString kTpModelList = QStringLiteral("base/tp/list");

QString tpModelTextOf(const Json &row, const char *key) {
    if (!row.is_object())
        return {};
    const auto it = row.find(key);
    if (it == row.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

QString tpModelMarked(QString text, const QString &word) {
    if (word.isEmpty())
        return text;
    return text.replace(word, QStringLiteral("┋") + word + QStringLiteral("┋"));
}
} // namespace

QCoro::Task<QList<TpData>> TpModel::loadTopList(std::optional<qint64> tpType) {
    Json query = Json::object();
    query["type"] = tpType ? Json(*tpType) : Json();
    co_return co_await servicecall::rows<TpEntity>(QStringLiteral("base/tp/top"), query);
}

QCoro::Task<bool> TpModel::setTopTp(qint64 id) {
    // The id goes in the query, as for the unpin.
    const Json query{{"id", id}};
    co_return co_await servicecall::done(Method::PUT, QStringLiteral("base/tp/top"), query, std::nullopt);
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

QCoro::Task<std::optional<TpData>> TpModel::loadTp(qint64 id) {
    Json query = Json::object();
    query["page"] = 1;
    query["page_size"] = 1;
    query["id"] = id;
    const QList<TpData> rows = co_await servicecall::rows<TpEntity>(kTpModelList, query);
    if (rows.isEmpty())
        co_return std::nullopt;
    co_return rows.first();
}

QCoro::Task<QList<TpData>> TpModel::loadPageList(int page, int pageSize, QString q, QList<qint64> typeList) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["q"] = q.toStdString();
    query["type_list"] = typeList.isEmpty() ? Json::array() : Json(joinedIds(typeList).toStdString());
    const std::optional<QList<TpData>> answer = co_await servicecall::data<TpEntity>(kTpModelList, query);
    co_return answer.value_or(QList<TpData>());
}

QCoro::Task<std::optional<qint64>> TpModel::addTp(QString name) {
    Json body = Json::object();
    body["name"] = name.toStdString();
    body["tel"] = "";
    body["tp_type"] = 1;
    // No level carries the configured default: the service picks one.
    body["level_id"] = Firm::defaultPriceLevel && Firm::defaultPriceLevel->id ? Json(*Firm::defaultPriceLevel->id) : Json();
    std::optional<qint64> id;
    SuccessCallback<IdEntity> onSuccess = [&id](const IdEntity &answer, std::optional<qint64>) {
        if (answer.data)
            id = answer.data->id;
    };
    co_await DioUtils::requestNetwork<IdEntity>(Method::POST, kTpModelList, std::nullopt, body, onSuccess);
    co_return id;
}

QCoro::Task<bool> TpModel::updateTp(QString email, qint64 id) {
    Json body = Json::object();
    body["id"] = id;
    body["name"] = nullptr;
    body["tel"] = nullptr;
    body["email"] = email.toStdString();
    co_return co_await servicecall::done(Method::PUT, kTpModelList, std::nullopt, body);
}

QCoro::Task<QString> TpModel::updateTpEmail(qint64 id, QString name) {
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("%s资料没有填写电子邮箱，是否立即输入？"), {name});
    if (!co_await DialogHooks::showConfirm(ask))
        co_return QString();
    InputRequest input;
    input.title = tt(QStringLiteral("请输入客户电子邮箱"));
    input.initial = QString();
    input.maxLength = 100;
    const std::optional<QString> email = co_await DialogHooks::showInput(input);
    if (!email || email->isEmpty())
        co_return QString();
    // Not awaited: the address is used at once; a failed update is the client's toast.
    updateTp(*email, id);
    co_return *email;
}

QString TpModel::mergeRowText(const Json &row, const QString &searchWord) {
    const QString tel = tpModelMarked(tpModelTextOf(row, "tel"), searchWord);
    const QString name = tpModelMarked(tpModelTextOf(row, "name"), searchWord);
    return QStringLiteral("‡") + tt(QStringLiteral("电话")) + QStringLiteral("：‡") + tel + QStringLiteral("\n‡") +
           tt(QStringLiteral("客户")) + QStringLiteral("：‡") + name;
}

QString TpModel::debtText(const Json &row) {
    const auto it = row.is_object() ? row.find("debt") : row.end();
    if (it == row.end() || it->is_null())
        return {};
    double debt = 0;
    if (it->is_number())
        debt = it->get<double>();
    else if (it->is_string())
        debt = QString::fromStdString(it->get<std::string>()).toDouble();
    if (debt == 0)
        return {};
    return tt(QStringLiteral("欠款")) + QStringLiteral("：") + roundToTotal(debt);
}

QCoro::Task<std::optional<Json>> TpModel::mergeTpSelect(QString name) {
    RecordPickRequest pick;
    pick.title = tt(QStringLiteral("客户资料"));
    pick.apiPath = QStringLiteral("base/customer/list");
    pick.pageSize = 20;
    pick.recentKey = QStringLiteral("SearchCustomer");
    pick.recentCount = 9;
    pick.rowText = &TpModel::mergeRowText;
    pick.rowTrailing = &TpModel::debtText;
    std::optional<Json> chosen = co_await DialogHooks::pickRecord(pick);
    if (!chosen)
        co_return std::nullopt;
    WarningConfirmRequest ask;
    ask.title = tt(QStringLiteral("客户资料合并"));
    ask.content = ttArgs(QStringLiteral("确认将┋【%s】的资料删除？┋\n同时将其资料和业务数据并入到‡【%s】‡？\n此操作不可逆，请谨慎进行！"),
                         {name, tpModelTextOf(*chosen, "name")});
    ask.confirm = tt(QStringLiteral("确定"));
    if (!co_await DialogHooks::confirmWarning(ask))
        co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<bool> TpModel::mergeTp(qint64 srcId, qint64 dstId) {
    if (srcId == dstId) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("合并客户相同！无需合并。"));
        co_await DialogHooks::showTips(tips);
        co_return false;
    }
    Json body = Json::object();
    body["src_id"] = srcId;
    body["dst_id"] = dstId;
    co_return co_await servicecall::done(Method::POST, QStringLiteral("base/tp/merge"), std::nullopt, body);
}

QCoro::Task<std::optional<AcntTotalData>> TpModel::loadAccountTotal(qint64 tpId, std::optional<QList<qint64>> typeIdList) {
    Json query = Json::object();
    query["tp_id"] = tpId;
    if (typeIdList)
        query["type_id_list"] = joinedIds(*typeIdList).toStdString();
    co_return co_await servicecall::data<AcntTotalEntity>(QStringLiteral("report/account/total"), query);
}

QCoro::Task<QList<TpAcntBillData>> TpModel::loadAccountBill(qint64 tpId, qint64 cashOrPay,
                                                            std::optional<QDateTime> endTime,
                                                            std::optional<QDateTime> startTime) {
    const auto stamp = [](const QDateTime &t) { return ReportModel::queryDateTime(t).toStdString(); };
    Json query = Json::object();
    query["tp_id"] = tpId;
    query["cash_or_pay"] = cashOrPay;
    if (startTime)
        query["start_time"] = stamp(*startTime);
    if (endTime)
        query["end_time"] = stamp(*endTime);
    const std::optional<QList<TpAcntBillData>> answer =
        co_await servicecall::data<TpAcntBillEntity>(QStringLiteral("report/account/bill"), query);
    co_return answer.value_or(QList<TpAcntBillData>());
}

QCoro::Task<qint64> TpModel::getPoints(qint64 tpId) {
    qint64 points = 0;
    SuccessCallback<Json> onSuccess = [&points](const Json &answer, std::optional<qint64>) {
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        if (data == answer.end() || !data->is_object())
            return;
        const auto it = data->find("total_points");
        if (it != data->end() && it->is_number())
            points = it->is_number_integer() ? it->get<qint64>() : qint64(it->get<double>());
    };
    Json query = Json::object();
    query["tp_id"] = tpId;
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("mall/points/total"), query, std::nullopt,
                                            onSuccess);
    co_return points;
}

QCoro::Task<std::optional<Json>> TpModel::searchBindTp(QString tel) {
    std::optional<Json> found;
    SuccessCallback<Json> onSuccess = [&found](const Json &answer, std::optional<qint64>) {
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        if (data != answer.end() && data->is_object())
            found = *data;
    };
    Json query = Json::object();
    query["tel"] = tel.toStdString();
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("mina/apply/search"), query, std::nullopt,
                                            onSuccess);
    co_return found;
}
