#include "model/bill/bill_form_rules.h"

#include "entity/bill/bt.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_status.h"
#include "json/json_value.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <cmath>

namespace BillFormRules {

using Json = nlohmann::ordered_json;

std::optional<qint64> itemBillId(const BillListItem &item)
{
    if (item.id.is_number_integer())
        return item.id.get<qint64>();
    if (item.id.is_number_float()) {
        const double v = item.id.get<double>();
        if (std::isfinite(v) && v == std::floor(v))
            return qint64(v);
        return std::nullopt;
    }
    if (item.id.is_string()) {
        bool ok = false;
        const qint64 v = QString::fromStdString(item.id.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return v;
    }
    return std::nullopt;
}

QList<BillListItem> billListFromJson(const Json &list)
{
    QList<BillListItem> out;
    if (!list.is_array())
        return out;
    for (const Json &row : list) {
        if (!row.is_object())
            continue;
        const auto type = jsonBillType(row, "typeId");
        if (!type)
            continue;
        out.append(BillListItem{row.contains("id") ? row["id"] : Json(nullptr), *type});
    }
    return out;
}

int billListPosition(const QList<BillListItem> &list, qint64 billId)
{
    for (int i = 0; i < list.size(); ++i)
        if (itemBillId(list[i]) == billId)
            return i;
    return -1;
}

BillMove nextBill(const QList<BillListItem> &list, qint64 billId)
{
    const int at = billListPosition(list, billId);
    if (at < int(list.size()) - 1)
        return {list[at + 1], QString()};
    return {std::nullopt, tt("已经是列表最后一张单据了")};
}

BillMove previousBill(const QList<BillListItem> &list, qint64 billId)
{
    const int at = billListPosition(list, billId);
    if (at < 1)
        return {std::nullopt, tt("已经是列表第一张单据了")};
    return {list[at - 1], QString()};
}

AfterSave afterSave(bool isSaved, bool isDeleted, std::optional<qint64> formBillId)
{
    AfterSave out;
    if (isSaved) {
        if (formBillId && *formBillId != 0) {
            out.closeTab = true;
            out.savedCallback = 1;
        } else {
            out.showChoice = true;
        }
    } else if (isDeleted) {
        out.closeTab = true;
        out.savedCallback = 2;
    }
    return out;
}

SaveChoice saveChoice(int answer)
{
    switch (answer) {
    case 1: return SaveChoice::View;
    case 2: return SaveChoice::Print;
    case 3: return SaveChoice::Continue;
    case 4: return SaveChoice::BillCentre;
    case 5: return SaveChoice::Exit;
    default: return SaveChoice::None;
    }
}

bool offerPrint(qint64 printBillControl, qint64 savedStatus) { return printBillControl == 0 || savedStatus > 0; }

bool mayOpenBillSettings(const OrderedMap<qint64, ModuleData> &modules)
{
    const ModuleData *module = modules.find(kBillSettingsModule);
    return !module || module->power.value_or(false);
}

QString billDateLabel(BillType typeId) { return tt(isOrderBill(typeId) ? "交货日期" : "业务日期"); }

QString billNumberText(const QString &code) { return QStringLiteral("(") + code + QStringLiteral(")"); }

std::optional<QString> changedBillCode(const QString &current, const std::optional<QString> &entered)
{
    if (!entered || *entered == current)
        return std::nullopt;
    return entered;
}

QString exportTitle(const BillConfigData *config, const QString &code)
{
    return (config ? config->typeName.value_or(QString()) : QString()) + code;
}

bool hasSecondGrid(BillType typeId) { return typeId == BillType::Production || (billTypeIn(typeId, {BillType::Payment, BillType::Receipt, BillType::Expense, BillType::OtherIncome})); }

QString addressText(const CustomerAddressData &address)
{
    const QString linkman = address.linkman.value_or(QString());
    const QString tel = address.tel.value_or(QString());
    const QString where = address.address.value_or(QString());
    if (linkman.isEmpty() && tel.isEmpty() && where.isEmpty())
        return QString();
    return linkman + QStringLiteral(" ") + tel + QStringLiteral("\n") + where;
}

bool addressPanelTakesInput(qint64 status) { return status <= 1; }

bool shippingPanelShown(bool editBeforeSend, const QString &value) { return editBeforeSend || !value.isEmpty(); }

QString invoiceText(std::optional<qint64> invoice)
{
    if (!invoice)
        return QString();
    if (*invoice == 0)
        return tt("未开票");
    if (*invoice == 1)
        return tt("已开票");
    return tt("无需票");
}

QStringList invoiceChoices()
{
    return {tt("未开票") + QStringLiteral("    "), tt("已开票") + QStringLiteral("    "), tt("无需票")};
}

QList<FooterItem> goodsBillFooter(BillType typeId, const BillConfigData *config)
{
    QList<FooterItem> out;
    if (!config || !isGoodsBill(typeId))
        return out;
    const bool trade = billTypeIn(typeId, {BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder});
    const bool sales = isSalesSide(typeId);
    const bool withExpenses = billTypeIn(typeId, {BillType::Purchase, BillType::PurchaseReturn, BillType::Sale, BillType::SaleReturn});
    const auto add = [&out](bool when, FooterItem item) {
        if (when)
            out.append(item);
    };
    add(config->showAttach, FooterItem::Attach);
    add(trade && config->showDiscount, FooterItem::Discount);
    add(withExpenses && config->showExpenses, FooterItem::Expense);
    add(trade && config->showOther, FooterItem::Total);
    add(trade && config->showPay, FooterItem::Cash);
    add(typeId == BillType::Production && config->showPay, FooterItem::ServiceCash);
    add(sales && config->showSend, FooterItem::Address);
    add(trade && config->showSend, FooterItem::Courier);
    add(trade && config->showSend, FooterItem::Delivery);
    add(trade && config->showPay, FooterItem::Invoice);
    add(config->showOther, FooterItem::OtherInfo);
    return out;
}

namespace {
// The deal total has more decimals than the unit of the rounding keeps.
bool billFormRoundFits(double cartTotal, qint64 billRound) { return digitLen(cartTotal) + billRound >= 0; }
} // namespace

RoundButton saleRoundButton(double cartTotal, double autoBillRound, qint64 billRound, qint64 status)
{
    if (autoBillRound != 0)
        return {true, tt("取消抹零")};
    if (billRound < 0 && status == 0 && cartTotal != 0 && billFormRoundFits(cartTotal, billRound))
        return {true, tt("抹零")};
    return {};
}

RoundButton purchaseRoundButton(double cartTotal, double autoBillRound, qint64 billRound, qint64 status)
{
    if (autoBillRound != 0)
        return {true, tt("取消抹零")};
    if (status == 0 && cartTotal != 0 && billFormRoundFits(cartTotal, billRound))
        return {true, tt("抹零")};
    return {};
}

RoundPress saleRoundPress(double autoBillRound, qint64 billRound)
{
    if (autoBillRound != 0)
        return {billRound < 1 ? RoundPress::Cancel : RoundPress::Tips, 0};
    return {RoundPress::Append, int(std::llabs(billRound)) - 1};
}

RoundPress purchaseRoundPress(double autoBillRound, qint64 billRound)
{
    if (autoBillRound != 0)
        return {RoundPress::Cancel, 0};
    return {RoundPress::Append, billRound > 0 ? int(3 - billRound) : int(std::llabs(billRound)) - 1};
}

QString billDiscountText(double discount, const QString &promoteTips, const QString &discountTips)
{
    QString text;
    if (discount != 1)
        text += ttArgs(QStringLiteral("折扣率%s,"), {roundToDiscount(discount)});
    if (!promoteTips.isEmpty())
        text += promoteTips + QStringLiteral(",");
    return text + discountTips;
}

bool discountItemShown(qint64 status, const QString &text) { return status == 0 || !text.isEmpty(); }

bool mayDiscount(BillType typeId, bool modifySalePrice) { return modifySalePrice || typeId != BillType::Sale; }

bool hidesAmount(BillType typeId, bool viewCostPrice)
{
    return !viewCostPrice && billTypeIn(typeId, {BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder, BillType::Transfer, BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::Production, BillType::CostAdjust, BillType::OtherStockIn});
}

QList<HistoryRow> billHistoryRows(const BM &bill)
{
    QList<HistoryRow> rows;
    const QString colon = QStringLiteral("：");
    if (bill.id != 0)
        rows.append({HistoryRow::Text, tt("制单人") + colon + bill.makerName});
    if (bill.id != 0 && !bill.createTime.isEmpty())
        rows.append({HistoryRow::CreateTime, tt("创建时间") + QStringLiteral(":")});
    const QString posted = BS::getActionName(bill.typeId, 1);
    if (!bill.accountName.isEmpty())
        rows.append({HistoryRow::Text, posted + QStringLiteral(" ") + tt("人") + colon + bill.accountName});
    if (!bill.accountTime.isEmpty())
        rows.append({HistoryRow::Text,
                     posted + QStringLiteral(" ") + tt("时间") + colon + timeStrToDateTime(bill.accountTime)});
    const QString shipped = BS::getActionName(bill.typeId, 2);
    if (!bill.sendTime.isEmpty()) {
        rows.append({HistoryRow::Text, shipped + QStringLiteral(" ") + tt("人") + colon + bill.sendName});
        rows.append({HistoryRow::Text,
                     shipped + QStringLiteral(" ") + tt("时间") + colon + timeStrToDateTime(bill.sendTime)});
    }
    if (bill.printCount != 0)
        rows.append({HistoryRow::Text, tt("打印次数") + colon + QString::number(bill.printCount)});
    return rows;
}

Badge billBadge(qint64 status, qint64 source, BillType typeId, const QColor &primary)
{
    return {BS::getText(typeId, source, status), BS::stateColor(status, source, primary)};
}

} // namespace BillFormRules
