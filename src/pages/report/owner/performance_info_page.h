#pragma once
// One staff member's performance for a range: the figures of the row it was opened with, the
// top goods and top customers with their rings, and the staff member's bills page by page as
// the page is scrolled (10 a page; a page that failed is asked again on the next scroll). A
// tap on a bill opens it.
#include "entity/report/performance_entity.h"
#include "entity/report/performance_info_entity.h"
#include "util/screen_work.h"
#include "util/state_page/list_paging.h"

#include <QCoroTask>
#include <QDateTime>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>

class ListFooter;
class QScrollArea;
class QVBoxLayout;
class RingChart;

class PerformanceInfoPage : public QWidget {
    Q_OBJECT
public:
    PerformanceInfoPage(PerformanceData data, std::optional<QDateTime> startTime, std::optional<QDateTime> endTime,
                        QWidget *parent = nullptr);
    ~PerformanceInfoPage() override;

    const PerformanceData &data() const { return m_data; }
    const std::optional<QDateTime> &startTime() const { return m_start; }
    const std::optional<QDateTime> &endTime() const { return m_end; }
    const PerformanceInfoData &info() const { return m_info; }
    ListPagingOf<PerformanceInfoDataBillList> &bills() { return m_bills; }
    QScrollArea *scrollView() const { return m_scroll; }
    ListFooter *footer() const { return m_footer; }
    RingChart *goodsRing() const { return m_goodsRing; }
    RingChart *tpRing() const { return m_tpRing; }
    // What the page shows: the range line, the figure lines, one text per bill card.
    QString rangeLine() const;
    QStringList figureTexts() const;
    QStringList billTexts() const;

    QCoro::Task<void> loadData(bool first);
    // A tap on a bill.
    void openBill(int index);

private:
    void rebuildTops();
    // The bill cards from that index on (0: all of them again), then the footer.
    void showBillsFrom(int from);
    void rebuildBillsFooter();

    PerformanceData m_data;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    PerformanceInfoData m_info;
    ListPagingOf<PerformanceInfoDataBillList> m_bills;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_range = nullptr;
    QList<QWidget *> m_figures;
    QVBoxLayout *m_goodsLines = nullptr;
    QVBoxLayout *m_tpLines = nullptr;
    RingChart *m_goodsRing = nullptr;
    RingChart *m_tpRing = nullptr;
    QVBoxLayout *m_billLines = nullptr; // a box of cards per page
    int m_cardCount = 0;                 // cards in those boxes
    QVBoxLayout *m_footerSlot = nullptr;
    ListFooter *m_footer = nullptr;
    std::pair<bool, qint64> m_footerShows; // finished, and the total then
    using TopLines = QList<std::pair<QString, std::optional<double>>>;
    std::optional<std::pair<TopLines, TopLines>> m_topsShown; // goods, customers

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
