#pragma once
// The head strip of the bill-side pickers: the goods' code and name, its shelf life, and its
// stock in every warehouse as entries that switch the picker to that warehouse (a click, or
// Enter or Space on an entry that has the focus).
#include "model/bill/bill_picker_items.h"
#include "util/screen_work.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class SuperRichText;

class BillGoodsStockBar : public QWidget {
    Q_OBJECT
public:
    BillGoodsStockBar(CartGoods *goods, GoodsSku *sku, std::optional<qint64> whseId,
                      std::function<void(qint64, const QString &)> onChanged, QWidget *parent = nullptr);

    std::optional<qint64> currentWhseId() const { return m_currWhseId; }
    const QList<StockBarEntry> &entries() const { return m_entries; }
    bool loaded() const { return m_loaded; }
    // The entry widgets in order (focusable).
    QList<QWidget *> entryWidgets() const { return m_entryWidgets; }
    // What a click on an entry does: another warehouse becomes current and is reported.
    void pick(int index);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QCoro::Task<void> loadGoodsStockList();
    void rebuildEntries();
    void paintEntries();

    QPointer<CartGoods> m_goods;
    std::weak_ptr<GoodsSku> m_sku;
    std::optional<qint64> m_currWhseId;
    std::function<void(qint64, const QString &)> m_onChanged;
    QList<StockBarEntry> m_entries;
    QList<QWidget *> m_entryWidgets;
    QHBoxLayout *m_row = nullptr;
    bool m_started = false;
    bool m_loaded = false;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
