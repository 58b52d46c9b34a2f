#include "model/bill/bill_page_rules.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"

#include <algorithm>

namespace {
int billPageTotalPlaces() { return int(firmFormat().decimalTotal.value_or(2)); }

Decimal billPageSum(const BillSubject &group)
{
    Decimal sum;
    for (const auto &item : group.itemList)
        sum += dec(item->money);
    return sum.rounded(billPageTotalPlaces());
}
} // namespace

BillBodyKind BillPageRules::bodyKind(BillType typeId)
{
    const BillType type = typeId;
    if (::isGoodsBill(type))
        return BillBodyKind::Goods;
    if (billTypeIn(type, {BillType::Receipt, BillType::Payment}))
        return BillBodyKind::Receipt;
    if (billTypeIn(type, {BillType::OtherIncome, BillType::Expense}))
        return BillBodyKind::Expense;
    if (billTypeIn(type, {BillType::AccountAdjust, BillType::AccountTransfer}))
        return BillBodyKind::Account;
    return BillBodyKind::Empty;
}

std::optional<qint64> BillPageRules::itemId(const BillListItem &item)
{
    if (item.id.is_number_integer())
        return item.id.get<qint64>();
    if (item.id.is_number())
        return qint64(item.id.get<double>());
    if (item.id.is_string())
        return QString::fromStdString(item.id.get<std::string>()).toLongLong();
    return std::nullopt;
}

int BillPageRules::positionOf(const QList<BillListItem> &list, qint64 shownId)
{
    for (int i = 0; i < list.size(); ++i)
        if (itemId(list[i]).value_or(-1) == shownId)
            return i;
    return -1;
}

BillPageStep BillPageRules::previous(const QList<BillListItem> &list, qint64 shownId)
{
    const int at = positionOf(list, shownId);
    if (at < 1)
        return {std::nullopt, tt("已经是列表第一张单据了")};
    return {list[at - 1], {}};
}

BillPageStep BillPageRules::next(const QList<BillListItem> &list, qint64 shownId)
{
    const int at = positionOf(list, shownId);
    if (at < int(list.size()) - 1)
        return {list[at + 1], {}};
    return {std::nullopt, tt("已经是列表最后一张单据了")};
}

bool BillPageRules::headChanged(const Json &now, const Json &snapshot, int images, int loadedImages)
{
    Json a = now;
    Json b = snapshot;
    if (a.is_object())
        a.erase("max_autoId");
    if (b.is_object())
        b.erase("max_autoId");
    return a.dump() != b.dump() || images != loadedImages;
}

std::optional<QStringList> BillPageRules::lineKindNames(BillType typeId, qint64 status)
{
    if (status != 0 || !billTypeIn(typeId, {BillType::Sale, BillType::SaleReturn, BillType::Purchase, BillType::PurchaseReturn}))
        return std::nullopt;
    QStringList names{shortName(typeId), tt("赠送")};
    if (typeId == BillType::Sale)
        names << tt("退换入库");
    return names;
}

bool BillPageRules::keepsLostCache(BillType typeId, qint64 status, qint64 id)
{
    return isGoodsBill(typeId) && status == 0 && id == 0;
}

QString BillPageRules::codeText(const QString &code) { return code.isEmpty() ? QStringLiteral("()  ") : code; }

QString BillPageRules::typeName(BillType typeId)
{
    const BillConfigData *config = Firm::billConfig(typeId);
    return config ? config->typeName.value_or(QString()) : QString();
}

QString BillPageRules::shortName(BillType typeId)
{
    const BillConfigData *config = Firm::billConfig(typeId);
    return config ? config->shortName.value_or(QString()) : QString();
}

// --- expense and income body ---

namespace {
bool expenseBodyIncomeSide(BillType typeId)
{
    return billTypeIn(typeId, {BillType::Receipt, BillType::Sale, BillType::PurchaseReturn, BillType::OtherIncome, BillType::SaleOrder});
}
} // namespace

QString ExpenseBodyRules::lineWord(BillType typeId) { return expenseBodyIncomeSide(typeId) ? tt("收入") : tt("费用"); }
QString ExpenseBodyRules::moneyWord(BillType typeId) { return expenseBodyIncomeSide(typeId) ? tt("收款") : tt("付款"); }

ExpenseBodyRules::PostCheck ExpenseBodyRules::postCheck(const BM &bill)
{
    const QString e = lineWord(bill.typeId);
    const QString c = moneyWord(bill.typeId);
    const bool anyAmount = std::any_of(bill.expenses.itemList.begin(), bill.expenses.itemList.end(),
                                       [](const BillSubject::Item &item) { return item->money != 0; });
    PostCheck out;
    if (!anyAmount) {
        out.tips = ttArgs(QStringLiteral("请添加与%s金额对应的%s类型再保存"), {c, e});
        return out;
    }
    // Sums compared in exact decimals at the firm's total digits: 0.1 + 0.2 equals 0.3.
    const bool differ = !(billPageSum(bill.expenses) == billPageSum(bill.cash));
    const bool hasPartner = bill.tp.id && *bill.tp.id != 0;
    if (!hasPartner && differ) {
        out.tips = ttArgs(QStringLiteral("请输入%s金额。\n\n如果没有选择往来单位，则【%s类型合计】必须和【%s金额】相等"),
                          {c, BillPageRules::shortName(bill.typeId), c});
        return out;
    }
    const QString a1 = BS::getActionName(bill.typeId, 1);
    if (differ)
        out.question = ttArgs(QStringLiteral("%s后，将更新财务收支信息，未核销金额将计入%s往来账款，\n\n确认%s吗?"),
                              {a1, bill.tp.name.value_or(QString()), a1});
    else
        out.question = ttArgs(QStringLiteral("%s后，将更新财务收支信息\n\n确认%s吗?"), {a1, a1});
    return out;
}

// --- account page ---

namespace {
SubjectAccountData *accountPageFind(QList<SubjectAccountData> &accounts, const SubjectItem &item)
{
    for (SubjectAccountData &a : accounts)
        if (a.code == item.code && a.shopId == item.linkId)
            return &a;
    return nullptr;
}
} // namespace

void AccountPageRules::preset(QList<SubjectAccountData> &accounts, const BM &bill)
{
    for (const auto &item : bill.account.itemList) {
        if (item->money == 0)
            continue;
        SubjectAccountData *account = accountPageFind(accounts, *item);
        if (!account)
            continue;
        account->inputTotal = bill.typeId == BillType::AccountTransfer
                                  ? item->money
                                  : (dec(account->total.value_or(0)) + dec(item->money)).toDouble();
    }
}

void AccountPageRules::apply(const QList<SubjectAccountData> &accounts, const QList<int> &typedZero, BM &bill)
{
    for (int i = 0; i < accounts.size(); ++i) {
        const SubjectAccountData &a = accounts[i];
        // A 0 typed into an adjustment's field sets that account to 0; an empty field and a
        // field never typed into leave the bill's line as it was.
        if (a.inputTotal == 0 && !(bill.typeId == BillType::AccountAdjust && typedZero.contains(i)))
            continue;
        BillSubject::FindAddArgs args;
        args.shopName = a.shopName;
        args.name = a.name;
        args.linkId = a.shopId;
        args.balance = a.total;
        auto line = bill.account.findAddItem(a.code, 0, args);
        line->money = bill.typeId == BillType::AccountAdjust ? (dec(a.inputTotal) - dec(line->balance)).toDouble() : a.inputTotal;
    }
    bill.account.refreshMoney();
    bill.refreshTotal();
}

QList<int> AccountPageRules::accountsOfShop(const QList<SubjectAccountData> &accounts, qint64 shopId)
{
    QList<int> out;
    for (int i = 0; i < accounts.size(); ++i)
        if (accounts[i].shopId == shopId)
            out << i;
    return out;
}

QString AccountPageRules::title(BillType typeId) { return typeId == BillType::AccountAdjust ? tt("调账处理") : tt("转账处理"); }

QString AccountPageRules::header(BillType typeId)
{
    return typeId == BillType::AccountAdjust ? tt("请输入账户调整后的金额") : tt("请输入转入转出金额，负数代表转出");
}

// --- expense and income items page ---

QStringList ExpenseItemsRules::payerTexts(BillType typeId)
{
    if (billTypeIn(typeId, {BillType::Payment, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}))
        return {tt("费用算供应商，但由我方垫付，下单后减少应付款"), tt("费用算我方，但由供应商垫付，下单后增加应付款"),
                tt("费用和供应商无关，算我方成本，不产生应付账")};
    if (billTypeIn(typeId, {BillType::Receipt, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder}))
        return {tt("费用算客户，但由我方垫付，下单后增加应收款"), tt("费用算我方，但由客户垫付，下单后减少应收款"),
                tt("费用和客户无关，算我方成本，不产生应收账")};
    return {};
}

bool ExpenseItemsRules::loadsExpenses(BillType typeId)
{
    return billTypeIn(typeId, {BillType::Sale, BillType::SaleReturn, BillType::Purchase, BillType::PurchaseReturn, BillType::Expense});
}

void ExpenseItemsRules::mergeFromBill(BillSubject &loaded, const BillSubject &billLines)
{
    for (const auto &item : loaded.itemList) {
        item->money = 0;
        item->type = 0;
        for (const auto &own : billLines.itemList) {
            if (own->code == item->code) {
                item->money = own->money;
                item->type = own->type;
                break;
            }
        }
    }
}

ExpenseItemsRules::Sort ExpenseItemsRules::storedSort()
{
    Sort out;
    const std::optional<nlohmann::ordered_json> stored = SpUtil::getObject(QStringLiteral("subjectSort"));
    if (!stored || !stored->is_object())
        return out;
    const auto idx = stored->find("sort_index");
    if (idx != stored->end() && idx->is_number_integer())
        out.index = int(idx->get<qint64>());
    const auto asc = stored->find("sort_asc");
    if (asc != stored->end() && asc->is_boolean())
        out.asc = asc->get<bool>();
    return out;
}

void ExpenseItemsRules::storeSort(Sort sort)
{
    nlohmann::ordered_json o{{"sort_index", sort.index}, {"sort_asc", sort.asc}};
    SpUtil::putObject(QStringLiteral("subjectSort"), o);
}

ExpenseItemsRules::Sort ExpenseItemsRules::choose(Sort current, int index)
{
    if (current.index == index)
        return {index, !current.asc};
    return {index, false};
}

void ExpenseItemsRules::sortItems(QList<BillSubject::Item> &items, Sort sort)
{
    auto less = [sort](const BillSubject::Item &a, const BillSubject::Item &b) {
        switch (sort.index) {
        case 0: return a->code < b->code;
        case 1: return a->name < b->name;
        default: return a->sortId.value_or(0) < b->sortId.value_or(0);
        }
    };
    std::stable_sort(items.begin(), items.end(), [&](const BillSubject::Item &a, const BillSubject::Item &b) {
        return sort.asc ? less(a, b) : less(b, a);
    });
}

int ExpenseItemsRules::firstWithMoney(const QList<BillSubject::Item> &items)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->money != 0)
            return i;
    return -1;
}
