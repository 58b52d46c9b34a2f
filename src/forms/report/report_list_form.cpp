#include "forms/report/report_list_form.h"

#include "forms/report/bill/report_filter.h"
#include "forms/report/report_grid_tools.h"
#include "model/report/report_model.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ReportListForm::ReportListForm(Filter filter, QWidget *parent) : QWidget(parent), m_filter(std::move(filter)) {}

ReportListForm::~ReportListForm() { dropGrid(); }

void ReportListForm::dropGrid() {
    delete m_grid;
    m_grid = nullptr;
}

void ReportListForm::buildTools(std::shared_ptr<ReportModel> model, Tools t) {
    m_model = std::move(model);
    m_openEndsFilled = t.openEndsFilled;
    if (const auto stored = SpUtil::getObject(m_filter.key))
        if (auto filter = ReportDrawerData::fromJson(*stored))
            m_model->filter = std::make_shared<ReportDrawerData>(std::move(*filter));
    // A stored period is never reused.
    m_model->init30DayRange();

    m_root = new QVBoxLayout(this);
    auto *tools = moduleTitleRow(t.moduleId, this);
    if (t.before)
        t.before(tools);
    DateScopeComboParams dp;
    dp.start = m_model->filter->startTime;
    dp.end = m_model->filter->endTime;
    dp.initialType = t.initialType;
    dp.count = 10;
    dp.width = 300;
    dp.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) { setRange(s, e); };
    m_dates = new DateScopeCombo(dp, this);
    if (!t.datesName.isEmpty())
        m_dates->setObjectName(t.datesName);
    tools->addWidget(m_dates);
    if (!t.searchHint.isEmpty())
        m_search = addToolSearch(tools, 200, t.searchHint, [this](const QString &text) { search(text); }, this);
    ExIconButton *filter = filterButton([this] { openFilter(); });
    if (!t.filterName.isEmpty())
        filter->setObjectName(t.filterName);
    tools->addWidget(filter);
    m_gridCtrl = new FormGridController(this);
    addExportAndPrint(tools, m_gridCtrl, t.title, t.printGap);
    m_root->addLayout(tools);
}

void ReportListForm::buildGrid(FormGridParams gp) {
    gp.controller = m_gridCtrl;
    gp.actionColumns = {ActionColumn::number};
    gp.mode = LatticeGridMode::select;
    gp.showSumFooter = true;
    m_grid = new FormGrid(std::move(gp), this);
    m_root->addWidget(m_grid, 1);
}

QCoro::Task<void> ReportListForm::setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    if (m_openEndsFilled) {
        m_model->filter->startTime = start.value_or(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        m_model->filter->endTime = end.value_or(TimeUtils::now());
    } else {
        m_model->filter->startTime = start;
        m_model->filter->endTime = end;
    }
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> ReportListForm::search(QString text) {
    m_searchText = text;
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> ReportListForm::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> apply = co_await self(ReportFilter::open(m_model->filter, m_filter.key, m_filter.width));
    if (!apply.yes())
        co_return;
    m_dates->setRange(m_model->filter->startTime, m_model->filter->endTime);
    co_await m_gridCtrl->buildGridData(true);
}

#include "moc_report_list_form.cpp"
