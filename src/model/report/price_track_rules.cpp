#include "model/report/price_track_rules.h"

#include "json/json_value.h"
#include "model/goods/goods_list_model.h"
#include "model/report/price_track_model.h"
#include "model/config/tp_model.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"

#include <algorithm>

namespace pricetrack {

QStringList goodsFieldKeys(const QList<BaseFieldConfigData> &fields) {
    static const QStringList wanted = {QStringLiteral("主图"), QStringLiteral("货号"), QStringLiteral("品名")};
    QStringList keys;
    for (const BaseFieldConfigData &f : fields)
        if (f.state == 1 && wanted.contains(f.fieldKey) && !keys.contains(f.fieldKey))
            keys << f.fieldKey;
    return keys;
}

void appendExpandedRows(QList<Json> &out, const PriceTrackDetailData &record) {
    if (record.detail.isEmpty())
        return;
    Json map = PriceTrackDetailDataToJson(record).value_or(Json::object());
    map.erase("detail");
    for (const PriceTrackDetailDataDetail &line : record.detail) {
        Json row = map;
        row["spec_id"] = jsonOrNull(line.specId);
        row["spec_name"] = jsonOrNull(line.specName);
        row["price"] = jsonOrNull(line.price);
        row["final_price"] = jsonOrNull(line.finalPrice);
        row["discount"] = jsonOrNull(line.discount);
        out << std::move(row);
    }
}

QList<Json> expandRows(const QList<PriceTrackDetailData> &records) {
    QList<Json> out;
    qsizetype rows = 0;
    for (const PriceTrackDetailData &r : records)
        rows += r.detail.size();
    out.reserve(rows); // a grown list moves every row it holds again
    for (const PriceTrackDetailData &r : records)
        appendExpandedRows(out, r);
    return out;
}

PriceTrackDetailData recordOfRow(const Json &row) {
    if (!row.is_object())
        return PriceTrackDetailData();
    Json record = Json::object();
    // Only the record's own keys: the line's values of the row are not the record's.
    for (const char *key : {"detail", "goods_code", "goods_id", "goods_name", "goods_photo", "tp_id", "tp_img",
                            "tp_name", "tp_tel", "level_id", "level_name", "level_type", "tp_type", "update_time"})
        if (const auto it = row.find(key); it != row.end())
            record[key] = *it;
    if (record.contains("detail") && !record["detail"].is_array())
        record.erase("detail");
    if (!record.contains("detail")) {
        Json line = Json::object();
        for (const char *key : {"spec_id", "spec_name", "price", "final_price", "discount"})
            if (const auto it = row.find(key); it != row.end())
                line[key] = *it;
        record["detail"] = Json::array({line});
    }
    return PriceTrackDetailDataFromJson(record).value_or(PriceTrackDetailData());
}

namespace {
QString trackedRecordKey(std::optional<qint64> goods, std::optional<qint64> tp, std::optional<qint64> tpType,
                         std::optional<qint64> level) {
    const auto part = [](std::optional<qint64> v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    return part(goods) + QLatin1Char('|') + part(tp) + QLatin1Char('|') + part(tpType) + QLatin1Char('|') + part(level);
}
} // namespace

void TrackedRecords::add(const QList<PriceTrackDetailData> &records) {
    // One record per goods, partner and level; should one come twice, its rows keep the first.
    for (const PriceTrackDetailData &r : records) {
        const QString key = trackedRecordKey(r.goodsId, r.tpId, r.tpType, r.levelId);
        if (!m_records.contains(key))
            m_records.insert(key, std::make_shared<PriceTrackDetailData>(r));
    }
}

namespace {
QString trackedRowKey(const Json &row) {
    return trackedRecordKey(jsonInt(row, "goods_id"), jsonInt(row, "tp_id"), jsonInt(row, "tp_type"),
                            jsonInt(row, "level_id"));
}
} // namespace

TrackedRecords::RecordPtr TrackedRecords::recordOf(const Json &row) {
    if (!row.is_object())
        return std::make_shared<PriceTrackDetailData>();
    const QString key = trackedRowKey(row);
    if (const auto it = m_records.constFind(key); it != m_records.constEnd())
        return *it;
    auto record = std::make_shared<PriceTrackDetailData>(recordOfRow(row));
    m_records.insert(key, record);
    return record;
}

void TrackedRecords::removeLine(const Json &row) {
    if (!row.is_object())
        return;
    const auto it = m_records.constFind(trackedRowKey(row));
    if (it == m_records.constEnd())
        return;
    const std::optional<qint64> spec = jsonInt(row, "spec_id");
    QList<PriceTrackDetailDataDetail> &lines = (*it)->detail;
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const PriceTrackDetailDataDetail &l) { return l.specId == spec; }),
                lines.end());
}

std::optional<Json> TrackedRecords::lineValuesOf(const Json &row) const {
    if (!row.is_object())
        return std::nullopt;
    const auto it = m_records.constFind(trackedRowKey(row));
    if (it == m_records.constEnd())
        return std::nullopt;
    const std::optional<qint64> spec = jsonInt(row, "spec_id");
    for (const PriceTrackDetailDataDetail &line : (*it)->detail)
        if (line.specId == spec)
            return Json{{"price", jsonOrNull(line.price)},
                        {"discount", jsonOrNull(line.discount)},
                        {"final_price", jsonOrNull(line.finalPrice)}};
    return std::nullopt;
}

bool TrackedRecords::rowOf(const Json &row, const PriceTrackDetailData &record) {
    return row.is_object() && trackedRowKey(row) == trackedRecordKey(record.goodsId, record.tpId, record.tpType, record.levelId);
}

std::optional<DeleteKey> deleteKeyOfRow(const Json &row) {
    if (!row.is_object())
        return std::nullopt;
    const auto goods = jsonInt(row, "goods_id"), tp = jsonInt(row, "tp_id"), level = jsonInt(row, "level_id"),
               spec = jsonInt(row, "spec_id");
    if (!goods || !tp || !level || !spec)
        return std::nullopt;
    return DeleteKey{*goods, *level, *spec, *tp};
}

std::optional<DeleteKey> deleteKeyOf(const PriceTrackDetailData &record, const PriceTrackDetailDataDetail &line) {
    if (!record.goodsId || !record.tpId || !record.levelId || !line.specId)
        return std::nullopt;
    return DeleteKey{*record.goodsId, *record.levelId, *line.specId, *record.tpId};
}

bool dropOnEscape(Selection &selection) {
    if (selection.goods) {
        selection.goods.reset();
        return true;
    }
    if (selection.tp) {
        selection.tp.reset();
        return true;
    }
    return false;
}

BackStep backStep(const Selection &selection, bool goodsLastChosen) {
    if (selection.goods && selection.tp)
        return goodsLastChosen ? BackStep::dropGoods : BackStep::dropPartner;
    if (selection.any())
        return BackStep::dropOnly;
    return BackStep::close;
}

namespace {
// The goods a list row or a detail names.
template <class Row> GoodsInfoData goodsOfRow(const Row &row) {
    GoodsInfoData g;
    g.id = row.goodsId;
    g.name = row.goodsName;
    g.code = row.goodsCode;
    g.photo = row.goodsPhoto.value_or(QString());
    return g;
}
} // namespace

GoodsInfoData goodsOf(const PriceTrackListData &row) { return goodsOfRow(row); }

GoodsInfoData goodsOf(const PriceTrackDetailData &record) { return goodsOfRow(record); }

TpData tpOf(const PriceTrackDetailData &record) {
    TpData tp;
    tp.id = record.tpId;
    tp.name = record.tpName;
    tp.tel = record.tpTel;
    tp.type = record.tpType;
    tp.img = record.tpImg;
    return tp;
}

// ---- compact page ----

PriceTrackPageState::PriceTrackPageState(QObject *parent)
    : QObject(parent) {
    records.pageSize = kPageSize;
    goodsList.pageSize = kPageSize;
    // None when the page could not be read: the paging stays, and the next scroll asks again.
    records.fetch = [this](int page) -> QCoro::Task<std::optional<QList<PriceTrackDetailData>>> {
        Json query = Json::object();
        query["page"] = page;
        query["page_size"] = kPageSize;
        if (selection.tp) {
            query["tp_id"] = jsonOrNull(selection.tp->id);
            query["tp_type"] = jsonOrNull(selection.tp->type);
        }
        if (selection.goods)
            query["goods_id"] = jsonOrNull(selection.goods->id);
        std::optional<QList<PriceTrackDetailData>> got;
        SuccessCallback<PriceTrackDetailEntity> onSuccess = [&got](const PriceTrackDetailEntity &e, std::optional<qint64>) {
            got = e.data.value_or(QList<PriceTrackDetailData>());
        };
        co_await DioUtils::requestNetwork<PriceTrackDetailEntity>(
            Method::GET, QStringLiteral("report/price_track/detail"), query, std::nullopt, onSuccess);
        co_return got;
    };
    goodsList.fetch = [](int page) -> QCoro::Task<std::optional<QList<PriceTrackListData>>> {
        Json query = Json::object();
        query["page"] = page;
        query["page_size"] = kPageSize;
        query["desc"] = "update_time";
        std::optional<QList<PriceTrackListData>> got;
        SuccessCallback<PriceTrackListEntity> onSuccess = [&got](const PriceTrackListEntity &e, std::optional<qint64>) {
            got = e.data.value_or(QList<PriceTrackListData>());
        };
        co_await DioUtils::requestNetwork<PriceTrackListEntity>(Method::GET, QStringLiteral("report/price_track/list"),
                                                                query, std::nullopt, onSuccess);
        co_return got;
    };
    for (ListPaging *p : {static_cast<ListPaging *>(&records), static_cast<ListPaging *>(&goodsList)}) {
        connect(p, &ListPaging::listChanged, this, [this] { Q_EMIT changed(); });
        connect(p, &ListPaging::loadingChanged, this, [this] { Q_EMIT changed(); });
    }
}

PriceTrackPageState::View PriceTrackPageState::view() const {
    if (selection.goods && selection.tp)
        return View::editor;
    return selection.any() ? View::records : View::goodsList;
}

const ListPaging &PriceTrackPageState::shownPaging() const {
    return view() == View::goodsList ? static_cast<const ListPaging &>(goodsList)
                                     : static_cast<const ListPaging &>(records);
}

int PriceTrackPageState::rowCount() const { return shownPaging().count.value_or(0); }

QCoro::Task<void> PriceTrackPageState::loadInitData(qint64 goodsId, std::optional<qint64> tpId) {
    const ScreenWork::Ticket self = m_work.alive();
    const std::optional<GoodsInfoData> goods = co_await self(GoodsListModel::getGoodsInfo(goodsId));
    if (!self)
        co_return;
    selection.goods = goods;
    if (tpId) {
        const std::optional<TpData> tp = co_await self(TpModel::loadTp(*tpId));
        if (!self)
            co_return;
        selection.tp = tp;
    }
    Q_EMIT changed();
    if (!selection.any())
        co_await goodsList.load(true);
    else
        co_await records.load(true);
}

QCoro::Task<void> PriceTrackPageState::loadDetailData(bool reset) { co_await records.load(reset); }
QCoro::Task<void> PriceTrackPageState::loadListData(bool reset) { co_await goodsList.load(reset); }

QCoro::Task<void> PriceTrackPageState::loadMore() {
    if (view() == View::goodsList)
        co_await goodsList.load(false);
    else
        co_await records.load(false);
}

QCoro::Task<void> PriceTrackPageState::chooseGoods(GoodsInfoData goods) {
    selection.goods = std::move(goods);
    goodsLastChosen = true;
    Q_EMIT changed();
    co_await records.load(true);
}

QCoro::Task<void> PriceTrackPageState::chooseTp(TpData tp) {
    selection.tp = std::move(tp);
    goodsLastChosen = false;
    Q_EMIT changed();
    co_await records.load(true);
}

QCoro::Task<void> PriceTrackPageState::tapGoods(int index) {
    if (index < 0 || index >= goodsList.rows.size())
        co_return;
    co_await chooseGoods(goodsOf(goodsList.rows[index]));
}

QCoro::Task<void> PriceTrackPageState::tapRecord(int index) {
    if (index < 0 || index >= records.rows.size() || view() != View::records)
        co_return;
    const PriceTrackDetailData record = records.rows[index];
    if (selection.goods)
        co_await chooseTp(tpOf(record));
    else
        co_await chooseGoods(goodsOf(record));
}

QCoro::Task<bool> PriceTrackPageState::back() {
    switch (backStep(selection, goodsLastChosen)) {
    case BackStep::dropGoods:
        selection.goods.reset();
        Q_EMIT changed();
        co_await records.load(true);
        co_return false;
    case BackStep::dropPartner:
        selection.tp.reset();
        Q_EMIT changed();
        co_await records.load(true);
        co_return false;
    case BackStep::dropOnly:
        selection = Selection();
        Q_EMIT changed();
        co_await goodsList.load(true);
        co_return false;
    case BackStep::close: break;
    }
    co_return true;
}

QCoro::Task<bool> PriceTrackPageState::deleteLine(int record, int line) {
    if (record < 0 || record >= records.rows.size())
        co_return false;
    const PriceTrackDetailData rec = records.rows[record];
    if (line < 0 || line >= rec.detail.size())
        co_return false;
    const std::optional<DeleteKey> key = deleteKeyOf(rec, rec.detail[line]);
    if (!key)
        co_return false;
    const ScreenWork::Ticket self = m_work.alive();
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认删除当前跟踪价吗?"));
    if (!DialogHooks::showConfirm || !(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return false;
    const ScreenWork::Answer<bool> ok = co_await self(PriceTrackModel::deleteTrackPrice(key->goodsId, key->levelId, key->specId, key->tpId));
    if (!ok.yes())
        co_return false;
    co_await records.load(true);
    co_return true;
}

} // namespace pricetrack

#include "moc_price_track_rules.cpp"
