#pragma once
// The stock warnings in the compact layout: a tab for each kind ("积压" first), a warehouse
// menu and one line per goods and warehouse with its limit and how far the stock is from it.
#include "entity/report/stock_warn_list_entity.h"
#include "widgets/state_page/list_page_state.h"

#include <QPointer>
#include <optional>

#include "widgets/tab_bar/text_tab_bar.h"

class StockWarnListPage : public ListPageState<StockWarnListData> {
    Q_OBJECT
public:
    // Without a kind: "upper".
    explicit StockWarnListPage(std::optional<QString> warnType = std::nullopt, QWidget *parent = nullptr);

    const QString &warnType() const { return m_warnType; }
    std::optional<qint64> whseId() const { return m_whseId; }
    TextTabBar *tabBar() const { return m_tabs.data(); }
    // Tab 0 "积压" ("upper"), 1 "缺货" ("lower"); reloads from page 1.
    void selectTab(int index);
    void setWarehouse(qint64 whseId);

Q_SIGNALS:
    void detailOpened(qint64 goodsId, std::optional<qint64> whseId);

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<StockWarnListData>>> loadPageData(int page) override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const StockWarnListData &row) override;
    void onPressedItem(const StockWarnListData &row) override;

private:
    QString m_warnType;
    std::optional<qint64> m_whseId;
    QPointer<TextTabBar> m_tabs;
};
