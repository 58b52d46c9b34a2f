#include "model/goods/goods_list_model.h"

#include "model/goods/attr_dict_query.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "util/id_text.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/time_utils.h"

#include <QDateTime>
#include <algorithm>

namespace {
const QString kList = QStringLiteral("base/goods/list");

QString dayText(const QDateTime &date, const char *time) {
    return date.date().toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}
} // namespace

GoodsListModel::GoodsListModel(QObject *parent) : QObject(parent) {
    for (const char *name : {"创建时间", "库存", "价格", "品名", "货号"})
        sortNames << tt(QString::fromUtf8(name));
    if (const auto stored = SpUtil::getObject(QString::fromLatin1(kSortPref)); stored && stored->is_object()) {
        const auto index = stored->find("sort_index");
        if (index != stored->end() && index->is_number_integer()) {
            const int i = index->get<int>();
            if (i >= 0 && i < sortFields.size())
                sortIndex = i;
        }
        const auto asc = stored->find("sort_asc");
        if (asc != stored->end() && asc->is_boolean())
            sortAsc = asc->get<bool>();
    }
}

QCoro::Task<QList<GoodsListData>> GoodsListModel::loadPageData(int page, int pageSize, GoodsPageOptions options) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["default_lvl_id"] = Firm::config && Firm::config->defaultPriceLevelId ? Json(*Firm::config->defaultPriceLevelId) : Json();
    if (options.whseId)
        query["whse_id"] = *options.whseId;
    const auto flag = [&query](const char *key, bool on) {
        if (on)
            query[key] = true;
    };
    flag("show_stock", options.showStock);
    flag("get_price", options.getPrice);
    flag("show_class", options.showClass);
    flag("show_attr", options.showAttr);
    flag("expand_sku", options.expandSku);
    if (options.type)
        query["type"] = *options.type;
    if (options.gridSortField && options.gridSortAsc)
        query[*options.gridSortAsc ? "asc" : "desc"] = options.gridSortField->toStdString();
    else
        query[sortAsc ? "asc" : "desc"] = sortFields.value(sortIndex, sortFields.first()).toStdString();
    buildQueryParams(query);
    queryParams = query;

    QList<GoodsListData> rows;
    SuccessCallback<GoodsListEntity> onSuccess = [&rows](const GoodsListEntity &e, std::optional<qint64>) { rows = e.data; };
    co_await DioUtils::requestNetwork<GoodsListEntity>(Method::GET, kList, query, std::nullopt, onSuccess);
    co_return rows;
}

GoodsListModel::Json &GoodsListModel::buildQueryParams(Json &query) const {
    if (!query.is_object())
        query = Json::object();
    if (!searchText.isEmpty())
        query["q"] = searchText.toStdString();
    if (classId > 0)
        query["class_id"] = classId;
    const GoodsListDrawerData fresh;
    const GoodsListDrawerData &f = drawerData ? *drawerData : fresh;
    if (!f.priceMap.isEmpty()) {
        Json prices = Json::object();
        for (const auto &[level, range] : f.priceMap)
            prices[level.toStdString()] = Json{{"min", range.min.toStdString()}, {"max", range.max.toStdString()}};
        query["price_list"] = prices.dump();
        query["get_price"] = true;
    }
    if (!f.minStock.isEmpty())
        query["min_stock"] = f.minStock.toStdString();
    if (!f.maxStock.isEmpty())
        query["max_stock"] = f.maxStock.toStdString();
    if (f.status < 2)
        query["status"] = f.status;
    if (f.onShelves < 2)
        query["on_shelves"] = f.onShelves;
    if (!f.attrList.isEmpty())
        query["attr_dict"] = attrDictQuery(f.attrList);
    if (f.begDate)
        query["min_date"] = dayText(*f.begDate, "00:00:00").toStdString();
    if (f.endDate)
        query["max_date"] = dayText(*f.endDate, "23:59:59").toStdString();
    return query;
}

void GoodsListModel::setSortType(int index) {
    if (index == sortIndex)
        sortAsc = !sortAsc;
    else
        sortAsc = false;
    sortIndex = index;
    SpUtil::putObject(QString::fromLatin1(kSortPref), Json{{"sort_index", index}, {"sort_asc", sortAsc}});
}

void GoodsListModel::addSelected(qsizetype source, qsizetype row) {
    const quint64 serial = ++m_nextSerial;
    const qint64 id = m_sources.at(source).at(row).id.value_or(-1);
    m_live.insert(id, serial);
    m_chosen.append({id, serial, source, row});
    m_selectedMade = false;
}

void GoodsListModel::clearSelection() {
    m_sources.clear();
    m_singles = -1;
    m_chosen.clear();
    m_selected.clear();
    m_selectedMade = true;
    m_live.clear();
    m_stale = 0;
}

void GoodsListModel::compact() const {
    if (m_stale == 0)
        return;
    qsizetype out = 0;
    for (qsizetype i = 0; i < m_chosen.size(); ++i) {
        if (m_live.value(m_chosen[i].id) != m_chosen[i].serial)
            continue;
        if (out != i)
            m_chosen[out] = m_chosen[i];
        ++out;
    }
    if (out != m_chosen.size())
        m_selectedMade = false;
    m_chosen.resize(out);
    m_stale = 0;
}

const QList<GoodsListData> &GoodsListModel::selectedList() const {
    compact();
    if (!m_selectedMade) {
        QList<GoodsListData> made;
        made.reserve(m_chosen.size());
        for (const Chosen &c : std::as_const(m_chosen))
            made.append(m_sources.at(c.source).at(c.row));
        m_selected = std::move(made);
        // From here the entries point into the made list, and the lists they came from go.
        m_sources = {m_selected};
        m_singles = -1;
        for (qsizetype i = 0; i < m_chosen.size(); ++i) {
            m_chosen[i].source = 0;
            m_chosen[i].row = i;
        }
        m_selectedMade = true;
    }
    return m_selected;
}

void GoodsListModel::selectSingleGoods(qsizetype index) {
    if (index < 0 || index >= goodsList.size())
        return;
    const GoodsListData &row = goodsList.at(index);
    if (m_live.remove(row.id.value_or(-1))) {
        ++m_stale;
    } else {
        // One record copied: sharing the loaded list would copy all of it at the screen's
        // next page.
        if (m_singles < 0) {
            m_sources.append(QList<GoodsListData>());
            m_singles = m_sources.size() - 1;
        }
        m_sources[m_singles].append(row);
        addSelected(m_singles, m_sources.at(m_singles).size() - 1);
    }
    selectCount = m_live.size();
    editAll = false;
    Q_EMIT changed();
}

QCoro::Task<void> GoodsListModel::selectAllGoods(bool on) {
    editAll = on;
    if (!on) {
        clearSelection();
        selectCount = 0;
        Q_EMIT changed();
        co_return;
    }
    selectLoadedRows();
    const ScreenWork::Ticket self = m_work.alive();
    const std::optional<qint64> count = co_await self(getGoodsCount());
    // Gone with its screen, or switched off again while the count was on its way.
    if (count && editAll) {
        selectCount = *count;
        Q_EMIT changed();
    }
}

void GoodsListModel::selectLoadedRows() { selectRows(goodsList); }

void GoodsListModel::selectRows(const QList<GoodsListData> &rows) {
    // Toggled-off entries make room in place first; from there every entry is live, one per id.
    compact();
    // Room for the larger of the chosen and the offered rows only, a bound the selection
    // reaches: select-all pressed again over a chosen list makes no room twice.
    const qsizetype room = std::max(m_live.size(), rows.size());
    if (room > m_live.capacity())
        m_live.reserve(room);
    m_chosen.reserve(room);
    // One pass, one look-up per row: each record is read once, which is what the cost of a
    // large list is made of.
    qsizetype source = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qint64 id = rows.at(i).id.value_or(-1);
        const qsizetype before = m_live.size();
        quint64 &serial = m_live[id];
        if (m_live.size() == before)
            continue;
        if (source < 0) {
            // The rows' list is kept shared, not copied record by record; select-all pressed
            // again over the same loaded list keeps it once.
            if (m_sources.isEmpty() || !m_sources.constLast().isSharedWith(rows))
                m_sources.append(rows);
            source = m_sources.size() - 1;
            m_selectedMade = false;
        }
        serial = ++m_nextSerial;
        m_chosen.append({id, serial, source, i});
    }
    selectCount = m_live.size();
    Q_EMIT changed();
}

QList<qint64> GoodsListModel::selectedIds() const {
    compact();
    QList<qint64> ids;
    ids.reserve(m_chosen.size());
    for (const Chosen &c : std::as_const(m_chosen))
        if (const std::optional<qint64> &id = m_sources.at(c.source).at(c.row).id)
            ids << *id;
    return ids;
}

QCoro::Task<qint64> GoodsListModel::getGoodsCount() const {
    qint64 count = 0;
    SuccessCallback<Json> onSuccess = [&count](const Json &answer, std::optional<qint64>) {
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        if (data == answer.end() || !data->is_object())
            return;
        const auto n = data->find("count");
        if (n != data->end() && n->is_number_integer())
            count = n->get<qint64>();
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("base/goods/count"), queryParams, std::nullopt,
                                            onSuccess);
    co_return count;
}

QCoro::Task<bool> GoodsListModel::batchEditShelves(bool dstShelves, std::optional<QString> levelIdList,
                                                   std::optional<double> moq) {
    Json body = Json::object();
    body["edit_all"] = editAll;
    Json ids = Json::array();
    for (qint64 id : selectedIds())
        ids.push_back(id);
    body["id_list"] = ids;
    body["dst_shelves"] = dstShelves;
    if (moq)
        body["dst_moq"] = *moq;
    if (levelIdList)
        body["shelves_tp"] = levelIdList->toStdString();
    bool done = false;
    SuccessCallback<Json> onSuccess = [&done](const Json &, std::optional<qint64>) { done = true; };
    const ScreenWork::Ticket self = m_work.alive();
    const ErrorCallback<Json> noErr;
    const bool held = co_await self(DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("base/goods/batch_edit_mall"),
                                                                   queryParams, body, onSuccess, noErr, false));
    if (!done || !held)
        co_return done;
    const QString now = timeToDateTime(QDateTime::currentDateTime(), TimeUtils::dateTimeFormat());
    selectedList();
    // Edited alone: a list still shared with it would be copied first.
    m_sources.clear();
    for (GoodsListData &row : m_selected) {
        row.onShelves = dstShelves;
        if (moq)
            row.moq = *moq;
        row.shelvesTime = now;
    }
    m_sources = {m_selected};
    Q_EMIT changed();
    co_return true;
}

QString GoodsListModel::joinIds(const QList<qint64> &ids) { return joinedIds(ids); }

#include "moc_goods_list_model.cpp"
