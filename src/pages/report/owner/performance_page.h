#pragma once
// Staff performance on the compact layout: staff cards for the chosen period ordered by the
// chosen measure, the number of staff, the sum of the measure and a ring of the shares. The
// first request asks for the last 30 days while the selector shows "全部时间". When sort
// picks or period changes overlap, only the latest request's answer is shown.
#include "model/report/performance_rules.h"
#include "util/screen_work.h"
#include "widgets/editor/date_scope_selector.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

class DateScopePageSelector;
class ExIconButton;
class PageController;
class RingChart;
class SuperRichText;
class SwipePageView;

class PerformancePage : public QWidget {
    Q_OBJECT
public:
    explicit PerformancePage(QWidget *parent = nullptr);
    ~PerformancePage() override;

    perfreport::PerformanceListState *state() const { return m_state; }
    DateScopePageSelector *periodSelector() const { return m_selector; }
    ExIconButton *sortButton() const { return m_sortButton; }
    RingChart *ring() const { return m_ring; }
    // One page per period; swiped only while a stepped scope is chosen.
    SwipePageView *pageView() const { return m_view; }
    TimeScopeType timeType() const { return m_type; }
    QString countText() const;
    QString sumText() const;
    // One text per card of the page shown: its head line (name and value) and its three figure lines.
    QStringList cardTexts() const;

    QCoro::Task<void> loadData(std::optional<int> sortIndex = std::nullopt);
    QCoro::Task<void> openSortSheet();
    // A pick in the sort sheet: the direction flips, the picked option loads.
    QCoro::Task<void> pickSort(int option);
    // The selector's report of a scope or period change.
    QCoro::Task<void> changePeriod(TimePeriodList periods, int index, TimeScopeType type);
    QWidget *openDetail(int index);

private:
    void rebuild();
    // One period page: the cards of the rows shown.
    QWidget *buildCards();

    perfreport::PerformanceListState *m_state = nullptr;
    TimePeriodList m_periods;
    int m_periodIndex = 0;
    TimeScopeType m_type = TimeScopeType::all;
    PageController *m_pages = nullptr;
    DateScopePageSelector *m_selector = nullptr;
    ExIconButton *m_sortButton = nullptr;
    SuperRichText *m_count = nullptr;
    SuperRichText *m_sum = nullptr;
    RingChart *m_ring = nullptr;
    SwipePageView *m_view = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
