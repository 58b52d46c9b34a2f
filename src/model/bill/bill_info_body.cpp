// Decisions of the goods bill on the bill page; see bill_info_body.h.
#include "model/bill/bill_info_body.h"

#include "entity/bill/bt.h"
#include "model/bill/bill_math.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/config/tp_model.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "util/toast.h"

#include <algorithm>
#include <cmath>

namespace {
const BillConfigData *billInfoBodyConfig(BillType type) { return Firm::billConfig(type); }
} // namespace

// ---- sections -------------------------------------------------------------------------

namespace BillInfoBody {

BodyInputs BodyInputs::of(const BM &bill, bool linesShown)
{
    BodyInputs in;
    in.type = bill.typeId;
    in.status = bill.status;
    in.saved = bill.isSaved;
    in.id = bill.id;
    for (const CartGoods *line : bill.cartGoodsList)
        (line->expand ? in.expandLines : in.mainLines)++;
    in.linesShown = linesShown;
    if (const BillConfigData *c = billInfoBodyConfig(bill.typeId)) {
        in.showPay = c->showPay;
        in.showOther = c->showOther;
    }
    in.cashSum = bill.cash.sumMoney;
    in.otherWriteMoney = bill.otherWriteMoney;
    return in;
}

QList<Section> billBodySliverList(const BodyInputs &in)
{
    if (in.saved && in.id == 0)
        return {Section::OkButtons};
    QList<Section> out{Section::GoodsHead};
    const bool hasLines = in.mainLines + in.expandLines > 0;
    if (hasLines && in.linesShown && in.mainLines > 0)
        out << Section::GoodsCards;
    if (in.type == BillType::Production) {
        out << Section::ExpandHead;
        if (in.expandLines > 0)
            out << Section::ExpandCards;
    }
    if (hasLines || in.status != 0) {
        if (billTypeIn(in.type, {BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}))
            out << Section::NormalMoney;
        if (in.type == BillType::Production) {
            if (in.showPay)
                out << Section::ServiceCash;
        } else if (in.showPay && (in.cashSum != 0 || in.otherWriteMoney != 0 || in.status == 0)) {
            out << Section::CashList;
        }
        out << Section::NormalSend;
    }
    if (hasLines)
        out << Section::NormalComment;
    if (in.showOther)
        out << Section::FooterInfo;
    out << Section::EndSpace;
    return out;
}

// ---- goods section header ----------------------------------------------------------

GoodsHeadSummary goodsHeadSummary(const BM &bill, bool expand)
{
    GoodsHeadSummary out;
    out.count = bill.getCartGoodsCount(expand);
    if (bill.typeId == BillType::CostAdjust) {
        out.qty = bill.sumQty;
        out.amount = bill.finalTotal - bill.sumTotal;
    } else if (expand) {
        out.qty = bill.expandQty;
        out.amount = bill.expandCartTotal;
    } else {
        out.qty = bill.sumQty;
        out.amount = bill.finalTotal;
    }
    return out;
}

QString goodsHeadSummaryText(const BM &bill, bool expand)
{
    const GoodsHeadSummary s = goodsHeadSummary(bill, expand);
    return ttArgs(QStringLiteral("共 ┋%s┋ 款，数量 ┋%s┋ ，金额 ┋%s┋"),
                  {QString::number(s.count), roundToQty(s.qty), roundToCurrency(s.amount)});
}

int findMainLine(const BM &bill, const QString &text)
{
    int index = 0;
    for (const CartGoods *line : bill.cartGoodsList) {
        if (line->expand)
            continue;
        if (line->name.contains(text) || line->code.contains(text))
            return index;
        ++index;
    }
    return -1;
}

bool partnerCheck(const BM &bill)
{
    if (bill.tp.id)
        return true;
    if (isSalesSide(bill.typeId)) {
        Toast::show(tt(QStringLiteral("销售单请先选择客户！")), 2000);
        return false;
    }
    if (isPurchaseSide(bill.typeId)) {
        Toast::show(tt(QStringLiteral("请先选择供应商！")), 2000);
        return false;
    }
    return true;
}

bool cashListEditable(const BM &bill)
{
    return bill.status == 0 || Firm::data.receiptBill.value_or(false);
}

QList<QList<HeadField>> headRows(BillType type, bool candidatesOpen)
{
    using H = HeadField;
    if (isSalesSide(type)) {
        if (candidatesOpen)
            return {{H::Customer}};
        return {{H::Customer}, {H::Warehouse, H::Owner, H::Date}};
    }
    if (isPurchaseSide(type))
        return {{H::Supplier}, {H::Warehouse, H::Owner, H::Date}};
    if (billTypeIn(type, {BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::CostAdjust, BillType::OtherStockIn}))
        return {{H::Warehouse}, {H::Owner, H::Date}};
    if (billTypeIn(type, {BillType::Transfer, BillType::Production}))
        return {{H::Warehouse, H::WarehouseEx}, {H::Owner, H::Date}};
    if (type == BillType::Receipt) {
        if (candidatesOpen)
            return {{H::Customer}};
        return {{H::Customer}, {H::Shop, H::Owner, H::Date}};
    }
    if (type == BillType::Payment)
        return {{H::Supplier}, {H::Shop, H::Owner, H::Date}};
    return {{H::Shop, H::Owner, H::Date}};
}

QList<int> headWidths(BillType type, const QList<HeadField> &row)
{
    using H = HeadField;
    const QList<int> equal(row.size(), 1);
    if (row == QList<HeadField>{H::Warehouse, H::Owner, H::Date}) {
        if (isSalesSide(type))
            return {4, 3, 3};
        if (isPurchaseSide(type))
            return {7, 6, 6};
    }
    if (row == QList<HeadField>{H::Shop, H::Owner, H::Date})
        return {2, 1, 2};
    return equal;
}

int headRowGap(BillType type, const QList<HeadField> &row)
{
    const bool stock = isStockBill(type);
    return stock && row == QList<HeadField>{HeadField::Owner, HeadField::Date} ? 10 : 0;
}

bool headReadOnly(const BM &bill) { return bill.status != 0; }

QString dateLabel(BillType type)
{
    return tt(isOrderBill(type) ? QStringLiteral("交货日期") : QStringLiteral("业务日期"));
}

QString warehouseLabel(BillType type, bool second) { return BT::stockTypeName(type, second); }

QString tpTypeList(BillType type)
{
    return billTypeIn(type, {BillType::Payment, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}) ? QStringLiteral("0") : QStringLiteral("1");
}

std::pair<QString, QString> newPartnerNameOrPhone(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FA5)
            return {text, QString()};
    }
    return {QString(), text};
}

TradeButton tradeButton(const BM &bill)
{
    if (bill.isSaved || bill.status != 0)
        return bill.status != 0 && billTypeIn(bill.typeId, {BillType::Sale, BillType::SaleReturn, BillType::Purchase, BillType::PurchaseReturn}) ? TradeButton::CashOrPay : TradeButton::None;
    return TradeButton::Rebuy;
}

QCoro::Task<void> pickWarehouse(BM &bill, WhseData whse, bool second)
{
    const ScreenWork::Ticket self = bill.work().alive();
    if (second)
        bill.setWarehouseEx(whse);
    else
        bill.setWarehouse(whse);
    if (!second || bill.typeId == BillType::Production)
        if (!co_await self(bill.refreshBillGoodsStock(second)))
            co_return;
    bill.refreshTotal();
}

} // namespace BillInfoBody

// ---- customer candidates --------------------------------------------------------------

bool TpCandidateList::isPinned(const TpData &tp) const
{
    return tp.id && std::any_of(pinned.begin(), pinned.end(), [&](const TpData &p) { return p.id == tp.id; });
}

QCoro::Task<void> TpCandidateList::loadTpList(bool reBuild)
{
    // A reload for a newer text overtakes a running one: the text in the field wins. A further
    // page waits for the load that runs.
    if (!reBuild && (loading || allLoaded))
        co_return;
    const ScreenWork::Ticket self = m_work.latest(slot::list);
    loading = true;
    const QString text = searchText;
    const int asked = reBuild ? 1 : page;
    QList<TpData> top = pinned;
    QList<TpData> lead;
    if (reBuild) {
        const std::optional<QList<TpData>> pinnedNow = co_await self(TpModel::loadTopList(1));
        if (!pinnedNow)
            co_return;
        top = *pinnedNow;
        const QString key = text.toUpper();
        for (const TpData &p : std::as_const(top)) {
            if (p.name.value_or(QString()).toUpper().contains(key) || p.tel.value_or(QString()).toUpper().contains(key))
                lead << p;
        }
    }
    const QList<qint64> customers{1};
    const std::optional<QList<TpData>> rows = co_await self(TpModel::loadPageList(asked, pageSize, text, customers));
    if (!rows)
        co_return;
    loading = false;
    if (reBuild) {
        pinned = top;
        candidates = lead;
        page = 1;
        allLoaded = false;
    }
    if (rows->isEmpty()) {
        allLoaded = true;
        co_return;
    }
    QList<TpData> kept;
    for (const TpData &row : *rows) {
        if (!isPinned(row))
            kept << row;
    }
    if (rows->size() < pageSize)
        allLoaded = true;
    page = asked + 1;
    candidates << kept;
}

QCoro::Task<void> TpCandidateList::typed(QString text)
{
    const ScreenWork::Ticket self = m_work.latest(slot::typed);
    searchText = text;
    // A later text decides the list; the "新增" row is only ever the field's own text.
    if (!co_await self(loadTpList()))
        co_return;
    candidates.removeIf([](const TpData &c) { return !c.id; });
    if (text.isEmpty())
        co_return;
    const bool known = std::any_of(candidates.begin(), candidates.end(),
                                   [&](const TpData &c) { return c.name.value_or(QString()) == text; });
    if (!known) {
        TpData fresh;
        fresh.name = text;
        candidates.prepend(fresh);
    }
}

QCoro::Task<bool> TpCandidateList::pick(int index)
{
    if (index < 0 || index >= candidates.size())
        co_return false;
    TpData tp = candidates.at(index);
    if (!tp.id) {
        const std::optional<qint64> id = co_await TpModel::addTp(tp.name.value_or(QString()));
        if (!id)
            co_return false;
        tp.id = *id;
        tp.type = 1;
        if (Firm::defaultPriceLevel)
            tp.levelId = Firm::defaultPriceLevel->id;
        if (index < candidates.size())
            candidates[index] = tp;
    }
    co_return co_await changeTp(m_bill, tp);
}

QCoro::Task<bool> TpCandidateList::pin(int index)
{
    if (index < 0 || index >= candidates.size() || !candidates.at(index).id)
        co_return false;
    const bool ok = co_await TpModel::setTopTp(*candidates.at(index).id);
    co_await loadTpList();
    co_return ok;
}

QCoro::Task<bool> TpCandidateList::unpin(int index)
{
    if (index < 0 || index >= candidates.size() || !isPinned(candidates.at(index)))
        co_return false;
    const std::optional<qint64> done = co_await TpModel::removeTopTp(*candidates.at(index).id);
    co_await loadTpList();
    co_return done.has_value();
}

QCoro::Task<bool> TpCandidateList::changeTp(BM *bill, TpData tp)
{
    if (!bill || !tp.id || bill->tp.id == tp.id)
        co_return false;
    co_await bill->changeTp(tp);
    co_return true;
}

// ---- goods line card ------------------------------------------------------------------

namespace BillCardText {

QString discountText(const CartGoods &line)
{
    QStringList parts;
    if (line.promoteLimitId)
        parts << tt(QStringLiteral("限时折扣"));
    if (line.discount != 1)
        parts << tt(QStringLiteral("折扣")) + QStringLiteral(":") + roundToDiscount(line.discount);
    if (line.promoteSpecialId)
        parts << tt(QStringLiteral("特价"));
    if (line.promoteReachId)
        parts << tt(QStringLiteral("满减"));
    if (line.round != 0)
        parts << tt(QStringLiteral("优惠")) + QStringLiteral(":") + roundToTotal(line.round);
    return parts.join(QStringLiteral(","));
}

bool maskCost(BillType billType)
{
    return billTypeIn(billType, {BillType::Purchase, BillType::PurchaseReturn, BillType::StockIn, BillType::StockOut, BillType::Stocktake, BillType::CostAdjust, BillType::Transfer, BillType::Production, BillType::PurchaseOrder, BillType::OtherStockIn}) && !Firm::data.viewCostPrice.value_or(false);
}

StockLine stockLine(const CartGoods &line, BillType billType, bool editable, bool expand)
{
    StockLine out;
    if (line.type == 1) {
        out.service = true;
        return out;
    }
    const QString whse = expand ? line.whseExName : line.whseName;
    const QString stock = QStringLiteral("余 ┋") + roundToQty(line.stockQty, {.def = QStringLiteral("0")}) +
                          QStringLiteral("┋ ") + line.unitName;
    const BillConfigData *c = billInfoBodyConfig(billType);
    if (c && c->multiStock) {
        out.whse = whse;
        if (editable)
            out.stock = stock;
        if (billType == BillType::Transfer)
            out.arrow = QStringLiteral(" → ") + line.whseExName;
    } else if (editable) {
        out.whse = whse;
        out.stock = stock;
        if (billType == BillType::Transfer)
            out.arrow = QStringLiteral("→ ") + line.whseExName;
    }
    out.stockLow = line.stockQty <= 0;
    return out;
}

QString qtyText(const CartGoods &line, BillType billType)
{
    const BillConfigData *c = billInfoBodyConfig(billType);
    const QString shortName = c ? c->shortName.value_or(QString()) : QString();
    return shortName + QStringLiteral(":┋") + roundToQty(line.stateQty(0), {.def = QStringLiteral("0")}) +
           QStringLiteral("┋") + line.unitName;
}

QString giftText(const CartGoods &line)
{
    if (!line.hasCartState(1))
        return {};
    return tt(QStringLiteral("赠送")) + QStringLiteral(":") + roundToQty(line.stateQty(1)) + line.unitName;
}

QString exchangeText(const CartGoods &line)
{
    if (!line.hasCartState(2))
        return {};
    return tt(QStringLiteral("换入")) + QStringLiteral(":") + roundToQty(std::abs(line.stateQty(2))) + line.unitName;
}

QString deliveredText(const CartGoods &line, BillType billType, bool editable)
{
    if (editable || !billTypeIn(billType, {BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}) || line.diffQty <= 0)
        return {};
    return tt(billType == BillType::PurchaseOrder ? QStringLiteral("到货") : QStringLiteral("发货")) + QStringLiteral(":") +
           roundToQty(line.diffQty) + line.unitName;
}

QString priceText(const CartGoods &line, BillType billType)
{
    const QString price = maskCost(billType) ? QStringLiteral("***") : line.cartPrice();
    return tt(billType == BillType::CostAdjust ? QStringLiteral("新价") : QStringLiteral("单价")) + QStringLiteral(":┋") + price +
           QStringLiteral("┋");
}

RightBlock rightBlock(BillType billType)
{
    if (billType == BillType::CostAdjust)
        return RightBlock::OldPrice;
    if (billType == BillType::Stocktake)
        return RightBlock::Stocktake;
    return RightBlock::Amount;
}

QString rightText(const CartGoods &line, BillType billType)
{
    switch (rightBlock(billType)) {
    case RightBlock::OldPrice:
        return tt(QStringLiteral("原价")) + QStringLiteral(":") + (maskCost(billType) ? QStringLiteral("***") : line.price());
    case RightBlock::Stocktake:
        return tt(line.diffQty >= 0 ? QStringLiteral("盘盈") : QStringLiteral("盘亏")) + QStringLiteral(" ┋") +
               roundToQty(line.diffQty, {.def = QStringLiteral("0"), .sign = true}) + QStringLiteral("┋");
    case RightBlock::Amount:
        break;
    }
    return roundToTotal(line.cartTotal, {.def = QStringLiteral("0"), .mask = maskCost(billType)});
}

QString profitText(const CartGoods &line, BillType billType, bool costShown)
{
    if (!costShown)
        return {};
    const double s = billType == BillType::SaleReturn ? -1 : 1;
    const Decimal profit = billmath::dec(line.cartTotal) - billmath::dec(line.costTotal());
    return tt(QStringLiteral("利润")) + QStringLiteral("：") +
           roundToTotal(s * profit.toDouble(), {.def = QStringLiteral("0")});
}

bool profitNegative(const CartGoods &line)
{
    return (billmath::dec(line.cartTotal) - billmath::dec(line.costTotal())).signum() < 0;
}

bool showGrid(const CartGoods &line)
{
    return line.effectiveSpecCount() >= 2 || line.effectiveColorCount() >= 1 || line.effectiveSizeCount() >= 1 ||
           line.itemList.size() > 1 || line.batchState || line.expState || line.snState || line.unitType == 1 ||
           line.unitType == 2;
}

namespace {
bool billCardEntryIgnored(BillType billType, bool expand)
{
    return billTypeIn(billType, {BillType::StockIn, BillType::StockOut}) || (billType == BillType::Production && !expand);
}
bool billCardSaleRefused(BillType billType, const QString &toast)
{
    if (billType == BillType::Sale && !Firm::data.modifySalePrice.value_or(false)) {
        Toast::show(tt(toast));
        return true;
    }
    return false;
}
} // namespace

Entry priceEntry(const CartGoods &line, BillType billType, bool expand)
{
    if (billCardEntryIgnored(billType, expand))
        return Entry::Ignored;
    if (billCardSaleRefused(billType, QStringLiteral("你没有权限修改单价！")))
        return Entry::Refused;
    if (line.itemList.isEmpty())
        return Entry::Ignored;
    for (const auto &sku : line.itemList) {
        if (sku->unitRate != 1)
            return Entry::Tips;
    }
    return Entry::Ask;
}

Entry amountEntry(const CartGoods &line, BillType billType, bool expand)
{
    if (billTypeIn(billType, {BillType::Stocktake, BillType::CostAdjust}) || billCardEntryIgnored(billType, expand))
        return Entry::Ignored;
    if (billCardSaleRefused(billType, QStringLiteral("你没有权限修改金额！")))
        return Entry::Refused;
    if (line.isMultiSpec())
        return Entry::Ignored;
    return Entry::Ask;
}

bool setLineQty(CartGoods &line, double qty)
{
    for (const auto &sku : line.itemList) {
        if (sku->cartState() == 0) {
            sku->setQty(qty);
            return true;
        }
    }
    return false;
}

} // namespace BillCardText

// ---- detail grid ----------------------------------------------------------------------

namespace BillDetailGrid {

namespace {
bool billGridSpecPresent(const CartGoods &line) { return line.effectiveSpecCount() > 1 || line.unitType == 2; }
bool billGridMaskCost(BillType billType)
{
    return isPurchaseSide(billType) && !Firm::data.viewCostPrice.value_or(false);
}
} // namespace

QList<ColumnDef> columns(const CartGoods &line, BillType billType)
{
    QList<ColumnDef> out;
    if (billGridSpecPresent(line))
        out << ColumnDef{Column::Spec, CartGoods::getSkuTypeName(SkuKey::spec), QStringLiteral("spec")};
    if (line.effectiveColorCount() > 0)
        out << ColumnDef{Column::Color, CartGoods::getSkuTypeName(SkuKey::colour), QStringLiteral("color")};
    if (line.effectiveSizeCount() > 0)
        out << ColumnDef{Column::Size, CartGoods::getSkuTypeName(SkuKey::size), QStringLiteral("size")};
    if (line.batchState)
        out << ColumnDef{Column::Batch, tt(QStringLiteral("批号")), {}};
    if (line.expState)
        out << ColumnDef{Column::Expiry, tt(QStringLiteral("到期日期")), {}};
    if (line.snState && billType != BillType::CostAdjust)
        out << ColumnDef{Column::Sn, tt(QStringLiteral("序列号")), {}, 2};
    const QString qtyTitle = billType == BillType::Stocktake ? QStringLiteral("实盘") : billType == BillType::CostAdjust ? QStringLiteral("原价")
                                                                                       : QStringLiteral("数量");
    out << ColumnDef{Column::Qty, tt(qtyTitle), billTypeIn(billType, {BillType::Stocktake, BillType::CostAdjust}) ? QString() : QStringLiteral("qty")};
    if (line.unitType == 1)
        out << ColumnDef{Column::Dual, tt(QStringLiteral("副单位")), {}};
    const QString priceTitle = billType == BillType::Stocktake ? QStringLiteral("盈亏") : billType == BillType::CostAdjust ? QStringLiteral("新价")
                                                                                         : QStringLiteral("单价");
    out << ColumnDef{Column::Price, tt(priceTitle), billType == BillType::Stocktake ? QStringLiteral("diffQty") : QStringLiteral("price")};
    out << ColumnDef{Column::Amount, tt(QStringLiteral("金额")), QStringLiteral("total")};
    return out;
}

QList<Row> rows(const CartGoods &line, BillType billType)
{
    QList<Row> out;
    const BillConfigData *c = billInfoBodyConfig(billType);
    const qsizetype n = line.itemList.size();
    for (qsizetype i = 0; i < n; ++i) {
        GoodsSku *sku = line.itemList.at(i).get();
        const qint64 spec = sku->idMap.value(SkuKey::spec);
        const qint64 colour = sku->idMap.value(SkuKey::colour);
        const bool specFirst = i == 0 || line.itemList.at(i - 1)->idMap.value(SkuKey::spec) != spec;
        const bool specLast = i == n - 1 || line.itemList.at(i + 1)->idMap.value(SkuKey::spec) != spec;
        const bool colourFirst = i == 0 || line.itemList.at(i - 1)->idMap.value(SkuKey::colour) != colour;
        const bool colourLast = i == n - 1 || line.itemList.at(i + 1)->idMap.value(SkuKey::colour) != colour;
        QString specName = sku->nameMap.value(SkuKey::spec);
        if (specFirst && c && c->showRateSpec && line.unitType == 3 && sku->unitRate > 1) {
            const QString note = QStringLiteral("(") + roundToQty(sku->unitRate) + line.unitName + QStringLiteral(")");
            if (!specName.contains(note))
                specName += note;
        }
        const QString colourName = sku->nameMap.value(SkuKey::colour);
        if (sku->batchs.isEmpty()) {
            out << Row{sku, nullptr, specFirst ? specName : QString(), specLast, colourFirst ? colourName : QString(),
                       colourLast};
            continue;
        }
        const qsizetype b = sku->batchs.size();
        for (qsizetype j = 0; j < b; ++j) {
            out << Row{sku, sku->batchs.at(j).get(), j == 0 ? sku->nameMap.value(SkuKey::spec) : QString(), j == b - 1,
                       colourName, true};
        }
    }
    return out;
}

QString cellText(const CartGoods &line, const Row &row, Column column, BillType billType)
{
    const GoodsSku &sku = *row.sku;
    const bool gift = sku.cartState() == 1;
    const bool mask = billGridMaskCost(billType);
    switch (column) {
    case Column::Spec:
        return row.specText;
    case Column::Color:
        return row.colorText;
    case Column::Size:
        return sku.nameMap.value(SkuKey::size);
    case Column::Batch:
        return row.batch ? row.batch->code : QStringLiteral("...");
    case Column::Expiry:
        return row.batch ? row.batch->expDate() : QStringLiteral("...");
    case Column::Sn:
        return sku.snList.join(QStringLiteral(", "));
    case Column::Qty:
        if (billType == BillType::CostAdjust)
            return roundToPrice(sku.price);
        return roundToQty(row.batch ? row.batch->qty() : sku.qty());
    case Column::Dual:
        return roundToQty(sku.dualQty()) + line.dualName;
    case Column::Price:
        if (billType == BillType::Stocktake)
            return roundToQty(row.batch ? row.batch->diffQty : sku.diffQty);
        if (gift)
            return tt(QStringLiteral("赠送"));
        if (mask)
            return QStringLiteral("***");
        return roundToPrice(sku.cartPrice, {.emptyZero = !row.batch});
    case Column::Amount:
        if (gift)
            return tt(QStringLiteral("赠送"));
        if (mask)
            return QStringLiteral("***");
        if (row.batch)
            return roundToTotal(row.batch->cartTotal());
        return roundToTotal(sku.cartTotal, {.emptyZero = true});
    }
    return {};
}

Outcome inputQty(CartGoods &line, GoodsSku *sku, GoodsBatch *batch, bool dua, double value)
{
    if (!sku)
        return Outcome::Nothing;
    const bool exchange = sku->cartState() == 2;
    double v = value;
    if (dua) {
        if (exchange)
            v = -std::abs(v);
        sku->setDualQty(v);
    } else if (v != 0 || line.billTypeId() == BillType::Stocktake) {
        if (exchange)
            v = -std::abs(v);
        if (batch)
            batch->setQty(v);
        else
            sku->setQty(v);
    } else if (batch) {
        sku->removeBatchById(batch->id);
    } else {
        line.deleteSku(sku);
    }
    return Outcome::Notify;
}

Outcome canEditPrice(const GoodsSku &sku, BillType billType, bool amount)
{
    if (sku.cartState() == 1) {
        Toast::show(tt(QStringLiteral("赠品无需修改")));
        return Outcome::Refused;
    }
    if (billType == BillType::Sale && !Firm::data.modifySalePrice.value_or(false)) {
        Toast::show(tt(amount ? QStringLiteral("你没有权限修改金额！") : QStringLiteral("你没有权限修改单价！")));
        return Outcome::Refused;
    }
    return Outcome::Notify;
}

void inputPrice(GoodsSku &sku, BillType billType, double value)
{
    if (billType != BillType::CostAdjust)
        sku.price = value;
    sku.cartPrice = value;
}

void inputTotal(GoodsSku &sku, double value) { sku.updateTotal(true, value); }

Outcome inputBatchCode(GoodsSku &sku, GoodsBatch *batch, const QString &text)
{
    if (batch && text.trimmed().isEmpty()) {
        sku.removeBatchById(batch->id);
        return Outcome::Notify;
    }
    if (batch)
        batch->code = text;
    else if (GoodsBatch *added = sku.findAddBatch(text, {.qty = sku.qty()}))
        added->code = text;
    return Outcome::Rebuild;
}

QString exampleDate() { return TimeUtils::now().toString(TimeUtils::dateFormat()); }

Outcome inputProdDate(GoodsSku &sku, GoodsBatch *batch, const QString &text, QString *tips)
{
    if (text.trimmed().isEmpty())
        return Outcome::Nothing;
    QString date = text;
    const QString format = TimeUtils::dateFormat();
    const QString day = QStringLiteral("日");
    if (!date.endsWith(day) && format.endsWith(day))
        date += day;
    if (!TimeUtils::checkToDate(date, format)) {
        if (tips)
            *tips = ttArgs(QStringLiteral("输入生产日期格式不合法！请输入类似%s的日期格式"), {exampleDate()});
        return Outcome::Tips;
    }
    if (batch)
        batch->setProdDate(date);
    else
        sku.findAddBatch(QString(), {.prodDate = date, .qty = sku.qty()});
    return Outcome::Rebuild;
}

bool snCheckStock(const GoodsSku &sku, BillType billType, bool expand)
{
    if (sku.cartState() == 2 && billType == BillType::Sale)
        return false;
    return !BT::inStockType(billType, expand);
}

void finishSnEntry(GoodsSku &sku)
{
    const double n = double(sku.snList.size());
    sku.setQty(sku.cartState() == 2 ? -n : n);
}

QString deleteRowText(const Row &row)
{
    const GoodsSku &sku = *row.sku;
    const QString spec = sku.nameMap.value(SkuKey::spec);
    const QString inner = row.batch ? spec + QLatin1Char('/') + row.batch->code + QLatin1Char('/') + row.batch->prodDate()
                                    : spec + QLatin1Char('/') + sku.nameMap.value(SkuKey::colour) + QLatin1Char('/') +
                                          sku.nameMap.value(SkuKey::size);
    return tt(QStringLiteral("确认删除")) + QStringLiteral("【") + inner + QStringLiteral("】");
}

} // namespace BillDetailGrid

// ---- payment and write-off ------------------------------------------------------------

namespace BillCashRules {

using billmath::dec;

QString moneyWord(BillType type)
{
    return tt(billTypeIn(type, {BillType::Receipt, BillType::Sale, BillType::PurchaseReturn, BillType::OtherIncome, BillType::SaleOrder}) ? QStringLiteral("收款") : QStringLiteral("付款"));
}

QList<int> shownLines(const BM &bill)
{
    QList<int> out;
    for (int i = 0; i < bill.cash.itemList.size(); ++i) {
        if (bill.status == 0 || bill.cash.itemList.at(i)->money != 0)
            out << i;
    }
    return out;
}

bool visible(const BM &bill)
{
    if (!Firm::data.receiptBill.value_or(false) && !Firm::data.admin)
        return false;
    return !shownLines(bill).isEmpty() || bill.otherWriteMoney != 0;
}

bool showTotalRow(const BM &bill) { return bill.status == 0 || shownLines(bill).size() >= 2; }

void setMoney(BM &bill, int index, const QString &text)
{
    const std::optional<double> money = TypedNumber::read(text, true);
    if (!money)
        return;
    bill.cash.setMoney(index, *money);
    bill.refreshTotal();
    bill.autoAllocWriteTotal();
}

void toggleTick(BM &bill, int index)
{
    if (index < 0 || index >= bill.cash.itemList.size())
        return;
    Decimal s;
    for (const TpAcntBillData &open : std::as_const(bill.writeOffBills))
        s += dec(open.writeMoney);
    bill.cash.setSelect(index, !bill.cash.itemList.at(index)->isSelect, &bill, s.toDouble());
    if (!s.isZero() && bill.cash.sumMoney != 0)
        return;
    bill.autoAllocWriteTotal();
}

void setPreferential(BM &bill, const QString &text)
{
    const std::optional<double> reduction = TypedNumber::read(text, true);
    if (!reduction)
        return;
    bill.setPreferential(*reduction);
    for (int i = 0; i < bill.cash.itemList.size(); ++i) {
        if (bill.cash.itemList.at(i)->isSelect) {
            bill.cash.setSelect(i, false, &bill, 0);
            bill.cash.setSelect(i, true, &bill, 0);
            break;
        }
    }
}

QString billDebtText(const BM &bill)
{
    const bool mask = isPurchaseSide(bill.typeId) && !Firm::data.viewCostPrice.value_or(false);
    return roundToTotal(bill.billDebt(), {.def = QStringLiteral("0"), .mask = mask});
}

QString totalDebtText(const BM &bill)
{
    Decimal debt;
    if (bill.status != 0)
        debt = dec(bill.tpAccount ? bill.tpAccount->debt : 0);
    else if (isOrderBill(bill.typeId))
        debt = dec(bill.foreDebt) - dec(bill.cash.sumMoney);
    else
        debt = dec(bill.foreDebt) + dec(bill.billDebt()) + dec(bill.orderMoney);
    return roundToTotal(debt.toDouble(), {.def = QStringLiteral("0")});
}

namespace {
QDateTime billCashOpenDate(const TpAcntBillData &open)
{
    const QString text = open.date.value_or(QString());
    if (text.isEmpty())
        return TimeUtils::now();
    QDateTime d = QDateTime::fromString(text, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime::fromString(text, TimeUtils::dateFormat());
    return d.isValid() ? d : TimeUtils::now();
}
} // namespace

void calcWriteTotal(const BM &bill, WriteOffState &state)
{
    Decimal openSum, writeSum;
    state.writeCount = 0;
    const QDateTime now = TimeUtils::now();
    if (bill.writeOffBills.isEmpty()) {
        state.start = now.addDays(-365);
        state.end = now;
    } else {
        state.start = now;
        state.end = now.addDays(-9999);
        for (const TpAcntBillData &open : bill.writeOffBills) {
            openSum += dec(open.finalTotal) - dec(open.cashMoney);
            if (open.writeMoney != 0) {
                ++state.writeCount;
                writeSum += dec(open.writeMoney);
            }
            const QDateTime d = billCashOpenDate(open);
            if (state.start.msecsTo(d) / 86400000 <= 0)
                state.start = TimeUtils::dayStart(d);
            if (state.end.msecsTo(d) / 86400000 >= 0)
                state.end = TimeUtils::dayEnd(d);
        }
    }
    state.openSum = openSum.toDouble();
    state.writeSum = writeSum.toDouble();
}

void choosePeriod(WriteOffState &state, std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    if (start)
        state.chosenStart = TimeUtils::dayStart(*start);
    if (end)
        state.chosenEnd = TimeUtils::dayEnd(*end);
}

std::optional<BillType> writtenByType(BillType billType)
{
    if (isSalesSide(billType))
        return BillType::Receipt;
    if (isPurchaseSide(billType))
        return BillType::Payment;
    return std::nullopt;
}

bool inputWriteMoney(TpAcntBillData &open, const QString &text)
{
    const std::optional<double> typed = TypedNumber::read(text, false);
    if (!typed)
        return false;
    const Decimal value = dec(*typed);
    const Decimal balance = dec(open.finalTotal) - dec(open.cashMoney);
    if (value > balance) {
        Toast::show(tt(QStringLiteral("核销金额不能大于未核销余额！")));
        return false;
    }
    open.writeMoney = value.toDouble();
    open.select = !(value < balance);
    return true;
}

void toggleWriteTick(TpAcntBillData &open)
{
    open.select = !open.select;
    open.writeMoney = open.select ? billmath::diff(open.finalTotal, open.cashMoney) : 0;
}

bool showAllButton(const BM &bill) { return bill.status == 0 && bill.writeOffBills.size() > 5; }

void toggleAll(BM &bill, WriteOffState &state)
{
    state.allBills = !state.allBills;
    for (TpAcntBillData &open : bill.writeOffBills) {
        open.select = state.allBills;
        open.writeMoney = state.allBills ? billmath::diff(open.finalTotal, open.cashMoney) : 0;
    }
    calcWriteTotal(bill, state);
}

void onWriteOffLoaded(BM &bill, WriteOffState &state)
{
    // A posted bill shows what it stored; allocating again would show (and a rolled-back
    // bill would save) write-offs it never had.
    if (bill.status == 0)
        bill.autoAllocWriteTotal();
    calcWriteTotal(bill, state);
}

} // namespace BillCashRules
