#include "model/report/price_track_edit_state.h"

#include "model/report/price_track_model.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/num_util.h"
#include "util/pub_function.h"

#include <QPointer>

PriceTrackEditState::PriceTrackEditState(std::shared_ptr<PriceTrackDetailData> record, TpData tp, qint64 goodsId,
                                         QObject *parent)
    : QObject(parent), m_record(record ? std::move(record) : std::make_shared<PriceTrackDetailData>()),
      m_tp(std::move(tp)), m_goodsId(goodsId) {
    m_editLines = m_record->detail;
}

double PriceTrackEditState::finalPrice(double price, std::optional<double> discount, std::optional<int> places) {
    Decimal product = Decimal::fromDouble(price) * Decimal::fromDouble(discount.value_or(1.0));
    if (!product.isValid())
        return 0;
    if (places)
        product = product.rounded(*places, Decimal::Rounding::HalfAwayFromZero);
    return product.toDouble();
}

void PriceTrackEditState::beginEdit() { m_editLines = m_record->detail; }

void PriceTrackEditState::setPriceText(int line, const QString &text) {
    if (line < 0 || line >= m_editLines.size())
        return;
    PriceTrackDetailDataDetail &l = m_editLines[line];
    // A text that is no number yet keeps the price it had.
    const std::optional<double> typed = TypedNumber::read(text, false);
    if (!typed)
        return;
    const double price = *typed;
    l.price = price;
    l.finalPrice = finalPrice(price, l.discount, firmFormat().decimalPrice);
}

QCoro::Task<bool> PriceTrackEditState::save() {
    auto busy = m_work.once(slot::save);
    if (!busy)
        co_return false;
    const QList<PriceTrackDetailDataDetail> sent = m_editLines;
    nlohmann::ordered_json query = nlohmann::ordered_json::object();
    const auto orNull = [](const std::optional<qint64> &v) {
        return v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
    };
    query["tp_id"] = orNull(m_tp.id);
    query["tp_type"] = orNull(m_tp.type);
    query["goods_id"] = m_goodsId;
    query["level_id"] = orNull(m_record->levelId);
    std::shared_ptr<PriceTrackDetailData> record = m_record;
    const bool ok = co_await PriceTrackModel::updateTrackPrice(sent, std::move(query));
    if (ok) {
        record->detail = sent;
        if (busy)
            Q_EMIT recordChanged();
    }
    co_return ok;
}

void PriceTrackEditState::chooseSort(int index) {
    m_sortPrice = index;
    m_sortAsc = m_sortAsc == 0 ? 1 : 0;
}

QCoro::Task<void> PriceTrackEditState::loadBillList() {
    const ScreenWork::Ticket self = m_work.latest(slot::bills);
    std::optional<QList<PriceTrackBillData>> list =
        co_await self(PriceTrackModel::trackBillList(m_sortAsc, m_goodsId, m_sortPrice, m_tp.id.value_or(0)));
    // Gone, or a later choice has sent its own request: this answer is out of date.
    if (!list)
        co_return;
    m_billList = std::move(*list);
    Q_EMIT billListChanged();
}

#include "moc_price_track_edit_state.cpp"
