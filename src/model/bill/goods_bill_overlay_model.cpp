#include "model/bill/goods_bill_overlay_model.h"

#include "entity/bill/bill_type.h"
#include "model/goods/goods_list_model.h"
#include "util/language.h"
#include "util/sp_util.h"

#include <QSet>
#include <algorithm>
#include <utility>

namespace goods_bill_overlay {
const QString kSortKey = QStringLiteral("billSelectGoodsSort");
const QString kColumnKey = QStringLiteral("billSelectGoodsColumn");

bool sameGoods(const BillGoodsData &a, const BillGoodsData &b)
{
    return a.id == b.id && a.autoId == b.autoId && a.isNewGoods == b.isNewGoods && a.code == b.code &&
           a.name == b.name;
}

bool goodsTypeZero(BillType billType)
{
    using enum BillType;
    return billTypeIn(billType, {StockIn, StockOut, Stocktake, CostAdjust, OtherStockIn});
}

} // namespace goods_bill_overlay

GoodsBillOverlayModel::GoodsBillOverlayModel(Inputs inputs, QObject *parent)
    : QObject(parent), m_in(std::move(inputs)), m_bill(m_in.bill)
{
    if (!m_in.sortSetting) {
        m_ownSort = storedSort();
        m_in.sortSetting = &m_ownSort;
    }
    if (!m_in.columnSetting) {
        m_ownColumns = storedColumns();
        m_in.columnSetting = &m_ownColumns;
    }
    if (!m_in.loader) {
        QPointer<BM> bill(m_in.bill);
        m_in.loader = [bill](int page, int pageSize, SelectGoodsQuery query) -> QCoro::Task<QList<BillGoodsData>> {
            if (!bill)
                co_return QList<BillGoodsData>{};
            co_return co_await bill->loadSelectGoodsList(page, pageSize, std::move(query));
        };
    }
}

GoodsBillOverlayModel::Json GoodsBillOverlayModel::storedSort()
{
    Json sort = SpUtil::getObject(goods_bill_overlay::kSortKey).value_or(Json());
    if (!sort.is_object())
        sort = Json::object();
    if (!sort.contains("sort_index") || !sort["sort_index"].is_number_integer())
        sort["sort_index"] = 0;
    if (!sort.contains("sort_asc") || !sort["sort_asc"].is_boolean())
        sort["sort_asc"] = false;
    return sort;
}

GoodsBillOverlayModel::Json GoodsBillOverlayModel::storedColumns()
{
    Json columns = SpUtil::getObject(goods_bill_overlay::kColumnKey).value_or(Json());
    if (!columns.is_object())
        columns = Json::object();
    for (const char *key : {"0", "1", "2", "3", "4"})
        if (!columns.contains(key) || !columns[key].is_boolean())
            columns[key] = true;
    return columns;
}

QString GoodsBillOverlayModel::marked(const QString &text, const QString &search)
{
    if (search.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(search, 0, Qt::CaseSensitive); at >= 0;
         at = text.indexOf(search, from, Qt::CaseSensitive)) {
        out += text.mid(from, at - from) + QStringLiteral("‡") + search + QStringLiteral("‡");
        from = at + search.size();
    }
    return out + text.mid(from);
}

int GoodsBillOverlayModel::selectedIndex() const
{
    if (!m_selected)
        return -1;
    for (int i = 0; i < m_goods.size(); ++i)
        if (goods_bill_overlay::sameGoods(m_goods[i], *m_selected))
            return i;
    return -1;
}

QStringList GoodsBillOverlayModel::sortNames() const
{
    return {tt("创建时间"), tt("货号"), tt("品名"), tt("库存"), tt("价格")};
}

QStringList GoodsBillOverlayModel::columnNames() const
{
    return {tt("图片"), tt("库存"), tt("订货"), tt("价格"), tt("置顶")};
}

int GoodsBillOverlayModel::sortIndex() const { return int(m_in.sortSetting->value("sort_index", 0)); }
bool GoodsBillOverlayModel::sortAsc() const { return m_in.sortSetting->value("sort_asc", false); }

bool GoodsBillOverlayModel::column(int key) const
{
    return m_in.columnSetting->value(std::to_string(key), true);
}

bool GoodsBillOverlayModel::isPinned(const BillGoodsData &goods) const
{
    if (!m_bill || !goods.id)
        return false;
    return std::any_of(m_bill->topGoodsList.begin(), m_bill->topGoodsList.end(),
                       [&goods](const BillGoodsData &top) { return top.id == goods.id; });
}

QCoro::Task<void> GoodsBillOverlayModel::search(QString text)
{
    m_searchText = std::move(text);
    co_await loadPage(true);
}

bool GoodsBillOverlayModel::loading() const { return m_work.isBusy(slot::page); }

QCoro::Task<bool> GoodsBillOverlayModel::searchNow(QString text)
{
    // Letting the list go ends its work: a waiter wakes with nothing.
    const ScreenWork::Ticket self = m_work.alive();
    QCoro::Task<void> loaded = m_work.whenFree(slot::page);
    if (!co_await self(std::move(loaded)))
        co_return false;
    m_searchText = std::move(text);
    co_return co_await self(loadPage(true));
}

QCoro::Task<void> GoodsBillOverlayModel::loadPage(bool refresh)
{
    if ((m_noMore && !refresh) || !m_bill || m_letGo)
        co_return;
    // One page at a time: a text that came meanwhile is read by the next load.
    ScreenWork::Busy busy = m_work.once(slot::page);
    if (!busy)
        co_return;
    if (refresh) {
        m_goods.clear();
        m_page = 1;
        m_noMore = false;
    }
    const QString asked = m_searchText;
    SelectGoodsQuery query;
    query.q = m_searchText;
    query.expand = m_in.expand;
    if (goods_bill_overlay::goodsTypeZero(m_bill->typeId))
        query.goodsType = 0;
    query.sortType = sortIndex();
    query.sortAsc = sortAsc();
    const ScreenWork::Ticket self = m_work.alive();
    std::optional<QList<BillGoodsData>> answer = co_await busy(m_in.loader(m_page, kPageSize, std::move(query)));
    if (!answer)
        co_return;
    busy.release();
    if (m_searchText != asked) {
        // A newer text came during the load: the list of that text is the one shown.
        co_await loadPage(true);
        co_return;
    }
    if (refresh)
        m_listText = asked;
    if (!answer->isEmpty() && m_bill) {
        ++m_page;
        const QList<BillGoodsData> &top = m_bill->topGoodsList;
        qsizetype removed = 0;
        if (!top.isEmpty())
            removed = answer->removeIf([&top](const BillGoodsData &g) {
                return std::any_of(top.begin(), top.end(), [&g](const BillGoodsData &t) { return t.id == g.id; });
            });
        m_noMore = removed + answer->size() < kPageSize;
        m_goods.append(*answer);
        if (refresh) {
            insertOtherGoods();
            const QString text = m_searchText.toUpper();
            QList<BillGoodsData> head;
            for (const BillGoodsData &t : top)
                if (t.code.toUpper().contains(text) || t.name.toUpper().contains(text) ||
                    t.spell.toUpper().contains(text) || t.barcode.toUpper().contains(text))
                    head.append(t);
            m_goods = head + m_goods;
        }
    }
    if (m_in.onLoaded)
        m_in.onLoaded(m_goods);
    if (!self)
        co_return;
    Q_EMIT changed();
    if (!self)
        co_return;
    // Last: the list is whole.
    Q_EMIT loadEnded();
}

void GoodsBillOverlayModel::insertOtherGoods()
{
    if (!m_in.recentGoods.isEmpty() && !m_searchText.isEmpty()) {
        const QString upper = m_searchText.toUpper();
        QSet<qint64> ids;
        for (const BillGoodsData &g : std::as_const(m_in.recentGoods))
            if (g.id && (g.name.toUpper().contains(upper) || g.code.toUpper().contains(upper) ||
                         g.barcode.contains(m_searchText)))
                ids.insert(*g.id);
        QList<BillGoodsData> first, rest;
        for (const BillGoodsData &g : std::as_const(m_goods))
            (g.id && ids.contains(*g.id) ? first : rest).append(g);
        m_goods = first + rest;
    }
    if (!m_bill)
        return;
    for (const CartGoods *line : std::as_const(m_bill->cartGoodsList)) {
        if (!line->newGoods)
            continue;
        const bool listed = std::any_of(m_goods.begin(), m_goods.end(), [line](const BillGoodsData &g) {
            return g.code == line->code && g.name == line->name;
        });
        if (listed)
            continue;
        BillGoodsData g;
        g.id = line->id;
        g.autoId = line->autoId;
        g.code = line->code;
        g.name = line->name;
        if (line->goodsRecord)
            g.spec = line->specList();
        g.defaultSpecId = line->defaultSpecId;
        g.defaultSpecName = line->defaultSpecName;
        g.unitType = line->unitType;
        g.unitName = line->unitName;
        g.isNewGoods = true;
        m_goods.prepend(g);
    }
}

void GoodsBillOverlayModel::reachedEnd()
{
    if (!loading() && !m_noMore)
        loadPage(false);
}

void GoodsBillOverlayModel::selectFirst()
{
    if (!m_goods.isEmpty())
        select(0);
}

void GoodsBillOverlayModel::select(int index)
{
    if (index < 0 || index >= m_goods.size())
        return;
    if (m_selected && goods_bill_overlay::sameGoods(*m_selected, m_goods[index]))
        return;
    m_selected = m_goods[index];
    Q_EMIT changed();
}

void GoodsBillOverlayModel::key(Key k)
{
    const int n = int(m_goods.size());
    const int i = selectedIndex();
    const double row = kRowHeight;
    switch (k) {
    case Key::escape:
        closeList();
        return;
    case Key::down:
        if (!m_selected) {
            selectFirst();
            return;
        }
        if (i + 1 < n)
            m_selected = m_goods[i + 1];
        if (i > m_visibleRows - 3 && scrollOffset < maxScrollOffset && i < n - 1) {
            scrollOffset = std::min(scrollOffset + row, maxScrollOffset);
            Q_EMIT scrollTo(scrollOffset);
        }
        Q_EMIT changed();
        return;
    case Key::up:
        if (!m_selected)
            return;
        if (i - 1 >= 0)
            m_selected = m_goods[i - 1];
        if (i < n - m_visibleRows + 3 && scrollOffset > 0 && i > 0) {
            scrollOffset = std::max(scrollOffset - row, 0.0);
            Q_EMIT scrollTo(scrollOffset);
        }
        Q_EMIT changed();
        return;
    case Key::pageDown:
        if (!m_selected || n == 0)
            return;
        m_selected = m_goods[i + kPageJump < n ? i + kPageJump : n - 1];
        Q_EMIT changed();
        return;
    case Key::pageUp:
        if (!m_selected || n == 0)
            return;
        m_selected = m_goods[i - kPageJump > 0 ? i - kPageJump : 0];
        Q_EMIT changed();
        return;
    case Key::enter:
        pick();
        return;
    case Key::other:
        return;
    }
}

void GoodsBillOverlayModel::pick()
{
    if (m_selected && m_in.onSelect && !m_letGo)
        m_in.onSelect(*m_selected);
}

void GoodsBillOverlayModel::closeList()
{
    m_goods.clear();
    if (m_letGo)
        return;
    if (m_in.onLoaded)
        m_in.onLoaded(m_goods);
    if (m_in.onClose)
        m_in.onClose();
}

void GoodsBillOverlayModel::dismiss() { closeList(); }

void GoodsBillOverlayModel::letGo()
{
    if (m_letGo)
        return;
    m_letGo = true;
    m_work.end();
    // Callbacks may be running now (a pick closes the list): they stay, unused, till the end.
    if (m_in.sortSetting != &m_ownSort) {
        m_ownSort = *m_in.sortSetting;
        m_in.sortSetting = &m_ownSort;
    }
    if (m_in.columnSetting != &m_ownColumns) {
        m_ownColumns = *m_in.columnSetting;
        m_in.columnSetting = &m_ownColumns;
    }
    m_bill = nullptr;
}

void GoodsBillOverlayModel::toggleSettings()
{
    m_showSettings = !m_showSettings;
    Q_EMIT changed();
}

void GoodsBillOverlayModel::setSortType(int index)
{
    Json &sort = *m_in.sortSetting;
    if (index == sortIndex())
        sort["sort_asc"] = !sortAsc();
    else
        sort["sort_asc"] = false;
    sort["sort_index"] = index;
    SpUtil::putObject(goods_bill_overlay::kSortKey, sort);
    loadPage(true);
}

void GoodsBillOverlayModel::toggleColumn(int key)
{
    Json &columns = *m_in.columnSetting;
    columns[std::to_string(key)] = !column(key);
    SpUtil::putObject(goods_bill_overlay::kColumnKey, columns);
    Q_EMIT changed();
}

QCoro::Task<void> GoodsBillOverlayModel::pin(BillGoodsData goods)
{
    if (!goods.id)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    if (!(co_await self(GoodsListModel::setTopGoods(*goods.id))).held() || !m_bill)
        co_return;
    if (!co_await self(m_bill->loadTopGoodsList()))
        co_return;
    if (!co_await self(loadPage(true)))
        co_return;
    scrollOffset = 0;
    Q_EMIT scrollTo(0);
}

QCoro::Task<void> GoodsBillOverlayModel::unpin(BillGoodsData goods)
{
    if (!goods.id || !isPinned(goods))
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    const std::optional<qint64> done = co_await self(GoodsListModel::removeTopGoods(*goods.id));
    if (!done || !m_bill)
        co_return;
    if (!co_await self(m_bill->loadTopGoodsList()))
        co_return;
    co_await loadPage(true);
}

QRect GoodsBillOverlayModel::geometry(QPoint anchor, int windowHeight)
{
    const int n = int(m_goods.size());
    const int room = windowHeight - anchor.y() - 5;
    int h = n > 0 ? std::min(room, kRowHeight * (n + 1)) : std::min(room, 0);
    h = std::max(h, 0);
    m_visibleRows = h / kRowHeight;
    if (m_showSettings)
        h = std::max(h, 360);
    return QRect(anchor.x(), anchor.y(), m_showSettings ? 810 : 700, h);
}

#include "moc_goods_bill_overlay_model.cpp"
