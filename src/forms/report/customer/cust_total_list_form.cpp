#include "forms/report/customer/cust_total_list_form.h"
#include "forms/report/report_grid_tools.h"
#include "json/json_value.h"

#include "nav/form_routes.h"
#include "forms/report/bill/report_filter.h"
#include "forms/report/customer/cust_report_grid.h"
#include "forms/report/customer/cust_total_info_form.h"
#include "model/report/cust_report_rules.h"
#include "model/report/cust_total_model.h"
#include "model/config/firm.h"
#include "model/report/report_figures.h"
#include "model/report/report_rows.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/report_cost_rule.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const char *const kCustTotalTitle = "客户销售统计";

std::vector<LatticeColumnPtr> custTotalColumns() {
    const FirmFormat &f = firmFormat();
    const bool dual = Firm::config && Firm::config->dualUnit;
    const auto col = [](const char *key, const char *title, LatticeColumnTypePtr type, double width, bool sum) {
        auto c = LatticeColumn::create(QString::fromLatin1(key), tt(QString::fromUtf8(title)), std::move(type),
                                       {.width = width, .readOnly = true});
        c->showTotal = sum;
        return c;
    };
    auto dualQty = col("dual_qty", "副单位", custReportNumber(f.decimalQty), 100, true);
    dualQty->hide = !dual;
    dualQty->print = dual;
    auto profit = col("profit", "利润", custReportNumber(f.decimalTotal), 120, true);
    ReportCostRule::apply(*profit);
    return {col("name", "客户", LatticeColumnType::text(), 240, false),
            col("tel", "电话", LatticeColumnType::text(), 100, false),
            col("count", "笔数", LatticeColumnType::intType(false), 100, true),
            col("qty", "数量", custReportNumber(f.decimalQty), 100, true),
            dualQty,
            col("price", "均价", custReportNumber(f.decimalPrice), 120, false),
            col("total", "金额", custReportNumber(f.decimalTotal), 120, true),
            profit};
}
} // namespace

CustTotalListForm::CustTotalListForm(QWidget *parent)
    : ReportListForm({.key = QString::fromLatin1(custreport::kTotalFilterKey), .width = std::nullopt}, parent),
      m_model(std::make_shared<CustTotalModel>()) {
    setObjectName(QStringLiteral("CustTotalListForm"));
    buildTools(m_model, {.moduleId = kModuleId,
                         .title = tt(QString::fromUtf8(kCustTotalTitle)),
                         .datesName = QStringLiteral("custTotalDates"),
                         .initialType = TimeScopeType::scope,
                         .searchHint = tt(QStringLiteral("输入电话，名称查找")),
                         .filterName = QStringLiteral("custTotalFilterButton")});
    FormGridParams gp;
    gp.columns = custTotalColumns();
    gp.pageSize = custreport::kReportPageSize;
    gp.saveConfigKey = QStringLiteral("cust_total_list_form");
    gp.cellTextStyle = cellText13();
    gp.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) {
        return loadPage(page, size);
    };
    openRowsOnDoubleTap(gp, [this](const nlohmann::ordered_json &row) { openDetail(row); });
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    buildGrid(std::move(gp));
}

// The grid goes first: while it is torn down it may still ask the sum row, which reads this form.
CustTotalListForm::~CustTotalListForm() { dropGrid(); }

double CustTotalListForm::columnTotal(const QString &field) const {
    return custreport::totalsSum(m_answer, field, ReportFigures::canViewCost()).value_or(Decimal()).toDouble();
}

QCoro::Task<QList<nlohmann::ordered_json>> CustTotalListForm::loadPage(int page, int pageSize) {
    const ScreenWork::Ticket self = work().latest(slot::page);
    const auto held = co_await self(m_model->getCustSaleList(page, pageSize, searchText()));
    // A newer load has started: its answer feeds the sum row.
    if (!self)
        co_return QList<nlohmann::ordered_json>();
    const std::optional<CustSaleListData> &answer = held;
    m_answer = answer;
    QList<nlohmann::ordered_json> rows;
    int leftOut = 0;
    if (answer)
        for (const CustSaleListDataLs &r : answer->ls)
            if (std::optional<nlohmann::ordered_json> map = ReportRows::row(r, leftOut))
                rows.append(custReportRow(std::move(*map), r.profit.has_value()));
    ReportRows::tellLeftOut(leftOut);
    co_return rows;
}

CustTotalInfoForm *CustTotalListForm::openDetail(const nlohmann::ordered_json &row) {
    const auto text = [&row](const char *key) { return jsonString(row, key); };
    const auto id = row.find("id");
    if (id == row.end() || !id->is_number_integer())
        return nullptr;
    auto *form = new CustTotalInfoForm(id->get<qint64>(), text("tel"), text("name"), text("img"), m_model);
    QPointer<CustTotalInfoForm> opened(form);
    FormRoutes::newTab(form, route::CustTotalInfoForm, text("name") + tt(QStringLiteral("销售详情")));
    return opened;
}

#include "moc_cust_total_list_form.cpp"
