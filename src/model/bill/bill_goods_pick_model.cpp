#include "model/bill/bill_goods_pick_model.h"

#include "entity/bill/bill_type.h"
#include "model/bill/bill_model.h"
#include "model/bill/cart_sheet_model.h"
#include "model/goods/goods_info_model.h"
#include "model/goods/goods_list_model.h"
#include "platform/barcode_scanner_service.h"
#include "util/audio_util.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/toast.h"

#include <QTimer>
#include <cmath>

namespace goodspick_detail {
bool sameCode(const QString &barcode, const QString &code, const QString &scanned)
{
    return barcode == scanned || code == scanned;
}
} // namespace goodspick_detail

namespace GoodsPick {

QList<SortEntry> sortTable()
{
    return {
        {tt(QStringLiteral("创建时间")), tt(QStringLiteral("按新建的商品时间排序"))},
        {tt(QStringLiteral("货号")), tt(QStringLiteral("按货号排，注意字符串排序规则：7>11，07<11"))},
        {tt(QStringLiteral("品名")), tt(QStringLiteral("按照货品名称的拼音首字母顺序"))},
        {tt(QStringLiteral("库存")), tt(QStringLiteral("按货品库存多少排序"))},
        {tt(QStringLiteral("价格")), tt(QStringLiteral("按照价格大小排序"))},
    };
}

SortChoice readSort()
{
    SortChoice c;
    if (const auto o = SpUtil::getObject(QStringLiteral("billSelectGoodsSort")); o && o->is_object()) {
        const auto index = o->find("sort_index");
        if (index != o->end() && index->is_number_integer())
            c.index = int(std::clamp<qint64>(index->get<qint64>(), 0, 4));
        const auto asc = o->find("sort_asc");
        if (asc != o->end() && asc->is_boolean())
            c.asc = asc->get<bool>();
    }
    return c;
}

void storeSort(SortChoice choice)
{
    SpUtil::putObject(QStringLiteral("billSelectGoodsSort"), Json{{"sort_index", choice.index}, {"sort_asc", choice.asc}});
}

SortChoice nextSort(SortChoice current, int index)
{
    SortChoice next = current;
    if (index == current.index)
        next.asc = !current.asc;
    else
        next = {index, false};
    storeSort(next);
    return next;
}

QString qtyLabel(const BillGoodsData &goods, BillType billType)
{
    if ((goods.batchState || goods.expState) && (goods.specCount > 1 || goods.colorCount > 0 || goods.sizeCount > 0))
        return tt(QStringLiteral("选批次"));
    if (!goods.snState || billType == BillType::CostAdjust)
        return tt(QStringLiteral("输入"));
    return tt(QStringLiteral("序列号"));
}

bool checkPartner(const BM &bill, bool salesWording)
{
    if (bill.tp.id.value_or(0) != 0)
        return true;
    if (isSalesSide(bill.typeId)) {
        Toast::show(tt(salesWording ? QStringLiteral("销售单请先选择客户！") : QStringLiteral("请先选择客户！")), 2000);
        return false;
    }
    if (isPurchaseSide(bill.typeId)) {
        Toast::show(tt(QStringLiteral("请先选择供应商！")), 2000);
        return false;
    }
    return true;
}

} // namespace GoodsPick

// ---- goods selection ------------------------------------------------------------------

BillSelectGoodsModel::BillSelectGoodsModel(BM *billModel, bool side)
    : bill(billModel), expand(side), cart(std::make_unique<CartModel>(billModel, side))
{
}

BillSelectGoodsModel::~BillSelectGoodsModel() = default;

QCoro::Task<void> BillSelectGoodsModel::initialData()
{
    const ScreenWork::Ticket self = work.alive();
    if (!co_await self(bill->loadTopGoodsList()))
        co_return;
    sort = GoodsPick::readSort();
}

QCoro::Task<QList<BillGoodsData>> BillSelectGoodsModel::loadPageData(int page)
{
    SelectGoodsQuery q;
    q.classId = classId;
    q.barcode = barcode;
    q.goodsType = goodsType;
    q.expand = expand;
    q.sortType = sort.index;
    q.sortAsc = sort.asc;
    QList<BillGoodsData> answer = co_await bill->loadSelectGoodsList(page, pageSize, q);
    int dropped = 0;
    if (!bill->topGoodsList.isEmpty()) {
        QSet<qint64> pinned;
        for (const auto &g : std::as_const(bill->topGoodsList))
            pinned.insert(g.id.value_or(0));
        const auto before = answer.size();
        answer.removeIf([&pinned](const BillGoodsData &g) { return pinned.contains(g.id.value_or(0)); });
        dropped = int(before - answer.size());
    }
    droppedLast = dropped;
    co_return answer;
}

QList<BillGoodsData> BillSelectGoodsModel::onBeforeRebuild() const
{
    QList<BillGoodsData> out;
    const qint64 type = goodsType.value_or(0);
    for (const auto &g : bill->topGoodsList) {
        const bool classFits = classId == 0 || g.classId == classId || g.classParId == classId || g.classTopId == classId;
        if (classFits && g.type == type)
            out << g;
    }
    return out;
}

QCoro::Task<void> BillSelectGoodsModel::reload()
{
    const ScreenWork::Ticket self = work.latest(slot::list);
    loading = true;
    nextPage = 1;
    noMore = false;
    const std::optional<QList<BillGoodsData>> page = co_await self(loadPageData(1));
    if (!page)
        co_return;
    const int dropped = droppedLast;
    rows = onBeforeRebuild();
    rows += *page;
    nextPage = 2;
    noMore = page->size() + dropped < pageSize;
    loading = false;
}

QCoro::Task<void> BillSelectGoodsModel::loadMore()
{
    if (loading || noMore)
        co_return;
    const ScreenWork::Ticket self = work.latest(slot::list);
    loading = true;
    const std::optional<QList<BillGoodsData>> page = co_await self(loadPageData(nextPage));
    if (!page)
        co_return;
    const int dropped = droppedLast;
    rows += *page;
    ++nextPage;
    noMore = page->size() + dropped < pageSize;
    loading = false;
}

bool BillSelectGoodsModel::isPinned(qint64 goodsId) const
{
    return std::any_of(bill->topGoodsList.begin(), bill->topGoodsList.end(),
                       [goodsId](const BillGoodsData &g) { return g.id.value_or(0) == goodsId; });
}

QCoro::Task<void> BillSelectGoodsModel::setSortType(int index)
{
    sort = GoodsPick::nextSort(sort, index);
    co_await reload();
}

QCoro::Task<void> BillSelectGoodsModel::setClass(qint64 id)
{
    classId = id;
    co_await reload();
}

QCoro::Task<void> BillSelectGoodsModel::toggleServiceFilter()
{
    goodsType = goodsType ? std::nullopt : std::optional<qint64>(1);
    co_await reload();
}

QCoro::Task<void> BillSelectGoodsModel::clearBarcode()
{
    const ScreenWork::Ticket self = work.alive();
    barcode.clear();
    if (!co_await self(bill->loadTopGoodsList()))
        co_return;
    co_await reload();
}

QCoro::Task<void> BillSelectGoodsModel::barcodeScanned(QString code)
{
    if (code.isEmpty())
        co_return;
    const ScreenWork::Ticket self = work.alive();
    rows.removeIf([&code](const BillGoodsData &g) { return !goodspick_detail::sameCode(g.barcode, g.code, code); });
    barcode = code;
    if (rows.isEmpty()) {
        bill->topGoodsList.clear();
        if (!co_await self(reload()))
            co_return;
    }
    if (rows.isEmpty() && shown && GoodsPick::barcodeDialog) {
        const auto made = co_await self(GoodsPick::barcodeDialog(code, bill->typeId, bill->tpLevelId()));
        if (!self)
            co_return;
        if (made)
            rows = {*made};
    }
    if (rows.size() != 1)
        co_return;
    if (rows.first().needSelectSku(bill->typeId, expand))
        co_await choose(rows.first().id.value_or(0));
    else
        co_await cart->addSingleSkuQty(rows.first(), 1);
}

QCoro::Task<void> BillSelectGoodsModel::togglePin(qint64 goodsId)
{
    const ScreenWork::Ticket self = work.alive();
    if (isPinned(goodsId)) {
        const auto removed = co_await self(GoodsListModel::removeTopGoods(goodsId));
        if (!self)
            co_return;
        if (removed && !co_await self(bill->loadTopGoodsList()))
            co_return;
    } else {
        if (!(co_await self(GoodsListModel::setTopGoods(goodsId))).held())
            co_return;
        if (!co_await self(bill->loadTopGoodsList()))
            co_return;
    }
    co_await reload();
}

QCoro::Task<void> BillSelectGoodsModel::plus(int row, double change)
{
    if (row < 0 || row >= rows.size())
        co_return;
    co_await cart->addSingleSkuQty(rows[row], change);
}

void BillSelectGoodsModel::typeQty(int row, const QString &text)
{
    const std::optional<double> qty = TypedNumber::read(text, true);
    if (qty && row >= 0 && row < rows.size())
        cart->updateSingleSkuQty(rows.at(row), *qty);
}

QCoro::Task<void> BillSelectGoodsModel::choose(qint64 goodsId)
{
    const ScreenWork::Ticket self = work.alive();
    const std::optional<CartGoods *> added = co_await self(cart->findAddCartGoods(goodsId));
    if (!added || !*added)
        co_return;
    CartGoods *line = *added;
    QPointer<CartGoods> guard(line);
    if (shown && !co_await self(line->selectSku(expand)))
        co_return;
    cart->refreshTotal();
}

QCoro::Task<bool> BillSelectGoodsModel::save()
{
    if (cart->cartGoodsList.isEmpty()) {
        Toast::show(tt(QStringLiteral("没有添加任何货品及数量，无法下单")));
        co_return false;
    }
    co_await cart->saveToBill();
    co_return true;
}

// ---- combos ---------------------------------------------------------------------------

BillSelectComboModel::BillSelectComboModel(BM *billModel, bool side) : bill(billModel), expand(side) {}

QCoro::Task<void> BillSelectComboModel::reload()
{
    const ScreenWork::Ticket self = work.latest(slot::list);
    loading = true;
    nextPage = 1;
    noMore = false;
    std::optional<QList<GoodsComboData>> page =
        co_await self(GoodsListModel::loadComboGoodsList(1, pageSize, search, 1));
    if (!page)
        co_return;
    rows = *page;
    nextPage = 2;
    noMore = page->size() < pageSize;
    loading = false;
}

QCoro::Task<void> BillSelectComboModel::loadMore()
{
    if (loading || noMore)
        co_return;
    const ScreenWork::Ticket self = work.latest(slot::list);
    loading = true;
    std::optional<QList<GoodsComboData>> page =
        co_await self(GoodsListModel::loadComboGoodsList(nextPage, pageSize, search, 1));
    if (!page)
        co_return;
    rows += *page;
    ++nextPage;
    noMore = page->size() < pageSize;
    loading = false;
}

QCoro::Task<void> BillSelectComboModel::setSearch(QString word)
{
    search = word;
    co_await reload();
}

double BillSelectComboModel::inputQty(qint64 comboId) const
{
    for (const auto &p : picked)
        if (p.id.value_or(0) == comboId)
            return p.inputQty;
    return 0;
}

void BillSelectComboModel::setInputQty(const GoodsComboData &row, double qty)
{
    for (auto &p : picked) {
        if (p.id == row.id) {
            p.inputQty = qty;
            return;
        }
    }
    GoodsComboData entry = row;
    entry.inputQty = qty;
    picked << entry;
}

void BillSelectComboModel::addInputQty(const GoodsComboData &row, double change)
{
    setInputQty(row, inputQty(row.id.value_or(0)) + change);
}

// A combo set back to 0 adds nothing, so it is not counted either.
int BillSelectComboModel::comboCount() const
{
    return int(std::count_if(picked.begin(), picked.end(), [](const GoodsComboData &p) { return p.inputQty != 0; }));
}

int BillSelectComboModel::goodsCount() const
{
    qint64 n = 0;
    for (const auto &p : picked)
        if (p.inputQty != 0)
            n += p.comboCount;
    return int(n);
}

double BillSelectComboModel::goodsQty() const
{
    double sum = 0;
    for (const auto &p : picked)
        if (p.inputQty != 0)
            sum += p.inputQty * p.qty;
    return sum;
}

QString comboMemberMissing(const QString &combo, const QString &goods, const QString &why)
{
    return ttArgs(QStringLiteral("套件【%s】的货品【%s】没有加入单据：%s"), {combo, goods, why});
}

QCoro::Task<bool> BillSelectComboModel::save()
{
    if (comboCount() == 0) {
        Toast::show(tt(QStringLiteral("没有添加任何货品及数量，无法下单")));
        co_return false;
    }
    // A second press while the members load adds nothing.
    const auto busy = work.once(slot::save);
    if (!busy)
        co_return false;
    QPointer<BM> owner(bill);
    Toast::show(tt(QStringLiteral("正在添加套件商品...")), 4000, ToastPosition::Center);
    const BillType type = bill->typeId;
    const bool side = expand;
    const QList<GoodsComboData> entries = picked;
    // Every member is loaded first; the bill takes them in one step, or nothing when the page
    // is left meanwhile.
    struct Member {
        double qty = 0;
        ComboGoodsDetailData detail;
        QPointer<CartGoods> line;
    };
    QList<Member> plan;
    QList<QPointer<CartGoods>> made;
    QStringList missing;
    const auto abandon = [&made] {
        for (const QPointer<CartGoods> &line : std::as_const(made))
            if (line)
                line->deleteLater();
        Toast::dismissAll();
    };
    for (const auto &entry : entries) {
        if (entry.inputQty == 0)
            continue;
        const std::optional<QList<ComboGoodsDetailData>> members =
            co_await busy(GoodsInfoModel::loadComboDetail(entry.id.value_or(0)));
        if (!members || !owner) {
            abandon();
            co_return false;
        }
        QPointer<CartGoods> line;
        std::optional<qint64> lastGoods;
        for (const auto &m : *members) {
            const qint64 goodsId = m.id.value_or(0);
            if (!lastGoods || *lastGoods != goodsId) {
                lastGoods = goodsId;
                const GoodsLineResult result = co_await owner->newCartGoods(side, goodsId);
                line = result.line;
                if (line)
                    made << line;
                if (!busy || !owner) {
                    abandon();
                    co_return false;
                }
                if (!line)
                    missing << comboMemberMissing(entry.name, m.name, result.error);
            }
            plan << Member{entry.inputQty * m.qty, m, line};
        }
    }
    for (const QPointer<CartGoods> &line : std::as_const(made))
        if (line)
            owner->addCartGoods(line);
    for (const Member &p : std::as_const(plan)) {
        CartGoods *line = p.line;
        if (!line)
            continue;
        const ComboGoodsDetailData &m = p.detail;
        line->type = m.type == 1 ? 1 : 2;
        const SkuIdMap ids{{SkuKey::spec, m.specId.value_or(0)},
                           {SkuKey::size, m.sizeId.value_or(0)},
                           {SkuKey::colour, m.colorId.value_or(0)}};
        GoodsSku *sku = line->findSku(ids);
        if (!sku)
            sku = line->addSku(ids, SkuNameMap{{SkuKey::spec, m.specName},
                                               {SkuKey::size, m.sizeName},
                                               {SkuKey::colour, m.colorName}});
        if (!sku)
            continue;
        const bool batchSide = billTypeIn(type, {BillType::Purchase, BillType::SaleReturn, BillType::StockIn, BillType::Stocktake, BillType::PurchaseOrder, BillType::OtherStockIn, BillType::Opening, BillType::CostAdjust}) || (type == BillType::Production && side);
        if ((line->batchState || line->expState) && batchSide)
            sku->findAddBatch(QString(), {.qty = p.qty});
        else
            sku->setQty(p.qty); // a stocktake's difference follows from the stock
    }
    owner->refreshTotal();
    Toast::dismissAll();
    if (!missing.isEmpty()) {
        TipsRequest tips;
        tips.content = missing.join(QLatin1Char('\n'));
        co_await DialogHooks::showTips(tips);
    }
    co_return true;
}

// ---- scanner --------------------------------------------------------------------------

BillScannerModel::BillScannerModel(BM *billModel, bool side, BarcodeScannerService *service)
    : bill(billModel), expand(side), scanner(service), cart(std::make_unique<CartModel>(billModel, side))
{
}

BillScannerModel::~BillScannerModel() = default;

QList<QPointer<CartGoods>> BillScannerModel::lines() const
{
    QList<QPointer<CartGoods>> out;
    for (const auto &l : cart->cartGoodsList)
        if (l)
            out << l;
    return out;
}

BillGoodsData BillScannerModel::recordOf(const CartGoods *line) const
{
    BillGoodsData g;
    g.id = line->id;
    g.name = line->name;
    g.defaultSpecId = line->defaultSpecId;
    g.defaultSpecName = line->defaultSpecName;
    return g;
}

QCoro::Task<void> BillScannerModel::onScanResult(QString code, bool fromCamera)
{
    code = code.trimmed();
    if (code.isEmpty())
        co_return;
    m_pending.append(PendingCode{code, fromCamera});
    if (m_handling)
        co_return;
    m_handling = true;
    const ScreenWork::Ticket self = work.alive();
    while (!m_pending.isEmpty()) {
        const PendingCode next = m_pending.takeFirst();
        if (!co_await self(addScanBarcode(next.code, next.fromCamera)))
            co_return;
    }
    m_handling = false;
}

QCoro::Task<void> BillScannerModel::addScanBarcode(QString code, bool fromCamera)
{
    code = code.trimmed();
    if (code.isEmpty())
        co_return;
    const ScreenWork::Ticket self = work.alive();
    QPointer<BarcodeScannerService> service(fromCamera ? scanner : nullptr);
    if (service)
        service->pause();
    CartGoods *local = nullptr;
    for (const auto &l : cart->cartGoodsList)
        if (l && goodspick_detail::sameCode(l->barcode, l->code, code)) {
            local = l;
            break;
        }
    if (local) {
        BillGoodsData g = recordOf(local);
        if (!co_await self(cart->addSingleSkuQty(g, 1)))
            co_return;
        AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
        cart->refreshTotal();
    } else {
        SelectGoodsQuery q;
        q.barcode = code;
        q.expand = expand;
        const std::optional<QList<BillGoodsData>> found = co_await self(bill->loadSelectGoodsList(1, 1, q));
        if (!found)
            co_return;
        std::optional<BillGoodsData> goods;
        if (!found->isEmpty()) {
            goods = found->first();
            AudioUtil::playAssetSound(QStringLiteral("ok.wav"));
        } else {
            AudioUtil::playAssetSound(QStringLiteral("error.wav"));
            if (shown && GoodsPick::barcodeDialog) {
                const std::optional<BillGoodsData> typed =
                    co_await self(GoodsPick::barcodeDialog(code, bill->typeId, bill->tpLevelId()));
                if (!self)
                    co_return;
                goods = typed; // none typed: the scanner still resumes below
            }
        }
        if (goods && !co_await self(addGoods(*goods)))
            co_return;
    }
    // Resumed after the handling has ended, dialogs and sheets included.
    if (service)
        QTimer::singleShot(resumeDelayMs, service.data(), [service] {
            if (service)
                service->resume();
        });
}

QCoro::Task<void> BillScannerModel::addGoods(BillGoodsData goods)
{
    const ScreenWork::Ticket self = work.alive();
    if (goods.needSelectSku(bill->typeId, expand)) {
        const std::optional<CartGoods *> line = co_await self(cart->findAddCartGoods(goods.id.value_or(0)));
        if (!line || !*line)
            co_return;
        if (shown && !co_await self((*line)->selectSku(expand)))
            co_return;
        cart->refreshTotal();
    } else {
        co_await cart->addSingleSkuQty(goods, 1);
    }
}

QCoro::Task<void> BillScannerModel::plus(CartGoods *line, double change)
{
    if (!line)
        co_return;
    const ScreenWork::Ticket self = work.alive();
    QPointer<CartGoods> guard(line);
    BillGoodsData g = recordOf(line);
    if (!co_await self(cart->addSingleSkuQty(g, change)))
        co_return;
    if (guard && cart->getCartQty(g.id.value_or(0)) == 0) {
        cart->cartGoodsList.removeAll(QPointer<CartGoods>(guard));
        cart->refreshTotal();
    }
}

void BillScannerModel::typeQty(CartGoods *line, const QString &text)
{
    const std::optional<double> qty = TypedNumber::read(text, true);
    if (line && qty)
        cart->updateSingleSkuQty(recordOf(line), *qty);
}

QCoro::Task<void> BillScannerModel::choose(CartGoods *line)
{
    if (!line)
        co_return;
    const ScreenWork::Ticket self = work.alive();
    const std::optional<CartGoods *> found = co_await self(cart->findAddCartGoods(line->id));
    if (!found || !*found)
        co_return;
    if (shown && !co_await self((*found)->selectSku(expand)))
        co_return;
    cart->refreshTotal();
}

QCoro::Task<void> BillScannerModel::save()
{
    if (!lines().isEmpty())
        co_await cart->saveToBill();
}
