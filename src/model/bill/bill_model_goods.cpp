// Goods lines of a bill: the cached goods records, filling, adding, finding and removing
// lines, and the goods lists offered to a bill (picker, pinned and the partner's recent goods).
#include "model/bill/bill_model.h"
#include "entity/bill/bill_type.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "util/env.h"
#include "util/language.h"
#include "util/toast.h"

#include <QPointer>
#include <QSet>

namespace {
bool sameWhse(const std::optional<qint64> &a, const std::optional<qint64> &b) { return a == b; }

Json whseJson(const std::optional<qint64> &id) { return id ? Json(*id) : Json(nullptr); }

bool needsPartner(BillType typeId) { return isSalesSide(typeId) || isPurchaseSide(typeId); }
} // namespace

QCoro::Task<std::shared_ptr<BillGoodsData>> BM::loadGoodsInfo(qint64 goodsId, std::optional<qint64> whseId)
{
    for (const auto &record : std::as_const(goodsDataList))
        if (record->id == goodsId && sameWhse(record->stockWhseId, whseId))
            co_return record;

    Json query = Json::object();
    query["id"] = goodsId;
    query["bill_type_id"] = billTypeNumber(typeId);
    query["level_id"] = tpLevelId();
    if (tp.id)
        query["tp_id"] = *tp.id;
    query["whse_id"] = whseJson(whseId);

    const ScreenWork::Ticket self = m_work.alive();
    std::optional<BillGoodsData> found;
    SuccessCallback<BillGoodsEntity> onSuccess = [&found](const BillGoodsEntity &answer, std::optional<qint64>) {
        if (answer.data && !answer.data->isEmpty())
            found = answer.data->first();
    };
    co_await DioUtils::requestNetwork<BillGoodsEntity>(Method::GET, QStringLiteral("bill/goods/info"), query,
                                                       std::nullopt, onSuccess);
    if (!found)
        co_return std::make_shared<BillGoodsData>();
    auto record = std::make_shared<BillGoodsData>(std::move(*found));
    record->stockWhseId = whseId;
    if (ENV::isDesktop && record->unitType == 1)
        record->spec.removeIf([](const BillGoodsDataSpec &spec) { return spec.unitRate == 0; });
    if (self)
        this->goodsDataList.append(record);
    co_return record;
}

bool BM::fillCardGoods(const std::shared_ptr<BillGoodsData> &record, CartGoods *line, bool side)
{
    if (!record || !record->id || !line)
        return false;
    const BillGoodsData &r = *record;
    line->id = *r.id;
    line->name = r.name;
    line->code = r.code;
    line->goodsComment = r.comment;
    line->goodsDescription = r.description;
    line->discount = r.discount;
    line->photo = r.photo;
    line->stockQty = r.stockQty;
    line->unitId = r.unitId;
    line->unitName = r.unitName.value_or(QString());
    line->dualName = r.dualName.value_or(QString());
    line->unitType = r.unitType;
    line->specCount = r.specCount;
    line->sizeCount = r.sizeCount;
    line->colorCount = r.colorCount;
    line->batchState = r.batchState;
    line->expState = r.expState;
    line->snState = r.snState;
    line->expDays = r.expDays;
    line->warnDays = r.warnDays;
    line->barcode = r.barcode;
    line->defPrice = r.defPrice;
    line->expand = side;
    line->type = r.type;

    if (!line->whseId) {
        const bool sideHasLines = std::any_of(cartGoodsList.begin(), cartGoodsList.end(),
                                              [side](const CartGoods *g) { return g->expand == side; });
        if (sideHasLines) {
            const CartGoods *last = cartGoodsList.last();
            line->whseId = last->whseId;
            line->whseName = last->whseName;
            line->whseExId = last->whseExId;
            line->whseExName = last->whseExName;
        } else {
            line->whseId = warehouse.id;
            line->whseName = warehouse.name;
            line->whseExId = warehouseEx.id;
            line->whseExName = warehouseEx.name;
        }
    }

    // The line shares the record: the stock refresh patches it for later lines of the goods.
    if (record->spec.isEmpty()) {
        BillGoodsDataSpec spec;
        spec.id = r.defaultSpecId;
        spec.name = r.defaultSpecName;
        spec.price = r.price;
        spec.discount = r.discount;
        spec.unitRate = 1;
        record->spec.append(spec);
    }
    if (record->stock.isEmpty()) {
        BillGoodsDataStock row;
        row.specId = r.defaultSpecId;
        row.colorId = 0;
        row.sizeId = 0;
        row.qty = r.stockQty;
        record->stock.append(row);
    }
    line->goodsRecord = record;
    line->levelId = r.levelId;
    line->defaultSpecName = r.defaultSpecName;
    line->defaultSpecId = r.defaultSpecId.value_or(0);
    for (const auto &sku : std::as_const(line->itemList))
        sku->updateCostAndStockQty();
    return true;
}

QCoro::Task<GoodsLineResult> BM::newCartGoods(bool side, qint64 goodsId)
{
    std::optional<qint64> whseId = side ? warehouseEx.id : warehouse.id;
    for (auto it = cartGoodsList.crbegin(); it != cartGoodsList.crend(); ++it) {
        if ((*it)->expand == side) {
            whseId = side ? (*it)->whseExId : (*it)->whseId;
            break;
        }
    }
    const ScreenWork::Ticket self = m_work.alive();
    const std::optional<std::shared_ptr<BillGoodsData>> record = co_await self(loadGoodsInfo(goodsId, whseId));
    if (!record)
        co_return GoodsLineResult{nullptr, tt(QStringLiteral("单据已关闭"))};
    if (!(*record)->id)
        co_return GoodsLineResult{nullptr, tt(QStringLiteral("货品信息加载失败"))};
    auto *line = new CartGoods(this);
    fillCardGoods(*record, line, side);
    co_return GoodsLineResult{line, QString()};
}

void BM::addCartGoods(CartGoods *line)
{
    if (!line)
        return;
    for (qsizetype i = 0; i < cartGoodsList.size(); ++i) {
        CartGoods *old = cartGoodsList.at(i);
        if (old->autoId != line->autoId)
            continue;
        if (old != line) {
            cartGoodsList[i] = line;
            old->deleteLater();
        }
        return;
    }
    if (ENV::isDesktop)
        cartGoodsList.append(line);
    else
        cartGoodsList.prepend(line);
}

QCoro::Task<GoodsLineResult> BM::findAddGoods(bool side, qint64 autoId, qint64 goodsId)
{
    for (CartGoods *line : std::as_const(cartGoodsList)) {
        if (line->autoId == autoId && line->expand == side) {
            line->loadAndFillInfo(); // the refill lands later
            co_return GoodsLineResult{line, QString()};
        }
    }
    const ScreenWork::Ticket self = m_work.alive();
    // read by hand: the line made goes back to the caller even when the bill went meanwhile.
    GoodsLineResult made = co_await newCartGoods(side, goodsId);
    if (made && self)
        this->addCartGoods(made.line);
    co_return made;
}

QCoro::Task<void> CartGoods::loadAndFillInfo()
{
    const ScreenWork::Ticket self = m_work.alive();
    QPointer<BM> owner(bill);
    if (!owner)
        co_return;
    const std::optional<std::shared_ptr<BillGoodsData>> record = co_await self(owner->loadGoodsInfo(id, whseId));
    // A line removed meanwhile is not refilled.
    if (!record || !owner || !owner->hasLine(this))
        co_return;
    owner->fillCardGoods(*record, this, expand);
}

int BM::getCartGoodsCount(bool side) const
{
    QSet<qint64> ids;
    for (const CartGoods *line : cartGoodsList)
        if (line->expand == side)
            ids.insert(line->id);
    return int(ids.size());
}

double BM::getGoodsSumCartQty(qint64 goodsId) const
{
    double sum = 0;
    for (const CartGoods *line : cartGoodsList)
        if (line->id == goodsId)
            sum += line->qty;
    return sum;
}

GoodsSku *BM::findSkuFromId(qint64 autoId, qint64 skuAutoId) const
{
    for (const CartGoods *line : cartGoodsList)
        if (line->autoId == autoId)
            return line->findSkuFromAutoId(skuAutoId);
    return nullptr;
}

void BM::deleteCartGoods(CartGoods *line)
{
    if (hasLine(line)) {
        cartGoodsList.removeAll(line);
        const qint64 goodsId = line->id;
        goodsDataList.removeIf([goodsId](const auto &record) { return record->id == goodsId; });
        line->deleteLater();
    }
    promoteTips.clear();
    refreshTotal();
}

void BM::deleteCartGoodsFromAutoId(qint64 autoId)
{
    for (CartGoods *line : std::as_const(cartGoodsList)) {
        if (line->autoId == autoId) {
            line->itemList.clear();
            cartGoodsList.removeAll(line);
            line->deleteLater();
            break;
        }
    }
    promoteTips.clear();
    refreshTotal();
}

void BM::deleteAllGoods()
{
    const QList<CartGoods *> lines = cartGoodsList;
    cartGoodsList.clear();
    for (CartGoods *line : lines)
        line->deleteLater();
    goodsDataList.clear();
    promoteTips.clear();
    refreshTotal();
}

// ---- goods look-up lists ----------------------------------------------------------------

QCoro::Task<QList<BillGoodsData>> BM::loadSelectGoodsList(int page, int pageSize, SelectGoodsQuery query)
{
    const bool noPartner = !tp.id || *tp.id == 0;
    QString refusal;
    if (isSalesSide(typeId) && noPartner)
        refusal = tt(QStringLiteral("为了带入货品报价，请先选择客户！"));
    else if (isPurchaseSide(typeId) && noPartner)
        refusal = tt(QStringLiteral("为了带入货品报价，请先选择供应商！"));
    const std::optional<qint64> whseId = query.expand ? warehouseEx.id : warehouse.id;
    if (refusal.isEmpty() && !whseId)
        refusal = tt(QStringLiteral("为了查看库存数量，必须选择仓库!"));
    if (!refusal.isEmpty()) {
        Toast::show(refusal, 4000, ToastPosition::Center);
        co_return QList<BillGoodsData>();
    }

    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = pageSize;
    q["type"] = 0;
    q["bill_type_id"] = billTypeNumber(typeId);
    q["whse_id"] = *whseId;
    if (query.classId)
        q["class_id"] = *query.classId;
    if (query.q)
        q["q"] = query.q->toStdString();
    if (!noPartner) {
        if (tp.levelId)
            q["level_id"] = *tp.levelId;
        q["tp_id"] = *tp.id;
    }
    if (query.barcode && !query.barcode->isEmpty())
        q["barcode"] = query.barcode->toStdString();
    if (Firm::config && Firm::config->openBatch.value_or(false))
        q["open_batch"] = true;
    if (Firm::config && Firm::config->openSn.value_or(false))
        q["open_sn"] = true;
    if (query.goodsType)
        q["goods_type"] = *query.goodsType;
    if (query.sortType)
        q["sort_type"] = *query.sortType;
    if (query.sortAsc)
        q["sort_asc"] = *query.sortAsc ? 1 : 0;

    QList<BillGoodsData> list;
    SuccessCallback<BillGoodsEntity> onSuccess = [&list](const BillGoodsEntity &answer, std::optional<qint64>) {
        list = answer.data.value_or(QList<BillGoodsData>());
    };
    co_await DioUtils::requestNetwork<BillGoodsEntity>(Method::GET, QStringLiteral("bill/goods/list"), q, std::nullopt,
                                                       onSuccess);
    co_return list;
}

QCoro::Task<void> BM::loadTopGoodsList()
{
    const bool noPartner = !tp.id || *tp.id == 0;
    if ((needsPartner(typeId) && noPartner) || !warehouse.id)
        co_return;
    Json q = Json::object();
    q["whse_id"] = *warehouse.id;
    q["bill_type_id"] = billTypeNumber(typeId);
    if (!noPartner) {
        if (tp.levelId)
            q["level_id"] = *tp.levelId;
        q["tp_id"] = *tp.id;
    }
    const ScreenWork::Ticket self = m_work.alive();
    std::optional<QList<BillGoodsData>> list;
    SuccessCallback<BillGoodsEntity> onSuccess = [&list](const BillGoodsEntity &answer, std::optional<qint64>) {
        list = answer.data.value_or(QList<BillGoodsData>());
    };
    if (co_await self(DioUtils::requestNetwork<BillGoodsEntity>(Method::GET, QStringLiteral("bill/goods/top"), q,
                                                                std::nullopt, onSuccess)) &&
        list)
        this->topGoodsList = *list;
}

QCoro::Task<QList<TpRecentGoodsData>> BM::loadTpRecentGoods(QString skipGoodsIds, bool asc,
                                                            std::optional<QString> sortKey)
{
    Json q = Json::object();
    q["tp_id"] = tp.id ? Json(*tp.id) : Json(nullptr);
    q["skip_goods_id"] = skipGoodsIds.toStdString();
    if (sortKey)
        q[asc ? "asc" : "desc"] = sortKey->toStdString();
    QList<TpRecentGoodsData> list;
    SuccessCallback<TpRecentGoodsEntity> onSuccess = [&list](const TpRecentGoodsEntity &answer,
                                                             std::optional<qint64>) { list = answer.data; };
    co_await DioUtils::requestNetwork<TpRecentGoodsEntity>(Method::GET, QStringLiteral("bill/goods/tp_recent"), q,
                                                           std::nullopt, onSuccess);
    co_return list;
}
