#pragma once
// The stock list in the compact layout: one entry per goods with its stock, average cost and
// amount; a class side bar, zero stock, sort choice, warehouse, goods filter, search picker,
// scanning (camera or keyboard-wedge scanner) and the totals line.
#include "entity/base/goods_class_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/report/stock_list_entity.h"
#include "model/goods/goods_list_drawer_data.h"
#include "model/stock/stock_list_rows.h"
#include "widgets/state_page/list_page_state.h"

#include <QCoroTask>
#include <QPointer>
#include <memory>
#include <optional>

class BarcodeKeyboardListener;

class StockQueryPage : public ListPageState<StockListData> {
    Q_OBJECT
public:
    explicit StockQueryPage(QWidget *parent = nullptr);

    const StockListRows::StockListSort &sort() const { return m_sort; }
    const QString &codeFilter() const { return m_code; }
    const std::optional<StockClassTotalData> &totals() const { return m_totals; }
    bool showZero() const { return m_showZero; }
    qint64 whseId() const { return m_whseId; }
    const GoodsClassData &currentClass() const { return m_class; }
    bool showClass() const { return m_showClass; }
    BarcodeKeyboardListener *listener() const { return m_listener; }

    void setShowZero(bool on);
    // A row of the sort sheet: the current choice flips its direction, another starts descending.
    void pickSort(int choice);
    QCoro::Task<void> openSortSheet();
    void setWarehouse(qint64 whseId);
    void setClass(const GoodsClassData &goodsClass);
    QCoro::Task<void> openFilter();
    QCoro::Task<void> scan();
    QCoro::Task<void> onBarCodeScanned(QString code);
    void clearCode();
    // Back: a code filter is cleared first; otherwise the page closes.
    void goBack();
    QCoro::Task<void> openSearch();
    // Told by the route observer: another screen covers the list / the list is uppermost again.
    void didPushNext();
    void didPopNext();
    // Opens the stock detail page of a goods for the page's warehouse.
    QCoro::Task<void> openDetail(qint64 goodsId);
    QCoro::Task<void> loadStockClassTotal();

Q_SIGNALS:
    // The detail page of a goods is being opened.
    void detailOpened(qint64 goodsId);

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<StockListData>>> loadPageData(int page) override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListHead() override;
    QWidget *buildListFirstWidget() override;
    QWidget *buildListSideWidget() override;
    QWidget *buildListItem(int index, const StockListData &row) override;
    QWidget *buildListFooter() override;
    void onPressedItem(const StockListData &row) override;
    void onShow() override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void redraw();

    qint64 m_whseId = 0;
    QString m_code;
    bool m_showZero = true;
    bool m_showClass = true;
    StockListRows::StockListSort m_sort;
    GoodsClassData m_class;
    std::shared_ptr<GoodsListDrawerData> m_filter;
    std::optional<StockClassTotalData> m_totals;
    QPointer<BarcodeKeyboardListener> m_listener;
};
