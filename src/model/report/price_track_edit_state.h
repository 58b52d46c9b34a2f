#pragma once
// The working state of the tracked price editor: typed prices go into a copy of the
// record's lines and reach the caller's record only after the service accepted them; the
// history's order flags; and only the latest history request fills the list.
#include "entity/base/customer_entity.h"
#include "entity/report/price_track_bill_entity.h"
#include "entity/report/price_track_detail_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class PriceTrackEditState : public QObject {
    Q_OBJECT
public:
    // record: shared with the caller, who sees saved prices in it.
    PriceTrackEditState(std::shared_ptr<PriceTrackDetailData> record, TpData tp, qint64 goodsId,
                        QObject *parent = nullptr);

    const PriceTrackDetailData &record() const { return *m_record; }
    const TpData &tp() const { return m_tp; }
    qint64 goodsId() const { return m_goodsId; }

    // The copy being edited: taken from the record by beginEdit.
    const QList<PriceTrackDetailDataDetail> &editLines() const { return m_editLines; }
    void beginEdit();
    // A typed price: an unreadable or empty text is 0; the final price follows.
    void setPriceText(int line, const QString &text);
    // Sends the copy; writes it into the record only when the service accepted it. One save
    // at a time (slot "save"): an edit begun meanwhile would start from the older lines.
    QCoro::Task<bool> save();
    bool saving() const { return m_work.isBusy(slot::save); }
    ScreenWork &work() { return m_work; }

    // History: sortPrice 0 by date, 1 by price; sortAsc flips with every choice.
    int sortPrice() const { return m_sortPrice; }
    int sortAsc() const { return m_sortAsc; }
    const QList<PriceTrackBillData> &billList() const { return m_billList; }
    void chooseSort(int index);
    QCoro::Task<void> loadBillList();

    // price × discount, exact, rounded half away from zero to `places` (none: not rounded);
    // an absent discount counts as no discount.
    static double finalPrice(double price, std::optional<double> discount, std::optional<int> places);

Q_SIGNALS:
    void recordChanged();
    void billListChanged();

private:
    std::shared_ptr<PriceTrackDetailData> m_record;
    TpData m_tp;
    qint64 m_goodsId = 0;
    QList<PriceTrackDetailDataDetail> m_editLines;
    QList<PriceTrackBillData> m_billList;
    int m_sortPrice = 0;
    int m_sortAsc = 0;
    ScreenWork m_work;
};
