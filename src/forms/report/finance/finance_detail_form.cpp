#include "forms/report/finance/finance_detail_form.h"

#include "nav/form_routes.h"
#include "pages/report/finance/finance_cells.h"
#include "forms/report/report_grid_tools.h"
#include "model/report/finance_model.h"
#include "model/report/report_rows.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kLedgerPageSize = 50;
} // namespace

FinanceDetailForm::FinanceDetailForm(financerules::LedgerRequest request, QWidget *parent)
    : QWidget(parent), m_request(std::move(request)) {
    setObjectName(QStringLiteral("FinanceDetailForm"));
    const QString name = m_request.subject.subjectName.value_or(QString());
    auto *root = new QVBoxLayout(this);
    auto *head = new QHBoxLayout();
    auto *titles = new QVBoxLayout();
    auto *title = new QLabel(name + QLatin1Char(' ') + tt(QStringLiteral("明细账")), this);
    title->setObjectName(QStringLiteral("ledgerTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titles->addWidget(title);
    titles->addWidget(new QLabel(tt(QStringLiteral("显示对应科目的业务单据明细")), this));
    head->addLayout(titles);
    head->addStretch();
    TotalTextParams total;
    total.label = name + QStringLiteral("：");
    total.amount = m_request.subject.total.value_or(0);
    auto *figure = new TotalText(total, this);
    figure->setObjectName(QStringLiteral("ledgerTotal"));
    head->addWidget(figure);
    m_gridCtrl = new FormGridController(this);
    addExportAndPrint(head, m_gridCtrl, title->text());
    root->addLayout(head);

    FormGridParams p = numberedGrid(m_gridCtrl, QStringLiteral("finance_detail_form"), kLedgerPageSize, false);
    using LCT = LatticeColumnType;
    LatticeColumnOptions date{.width = 100};
    date.formatter = [](const LatticeCell &cell) -> QVariant { return timeStrToDate(cell.value().toString()); };
    LatticeColumnOptions created{.width = 160};
    created.formatter = [](const LatticeCell &cell) -> QVariant { return timeStrToDateTime(cell.value().toString()); };
    p.columns = {
        LatticeColumn::create(QStringLiteral("shop_name"), tt(QStringLiteral("机构")), LCT::text(), {.width = 160}),
        financecells::billTypeColumn(QStringLiteral("bill_type_id"), tt(QStringLiteral("单据")), 120),
        LatticeColumn::create(QStringLiteral("bill_code"), tt(QStringLiteral("单据号")), LCT::text(), {.width = 120}),
        LatticeColumn::create(QStringLiteral("bill_date"), tt(QStringLiteral("业务日期")), LCT::text(), date),
        financecells::ledgerAmountColumn(QStringLiteral("total"), tt(QStringLiteral("金额")), 100),
        LatticeColumn::create(QStringLiteral("comment"), tt(QStringLiteral("备注")), LCT::text(), {.width = 260}),
        LatticeColumn::create(QStringLiteral("create_time"), tt(QStringLiteral("入账时间")), LCT::text(), created),
    };
    const financerules::LedgerRequest req = m_request;
    p.loadGridData = [req](int page, int size, std::optional<QString>,
                           std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const QList<FinanceDetailData> lines = co_await FinanceModel::getFinanceDetail(
            page, size, req.subject.subjectCode.value_or(QString()), req.start, req.end, req.shopId);
        co_return ReportRows::rows(lines);
    };
    p.onRowDoubleTap = [this](const LatticeRowPtr &row, int) { openRow(gridRowMap(*row)); };
    m_grid = new FormGrid(std::move(p), this);
    root->addWidget(m_grid, 1);
}

nlohmann::ordered_json FinanceDetailForm::loadedBills() const {
    return gridBillList(m_gridCtrl, "bill_id", "bill_type_id");
}

void FinanceDetailForm::openRow(const nlohmann::ordered_json &row) { openGridBill(m_gridCtrl, row, "bill_id", "bill_type_id"); }

#include "moc_finance_detail_form.cpp"
