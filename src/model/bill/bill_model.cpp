#include "model/bill/bill_model.h"

#include "entity/bill/bt.h"
#include "model/config/firm.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/time_utils.h"

#include <QPointer>

void TextController::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged(m_text);
}

BM::BM(QObject *parent) : QObject(parent), commentCtrl(new TextController(this))
{
    makerName = Firm::data.userName;
    createTime = timeToDateTime(TimeUtils::now());
    date = TimeUtils::now();
    shopId = Firm::data.shopId;
    shopName = Firm::data.shopName;
    cartStateNames = {tt(QStringLiteral("销售")), tt(QStringLiteral("赠送"))};
    m_showCost = SpUtil::getBool(QStringLiteral("showBillGoodsCost"), false);
    drawLostCacheToken();
}

BM *BM::newBill(QObject *owner) { return new BM(owner); }

BM::~BM()
{
    dropLostCacheToken();
    // The lines are children; they go first, while the bill they point to still exists.
    const QList<CartGoods *> lines = cartGoodsList;
    cartGoodsList.clear();
    qDeleteAll(lines);
}

bool BM::hasLine(const CartGoods *line) const
{
    return line && std::find(cartGoodsList.begin(), cartGoodsList.end(), line) != cartGoodsList.end();
}

QCoro::Task<void> BM::newBillData(BillType type, std::optional<OwnerData> newOwner, std::optional<qint64> newShopId,
                                  std::optional<QString> newShopName, std::optional<WhseData> newWarehouse,
                                  std::optional<qint64> tpId, NewBillOptions options)
{
    // The screen may close while a load is on its way.
    const ScreenWork::Ticket self = m_work.alive();
    isSaved = false;
    isDeleted = false;
    typeId = type;
    status = 0;
    drawLostCacheToken(); // a new bill: its record is not the previous bill's
    // Emptied before the partner loads (not in clearData, which runs after them): a failed
    // look-up must not leave the previous bill's open bills to be written off again.
    writeOffBills.clear();
    date = options.newDate.value_or(TimeUtils::now());

    if (billTypeIn(type, {BillType::Sale, BillType::SaleReturn, BillType::Purchase, BillType::PurchaseReturn})) {
        const BillConfigData *config = Firm::billConfig(type);
        cartStateNames = {config ? config->shortName.value_or(QString()) : QString(), tt(QStringLiteral("赠送"))};
        if (type == BillType::Sale)
            cartStateNames << tt(QStringLiteral("退换入库"));
    }

    if (BT::allowPay(type) && cash.itemList.isEmpty()) {
        if (!co_await self(cash.loadSubjectList(QStringLiteral("10"))))
            co_return;
        if (isSalesSide(type) || isPurchaseSide(type)) {
            expCash.takePayersOf(cash);
        }
    }
    if (billTypeIn(type, {BillType::OtherIncome, BillType::Expense}) && expenses.itemList.isEmpty()) {
        if (!co_await self(expenses.loadSubjectList(type == BillType::OtherIncome ? QStringLiteral("6003") : QStringLiteral("6403"))))
            co_return;
    }

    if (!newWarehouse) {
        if (isGoodsBill(type)) {
            // Copied into the record without touching the lines.
            const WhseData def = Firm::defaultWarehouse.value_or(WhseData{});
            warehouse.id = def.id;
            warehouse.name = def.name;
            warehouse.address = def.address;
        } else {
            setWarehouse(WhseData{});
        }
        setWarehouseEx(WhseData{});
    } else {
        setWarehouse(*newWarehouse);
    }
    if (type == BillType::Production) {
        warehouseEx.id = warehouse.id;
        warehouseEx.name = warehouse.name;
    }

    if (!co_await self(loadNewBillPartner(tpId, options.tpAddrId)))
        co_return;

    owner = newOwner ? *newOwner : Firm::defaultOwner.value_or(OwnerData{});
    if (!newShopId) {
        shopId = Firm::data.shopId;
        shopName = Firm::data.shopName;
    } else {
        shopId = newShopId;
        shopName = newShopName.value_or(QString());
    }
    makerName = Firm::data.userName;
    commentCtrl->setText(options.newComment.value_or(QString()));
    clearData();
    if (billTypeIn(type, {BillType::Sale, BillType::SaleReturn}))
        deliveryName = SpUtil::getString(QStringLiteral("deliveryName")).value_or(QString());
}

void BM::clearData()
{
    attachList.clear();
    summary.clear();
    discount = 1;
    sumTotal = sumQty = autoBillRound = discountTotal = cartTotal = finalTotal = sumSpecQty = orderMoney = 0;
    // The next bill is not the one the order was executed into, nor invoiced.
    orderIdList.clear();
    m_orderAdvanceTaken.clear();
    m_ordersTakenWhole.clear();
    m_invoice.reset();
    setBillDebt(0);
    courierNo.clear();
    deliveryName.clear();
    allocMode = 0;
    cash.init();
    expCash.init();
    expenses.init();
    account.init();
    const QList<CartGoods *> lines = cartGoodsList;
    cartGoodsList.clear();
    for (CartGoods *line : lines)
        line->deleteLater();
    id = status = settle = source = 0;
    accountTime.clear();
    accountName.clear();
    code.clear();
    promoteTips.clear();
    sendTime.clear();
    sendName.clear();
    createTime = timeToDateTime(TimeUtils::now());
    headJson = billHeadToJson(); // the snapshot of the cleared bill
    oldAttachList.clear();
    writeOff.clear();
    refreshTotal();
}

void BM::clearCache()
{
    clearData();
    goodsDataList.clear();
    custAddressList.clear();
    cash.itemList.clear();
    expenses.itemList.clear();
    attachList.clear();
    headJson = Json::object();
    oldAttachList.clear();
    writeOffBills.clear();
    maxAutoId = 0;
    tp = TpData{};
    custAddress = CustomerAddressData{};
    tpAccount.reset();
    isSaved = false;
}

void BM::setWarehouse(const WhseData &whse)
{
    if (whse.id == warehouse.id)
        return;
    warehouse = whse;
    for (CartGoods *line : std::as_const(cartGoodsList)) {
        line->whseId = whse.id;
        line->whseName = whse.name;
    }
}

void BM::setWarehouseEx(const WhseData &whse)
{
    if (whse.id == warehouseEx.id)
        return;
    warehouseEx = whse;
    for (CartGoods *line : std::as_const(cartGoodsList)) {
        line->whseExId = whse.id;
        line->whseExName = whse.name;
    }
}

QCoro::Task<bool> BM::setInvoice(std::optional<qint64> value)
{
    const std::optional<qint64> previous = m_invoice;
    m_invoice = value;
    if (status <= 0 || id <= 0 || value == previous)
        co_return true;
    const ScreenWork::Ticket self = m_work.alive();
    const qint64 billId = id;
    // read by hand: the service's answer goes back to the caller even when the bill went meanwhile.
    const bool ok = co_await BM::updateInvoice(billId, value);
    // The service keeps the old state: so does the bill, unless the user chose again meanwhile.
    if (!ok && self && id == billId && m_invoice == value)
        m_invoice = previous;
    co_return ok;
}

bool BM::showCost() const { return m_showCost && isSalesSide(typeId); }

void BM::setShowCost(bool show)
{
    m_showCost = show;
    SpUtil::putBool(QStringLiteral("showBillGoodsCost"), show);
}

qint64 BM::tpLevelId() const
{
    if (tp.levelId && *tp.levelId != 0)
        return *tp.levelId;
    for (const PriceLevelData &level : std::as_const(Firm::priceLevelList))
        if (level.type == QStringLiteral("P"))
            return level.id.value_or(0);
    return Firm::priceLevelList.isEmpty() ? 0 : Firm::priceLevelList.first().id.value_or(0);
}

bool BM::editBeforeSend() const { return status == 0 || (typeId == BillType::Sale && status != 2); }

void BM::setBillDebt(double debt) { m_billDebt = billTypeIn(typeId, {BillType::PurchaseReturn, BillType::SaleReturn}) && debt != 0 ? -debt : debt; }


#include "moc_bill_model.cpp"
