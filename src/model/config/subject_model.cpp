#include "model/config/subject_model.h"

#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/num_util.h"
#include "util/dialog_hooks.h"
#include "util/language.h"

#include <memory>

using Json = nlohmann::ordered_json;

SubjectFamily SubjectFamily::of(const QString &parCode) {
    SubjectFamily f;
    if (parCode == QLatin1String("10")) {
        f.kindName = tt(QStringLiteral("结算账户"));
        f.module = 504;
        f.amountTitle = tt(QStringLiteral("账户余额"));
        f.amountLabel = tt(QStringLiteral("余额"));
        f.openingBalances = true;
        return f;
    }
    if (parCode == QLatin1String("6003")) {
        f.kindName = tt(QStringLiteral("收入"));
        f.module = 503;
        f.amountTitle = tt(QStringLiteral("收入总额"));
        f.amountLabel = tt(QStringLiteral("总额"));
        return f;
    }
    f.kindName = tt(QStringLiteral("费用"));
    f.module = parCode == QLatin1String("6403") ? 502 : 504;
    f.amountTitle = tt(QStringLiteral("费用总额"));
    f.amountLabel = tt(QStringLiteral("总额"));
    return f;
}

SubjectIcon SubjectModel::icon(const QString &code) {
    if (code == QLatin1String("1001"))
        return {59268, 0xFFEEA300};
    if (code == QLatin1String("1002"))
        return {58938, 0xFF59B21E};
    if (code == QLatin1String("1003"))
        return {58950, 0xFF2C9CFE};
    return {58934, 0xFFA5A5A5};
}

namespace {

int amountDecimals() {
    return Firm::config ? int(Firm::config->decimalTotal.value_or(2)) : 2;
}

} // namespace

double SubjectModel::openingBalance(const QString &typed) {
    const Decimal d = TypedNumber::parse(typed);
    if (!d.isValid())
        return 0.0;
    return d.rounded(amountDecimals()).toDouble();
}

double SubjectModel::sumTotals(const QList<double> &totals) {
    Decimal sum;
    for (double t : totals) {
        const Decimal d = Decimal::fromDouble(t);
        if (d.isValid())
            sum += d;
    }
    return sum.rounded(amountDecimals()).toDouble();
}

QString SubjectModel::balanceText(double total) {
    const int n = amountDecimals();
    const Decimal d = Decimal::fromDouble(total);
    // The field edits it: the firm's decimal mark, no group marks.
    QString out = QString::number(d.isValid() ? d.rounded(n).toDouble() : 0.0, 'f', n);
    return out.replace(u'.', TypedNumber::decimalMark(firmFormat().currencyStyle));
}

QCoro::Task<QList<SubjectDataLs>> SubjectModel::getSubjectList(QString parCode, bool *ok)
{
    auto list = std::make_shared<QList<SubjectDataLs>>();
    auto answered = std::make_shared<bool>(false);
    SuccessCallback<SubjectEntity> onSuccess = [list, answered](const SubjectEntity &answer, std::optional<qint64>) {
        *answered = true;
        if (answer.data && answer.data->ls)
            *list = *answer.data->ls;
    };
    DioUtils::Json query{{"par_code", parCode.toStdString()}};
    co_await DioUtils::requestNetwork<SubjectEntity>(Method::GET, QStringLiteral("base/subject/list"), query,
                                                     std::nullopt, onSuccess);
    if (ok)
        *ok = *answered;
    QList<SubjectDataLs> out = *list;
    co_return out;
}

QCoro::Task<QList<SubjectAccountData>> SubjectModel::loadAccountList(QString parCode, AccountListQuery query) {
    auto list = std::make_shared<QList<SubjectAccountData>>();
    SuccessCallback<SubjectAccountEntity> onSuccess = [list](const SubjectAccountEntity &answer,
                                                             std::optional<qint64>) {
        if (answer.data)
            *list = *answer.data;
    };
    Json q{{"par_code", parCode.toStdString()}, {"page", query.page}, {"page_size", query.pageSize}};
    if (query.shopId != 0)
        q["shop_id"] = query.shopId;
    if (!query.searchStr.isEmpty())
        q["q"] = query.searchStr.toStdString();
    co_await DioUtils::requestNetwork<SubjectAccountEntity>(Method::GET, QStringLiteral("base/subject/account"), q,
                                                            std::nullopt, onSuccess);
    QList<SubjectAccountData> out = *list;
    co_return out;
}

QCoro::Task<QList<ShopInitAcntData>> SubjectModel::loadShopInitAccountList(std::optional<QString> code, bool *ok) {
    auto list = std::make_shared<QList<ShopInitAcntData>>();
    auto answered = std::make_shared<bool>(false);
    SuccessCallback<ShopInitAcntEntity> onSuccess = [list, answered](const ShopInitAcntEntity &answer,
                                                                     std::optional<qint64>) {
        *answered = true;
        if (answer.data)
            *list = *answer.data;
    };
    // A new account asks with a bare "code" (no value).
    Json q{{"code", code ? Json(code->toStdString()) : Json(nullptr)}};
    co_await DioUtils::requestNetwork<ShopInitAcntEntity>(Method::GET, QStringLiteral("base/subject/shop_init_acnt"),
                                                          q, std::nullopt, onSuccess);
    if (ok)
        *ok = *answered;
    const QList<ShopInitAcntData> out = *list;
    co_return out;
}

QCoro::Task<bool> SubjectModel::deleteSubject(QString code) {
    auto done = std::make_shared<bool>(false);
    auto refusal = std::make_shared<std::optional<QString>>();
    SuccessCallback<Json> onSuccess = [done](const Json &, std::optional<qint64>) { *done = true; };
    ErrorCallback<Json> onErr = [refusal](std::optional<qint64>, std::optional<QString> msg, const std::optional<Json> &) {
        *refusal = msg.value_or(QString());
    };
    Json query = Json::object();
    query["code"] = code.toStdString();
    co_await DioUtils::requestNetwork<Json>(Method::DELETE, QStringLiteral("base/subject/list"), std::move(query),
                                            std::nullopt, onSuccess, onErr);
    const bool deleted = *done;
    if (!deleted && *refusal && DialogHooks::showTips) {
        TipsRequest tips;
        tips.content = refusal->value();
        co_await DialogHooks::showTips(tips);
    }
    co_return deleted;
}

namespace {

Json initTotalsJson(const QList<ShopInitAcntData> &rows) {
    Json out = Json::array();
    for (const ShopInitAcntData &r : rows)
        out.push_back(Json{{"id", r.id ? Json(*r.id) : Json(nullptr)}, {"total", r.total}, {"name", r.name.toStdString()}});
    return out;
}

QCoro::Task<std::optional<SubjectItem>> saveSubject(Method method, QString name, Json body) {
    auto saved = std::make_shared<std::optional<SubjectItem>>();
    SuccessCallback<SubjectInfoEntity> onSuccess = [saved, name](const SubjectInfoEntity &answer,
                                                                 std::optional<qint64>) {
        SubjectItem item;
        item.name = name;
        item.code = answer.data && answer.data->code ? *answer.data->code : QString();
        *saved = item;
    };
    co_await DioUtils::requestNetwork<SubjectInfoEntity>(method, QStringLiteral("base/subject/list"), std::nullopt,
                                                         std::move(body), onSuccess);
    std::optional<SubjectItem> out = *saved;
    co_return out;
}

} // namespace

QCoro::Task<std::optional<SubjectItem>> SubjectModel::postSubject(QString name, QString parCode,
                                                                  std::optional<QList<ShopInitAcntData>> initTotals,
                                                                  std::optional<qint64> sortId) {
    Json body{{"par_code", parCode.toStdString()}, {"name", name.toStdString()}};
    if (sortId)
        body["sort_id"] = *sortId;
    if (initTotals)
        body["init_totals"] = initTotalsJson(*initTotals);
    co_return co_await saveSubject(Method::POST, name, std::move(body));
}

QCoro::Task<std::optional<SubjectItem>> SubjectModel::putSubject(QString name, QString code,
                                                                 QList<ShopInitAcntData> initTotals, qint64 sortId) {
    Json body{{"code", code.toStdString()},
              {"name", name.toStdString()},
              {"sort_id", sortId},
              {"init_totals", initTotalsJson(initTotals)}};
    co_return co_await saveSubject(Method::PUT, name, std::move(body));
}
