#include "model/bill/bill_goods_pick_model.h"

#include "entity/bill/bill_type.h"
#include "entity/report/acnt_total_entity.h"
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_model.h"
#include "model/bill/cart_sheet_model.h"
#include "model/goods/goods_list_model.h"
#include "model/config/tp_model.h"
#include "util/dialog_hooks.h"
#include "util/id_text.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/toast.h"

#include <QTimer>
#include <cmath>

namespace goodssearch_detail {
QList<qint64> readIds(const QString &key)
{
    QList<qint64> out;
    for (const QString &piece : SpUtil::getString(key).value_or(QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << strToInt(piece);
    return out;
}
bool needsSheetOnSubmit(const BillGoodsData &g)
{
    return g.unitType != 0 || g.colorCount > 0 || g.sizeCount > 0 || g.snState || g.batchState || g.expState;
}
} // namespace goodssearch_detail

// ---- goods search ---------------------------------------------------------------------

BillSearchGoodsModel::BillSearchGoodsModel(BM *billModel, bool side)
    : bill(billModel), expand(side), cart(std::make_unique<CartModel>(billModel, side))
{
}

BillSearchGoodsModel::~BillSearchGoodsModel()
{
    storeRecent();
}

bool BillSearchGoodsModel::salesSide() const
{
    return isSalesSide(bill->typeId);
}

QCoro::Task<void> BillSearchGoodsModel::initialData()
{
    const ScreenWork::Ticket self = work.alive();
    recent.clear();
    for (const Json &j : SpUtil::getObjectList(QStringLiteral("SearchGoods")).value_or(QList<Json>())) {
        if (!j.is_object() || !j.contains("default_spec_id") || j["default_spec_id"].is_null())
            continue;
        if (auto g = BillGoodsDataFromJson(j))
            recent << *g;
    }
    sort = GoodsPick::readSort();
    if (salesSide()) {
        const QString tpId = QString::number(bill->tp.id.value_or(0));
        topIds = goodssearch_detail::readIds(QStringLiteral("tpHistoryTopGoodsIdList") + tpId);
        skipIds = goodssearch_detail::readIds(QStringLiteral("tpRecentSkipGoodsIdList") + tpId);
        if (!co_await self(loadTpRecent()))
            co_return;
    }
    if (!recent.isEmpty()) {
        QList<qint64> ids;
        for (const auto &g : std::as_const(recent))
            ids << g.id.value_or(0);
        const auto answer = co_await self(GoodsListModel::loadPowerGoodsIdList(ids));
        if (!self)
            co_return;
        // A failed request keeps the list as it was; only an answer filters it.
        if (const auto &allowed = answer)
            recent.removeIf([&allowed](const BillGoodsData &g) { return !allowed->contains(g.id.value_or(0)); });
    }
    if (onChanged)
        onChanged();
}

void BillSearchGoodsModel::buildTpHistoryList(QList<TpRecentGoodsData> &list, const QList<qint64> &pinned)
{
    for (auto it = pinned.crbegin(); it != pinned.crend(); ++it) {
        for (qsizetype i = 1; i < list.size(); ++i) {
            if (list.at(i).id.value_or(0) == *it) {
                list.move(i, 0);
                break;
            }
        }
    }
}

void BillSearchGoodsModel::saveRecentGoodsList(const BillGoodsData &goods)
{
    recent.removeIf([&goods](const BillGoodsData &g) { return g.id == goods.id; });
    recent.prepend(goods);
    while (recent.size() > recentLimit)
        recent.removeLast();
}

void BillSearchGoodsModel::storeRecent() const
{
    QList<Json> list;
    for (const auto &g : recent)
        if (auto j = BillGoodsDataToJson(g))
            list << *j;
    SpUtil::putObjectList(QStringLiteral("SearchGoods"), list);
}

void BillSearchGoodsModel::onTextChanged(const QString &text)
{
    fieldText = text;
    ++changeCounter;
    if (text.isEmpty()) {
        query.clear();
        reload();
    }
    // The context goes with the model, so a late check never runs.
    QTimer::singleShot(typingDelayMs, m_timerContext.get(), [this] { checkTyping(); });
}

QCoro::Task<void> BillSearchGoodsModel::checkTyping()
{
    --changeCounter;
    if (changeCounter != 0 || fieldText.isEmpty() || submitting || fieldText == query)
        co_return;
    query = fieldText;
    co_await reload();
}

QCoro::Task<void> BillSearchGoodsModel::submit()
{
    const ScreenWork::Ticket self = work.alive();
    submitting = true;
    if (fieldText != query) {
        query = fieldText;
        if (!co_await self(reload()))
            co_return;
    }
    if (rows.size() == 1) {
        BillGoodsData &only = rows.first();
        QCoro::Task<void> adding = goodssearch_detail::needsSheetOnSubmit(only) ? openSheet(only.id.value_or(0))
                                                                                : cart->addSingleSkuQty(only, 1);
        if (!co_await self(std::move(adding)))
            co_return;
    }
    submitting = false;
    if (onChanged)
        onChanged();
}

QCoro::Task<void> BillSearchGoodsModel::reload()
{
    rows.clear();
    nextPage = 1;
    noMore = false;
    if (query.isEmpty()) {
        // An empty field costs no request; an answer still coming is dropped.
        work.drop(slot::list);
        loading = false;
        noMore = true;
        if (onChanged)
            onChanged();
        co_return;
    }
    co_await fetch();
}

QCoro::Task<void> BillSearchGoodsModel::loadMore()
{
    if (loading || noMore || query.isEmpty())
        co_return;
    co_await fetch();
}

QCoro::Task<void> BillSearchGoodsModel::fetch()
{
    // A newer reload takes a newer ticket, and this answer is then dropped.
    const ScreenWork::Ticket self = work.latest(slot::list);
    loading = true;
    SelectGoodsQuery q;
    q.q = query;
    q.expand = expand;
    q.sortType = sort.index;
    q.sortAsc = sort.asc;
    const std::optional<QList<BillGoodsData>> page = co_await self(bill->loadSelectGoodsList(nextPage, pageSize, q));
    if (!page)
        co_return;
    rows += *page;
    ++nextPage;
    noMore = page->size() < pageSize;
    loading = false;
    // Recent searches that match the text come first, in their order.
    const QString upper = query.toUpper();
    QList<qint64> front;
    for (const auto &g : std::as_const(recent))
        if (g.name.toUpper().contains(upper) || g.code.toUpper().contains(upper) || g.barcode.contains(query))
            front << g.id.value_or(0);
    qsizetype at = 0;
    for (qint64 id : std::as_const(front)) {
        for (qsizetype i = at; i < rows.size(); ++i) {
            if (rows.at(i).id.value_or(0) == id) {
                rows.move(i, at++);
                break;
            }
        }
    }
    if (onChanged)
        onChanged();
}

QCoro::Task<void> BillSearchGoodsModel::loadTpRecent()
{
    const ScreenWork::Ticket self = work.latest(slot::partner);
    std::optional<QString> key;
    if (sort.index == 1)
        key = QStringLiteral("code");
    else if (sort.index == 2)
        key = QStringLiteral("name");
    std::optional<QList<TpRecentGoodsData>> list =
        co_await self(bill->loadTpRecentGoods(joinedIds(skipIds), sort.asc, key));
    if (!list)
        co_return;
    buildTpHistoryList(*list, topIds);
    tpRecent = *list;
}

void BillSearchGoodsModel::pinTpGoods(qint64 goodsId)
{
    topIds.removeAll(goodsId);
    topIds.prepend(goodsId);
    SpUtil::putString(QStringLiteral("tpHistoryTopGoodsIdList") + QString::number(bill->tp.id.value_or(0)),
                      joinedIds(topIds));
    buildTpHistoryList(tpRecent, topIds);
    if (onChanged)
        onChanged();
}

void BillSearchGoodsModel::removeTpGoods(qint64 goodsId)
{
    if (!skipIds.contains(goodsId))
        skipIds << goodsId;
    SpUtil::putString(QStringLiteral("tpRecentSkipGoodsIdList") + QString::number(bill->tp.id.value_or(0)),
                      joinedIds(skipIds));
    tpRecent.removeIf([goodsId](const TpRecentGoodsData &g) { return g.id.value_or(0) == goodsId; });
    buildTpHistoryList(tpRecent, topIds);
    if (onChanged)
        onChanged();
}

QCoro::Task<bool> BillSearchGoodsModel::pinOnServer(qint64 goodsId, QString name)
{
    const bool done = co_await GoodsListModel::setTopGoods(goodsId);
    if (done)
        Toast::show(name + tt(QStringLiteral("置顶成功！")));
    co_return done;
}

QString BillSearchGoodsModel::rowPrice(const BillGoodsData &goods) const
{
    for (const QPointer<CartGoods> &line : std::as_const(cart->cartGoodsList))
        if (line && line->id == goods.id.value_or(0))
            return line->price();
    const BillType type = bill->typeId;
    if (CartSheet::maskPrice(type) && isPurchaseSide(type))
        return QStringLiteral("***");
    return roundToPrice(goods.price, {.def = tt(QStringLiteral("未定价"))});
}

QCoro::Task<void> BillSearchGoodsModel::sortTpByCode()
{
    const ScreenWork::Ticket self = work.alive();
    sort.asc = !sort.asc;
    sort.index = 1;
    if (!co_await self(loadTpRecent()))
        co_return;
    GoodsPick::storeSort(sort);
    if (onChanged)
        onChanged();
}

QCoro::Task<void> BillSearchGoodsModel::restoreTpDefaults()
{
    if (topIds.isEmpty() && skipIds.isEmpty())
        co_return;
    const ScreenWork::Ticket self = work.alive();
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认还原置顶和删除记录，恢复到默认交易列表?"));
    if (!DialogHooks::showConfirm)
        co_return;
    const ScreenWork::Answer<bool> yes = co_await self(DialogHooks::showConfirm(ask));
    if (!yes.yes())
        co_return;
    const QString tpId = QString::number(bill->tp.id.value_or(0));
    SpUtil::remove(QStringLiteral("tpHistoryTopGoodsIdList") + tpId);
    SpUtil::remove(QStringLiteral("tpRecentSkipGoodsIdList") + tpId);
    topIds.clear();
    skipIds.clear();
    if (!co_await self(loadTpRecent()))
        co_return;
    if (onChanged)
        onChanged();
}

QCoro::Task<void> BillSearchGoodsModel::openSheet(qint64 goodsId)
{
    const ScreenWork::Ticket self = work.alive();
    const std::optional<CartGoods *> line = co_await self(cart->findAddCartGoods(goodsId));
    if (!line || !*line)
        co_return;
    if (shown && !co_await self((*line)->selectSku(expand)))
        co_return;
    cart->refreshTotal();
    if (onChanged)
        onChanged();
}

QCoro::Task<void> BillSearchGoodsModel::pickRow(const BillGoodsData &goods)
{
    saveRecentGoodsList(goods);
    co_await openSheet(goods.id.value_or(0));
}

QCoro::Task<void> BillSearchGoodsModel::pickTile(qint64 goodsId)
{
    co_await openSheet(goodsId);
}

QCoro::Task<void> BillSearchGoodsModel::plus(BillGoodsData &goods, double change)
{
    const ScreenWork::Ticket self = work.alive();
    if (change > 0)
        saveRecentGoodsList(goods);
    if (!co_await self(cart->addSingleSkuQty(goods, change)))
        co_return;
    if (onChanged)
        onChanged();
}

void BillSearchGoodsModel::typeQty(const BillGoodsData &goods, const QString &text)
{
    // A text that is no number changes nothing (it is never a quantity of 0).
    const std::optional<double> qty = TypedNumber::read(text, true);
    if (!qty)
        return;
    saveRecentGoodsList(goods);
    cart->updateSingleSkuQty(goods, *qty);
    if (onChanged)
        onChanged();
}

QCoro::Task<bool> BillSearchGoodsModel::back()
{
    if (cart->sumQty == 0)
        co_return true;
    ConfirmRequest ask;
    ask.content = QStringLiteral("确认放弃吗？");
    co_return DialogHooks::showConfirm ? co_await DialogHooks::showConfirm(ask) : false;
}

QCoro::Task<void> BillSearchGoodsModel::save()
{
    co_await cart->saveToBill();
}

// ---- bill import ----------------------------------------------------------------------

namespace ImportRules {

double outstanding(const BillImportDataRowDetail &d)
{
    return d.qty - (d.unitRate != 0 ? d.arriveQty / d.unitRate : 0);
}

void refreshSums(BillImportData &bill)
{
    bill.arriveQty = 0;
    bill.orderQty = 0;
    double billFill = 0;
    for (auto &row : bill.row) {
        row.arriveQty = 0;
        row.orderQty = 0;
        double rowFill = 0;
        for (const auto &d : row.detail) {
            row.arriveQty += d.arriveQty;
            row.orderQty += d.orderQty * d.unitRate;
            rowFill += d.orderQty * d.unitRate + d.arriveQty;
        }
        row.fillAll = rowFill >= row.qty;
        bill.arriveQty += row.arriveQty;
        bill.orderQty += row.orderQty;
        billFill += rowFill;
    }
    bill.fillAll = billFill >= bill.qty;
}

namespace {
void fillRow(BillImportDataRow &row)
{
    for (auto &d : row.detail)
        d.orderQty = outstanding(d);
}
void clearRow(BillImportDataRow &row)
{
    for (auto &d : row.detail)
        d.orderQty = 0;
}
} // namespace

void toggleRow(BillImportDataRow &row)
{
    row.fillAll = !row.fillAll;
    if (row.fillAll)
        fillRow(row);
    else
        clearRow(row);
}

void toggleBill(BillImportData &bill)
{
    refreshSums(bill);
    const bool set = !bill.fillAll;
    for (auto &row : bill.row) {
        if (!set)
            clearRow(row);
        else if (!row.fillAll)
            fillRow(row);
    }
    refreshSums(bill);
    bill.fillAll = set;
}

bool checkMark(const BillImportData &bill)
{
    return std::abs(bill.qty - (bill.arriveQty + bill.orderQty)) < 1e-9;
}

} // namespace ImportRules

ImportBillModel::ImportBillModel(BM *billModel, bool generateMode) : bill(billModel), generate(generateMode)
{
    sales = !(isPurchaseSide(bill->typeId));
    pastType = sales ? BillType::Sale : BillType::Purchase;
    typeId = sales ? BillType::SaleOrder : BillType::PurchaseOrder;
}

ImportBillModel::~ImportBillModel() = default;

QCoro::Task<void> ImportBillModel::start()
{
    const ScreenWork::Ticket self = work.alive();
    if (!co_await self(loadAcntTotal()))
        co_return;
    co_await loadBillData(true);
}

QCoro::Task<void> ImportBillModel::loadBillData(bool reset)
{
    // A reset overtakes a running load (its answer is dropped); a next page waits its turn.
    if (!reset && (loading || noMore))
        co_return;
    if (reset) {
        list.clear();
        nextPage = 1;
        noMore = false;
    }
    const ScreenWork::Ticket self = work.latest(slot::list);
    loading = true;
    const std::optional<QList<BillImportData>> page =
        co_await self(BillListModel::importBill(generate ? std::optional<qint64>(bill->id) : std::nullopt, desc,
                                                  nextPage, search, bill->tp.id.value_or(0), typeId));
    if (!page)
        co_return;
    ++nextPage;
    if (page->size() < pageSize)
        noMore = true;
    list += *page;
    for (auto &b : list)
        ImportRules::refreshSums(b);
    loading = false;
}

QCoro::Task<void> ImportBillModel::loadAcntTotal()
{
    const ScreenWork::Ticket self = work.alive();
    const BillType asked = typeId;
    QList<qint64> types;
    types << billTypeNumber(asked);
    const std::optional<AcntTotalData> answer =
        co_await self(TpModel::loadAccountTotal(bill->tp.id.value_or(0), types));
    if (!self || asked != typeId)
        co_return;
    total.reset();
    if (answer)
        total = std::make_unique<AcntTotalData>(*answer);
}

QCoro::Task<void> ImportBillModel::selectTab(int index)
{
    if (index == tab)
        co_return;
    const ScreenWork::Ticket self = work.alive();
    tab = index;
    list.clear();
    typeId = index == 0 ? (sales ? BillType::SaleOrder : BillType::PurchaseOrder) : pastType;
    total.reset();
    if (!co_await self(loadAcntTotal()))
        co_return;
    co_await loadBillData(true);
}

QCoro::Task<void> ImportBillModel::setSearch(QString text)
{
    search = text;
    co_await loadBillData(true);
}

QCoro::Task<void> ImportBillModel::flipOrder()
{
    desc = !desc;
    co_await loadBillData(true);
}

std::optional<QList<BillImportData>> ImportBillModel::save()
{
    double sum = 0;
    for (auto &b : list) {
        ImportRules::refreshSums(b);
        sum += b.orderQty;
    }
    if (std::abs(sum) < 1e-9) {
        Toast::show(tt(QStringLiteral("请勾选或者添加明细，再保存处理")));
        return std::nullopt;
    }
    return list;
}
