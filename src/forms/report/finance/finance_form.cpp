#include "forms/report/finance/finance_form.h"
#include "forms/report/report_grid_tools.h"

#include "nav/form_routes.h"
#include "pages/report/finance/finance_cells.h"
#include "forms/report/finance/finance_detail_form.h"
#include "model/report/finance_model.h"
#include "model/report/report_figures.h"
#include "model/config/shop_model.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kFinanceFormPageSize = 1000;
} // namespace

FinanceForm::FinanceForm(QString title, QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_income(m_title == QStringLiteral("利润表")) {
    setObjectName(QStringLiteral("FinanceForm"));
    m_model = new FinanceModel(this);
    m_shops = {{tt(QStringLiteral("全部机构")), 0}};
    auto *root = new QVBoxLayout(this);
    auto *head = moduleTitleRow(moduleId(), this, 0);
    m_headline = new QLabel(this);
    m_headline->setObjectName(QStringLiteral("headline"));
    head->addWidget(m_headline);
    head->addStretch();
    head->addWidget(new QLabel(tt(QStringLiteral("机构")) + QStringLiteral("："), this));
    MenuButtonParams shopMenu;
    shopMenu.texts = shopNames();
    shopMenu.loader = [this]() -> QCoro::Task<QStringList> { co_return shopNames(); };
    shopMenu.onSelected = [this](int index) { setShopIndex(index); };
    auto *shops = new MenuButton(shopMenu, this);
    shops->setObjectName(QStringLiteral("shopMenu"));
    head->addWidget(shops);
    head->addWidget(new QLabel(tt(QStringLiteral("时间")) + QStringLiteral("："), this));
    DateScopeComboParams period;
    period.initialType = TimeScopeType::all;
    period.start = std::nullopt;
    period.end = std::nullopt;
    period.count = 20;
    period.width = 300;
    period.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) {
        setPeriod(s, e);
    };
    auto *scope = new DateScopeCombo(period, this);
    scope->setObjectName(QStringLiteral("periodCombo"));
    head->addWidget(scope);
    root->addLayout(head);
    m_gridCtrl1 = new FormGridController(this);
    PrintReportButtonParams print;
    print.controller = m_gridCtrl1;
    print.title = m_title;
    print.printRows = [this] { return m_gridCtrl1->buildRows(printRows()); };
    head->addWidget(new PrintReportButton(print));

    auto *body = new QHBoxLayout();
    auto *left = new QVBoxLayout();
    left->addWidget(new QLabel(tt(m_income ? QStringLiteral("收入明细") : QStringLiteral("资产明细")), this));
    auto *leftGrid = buildGrid(m_gridCtrl1, QStringLiteral("finance_form_in"), true);
    leftGrid->setFixedWidth(500);
    left->addWidget(leftGrid, 1);
    auto *right = new QVBoxLayout();
    right->addWidget(new QLabel(tt(m_income ? QStringLiteral("支出明细") : QStringLiteral("负债明细")), this));
    m_gridCtrl2 = new FormGridController(this);
    right->addWidget(buildGrid(m_gridCtrl2, QStringLiteral("finance_form_out"), false), 1);
    body->addLayout(left);
    body->addLayout(right, 1);
    root->addLayout(body, 1);
    rebuildHead();
    const ScreenWork::Ticket self = work().alive();
    [](ScreenWork::Ticket alive, FinanceForm *form) -> QCoro::Task<void> {
        if (co_await alive(form->loadFigures()))
            co_await form->loadShops();
    }(self, this);
}

FinanceForm::~FinanceForm() {
    if (m_loading)
        m_loading->deleteLater();
}

QString FinanceForm::headlineText() const {
    const QString label = tt(m_income ? QStringLiteral("利润") : QStringLiteral("所有者权益")) + QStringLiteral("：");
    const double amount = m_income ? m_model->profit : m_model->equity;
    return label + (ReportFigures::canViewCost() ? ReportFigures::currencyText(amount) : QString::fromLatin1(ReportFigures::kHiddenCost));
}

QStringList FinanceForm::shopNames() const {
    QStringList out;
    for (const auto &s : m_shops)
        out << s.first;
    return out;
}

void FinanceForm::rebuildHead() { m_headline->setText(headlineText()); }

FormGrid *FinanceForm::buildGrid(FormGridController *ctrl, const QString &key, bool left) {
    FormGridParams p = numberedGrid(ctrl, key, kFinanceFormPageSize);
    using LCT = LatticeColumnType;
    LCT::DoubleOptions money;
    money.decimalPoint = firmFormat().decimalTotal.value_or(2);
    LatticeColumnOptions detail{.width = 60};
    detail.formatter = [](const LatticeCell &) { return QVariant(); };
    detail.enableSorting = false;
    auto totalColumn = LatticeColumn::create(QStringLiteral("total"), tt(QStringLiteral("金额")), LCT::doubleType(money),
                                             {.width = 100});
    totalColumn->showTotal = true;
    auto detailColumn = LatticeColumn::create(QStringLiteral("xq"), tt(QStringLiteral("详情")), LCT::text(), detail);
    detailColumn->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        const double total = c.row ? c.row->value(QStringLiteral("total")).toDouble() : 0;
        if (total == 0)
            return nullptr;
        auto *link = new QLabel(tt(QStringLiteral("查看")));
        link->setStyleSheet(QStringLiteral("color: palette(highlight); font-size: 12px;"));
        return link;
    };
    p.columns = {LatticeColumn::create(QStringLiteral("subject_name"), tt(QStringLiteral("科目名称")), LCT::text(),
                                       {.width = 200}),
                 totalColumn, detailColumn};
    p.loadGridData = [this, left](int, int, std::optional<QString>,
                                  std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const QList<FinanceTotalData> &list = m_income ? (left ? m_model->incomeList : m_model->expenseList)
                                                       : (left ? m_model->assetList : m_model->liabilityList);
        co_return financerules::financeGridRows(list);
    };
    p.onRowDoubleTap = [this](const LatticeRowPtr &row, int) { openLedger(gridRowMap(*row)); };
    p.onCellTap = [this](const LatticeGridOnCellTapEvent &e) {
        if (e.cell && e.cell->column() && e.cell->column()->field == QLatin1String("xq"))
            openLedger(gridRowMap(*e.cell->row()));
    };
    return new FormGrid(std::move(p), this);
}

QCoro::Task<void> FinanceForm::loadFigures(QWidget *loading) {
    const ScreenWork::Ticket self = work().alive();
    QPointer<QWidget> notice(loading);
    const std::optional<FinanceModel::TotalOutcome> outcome =
        co_await self(m_model->getFinanceTotal(!m_start && !m_end, m_start, m_end, m_shops.value(m_shopIndex).second));
    if (notice)
        notice->deleteLater();
    if (!outcome || *outcome == FinanceModel::TotalOutcome::Superseded)
        co_return;
    rebuildHead();
    if (co_await self(m_gridCtrl1->buildGridData(true)))
        co_await m_gridCtrl2->buildGridData(true);
}

QCoro::Task<void> FinanceForm::setPeriod(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    m_start = start;
    m_end = end;
    co_await loadFigures(showLoadingToast(tt(QStringLiteral("正在汇总财务数据..."))));
}

QCoro::Task<void> FinanceForm::setShopIndex(int index) {
    m_shopIndex = index >= 0 && index < m_shops.size() ? index : 0;
    co_await loadFigures(showLoadingBill());
}

QCoro::Task<void> FinanceForm::loadShops() { return financecells::appendShops(work(), m_shops); }

QList<nlohmann::ordered_json> FinanceForm::printRows() const {
    QStringList columns;
    for (const LatticeColumnPtr &c : m_gridCtrl1->columns())
        if (!c->field.startsWith(QLatin1String("grid_form_column_")))
            columns << c->field;
    const auto shown = [](FormGridController *ctrl) {
        QList<nlohmann::ordered_json> rows;
        for (const LatticeRowPtr &r : ctrl->rows())
            rows.append(gridRowMap(*r));
        return rows;
    };
    return financerules::financePrintRows(m_income, shown(m_gridCtrl1), shown(m_gridCtrl2), *m_model, columns);
}

std::optional<financerules::LedgerRequest> FinanceForm::openLedger(const nlohmann::ordered_json &row) {
    const qint64 shop = m_shops.value(m_shopIndex).second;
    const auto request = financerules::financeLedger(row, m_start, m_end, shop);
    if (request)
        FormRoutes::newTab(new FinanceDetailForm(*request), route::FinanceDetailForm, request->title);
    return request;
}

#include "moc_finance_form.cpp"
