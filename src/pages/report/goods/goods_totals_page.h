#pragma once
// The purchase or sale totals per goods on the compact layout: today at start over the last
// seven days, the sort sheet, the totals card, goods cards 20 a page, the goods search, the
// filter drawer and a draggable export button. A card opens the goods' detail on this model.
#include "model/report/goods_compact_report.h"
#include "util/screen_work.h"
#include "util/state_page/list_paging.h"
#include "widgets/editor/date_scope_selector.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>

class DateScopePageSelector;
class GoodsTotalModel;
class ListFooter;
class PageController;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SuperSelector;

class GoodsTotalsPage : public QWidget {
    Q_OBJECT
public:
    ~GoodsTotalsPage() override;

    bool isSale() const { return m_sale; }
    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    ListPagingOf<goodscompact::GoodsRow> &list() { return m_list; }
    const TimePeriodList &days() const { return m_days; }
    int dayIndex() const { return m_index; }
    DateScopePageSelector *dateBar() const { return m_selector; }
    QPushButton *sortButton() const { return m_sortButton; }
    QWidget *floatButton() const { return m_float; }
    QScrollArea *scrollView() const { return m_scroll; }
    // The button's distances from the right and the bottom.
    QPoint floatPosition() const { return m_floatPos; }

    // What the page shows: the totals card and a goods card's right value and figures.
    QStringList totalsTexts() const;
    QString sortValue(int row) const;
    QStringList cardTexts(int row) const;
    QString titleText() const;

    // Page 1 again (reset) or the next page.
    QCoro::Task<void> load(bool reset);
    // A pick in the sort sheet: the same entry again flips the direction.
    QCoro::Task<void> pickSort(int index);
    QCoro::Task<void> openSortSheet();
    // The date bar's report.
    QCoro::Task<void> changePeriod(TimePeriodList periods, int index, TimeScopeType type);
    QCoro::Task<void> openFilter();
    // The goods picker; what a chosen goods opens differs by page.
    QCoro::Task<void> openSearch();
    // The detail page of a goods; the sale page's picker opens it without a model.
    QWidget *openGoods(const goodscompact::GoodsRow &row, bool withModel = true);
    // The drop of the export button at `topLeft` (window coordinates).
    void dropFloat(const QPoint &topLeft);
    // The rows the purchase sheet is made of and the sale page's export arguments.
    QList<QVariantList> purchaseRows() const;
    goodscompact::SaleExport saleExportArgs() const;
    QCoro::Task<void> exportList();

protected:
    GoodsTotalsPage(bool sale, QWidget *parent);
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void rebuildCards(int from);
    void rebuildTotals();
    void placeFloat();
    QString filterKey() const;
    QString periodText() const;
    const QList<struct GoodsSortOption> &sorts() const;
    // A period chosen in a goods' detail (the filter is shared) reloads page 1 with its sums.
    QCoro::Task<void> reloadForSharedPeriod();

    bool m_sale;
    std::shared_ptr<GoodsTotalModel> m_model;
    ListPagingOf<goodscompact::GoodsRow> m_list;
    TimePeriodList m_days;
    int m_index = 6;
    TimeScopeType m_type = TimeScopeType::section;
    // The next page 1 comes from a pick in the sort sheet.
    bool m_sortPicked = false;
    int m_pickIndex = 0;
    std::optional<GoodsPurListData> m_latestPur;
    std::optional<GoodsSaleListData> m_firstSale;
    double m_cardQty = 0;
    double m_cardTotal = 0;
    bool m_started = false;
    // The period page 1 was asked for.
    std::optional<std::pair<std::optional<QDateTime>, std::optional<QDateTime>>> m_loadedPeriod;
    QPoint m_floatPos{10, 10};
    PageController *m_pages = nullptr;
    DateScopePageSelector *m_selector = nullptr;
    QWidget *m_head = nullptr;
    QPushButton *m_sortButton = nullptr;
    QWidget *m_totals = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardLines = nullptr;
    QVBoxLayout *m_footerSlot = nullptr;
    ListFooter *m_footer = nullptr;
    QWidget *m_float = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

class GoodsPurListPage : public GoodsTotalsPage {
    Q_OBJECT
public:
    explicit GoodsPurListPage(QWidget *parent = nullptr);
};

class GoodsSaleListPage : public GoodsTotalsPage {
    Q_OBJECT
public:
    explicit GoodsSaleListPage(QWidget *parent = nullptr);
};
