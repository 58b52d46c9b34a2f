// The money lines of a bill: accounts, income and expense subjects.
#include "model/bill/bill_json_read.h"
#include "entity/bill/bill_type.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_model.h"

#include "model/config/subject_model.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/pub_function.h"

#include <QPointer>

namespace {
using Json = nlohmann::ordered_json;

using billmath::dec;
double storedTotal(const Decimal &value)
{
    const auto places = firmFormat().decimalTotal;
    return (places ? value.rounded(*places) : value).toDouble();
}

using billjson::optionalInt;
using billjson::readBool;
using billjson::readInt;
using billjson::readNumber;
using billjson::readOptionalInt;
using billjson::readText;

bool startsWith(const QString &code, const char *prefix) { return code.startsWith(QLatin1String(prefix)); }
} // namespace

// ---- SubjectItem ------------------------------------------------------------------------

Json SubjectItem::toJson() const
{
    Json j = Json::object();
    j["name"] = name.toStdString();
    j["code"] = code.toStdString();
    j["money"] = money;
    j["type"] = type;
    j["link_id"] = optionalInt(linkId);
    j["is_select"] = isSelect;
    j["comment"] = comment.toStdString();
    j["shop_name"] = shopName.toStdString();
    j["balance"] = balance;
    j["new_balance"] = newBalance;
    j["sort_id"] = optionalInt(sortId);
    return j;
}

std::optional<SubjectItem> SubjectItem::fromJson(const Json &j)
{
    if (!j.is_object())
        return std::nullopt;
    SubjectItem item;
    const bool ok = readText(j, "name", item.name) && readText(j, "code", item.code) &&
                    readNumber(j, "money", item.money, true) && readInt(j, "type", item.type) &&
                    readOptionalInt(j, "link_id", item.linkId) && readBool(j, "is_select", item.isSelect) &&
                    readText(j, "comment", item.comment) && readText(j, "shop_name", item.shopName) &&
                    readNumber(j, "balance", item.balance, false) && readNumber(j, "new_balance", item.newBalance, false) &&
                    readOptionalInt(j, "sort_id", item.sortId);
    if (!ok)
        return std::nullopt;
    return item;
}

// ---- BillSubject ------------------------------------------------------------------------

BillSubject::Item BillSubject::findAddItem(const QString &code, qint64 type, const FindAddArgs &args)
{
    for (const Item &item : std::as_const(itemList)) {
        if (item->code != code || (args.linkId && item->linkId != args.linkId))
            continue;
        if (args.money)
            item->money = *args.money;
        if (args.balance)
            item->balance = *args.balance;
        if (args.linkId)
            item->linkId = args.linkId;
        if (args.shopName)
            item->shopName = *args.shopName;
        return item;
    }
    auto item = std::make_shared<SubjectItem>();
    item->name = args.name.value_or(QString());
    item->code = code;
    item->type = type;
    item->shopName = args.shopName.value_or(QString());
    item->money = args.money.value_or(0);
    item->balance = args.balance.value_or(0);
    item->linkId = args.linkId;
    itemList.append(item);
    return item;
}

void BillSubject::setMoney(int index, double amount)
{
    if (index < 0 || index >= itemList.size())
        return;
    setItemMoney(*itemList.at(index), amount);
}

void BillSubject::setItemMoney(SubjectItem &item, double amount)
{
    item.money = amount;
    item.isSelect = amount != 0;
    refreshMoney();
}

BillSubject::Item BillSubject::firstCashItem() const
{
    for (const Item &item : itemList)
        if (item->money != 0)
            return item;
    return nullptr;
}

void BillSubject::setSelect(int index, bool select, BM *bill, double amount)
{
    if (index < 0 || index >= itemList.size() || !bill)
        return;
    Decimal open;
    if (billTypeIn(bill->typeId, {BillType::Receipt, BillType::Payment})) {
        const double owed = amount == 0 ? (bill->tpAccount ? bill->tpAccount->debt : 0) : amount;
        open = dec(owed) - dec(sumMoney);
    } else {
        open = dec(bill->finalTotal) - dec(sumMoney);
    }
    open = open - dec(bill->orderMoney) - dec(bill->getPreferential());
    SubjectItem &item = *itemList.at(index);
    if (select && !open.isZero()) {
        item.money = storedTotal(open);
        item.isSelect = true;
    } else if (!select) {
        item.money = 0;
        item.isSelect = false;
    }
    refreshMoney();
    bill->refreshTotal();
}

void BillSubject::init()
{
    for (const Item &item : std::as_const(itemList)) {
        item->money = 0;
        item->isSelect = false;
    }
    parCode.clear();
    refreshMoney();
}

void BillSubject::copyFrom(const BillSubject &other)
{
    parCode = other.parCode;
    itemList = other.itemList;
    refreshMoney();
}

void BillSubject::takePayersOf(const BillSubject &cash)
{
    itemList.clear();
    for (const auto &account : std::as_const(cash.itemList)) {
        auto payer = std::make_shared<SubjectItem>();
        payer->name = account->name;
        payer->code = account->code;
        payer->type = 2;
        itemList.append(payer);
    }
}

QCoro::Task<void> BillSubject::loadSubjectList(QString parentCode, bool *ok)
{
    // The group lives in its bill; a bill closed meanwhile is left alone.
    QPointer<BM> owner(bm);
    const bool bound = bm != nullptr;
    const QList<SubjectDataLs> subjects = co_await SubjectModel::getSubjectList(parentCode, ok);
    if (bound && !owner)
        co_return;
    parCode = parentCode;
    itemList.clear();
    for (const SubjectDataLs &s : subjects) {
        auto item = std::make_shared<SubjectItem>();
        item->code = s.code;
        item->name = s.name;
        item->sortId = s.sortId;
        item->linkId = s.linkId;
        itemList.append(item);
    }
}

void BillSubject::refreshMoney()
{
    Decimal sum;
    Decimal effect;
    QStringList parts;
    const BillType billType = bm ? bm->typeId : BillType::Opening;
    const bool sales = isSalesSide(billType);
    const bool purchase = isPurchaseSide(billType);
    NumToStrOptions places;
    if (firmFormat().decimalTotal)
        places.len = *firmFormat().decimalTotal;
    for (const Item &item : std::as_const(itemList)) {
        if (item->money == 0)
            continue;
        const Decimal amount = dec(item->money);
        sum += amount;
        if (startsWith(item->code, "60") || startsWith(item->code, "64")) {
            Decimal shown = amount;
            Decimal itemEffect;
            if (item->type == 0 || item->type == 1) {
                // Charged to the partner raises what a customer owes and lowers what the firm owes a supplier.
                const int sign = (item->type == 0) == sales ? 1 : -1;
                if (sales || purchase) {
                    itemEffect = sign > 0 ? amount : -amount;
                    shown = itemEffect;
                } else {
                    shown = Decimal();
                }
            }
            effect += itemEffect;
            parts << item->name + numToStr(shown.toDouble(), places);
        } else {
            parts << item->name + QStringLiteral(":") + numToStr(item->money, places);
        }
    }
    sumMoney = storedTotal(sum);
    effectMoney = effect.toDouble();
    tips = parts.join(QStringLiteral(", "));
}

Json BillSubject::toJson() const
{
    Json j = Json::object();
    j["sum_money"] = sumMoney;
    j["tips"] = tips.toStdString();
    Json items = Json::array();
    for (const Item &item : itemList)
        if (item->money != 0)
            items.push_back(item->toJson());
    j["item_list"] = items;
    return j;
}

std::optional<BillSubject> BillSubject::fromJson(const Json &j, BM *bill)
{
    if (!j.is_object())
        return std::nullopt;
    BillSubject group(bill);
    const auto list = j.find("item_list");
    if (!readNumber(j, "sum_money", group.sumMoney, false) || !readText(j, "tips", group.tips) || list == j.end() ||
        !list->is_array())
        return std::nullopt;
    for (const Json &line : *list) {
        auto item = SubjectItem::fromJson(line);
        if (!item)
            return std::nullopt;
        group.itemList.append(std::make_shared<SubjectItem>(std::move(*item)));
    }
    return group;
}
