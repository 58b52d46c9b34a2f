#include "model/config/bill_config_model.h"

#include "entity/bill/bill_type.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/language.h"

#include <algorithm>
#include <initializer_list>

bool BillConfigModel::isGoodsBill(BillType t) { return ::isGoodsBill(t); }
bool BillConfigModel::isThreeState(BillType t) { return billTypeIn(t, {BillType::PurchaseOrder, BillType::Sale, BillType::SaleOrder, BillType::SaleReturn}); }
bool BillConfigModel::showsPartnerBalance(BillType t) { return billTypeIn(t, {BillType::Payment, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder, BillType::Receipt, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder}); }
bool BillConfigModel::hasDiscount(BillType t) { return billTypeIn(t, {BillType::Receipt, BillType::Payment, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}); }
bool BillConfigModel::isPurchaseOrSale(BillType t) { return billTypeIn(t, {BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}); }
bool BillConfigModel::isSale(BillType t) { return isSalesSide(t); }

QStringList BillConfigModel::statusParts(const QString &statusName) {
    QStringList out;
    for (const QString &part : statusName.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            out << part;
    return out;
}

QString BillConfigModel::normaliseStatusName(const QString &typed) {
    QString text = typed;
    text.replace(QStringLiteral("，"), QStringLiteral(","));
    return statusParts(text).join(QLatin1Char(','));
}

int BillConfigModel::stateCount(BillType typeId) { return isThreeState(typeId) ? 3 : 2; }

std::optional<QString> BillConfigModel::check(const BillConfigData &r) {
    const BillType type = r.typeId.value_or(BillType::Opening);
    const QString name = r.typeName.value_or(QString());
    if (statusParts(r.statusName).size() != stateCount(type))
        return ttArgs(stateCount(type) == 3 ? QStringLiteral("%s的流程命名不能为空，且必须为3个")
                                            : QStringLiteral("%s的流程命名不能为空，且必须为2个"),
                      {name});
    if (r.prefix.value_or(QString()).size() > 10)
        return tt(QStringLiteral("编号前缀不能超过10个字符长度"));
    if (name.size() > 50)
        return tt(QStringLiteral("单据类型名称不能超过50个字符长度"));
    return std::nullopt;
}

QString BillConfigModel::previewNumber(const BillConfigData &r, const QDate &day) {
    return r.prefix.value_or(QString()) + day.toString(QStringLiteral("MMdd")) +
           QString::number(r.maxNumber.value_or(0)).rightJustified(5, QLatin1Char('0'));
}

QList<BillConfigModel::SwitchRow> BillConfigModel::switchRows(BillType t) {
    QList<SwitchRow> rows;
    if (isGoodsBill(t)) {
        rows.append({QStringLiteral("多仓库出入库\n┋开启一张单子同时录入多个仓库及出入库明细┋"), &BillConfigData::multiStock, true});
        rows.append({QStringLiteral("明细中显示带换算关系的规格名称"), &BillConfigData::showRateSpec, true});
    }
    if (showsPartnerBalance(t))
        rows.append({QStringLiteral("显示往来欠款及调单栏"), &BillConfigData::showDebt, false});
    if (hasDiscount(t))
        rows.append({QStringLiteral("显示打折优惠功能"), &BillConfigData::showDiscount, false});
    if (isPurchaseOrSale(t)) {
        rows.append({QStringLiteral("显示收支费用功能"), &BillConfigData::showExpenses, false});
        rows.append({QStringLiteral("显示收付款功能"), &BillConfigData::showPay, false});
    }
    if (isSale(t))
        rows.append({QStringLiteral("显示发货功能"), &BillConfigData::showSend, false});
    rows.append({QStringLiteral("显示附件功能"), &BillConfigData::showAttach, false});
    rows.append({QStringLiteral("底部显示其它信息"), &BillConfigData::showOther, false});
    return rows;
}

Json BillConfigModel::saveBody(const BillConfigData &r) {
    const auto text = [](const std::optional<QString> &v) { return v ? Json(v->toStdString()) : Json(nullptr); };
    Json body = Json::object();
    body["type_id"] = r.typeId ? Json(billTypeNumber(*r.typeId)) : Json(nullptr);
    // A record that came without a serial sends none, so the service keeps its own.
    body["max_number"] = r.maxNumber ? Json(*r.maxNumber) : Json(nullptr);
    body["prefix"] = r.prefix.value_or(QString()).toStdString();
    body["type_name"] = text(r.typeName);
    body["short_name"] = text(r.shortName);
    body["status_name"] = r.statusName.toStdString();
    body["show_debt"] = r.showDebt;
    body["show_discount"] = r.showDiscount;
    body["show_expenses"] = r.showExpenses;
    body["show_pay"] = r.showPay;
    body["show_send"] = r.showSend;
    body["show_attach"] = r.showAttach;
    body["show_other"] = r.showOther;
    body["multi_stock"] = r.multiStock;
    body["show_rate_spec"] = r.showRateSpec;
    return body;
}

QCoro::Task<bool> BillConfigModel::saveBillConfig(BillConfigData record) {
    co_return co_await servicecall::done(Method::POST, QStringLiteral("other/config/bill"), std::nullopt,
                                         saveBody(record));
}
