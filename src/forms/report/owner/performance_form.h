#pragma once
// Staff performance on the desktop: one grid row per staff member for the chosen range,
// ordered on the service by the measure of the sort button; the number of staff, the sum of
// the measure and each one's share as a ring with a legend; export and print; a double-click
// opens the staff member's detail.
#include "model/report/performance_rules.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>

class DateScopeCombo;
class ExIconButton;
class FormGrid;
class FormGridController;
class RingChart;
class SuperRichText;
class WrapLayout;

class PerformanceForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = perfreport::kModuleId;

    explicit PerformanceForm(QWidget *parent = nullptr);
    ~PerformanceForm() override;

    perfreport::PerformanceListState *state() const { return m_state; }
    FormGridController *controller() const { return m_gridCtrl; }
    FormGrid *grid() const { return m_grid; }
    DateScopeCombo *dateCombo() const { return m_dates; }
    ExIconButton *sortButton() const { return m_sortButton; }
    RingChart *ring() const { return m_ring; }
    // What the summary shows (markers removed) and the legend's lines (name and share).
    QString countText() const;
    QString sumText() const;
    QStringList legendTexts() const;

    // The sort sheet, and what a pick in it does.
    QCoro::Task<void> openSortSheet();
    QCoro::Task<void> pickSort(int option);
    QCoro::Task<void> setRange(std::optional<QDateTime> start, std::optional<QDateTime> end);
    // The detail window of a grid row (as a double-click opens it).
    QWidget *openDetail(const nlohmann::ordered_json &row);

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page);
    void rebuildSummary();

    perfreport::PerformanceListState *m_state = nullptr;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    DateScopeCombo *m_dates = nullptr;
    ExIconButton *m_sortButton = nullptr;
    SuperRichText *m_count = nullptr;
    SuperRichText *m_sum = nullptr;
    RingChart *m_ring = nullptr;
    QWidget *m_legend = nullptr;
    WrapLayout *m_legendLayout = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
