#include "forms/report/statement/statement_list_form.h"

#include "nav/form_routes.h"
#include "forms/report/report_grid_tools.h"
#include "forms/report/statement/statement_cells.h"
#include "forms/report/statement/statement_detail_form.h"
#include "model/config/firm.h"
#include "model/report/report_figures.h"
#include "model/report/report_rows.h"
#include "model/report/statement_list_model.h"
#include "pages/report/statement/statement_filter.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
using StmtListJson = nlohmann::ordered_json;

QString stmtListLevelName(const QVariant &id) {
    bool ok = false;
    const qint64 level = id.toLongLong(&ok);
    if (!ok)
        return QString();
    for (const PriceLevelData &l : Firm::priceLevelList)
        if (l.id == level)
            return l.name.value_or(QString());
    return QString();
}

std::vector<LatticeColumnPtr> stmtListColumns(bool customers) {
    using namespace stmtcells;
    std::vector<LatticeColumnPtr> cols;
    cols.push_back(text(QStringLiteral("name"), tt(customers ? QStringLiteral("客户") : QStringLiteral("供应商")), 180));
    cols.push_back(text(QStringLiteral("tel"), tt(QStringLiteral("电话")), 100));
    cols.push_back(text(QStringLiteral("email"), tt(QStringLiteral("电子邮箱")), 150));
    cols.push_back(money(QStringLiteral("ini_debt"), tt(QStringLiteral("期初欠款")), 120, true));
    auto count = LatticeColumn::create(QStringLiteral("bill_count"), tt(QStringLiteral("累计交易单")),
                                       LatticeColumnType::intType(), {.width = 100, .readOnly = true});
    count->showTotal = true;
    cols.push_back(count);
    cols.push_back(money(QStringLiteral("bill_total"), tt(QStringLiteral("累计交易额")), 120, true));
    cols.push_back(money(QStringLiteral("bill_expense"), tt(QStringLiteral("往来费用")), 120, true));
    cols.push_back(money(QStringLiteral("bill_cash"), tt(QStringLiteral("收付款")), 140, true));
    cols.push_back(debt(QStringLiteral("debt"), tt(QStringLiteral("欠款")), 100, true));
    if (customers) {
        LatticeColumnOptions settle{.width = 120, .readOnly = true};
        settle.formatter = [](const LatticeCell &cell) -> QVariant {
            bool ok = false;
            const qint64 days = cell.value().toLongLong(&ok);
            return ok && days != 0 ? QString::number(days) + tt(QStringLiteral("天")) : QString();
        };
        cols.push_back(LatticeColumn::create(QStringLiteral("settle_days"), tt(QStringLiteral("结算期限")),
                                             LatticeColumnType::text(), settle));
    }
    cols.push_back(dateTime(QStringLiteral("account_time"), tt(QStringLiteral("最近交易")), 130));
    LatticeColumnOptions level{.width = 100, .hide = !customers, .readOnly = true, .print = customers};
    level.formatter = [](const LatticeCell &cell) -> QVariant { return stmtListLevelName(cell.value()); };
    cols.push_back(LatticeColumn::create(QStringLiteral("level_id"), tt(QStringLiteral("报价类型")),
                                         LatticeColumnType::text(), level));
    cols.push_back(LatticeColumn::create(QStringLiteral("discount"), tt(QStringLiteral("折扣")),
                                         LatticeColumnType::doubleType(LatticeColumnType::DoubleOptions{}),
                                         {.width = 60, .hide = !customers, .readOnly = true, .print = customers}));
    cols.push_back(dateTime(QStringLiteral("create_time"), tt(QStringLiteral("创建时间")), 130));
    cols.push_back(text(QStringLiteral("comment"), tt(QStringLiteral("备注")), 100));
    for (auto &c : cols)
        c->trueSort = true;
    return cols;
}
} // namespace

// The module list opens the suppliers' form with 2; the service knows partners as 1 customers
// and 0 suppliers and refuses any other type.
StatementListForm::StatementListForm(int tpType, QWidget *parent)
    : ReportToolbarForm(QStringLiteral("StatementListForm"), parent), m_tpType(tpType == 1 ? 1 : 0),
      m_model(std::make_shared<StatementListModel>()) {
    const QString key = StatementListModel::filterKey(m_tpType);
    if (const auto stored = SpUtil::getObject(key))
        if (auto filter = TpDrawerData::fromJson(*stored))
            m_model->filter = std::make_shared<TpDrawerData>(std::move(*filter));

    Tools tools;
    tools.moduleId = customers() ? kCustomerModule : kSupplierModule;
    tools.title = tt(customers() ? QStringLiteral("客户") : QStringLiteral("供应商")) + QLatin1Char(' ') + tt(QStringLiteral("对账"));
    tools.search = Search{.onSearch = [this](const QString &text) { search(text); }};
    tools.after = [this](QHBoxLayout *bar) {
        ExIconButton *filter = filterButton([this] { openFilter(); });
        filter->setObjectName(QStringLiteral("statementListFilterButton"));
        bar->addWidget(filter);
    };
    buildTools(std::move(tools));

    FormGridParams gp = stmtcells::pagedGrid(gridController(), layoutKey(m_tpType), kPageSize);
    gp.columns = stmtListColumns(customers());
    gp.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadPage(page, size, std::move(field), asc);
    };
    gp.afterReload = [this] { loadSums(); };
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    stmtcells::openRowsOn(gp, QStringLiteral("debt"), [this](const nlohmann::ordered_json &row) { openStatement(row); });
    buildGrid(std::move(gp));
}

// The grid goes first: while it is torn down it may still ask the sum row, which reads this form.
StatementListForm::~StatementListForm() { dropGrid(); }

QString StatementListForm::layoutKey(int tpType) {
    const QString key = QStringLiteral("statement_list_form");
    return tpType == 1 ? key : key + QLatin1Char('_') + QString::number(tpType);
}

double StatementListForm::columnTotal(const QString &field) const {
    if (m_sums.empty())
        return 0;
    // The service's sums carry no debt: it is made of its parts.
    if (field == QLatin1String("debt"))
        return StatementListModel::sumDebt(m_sums).toDouble();
    return ReportFigures::sumValue(m_sums, field.toUtf8().constData()).toDouble();
}

QCoro::Task<QList<StmtListJson>> StatementListForm::loadPage(int page, int pageSize, std::optional<QString> field,
                                                             std::optional<bool> asc) {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<StatementListModel> model = m_model;
    // A named sort: g++ 12 destroys a braced temporary of a co_await expression twice.
    const StatementListModel::GridSort sort{field, asc};
    const std::optional<QList<StatementListData>> rows =
        co_await self(model->loadList(page, pageSize, m_tpType, m_searchText, sort));
    QList<StmtListJson> maps;
    if (!rows)
        co_return maps;
    int leftOut = 0;
    for (StatementListData row : *rows) {
        row.debt = StatementListModel::rowDebt(row).toDouble();
        if (std::optional<StmtListJson> map = ReportRows::row(row, leftOut))
            maps.append(std::move(*map));
    }
    ReportRows::tellLeftOut(leftOut);
    co_return maps;
}

// The grid is the form's child: its sum callbacks never outlive the form. They capture the
// form only (the compiler lost reference counts of copies captured for a coroutine).
QCoro::Task<void> StatementListForm::loadSums() {
    // Named first: g++ 12 destroys a lambda built inside a co_await expression twice.
    std::function<QCoro::Task<StmtListJson>()> load = [this] { return m_model->loadListSum(m_tpType, m_searchText); };
    std::function<void(const StmtListJson &)> apply = [this](const StmtListJson &sums) { showSums(sums); };
    co_await gridController()->loadSums(std::move(load), std::move(apply));
}

void StatementListForm::showSums(const StmtListJson &sums) {
    m_sums = sums;
    // The sum row asks the form again.
    if (LatticeGridStateManager *state = gridController()->stateManager()) {
        state->notifyListeners();
    }
}

QCoro::Task<void> StatementListForm::search(QString text) {
    m_searchText = text;
    co_await gridController()->buildGridData(true);
}

QCoro::Task<void> StatementListForm::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    const bool applied =
        (co_await self(StatementFilter::open(m_model, StatementListModel::filterKey(m_tpType)))).yes();
    if (!applied)
        co_return;
    co_await gridController()->buildGridData(true);
}

StatementDetailForm *StatementListForm::openStatement(const StmtListJson &row) {
    const auto id = stmtcells::rowInt(row, "id");
    if (!id)
        return nullptr;
    StatementListData partner;
    partner.id = id;
    partner.name = stmtcells::rowText(row, "name");
    partner.email = stmtcells::rowText(row, "email");
    partner.type = m_tpType;
    auto *form = new StatementDetailForm(partner);
    QPointer<StatementDetailForm> opened(form);
    FormRoutes::newTab(form, route::StatementDetailForm, *partner.name + tt(QStringLiteral("对账明细")));
    return opened;
}

#include "moc_statement_list_form.cpp"
