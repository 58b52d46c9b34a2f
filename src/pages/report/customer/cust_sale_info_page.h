#pragma once
// One customer's sales on the compact layout (a window on the desktop): the figures over the
// chosen period, the goods sold with the amount order toggle, the sale and return counts and
// the customer's bills page by page. A period change writes the dates into the opener's
// filter; a reload supersedes a history page still on its way.
#include "entity/bill/bill_list_item.h"
#include "entity/report/cust_sale_history_entity.h"
#include "entity/report/cust_sale_info_entity.h"
#include "util/screen_work.h"
#include "util/state_page/list_paging.h"
#include "widgets/editor/date_scope_selector.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <utility>

class CustTotalModel;
class DateScopePageSelector;
class ListFooter;
class PageController;
class QScrollArea;
class SwipePageView;
class QVBoxLayout;
class SuperRichText;

class CustSaleInfoPage : public QWidget {
    Q_OBJECT
public:
    CustSaleInfoPage(qint64 tpId, QString tel, QString name, QString img, std::shared_ptr<CustTotalModel> model,
                     QWidget *parent = nullptr);
    ~CustSaleInfoPage() override;

    const CustSaleInfoData &summary() const { return m_info; }
    ListPagingOf<CustSaleHistoryData> &history() { return m_history; }
    const TimePeriodList &periods() const { return m_periods; }
    DateScopePageSelector *periodSelector() const { return m_selector; }
    QScrollArea *scrollView() const { return m_scroll; }
    SwipePageView *pageView() const { return m_view; }
    ListFooter *footer() const { return m_footer; }
    // What the page shows: figure blocks, goods lines, the count text, the history rows.
    QStringList figureTexts() const;
    QStringList goodsTexts() const;
    QString countText() const;
    QStringList historyTexts() const;
    bool sortAscending() const { return m_ascending; }

    // The summary and page 1 of the history again (opening, refresh, period change).
    QCoro::Task<void> loadData();
    // The next history page when more may come and none is on its way.
    QCoro::Task<void> loadMore();
    // The selector's report: the list, the index and the mode; the dates go into the filter.
    QCoro::Task<void> changePeriod(TimePeriodList periods, int index, TimeScopeType type);
    QCoro::Task<void> refresh() { return loadData(); }
    void sortByAmount();
    // A tap on a history row (compact layout only); the bills handed to the bill page.
    QList<BillListItem> tapRow(int index);
    QCoro::Task<void> tapHeader();

private:
    // The page of a period: the body for the period shown, else a picture of it.
    QWidget *periodPage(int page);
    void rebuildSummary();
    // The history rows from that index on (0: all of them again), then the footer.
    void showHistoryFrom(int from);
    void rebuildHistoryFooter();

    qint64 m_tpId;
    QString m_tel;
    QString m_name;
    QString m_img;
    std::shared_ptr<CustTotalModel> m_model;
    CustSaleInfoData m_info;
    ListPagingOf<CustSaleHistoryData> m_history;
    TimePeriodList m_periods;
    int m_index = 0;
    TimeScopeType m_type = TimeScopeType::all;
    bool m_ascending = true;
    PageController *m_pages = nullptr;
    DateScopePageSelector *m_selector = nullptr;
    QScrollArea *m_scroll = nullptr;
    SwipePageView *m_view = nullptr;
    QWidget *m_figures = nullptr;
    QList<SuperRichText *> m_figureTexts;
    QWidget *m_goods = nullptr;
    QVBoxLayout *m_goodsLines = nullptr;
    SuperRichText *m_count = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowLines = nullptr;
    ListFooter *m_footer = nullptr;
    std::pair<bool, qint64> m_footerShows; // finished, and the total then
    QVBoxLayout *m_footerSlot = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
