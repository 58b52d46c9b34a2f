#include "model/partner/supplier_info_model.h"

#include "model/config/firm.h"
#include "model/partner/partner_record.h"
#include "model/config/tp_model.h"
#include "network/dio_utils.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <cmath>

namespace {
constexpr double kMaxIniPayable = 999999999.0;
}

QCoro::Task<QStringList> SupplierInfoModel::loadSupplierInfo(std::optional<SupplierData> given) {
    co_return co_await PartnerRecord::takeRecord(*this, std::move(given));
}

QCoro::Task<std::optional<SupplierData>> SupplierInfoModel::loadSupplier(qint64 id, bool *ok) {
    Json query = Json::object();
    query["page"] = 1;
    query["page_size"] = 1;
    query["id"] = id;
    QCoro::Task<std::optional<SupplierData>> load = PartnerRecord::loadById<SupplierEntity, SupplierData>(
        QStringLiteral("base/supplier/list"), query, id, ok);
    co_return co_await std::move(load);
}

void SupplierInfoModel::fillFrom(const SupplierData &r) {
    record = r;
    name = r.name;
    tel = r.tel;
    iniDebt = TypedNumber::ungrouped(roundToTotal(r.iniDebt.value_or(0.0))); // the field edits it without group marks
    comment = r.comment;
    email = r.email;
    enabled = r.status == 1;
}

QCoro::Task<QStringList> SupplierInfoModel::loadExtras(qint64 id) {
    totals = co_await TpModel::loadAccountTotal(id);
    co_await PartnerRecord::loadLabelsOnce(id, labels, labelsLoaded);
    if (!labelsLoaded)
        co_return QStringList{tt(QStringLiteral("供应商属性"))};
    co_return QStringList();
}

Json SupplierInfoModel::saveBody(std::optional<qint64> supplierId) const {
    Json body = Json::object();
    body["id"] = supplierId ? Json(*supplierId) : Json();
    body["name"] = name.toStdString();
    body["tel"] = tel.toStdString();
    body["email"] = email.toStdString();
    // The service reads the text itself, with "." as the decimal mark: the typed value goes in
    // that form whatever the firm writes ("12,5" is sent as "12.5").
    const QString debt = TypedNumber::plainText(iniDebt, true).value_or(TypedNumber::ungrouped(iniDebt.trimmed()));
    body["debt"] = iniDebt.trimmed().isEmpty() ? Json(0) : Json(debt.toStdString());
    body["discount"] = discount.isEmpty() ? Json(1) : Json(discount.toStdString());
    body["comment"] = comment.toStdString();
    body["status"] = enabled ? 1 : 0;
    QStringList ids;
    for (const CustomerLabelData &l : labels)
        if (l.id)
            ids << QString::number(*l.id);
    body["label_id_str"] = ids.join(QLatin1Char(',')).toStdString();
    return body;
}

QCoro::Task<std::optional<SupplierData>> SupplierInfoModel::saveSupplierInfo(std::optional<qint64> supplierId) {
    if (!Firm::data.modifyTp.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限修改往来单位")));
        co_return std::nullopt;
    }
    const std::optional<double> debt = TypedNumber::read(iniDebt, true);
    if (!debt) {
        Toast::show(tt(QStringLiteral("请输入正确的数值")));
        co_return std::nullopt;
    }
    if (std::fabs(*debt) > kMaxIniPayable) {
        Toast::show(tt(QStringLiteral("期初应付 金额过大，无法保存！")));
        co_return std::nullopt;
    }
    std::optional<SupplierData> saved;
    SuccessCallback<SupplierEntity> onSuccess = [&saved](const SupplierEntity &e, std::optional<qint64>) {
        if (e.data && !e.data->isEmpty())
            saved = e.data->first();
    };
    co_await DioUtils::requestNetwork<SupplierEntity>(Method::POST, QStringLiteral("base/supplier/list"), std::nullopt,
                                                      saveBody(supplierId), onSuccess);
    if (saved)
        saved->labels = PartnerRecord::joinedNames(labels);
    co_return saved;
}

bool SupplierInfoModel::showsIniDebtField() const {
    return (totals ? totals->billCount : 0) < 1 && (totals ? totals->acntCount : 0) < 1;
}

QString SupplierInfoModel::tradeText() const {
    const auto or0 = [](const QString &s) { return s.isEmpty() ? QStringLiteral("0") : s; };
    const AcntTotalData t = totals.value_or(AcntTotalData{});
    return ttArgs(QStringLiteral("交易%s单%s\n付款%s笔%s"),
                  {toIntStr(t.billCount, {.def = QStringLiteral("0")}), or0(roundToCurrency(t.billTotal)),
                   toIntStr(t.acntCount, {.def = QStringLiteral("0")}), or0(roundToCurrency(-t.acntTotal))});
}

void SupplierInfoModel::resetForNext() {
    name.clear();
    tel.clear();
    iniDebt.clear();
    discount.clear();
    comment.clear();
}
