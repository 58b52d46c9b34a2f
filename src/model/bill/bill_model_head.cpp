// The bill head as one flat JSON object, and the lost-bill cache: an unsaved new bill kept on
// the device (one record per firm and user) so that a crash or a kill does not cost it.
#include "model/bill/bill_json_read.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_model.h"

#include "entity/bill/bt.h"
#include "json/json_record.h"
#include "model/config/firm.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "util/toast.h"

#include <QCoreApplication>
#include <QSet>
#include <QUuid>

// What the head reader takes, read completely before any of it is applied.
struct BillHeadFields {
    QDateTime date;
    QString code;
    qint64 id = 0, status = 0, settle = 0, source = 0, maxAutoId = 0;
    double discount = 1, sumTotal = 0, sumQty = 0, sumSpecQty = 0, discountTotal = 0, finalTotal = 0;
    double orderMoney = 0, billDebt = 0, foreDebt = 0;
    QString discountTips, comment, deliveryName, courierNo, promoteTips, makerName;
    QString createTime, accountTime, sendTime, shopName;
    std::optional<qint64> ownerId, shopId, invoice;
    std::optional<QString> ownerName;
};

namespace {
using Json = nlohmann::ordered_json;

const char *const kLostTokenKey = "bill_token";
const char *const kLostOrdersKey = "order_id_list";
// What finds the bill among the stored ones after a send that was never answered.
const char *const kLostUnansweredKey = "unanswered_save";

// The tokens of the bills open in this program: their records are live, never offered.
QSet<QString> &lostBillOpenTokens()
{
    static QSet<QString> tokens;
    return tokens;
}

QString lostRecordToken(const nlohmann::ordered_json &record)
{
    const auto token = record.is_object() ? record.find(kLostTokenKey) : record.end();
    return token != record.end() && token->is_string() ? QString::fromStdString(token->get<std::string>()) : QString();
}

// The order ids of a record; none when the key is missing, false when it is not a list of ids.
bool readLostOrders(const nlohmann::ordered_json &record, std::optional<QList<qint64>> &orders)
{
    const auto it = record.find(kLostOrdersKey);
    if (it == record.end() || it->is_null())
        return true;
    if (!it->is_array())
        return false;
    QList<qint64> ids;
    for (const auto &id : *it) {
        if (!id.is_number_integer())
            return false;
        ids << id.get<qint64>();
    }
    orders = ids;
    return true;
}

Json lostHeadText(const QString &v) { return Json(v.toStdString()); }

// A stored time written again in the user's date-time format; an empty text stays empty.
QString lostHeadTime(const QString &text) { return text.isEmpty() ? QString() : timeStrToDateTime(text); }

std::optional<BillHeadFields> readLostHeadFields(const Json &j, BillType typeId)
{
    if (!j.is_object())
        return std::nullopt;
    BillHeadFields f;
    QString dateText;
    const auto dateIt = j.find("date");
    if (dateIt != j.end() && !dateIt->is_string())
        return std::nullopt;
    if (dateIt != j.end())
        dateText = QString::fromStdString(dateIt->get<std::string>());
    const bool ok =
        billjson::readText(j, "code", f.code) && billjson::readInt(j, "id", f.id) &&
        billjson::readInt(j, "status", f.status) && billjson::readInt(j, "settle", f.settle) &&
        billjson::readInt(j, "source", f.source) && billjson::readNumber(j, "discount", f.discount) &&
        billjson::readNumber(j, "sum_total", f.sumTotal) && billjson::readNumber(j, "sum_qty", f.sumQty) &&
        billjson::readNumber(j, "sum_spec_qty", f.sumSpecQty) &&
        billjson::readText(j, "discount_tips", f.discountTips) &&
        billjson::readNumber(j, "discount_total", f.discountTotal) &&
        billjson::readNumber(j, "sum_final_total", f.finalTotal) &&
        billjson::readNumber(j, "order_money", f.orderMoney) && billjson::readText(j, "comment", f.comment) &&
        billjson::readNumber(j, "bill_debt", f.billDebt) && billjson::readNumber(j, "fore_debt", f.foreDebt) &&
        billjson::readText(j, "delivery_name", f.deliveryName) && billjson::readText(j, "courier_no", f.courierNo) &&
        billjson::readText(j, "promote_tips", f.promoteTips) &&
        billjson::readOptionalInt(j, "owner_id", f.ownerId, true) &&
        billjson::readOptionalText(j, "owner_name", f.ownerName) && billjson::readText(j, "maker_name", f.makerName) &&
        billjson::readText(j, "create_time", f.createTime) && billjson::readText(j, "account_time", f.accountTime) &&
        billjson::readText(j, "send_time", f.sendTime) && billjson::readOptionalInt(j, "shop_id", f.shopId, true) &&
        billjson::readText(j, "shop_name", f.shopName) && billjson::readInt(j, "max_autoId", f.maxAutoId) &&
        billjson::readOptionalInt(j, "invoice", f.invoice, true);
    if (!ok)
        return std::nullopt;
    // ISO first, then the firm's date format; an empty or unreadable date is now.
    std::optional<QDateTime> date = dateText.isEmpty() ? std::nullopt : parseIsoDate(dateText);
    if (!date && !dateText.isEmpty())
        date = parseDate(dateText, TimeUtils::dateFormat());
    f.date = date.value_or(TimeUtils::now());
    if (isOrderBill(typeId))
        f.orderMoney = 0;
    return f;
}

bool lostCacheValueEmpty(const Json &value)
{
    return value.is_null() || ((value.is_object() || value.is_array() || value.is_string()) && value.empty());
}

// Everything a cached bill holds, read before any of it is applied.
struct LostBillParts {
    std::optional<BillHeadFields> head;
    std::optional<TpData> customer;
    std::optional<CustomerAddressData> address;
    std::optional<WhseData> warehouse, warehouseEx;
    std::optional<BillSubject> expenses, cash, expCash;
    std::optional<QList<CartGoods *>> goods;
    std::optional<QList<ImgData>> images;
    std::optional<QList<qint64>> orders;
};
} // namespace

// ---- head -------------------------------------------------------------------------------

BM::Json BM::billHeadToJson() const
{
    if (typeId == BillType::Opening)
        return Json::object();
    Json h = Json::object();
    h["date"] = lostHeadText(timeToDate(date.isValid() ? std::optional<QDateTime>(date) : std::nullopt));
    h["code"] = lostHeadText(code);
    h["id"] = id;
    h["type_id"] = billTypeNumber(typeId);
    h["status"] = status;
    h["settle"] = settle;
    h["source"] = source;
    const BillConfigData *config = Firm::billConfig(typeId);
    h["type_name"] = config && config->typeName ? lostHeadText(*config->typeName) : Json(nullptr);
    h["discount"] = discount;
    h["round"] = round;
    h["sum_total"] = sumTotal;
    h["sum_qty"] = sumQty;
    h["sum_spec_qty"] = sumSpecQty;
    h["discount_tips"] = lostHeadText(discountTips);
    h["discount_total"] = discountTotal;
    h["sum_final_total"] = finalTotal;
    h["order_money"] = isOrderBill(typeId) ? cash.sumMoney : orderMoney;
    h["comment"] = lostHeadText(commentCtrl->text());
    h["bill_debt"] = billDebt();
    h["fore_debt"] = foreDebt;
    h["sum_custom1"] = billmath::total(billmath::dec(sumCustom1));
    h["sum_custom2"] = billmath::total(billmath::dec(sumCustom2));
    h["sum_custom3"] = billmath::total(billmath::dec(sumCustom3));
    double totalDebt = 0;
    if (status != 0) {
        totalDebt = tpAccount ? tpAccount->debt : 0.0;
    } else {
        const bool payingBack = billTypeIn(typeId, {BillType::Receipt, BillType::Payment, BillType::PurchaseOrder, BillType::SaleOrder});
        const Decimal d = payingBack ? billmath::dec(foreDebt) - billmath::dec(cash.sumMoney)
                                     : billmath::dec(foreDebt) + billmath::dec(billDebt()) + billmath::dec(orderMoney);
        totalDebt = billmath::total(d);
    }
    h["total_debt"] = totalDebt;
    h["delivery_name"] = lostHeadText(deliveryName);
    h["courier_no"] = lostHeadText(courierNo);
    h["promote_tips"] = lostHeadText(promoteTips);
    h["owner_id"] = billjson::optionalInt(owner.id);
    h["owner_name"] = owner.name ? lostHeadText(*owner.name) : Json(nullptr);
    h["maker_name"] = lostHeadText(makerName);
    h["create_time"] = lostHeadText(lostHeadTime(createTime));
    h["account_time"] = lostHeadText(lostHeadTime(accountTime));
    h["send_time"] = lostHeadText(lostHeadTime(sendTime));
    h["account_name"] = lostHeadText(accountName);
    h["send_name"] = lostHeadText(sendName);
    h["shop_id"] = billjson::optionalInt(shopId);
    h["shop_name"] = lostHeadText(shopName);
    h["count"] = qint64(getCartGoodsCount(false));
    h["max_autoId"] = maxAutoId;
    h["invoice"] = billjson::optionalInt(m_invoice);
    h["preferential"] = getPreferential();
    h["auto_bill_round"] = autoBillRound;
    return h;
}

bool BM::billHeadFromJson(const Json &head)
{
    const auto fields = readLostHeadFields(head, typeId);
    if (!fields)
        return false;
    applyBillHead(*fields);
    return true;
}

void BM::applyBillHead(const BillHeadFields &f)
{
    date = f.date;
    code = f.code;
    id = f.id;
    status = f.status;
    settle = f.settle;
    source = f.source;
    discount = f.discount;
    sumTotal = f.sumTotal;
    sumQty = f.sumQty;
    sumSpecQty = f.sumSpecQty;
    discountTips = f.discountTips;
    discountTotal = f.discountTotal;
    finalTotal = f.finalTotal;
    orderMoney = f.orderMoney;
    commentCtrl->setText(f.comment);
    setBillDebt(f.billDebt);
    foreDebt = f.foreDebt;
    deliveryName = f.deliveryName;
    courierNo = f.courierNo;
    promoteTips = f.promoteTips;
    owner.id = f.ownerId;
    owner.name = f.ownerName;
    makerName = f.makerName;
    createTime = f.createTime;
    accountTime = f.accountTime;
    sendTime = f.sendTime;
    shopId = f.shopId;
    shopName = f.shopName;
    maxAutoId = f.maxAutoId;
    m_invoice = f.invoice; // a draft: nothing goes to the service
}

// ---- lost-bill cache --------------------------------------------------------------------

void BM::drawLostCacheToken()
{
    dropLostCacheToken();
    m_lostToken = QUuid::createUuid().toString(QUuid::WithoutBraces);
    lostBillOpenTokens().insert(m_lostToken);
}

void BM::dropLostCacheToken()
{
    if (!m_lostToken.isEmpty())
        lostBillOpenTokens().remove(m_lostToken);
    m_lostToken.clear();
}

bool BM::lostCacheTokenOpen(const QString &token) { return !token.isEmpty() && lostBillOpenTokens().contains(token); }

QString BM::lostCacheKey()
{
    return QStringLiteral("billLostCache/%1/%2")
        .arg(Firm::data.firmId.value_or(0))
        .arg(Firm::data.userId.value_or(0));
}

void BM::readBillLostCache() { lostCache = SpUtil::getObject(lostCacheKey()).value_or(Json::object()); }

bool BM::lostBillUnanswered() const
{
    return lostCache.is_object() && lostCache.contains(kLostUnansweredKey) && lostCache[kLostUnansweredKey].is_object();
}

QCoro::Task<void> BM::dropStoredLostBill()
{
    if (!lostBillUnanswered())
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    const Json record = lostCache;
    // Read as a restore would, without touching this bill's own send.
    const std::optional<UnansweredSave> own = m_unanswered;
    unansweredFromJson(record[kLostUnansweredKey]);
    const std::optional<UnansweredSave> sent = m_unanswered;
    m_unanswered = own;
    if (!sent)
        co_return;
    const std::optional<FoundLookup> found = co_await self(findUnansweredBill(*sent));
    if (!found || !found->answered || lostCache != record)
        co_return;
    lostCache = Json::object();
    // The record on disk goes only while it is still the one asked about.
    if (SpUtil::getObject(lostCacheKey()).value_or(Json::object()) == record) {
        SpUtil::putObject(lostCacheKey(), Json::object());
        SpUtil::flush();
    }
}

bool BM::lostCacheWorthy() const
{
    // A saved bill (also one whose saved copy is still loading) or a stored bill is not kept:
    // restored, it would be sent a second time.
    if (m_lostToken.isEmpty() || isSaved || id != 0 || status != 0)
        return false;
    return std::any_of(cartGoodsList.begin(), cartGoodsList.end(),
                                       [](const CartGoods *line) { return !line->itemList.isEmpty(); });
}

void BM::saveBillLostCache()
{
    if (!lostCacheWorthy())
        return;
    if (!lostCache.is_object())
        lostCache = Json::object();
    lostCache["bill"] = billHeadToJson();
    lostCache["customer"] = TpDataToJson(tp).value_or(Json::object());
    lostCache["select_addr"] = CustomerAddressDataToJson(custAddress).value_or(Json::object());
    lostCache["warehouse"] = WhseDataToJson(warehouse).value_or(Json::object());
    lostCache["warehouse_ex"] = warehouseEx.id ? WhseDataToJson(warehouseEx).value_or(Json::object()) : Json::object();
    lostCache["expenses"] = expenses.toJson();
    lostCache["cash"] = cash.toJson();
    lostCache["exp_cash"] = expCash.toJson();
    Json goods = Json::array();
    for (const CartGoods *line : std::as_const(cartGoodsList))
        goods.push_back(line->toJson());
    lostCache["goods"] = std::move(goods);
    Json images = Json::array();
    for (const ImgData &image : std::as_const(attachList))
        images.push_back(image.toJson());
    lostCache["image_files"] = std::move(images);
    lostCache[kLostTokenKey] = m_lostToken.toStdString();
    Json orders = Json::array();
    for (qint64 order : std::as_const(orderIdList))
        orders.push_back(order);
    lostCache[kLostOrdersKey] = std::move(orders); // the advance comes back with its orders
    if (Json unanswered = unansweredToJson(); !unanswered.is_null())
        lostCache[kLostUnansweredKey] = std::move(unanswered);
    else
        lostCache.erase(kLostUnansweredKey);

    // Written off the window's thread, as every change of the preferences: each tick waited for
    // the disk here. The file is replaced whole, so the disk holds the previous record or this
    // one, never a broken one.
    SpUtil::putObject(lostCacheKey(), lostCache);
    m_lostWritten = true;
    if (!m_quitHooked) {
        if (QCoreApplication *app = QCoreApplication::instance()) {
            m_quitHooked = true;
            // An orderly quit (also kill, logout, shutdown) keeps the edits since the last tick;
            // the loop is ending, so they are written at once.
            connect(app, &QCoreApplication::aboutToQuit, this, [this] {
                if (m_lostWritten) {
                    saveBillLostCache();
                    SpUtil::flush();
                }
            });
        }
    }
}

bool BM::restoreBillLostCache()
{
    const Json record = lostCache;
    LostBillParts parts;
    bool ok = record.is_object();
    auto present = [&record](const char *key) {
        const auto it = record.find(key);
        return it != record.end() && !lostCacheValueEmpty(*it) ? &*it : nullptr;
    };
    if (ok) {
        if (const Json *v = present("bill"))
            ok = (parts.head = readLostHeadFields(*v, typeId)).has_value();
        if (const Json *v = present("customer"); ok && v)
            ok = (parts.customer = TpDataFromJson(*v)).has_value();
        if (const Json *v = present("select_addr"); ok && v)
            ok = (parts.address = CustomerAddressDataFromJson(*v)).has_value();
        if (const Json *v = present("warehouse"); ok && v)
            ok = (parts.warehouse = WhseDataFromJson(*v)).has_value();
        if (const Json *v = present("warehouse_ex"); ok && v)
            ok = (parts.warehouseEx = WhseDataFromJson(*v)).has_value();
        if (const Json *v = present("expenses"); ok && v)
            ok = (parts.expenses = BillSubject::fromJson(*v, this)).has_value();
        if (const Json *v = present("cash"); ok && v)
            ok = (parts.cash = BillSubject::fromJson(*v, this)).has_value();
        if (const Json *v = present("exp_cash"); ok && v)
            ok = (parts.expCash = BillSubject::fromJson(*v, this)).has_value();
        if (const Json *v = present("goods"); ok && v) {
            ok = v->is_array();
            QList<CartGoods *> lines;
            for (auto it = v->begin(); ok && it != v->end(); ++it) {
                CartGoods *line = CartGoods::fromJson(this, *it);
                ok = line != nullptr;
                if (line)
                    lines << line;
            }
            if (ok)
                parts.goods = lines;
            else
                qDeleteAll(lines);
        }
        if (const Json *v = present("image_files"); ok && v) {
            ok = v->is_array();
            QList<ImgData> images;
            for (auto it = v->begin(); ok && it != v->end(); ++it) {
                auto image = ImgData::fromJson(*it);
                ok = image.has_value();
                if (image)
                    images << *image;
            }
            if (ok)
                parts.images = images;
        }
        if (ok)
            ok = readLostOrders(record, parts.orders);
    }
    if (!ok) {
        if (parts.goods)
            qDeleteAll(*parts.goods);
        qWarning("lost-bill cache: the stored record could not be read; it is kept");
        Toast::show(QStringLiteral("此前未保存的临时单据无法读取，当前单据未改动，记录已保留"));
        return false;
    }

    if (parts.head)
        applyBillHead(*parts.head);
    if (parts.customer)
        tp = *parts.customer;
    if (parts.address)
        custAddress = *parts.address;
    if (parts.warehouse)
        setWarehouse(*parts.warehouse);
    if (parts.warehouseEx)
        setWarehouseEx(*parts.warehouseEx);
    // An advance without the orders it came from belongs to no order (an older record).
    orderIdList = parts.orders.value_or(QList<qint64>());
    m_orderAdvanceTaken.clear();
    m_ordersTakenWhole = QSet<qint64>(orderIdList.begin(), orderIdList.end());
    if (orderIdList.isEmpty() && !isOrderBill(typeId))
        orderMoney = 0;
    // Goods bills hold only their non-zero expense lines: that group is taken whole. The money
    // accounts keep the bill's own list, so unpaid accounts (and the default one) stay offered.
    if (parts.expenses)
        setExpenses(*parts.expenses);
    takeLostMoneyLines(cash, parts.cash.value_or(BillSubject(this)));
    takeLostMoneyLines(expCash, parts.expCash.value_or(BillSubject(this)));
    if (parts.goods) {
        const QList<CartGoods *> old = cartGoodsList;
        cartGoodsList = *parts.goods;
        for (CartGoods *line : old)
            line->deleteLater();
    }
    if (parts.images)
        attachList = *parts.images;
    // The head carries no deal total and a group read from JSON no effect: recompute the
    // groups, then the totals, so the amount due holds the expense and income lines.
    expenses.refreshMoney();
    cash.refreshMoney();
    expCash.refreshMoney();
    refreshTotal();

    // A send of the recorded bill that was never answered: looked for before it goes again.
    const auto unanswered = record.find(kLostUnansweredKey);
    unansweredFromJson(unanswered != record.end() ? *unanswered : Json());

    // Stored again now as this bill's record, so a crash before the next tick keeps it;
    // a record without goods lines leaves nothing to keep.
    lostCache = Json::object();
    if (lostCacheWorthy())
        saveBillLostCache();
    else
        discardBillLostCache();
    return true;
}

void BM::takeLostMoneyLines(BillSubject &own, const BillSubject &restored)
{
    for (const auto &item : std::as_const(own.itemList)) {
        item->money = 0;
        item->isSelect = false;
    }
    for (const auto &line : restored.itemList) {
        const auto same = std::find_if(own.itemList.begin(), own.itemList.end(), [&line](const BillSubject::Item &item) {
            return item->code == line->code && item->linkId == line->linkId;
        });
        if (same == own.itemList.end()) {
            own.itemList.append(std::make_shared<SubjectItem>(*line));
            continue;
        }
        SubjectItem &item = **same;
        item.money = line->money;
        item.isSelect = line->isSelect;
        item.type = line->type;
        item.comment = line->comment;
        item.balance = line->balance;
    }
    own.refreshMoney();
}

bool BM::lostBillOffer() const
{
    if (!isGoodsBill(typeId) || status != 0 || !lostCache.is_object() || lostCache.empty())
        return false;
    const auto bill = lostCache.find("bill");
    if (bill == lostCache.end() || !bill->is_object())
        return false;
    const auto type = bill->find("type_id");
    if (type == bill->end() || !type->is_number_integer() || type->get<qint64>() != billTypeNumber(typeId))
        return false;
    // This bill's own record, or the live bill of another tab: offering it would duplicate it.
    const QString token = lostRecordToken(lostCache);
    return token.isEmpty() || (!lostCacheTokenOpen(token) && token != m_lostToken);
}

void BM::discardBillLostCache()
{
    lostCache = Json::object();
    m_lostWritten = false;
    // Read again: the record may be another open bill's by now, and that one is not ours to drop.
    const QString stored = lostRecordToken(SpUtil::getObject(lostCacheKey()).value_or(Json::object()));
    if (stored != m_lostToken && lostCacheTokenOpen(stored))
        return;
    SpUtil::putObject(lostCacheKey(), Json::object());
    SpUtil::flush();
}

void BM::clearOwnBillLostCache(const QString &key)
{
    lostCache = Json::object();
    m_lostWritten = false;
    const Json stored = SpUtil::getObject(key).value_or(Json::object());
    const auto token = stored.find(kLostTokenKey);
    if (token == stored.end() || !token->is_string() || token->get<std::string>() != m_lostToken.toStdString())
        return; // another open bill's record, or none
    SpUtil::putObject(key, Json::object());
    SpUtil::flush();
}
