#pragma once
// One goods' purchase or sale detail on the compact layout (a window on the desktop): the
// summary over the chosen period, the partner card, the lines per specification and the
// bill lines 20 a page. The period goes into the opener's filter; a refresh or a period
// change supersedes a history page still on its way, so no rows of the old period remain.
#include "entity/bill/bill_list_item.h"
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
class QScrollArea;
class QVBoxLayout;
class SuperRichText;

class GoodsDetailPage : public QWidget {
    Q_OBJECT
public:
    ~GoodsDetailPage() override;

    bool isSale() const { return m_sale; }
    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    const goodscompact::Summary &summary() const { return m_summary; }
    ListPagingOf<goodscompact::HistoryLine> &history() { return m_history; }
    const TimePeriodList &periods() const { return m_periods; }
    TimeScopeType scopeType() const { return m_type; }
    DateScopePageSelector *periodSelector() const { return m_selector; }
    QScrollArea *scrollView() const { return m_scroll; }
    ListFooter *footer() const { return m_footer; }
    bool sortAscending() const { return m_ascending; }

    // What the page shows, without the bold marks.
    QStringList figureTexts() const;
    std::optional<QString> partnerText() const;
    QString countText() const;
    QStringList detailTexts() const;
    QStringList historyTexts() const;
    QString titleText() const;

    // The summary and page 1 of the history (opening, refresh, period change).
    QCoro::Task<void> loadData();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> refresh() { return loadData(); }
    // The selector's report: the slot's dates go into the filter (none: all time).
    QCoro::Task<void> changePeriod(TimePeriodList periods, int index, TimeScopeType type);
    // "排序": by quantity, ascending first.
    void sortDetail();
    // The partner totals page over this model; none without partners.
    QWidget *openPartners();
    // The bill of a history row with every loaded row to step through.
    QList<BillListItem> openBill(int index);
    QWidget *openGoods();

protected:
    GoodsDetailPage(bool sale, qint64 goodsId, QString code, QString name, QString photo,
                    std::shared_ptr<GoodsTotalModel> model, QWidget *parent);

private:
    void rebuildSummary();
    void rebuildHistory(int from);

    bool m_sale;
    qint64 m_goodsId;
    QString m_code;
    QString m_name;
    QString m_photo;
    std::shared_ptr<GoodsTotalModel> m_model;
    goodscompact::Summary m_summary;
    ListPagingOf<goodscompact::HistoryLine> m_history;
    TimePeriodList m_periods;
    int m_index = 0;
    TimeScopeType m_type = TimeScopeType::scope;
    bool m_ascending = true;
    PageController *m_pages = nullptr;
    DateScopePageSelector *m_selector = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_figures = nullptr;
    QList<SuperRichText *> m_figureTexts;
    QWidget *m_partner = nullptr;
    SuperRichText *m_partnerText = nullptr;
    QWidget *m_detailHead = nullptr;
    QWidget *m_detail = nullptr;
    QVBoxLayout *m_detailLines = nullptr;
    SuperRichText *m_count = nullptr;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_rowLines = nullptr;
    ListFooter *m_footer = nullptr;
    QVBoxLayout *m_footerSlot = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};

class GoodsPurInfoPage : public GoodsDetailPage {
    Q_OBJECT
public:
    GoodsPurInfoPage(qint64 goodsId, QString code, QString name, QString photo, std::shared_ptr<GoodsTotalModel> model,
                     QWidget *parent = nullptr);
};

// Without a model it makes one whose filter has no period (all time).
class GoodsSaleInfoPage : public GoodsDetailPage {
    Q_OBJECT
public:
    GoodsSaleInfoPage(qint64 goodsId, QString code, QString name, QString photo,
                      std::shared_ptr<GoodsTotalModel> model = nullptr, QWidget *parent = nullptr);
};
