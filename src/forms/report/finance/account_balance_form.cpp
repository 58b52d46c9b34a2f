#include "forms/report/finance/account_balance_form.h"

#include "nav/form_routes.h"
#include "pages/report/finance/finance_cells.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/report_grid_tools.h"
#include "model/report/finance_model.h"
#include "model/config/shop_model.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kBalancePageSize = 2000;
} // namespace

AccountBalanceForm::AccountBalanceForm(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AccountBalanceForm"));
    m_start = TimeUtils::monthStart();
    m_end = TimeUtils::monthEnd();
    m_shops = {{tt(QStringLiteral("全部机构")), 0}};
    auto *root = new QVBoxLayout(this);
    auto *head = moduleTitleRow(512, this);
    DateScopeComboParams period;
    period.initialType = TimeScopeType::scope;
    period.start = m_start;
    period.end = m_end;
    period.count = 20;
    period.width = 300;
    period.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) { setPeriod(s, e); };
    head->addWidget(new DateScopeCombo(period, this));
    auto *search = new QLineEdit(this);
    search->setObjectName(QStringLiteral("subjectSearch"));
    search->setPlaceholderText(tt(QStringLiteral("请输入科目名称")));
    search->setFixedWidth(160);
    auto *debounce = new QTimer(this);
    debounce->setSingleShot(true);
    debounce->setInterval(300);
    connect(debounce, &QTimer::timeout, this, [this, search] { setSearch(search->text()); });
    connect(search, &QLineEdit::textChanged, this, [this, debounce](const QString &t) {
        if (t.isEmpty()) {
            debounce->stop();
            setSearch(t);
        } else {
            debounce->start();
        }
    });
    head->addWidget(search);
    head->addWidget(new QLabel(tt(QStringLiteral("机构")) + QStringLiteral("："), this));
    MenuButtonParams shopMenu;
    shopMenu.texts = shopNames();
    shopMenu.loader = [this]() -> QCoro::Task<QStringList> { co_return shopNames(); };
    shopMenu.onSelected = [this](int index) { setShopIndex(index); };
    head->addWidget(new MenuButton(shopMenu, this));
    m_gridCtrl = new FormGridController(this);
    addExportAndPrint(head, m_gridCtrl, tt(QStringLiteral("科目余额表")));
    root->addLayout(head);

    FormGridParams p = numberedGrid(m_gridCtrl, QStringLiteral("account_balance_form"), kBalancePageSize);
    using LCT = LatticeColumnType;
    LCT::DoubleOptions money;
    money.decimalPoint = firmFormat().decimalTotal.value_or(2);
    money.negative = true;
    auto amount = [&money](const char *field, const char *title) {
        auto c = LatticeColumn::create(QString::fromLatin1(field), tt(QString::fromUtf8(title)), LCT::doubleType(money),
                                       {.width = 120});
        c->showTotal = true;
        return c;
    };
    auto code = LatticeColumn::create(QStringLiteral("subject_code"), tt(QStringLiteral("科目代码")), LCT::text(),
                                      {.width = 70});
    code->trueSort = true;
    auto name = LatticeColumn::create(QStringLiteral("subject_name"), tt(QStringLiteral("科目名称")), LCT::text(),
                                      {.width = 140});
    name->trueSort = true;
    p.columns = {code,
                 name,
                 amount("init_total", "期初余额"),
                 amount("curr_total", "本期发生额"),
                 amount("end_total", "期末余额"),
                 amount("year_total", "本年累计发生额")};
    p.loadGridData = [this](int, int, std::optional<QString> field,
                            std::optional<bool> asc) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const ScreenWork::Ticket self = work().alive();
        FinanceModel::Sort sort;
        sort.field = field.value_or(QString());
        sort.asc = asc;
        const QString search = m_search;
        const std::optional<QList<FinanceBalanceData>> lines =
            co_await self(FinanceModel::getFinanceBalance(m_start, m_end, m_shops.value(m_shopIndex).second, sort));
        co_return lines ? financerules::balanceLines(*lines, search) : QList<nlohmann::ordered_json>();
    };
    p.rowColorCallback = [this](const LatticeRowColorContext &c) {
        const bool group = c.row && financerules::isBalanceGroupCode(c.row->value(QStringLiteral("subject_code")).toString());
        return group ? palette().color(QPalette::AlternateBase) : palette().color(QPalette::Base);
    };
    p.onOpenRow = [this](const LatticeRowPtr &row, int, LatticeColumn *column) {
        if (row && column)
            openLedger(gridRowMap(*row), column->field);
    };
    root->addWidget(new FormGrid(std::move(p), this), 1);
    const ScreenWork::Ticket self = work().alive();
    QTimer::singleShot(0, this, [self, this] {
        if (self)
            this->loadShops();
    });
}

QStringList AccountBalanceForm::shopNames() const {
    QStringList out;
    for (const auto &s : m_shops)
        out << s.first;
    return out;
}

QCoro::Task<void> AccountBalanceForm::setPeriod(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    m_start = start;
    m_end = end;
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> AccountBalanceForm::setShopIndex(int index) {
    m_shopIndex = index >= 0 && index < m_shops.size() ? index : 0;
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> AccountBalanceForm::setSearch(QString text) {
    m_search = text;
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> AccountBalanceForm::loadShops() { return financecells::appendShops(work(), m_shops); }

std::optional<financerules::LedgerRequest> AccountBalanceForm::openLedger(const nlohmann::ordered_json &line,
                                                                          const QString &column) {
    QString title;
    for (const LatticeColumnPtr &c : m_gridCtrl->columns())
        if (c->field == column)
            title = c->title;
    const auto request = financerules::balanceLedger(line, column, title, m_start, m_end,
                                                     m_shops.value(m_shopIndex).second, TimeUtils::now());
    if (request)
        FormRoutes::newTab(new FinanceDetailForm(*request), route::FinanceDetailForm, request->title);
    return request;
}

#include "moc_account_balance_form.cpp"
