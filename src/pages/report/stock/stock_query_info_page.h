#pragma once
// The stock of one goods in the compact layout: the head card, the distribution over the
// warehouses (a tap picks one), the detail table by SKU, batch and serial, the warning against
// the stock limits and the goods' stock ledger, paged, with its search. The unit price of a
// row starts the forced cost correction; a ledger row opens its bill.
#include "entity/report/stock_history_entity.h"
#include "entity/report/stock_info_entity.h"
#include "widgets/state_page/list_page_state.h"

#include <QCoroTask>
#include <QPointer>
#include <nlohmann/json.hpp>
#include <optional>

class StockQueryInfoPage : public ListPageState<StockHistoryData> {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    explicit StockQueryInfoPage(qint64 goodsId, std::optional<qint64> whseId = std::nullopt, QWidget *parent = nullptr);

    qint64 goodsId() const { return m_goodsId; }
    const StockInfoData &info() const { return m_info; }
    qint64 whseId() const { return m_whseId; }
    const QString &whseName() const { return m_whseName; }
    std::optional<int> selectedIndex() const { return m_selectedIndex; }
    const QList<StockInfoDataWhseListDetail> &shownRows() const { return m_shownRows; }
    double averagePrice() const { return m_averagePrice; }
    const QString &searchText() const { return m_search; }
    bool infoLoaded() const { return m_infoLoaded; }

    // A tap on the warehouse cell at i, and beside the cells.
    void tapWarehouse(int index);
    void tapDistribution();
    // The unit-price cell of a shown row.
    QCoro::Task<void> adjustCost(int shownRow);
    // The search button of the ledger.
    QCoro::Task<void> askSearch();
    // The bills the bill page steps through: every loaded ledger row with a bill.
    Json ledgerBills() const;
    QCoro::Task<void> openLedgerRow(StockHistoryData row);

    QCoro::Task<void> loadStockInfo();

Q_SIGNALS:
    // The page closed itself (no stock record, or the warehouse is not the goods').
    void closedItself(const QString &why);

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<StockHistoryData>>> loadPageData(int page) override;
    QWidget *buildListHead() override;
    QWidget *buildListFirstWidget() override;
    QWidget *buildListLastWidget() override;
    QWidget *buildListItem(int index, const StockHistoryData &row) override;
    void onPressedItem(const StockHistoryData &row) override;

private:
    // Fills the shown rows for a warehouse (0: all); false when the page closed.
    bool buildSkuList(qint64 whseId);
    void closeWith(const QString &why);
    void redraw();
    void reloadLedger();
    QWidget *buildDistribution();
    QWidget *buildDetailGrid();
    QWidget *buildWarning();
    QWidget *buildLedgerTitle();
    QList<Json> specMaps() const;

    qint64 m_goodsId = 0;
    StockInfoData m_info;
    bool m_infoLoaded = false;
    bool m_closed = false;
    qint64 m_whseId = 0;
    QString m_whseName;
    std::optional<int> m_selectedIndex;
    QList<StockInfoDataWhseListDetail> m_shownRows;
    double m_averagePrice = 0;
    QString m_search;
    // The block before the ledger rows and what it was drawn for.
    QPointer<QWidget> m_firstBlock;
    QString m_firstKey;
};
