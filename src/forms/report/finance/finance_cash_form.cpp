#include "forms/report/finance/finance_cash_form.h"

#include "nav/form_routes.h"
#include "pages/report/finance/finance_cells.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/report_grid_tools.h"
#include "model/report/finance_model.h"
#include "model/report/report_figures.h"
#include "model/report/report_rows.h"
#include "model/config/shop_model.h"
#include "model/config/subject_model.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kCashFormPageSize = 50;
const char *const kCashFormTitle = "账户收支统计";

// The columns each grouping box shows or hides.
QStringList cashFlagFields(const QString &flag) {
    if (flag == QStringLiteral("机构"))
        return {QStringLiteral("shop_name")};
    if (flag == QStringLiteral("账户"))
        return {QStringLiteral("subject_code"), QStringLiteral("subject_name")};
    if (flag == QStringLiteral("日期"))
        return {QStringLiteral("bill_date")};
    return {QStringLiteral("bill_type_id"), QStringLiteral("bill_code"), QStringLiteral("tp_name"),
            QStringLiteral("create_time"), QStringLiteral("comment")};
}

std::vector<LatticeColumnPtr> cashFormColumns() {
    using LCT = LatticeColumnType;
    LCT::DoubleOptions money;
    money.decimalPoint = firmFormat().decimalTotal.value_or(2);
    const auto text = [](const char *field, const char *title, double width) {
        LatticeColumnOptions o{.width = width};
        o.trueSort = true;
        return LatticeColumn::create(QString::fromLatin1(field), tt(QString::fromUtf8(title)), LCT::text(), o);
    };
    const auto amount = [&money](const char *field, const char *title, double width) {
        LatticeColumnOptions o{.width = width};
        o.showTotal = true;
        o.trueSort = true;
        return LatticeColumn::create(QString::fromLatin1(field), tt(QString::fromUtf8(title)), LCT::doubleType(money), o);
    };
    auto type = financecells::billTypeColumn(QStringLiteral("bill_type_id"), tt(QStringLiteral("类型")), 110);
    type->trueSort = true;
    LatticeColumnOptions created{.width = 110};
    created.trueSort = true;
    created.formatter = [](const LatticeCell &cell) -> QVariant {
        return timeStrToDateTime(cell.value().toString());
    };
    return {text("shop_name", "机构", 180),
            type,
            text("bill_date", "日期", 110),
            text("bill_code", "单据编号", 110),
            text("tp_name", "往来单位", 110),
            LatticeColumn::create(QStringLiteral("create_time"), tt(QStringLiteral("创建时间")), LCT::text(), created),
            text("comment", "备注", 110),
            text("subject_code", "科目代码", 70),
            text("subject_name", "账户名称", 120),
            amount("receipt_total", "收入", 100),
            amount("pay_total", "支出", 100),
            amount("balance", "结余", 120)};
}
} // namespace

FinanceCashForm::FinanceCashForm(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FinanceCashForm"));
    m_start = TimeUtils::dayStart();
    m_end = TimeUtils::dayEnd();
    m_gridCtrl = new FormGridController(this);
    auto *root = new QVBoxLayout(this);
    auto *head = moduleTitleRow(kModuleId, this, 0);
    DateScopeComboParams period;
    period.initialType = TimeScopeType::scope;
    period.start = m_start;
    period.end = m_end;
    period.count = 10;
    period.width = 300;
    period.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) { setPeriod(s, e); };
    auto *scope = new DateScopeCombo(period, this);
    scope->setObjectName(QStringLiteral("periodCombo"));
    head->addWidget(scope);
    // Both lists are empty when the menus are made: they read "请选择" until a pick.
    MenuButtonParams shopMenu;
    shopMenu.selectedIndex = -1;
    shopMenu.loader = [this]() -> QCoro::Task<QStringList> { co_return shopNames(); };
    shopMenu.onSelected = [this](int index) { setShopIndex(index); };
    m_shopMenu = new MenuButton(shopMenu, this);
    m_shopMenu->setObjectName(QStringLiteral("shopMenu"));
    head->addWidget(m_shopMenu);
    MenuButtonParams accountMenu;
    accountMenu.selectedIndex = -1;
    accountMenu.loader = [this]() -> QCoro::Task<QStringList> { co_return accountNames(); };
    accountMenu.onSelected = [this](int index) { setAccountIndex(index); };
    m_accountMenu = new MenuButton(accountMenu, this);
    m_accountMenu->setObjectName(QStringLiteral("accountMenu"));
    head->addWidget(m_accountMenu);
    const std::pair<const char *, bool> boxes[] = {
        {"机构", m_flags.shop}, {"账户", m_flags.subject}, {"日期", m_flags.date}, {"明细", m_flags.detail}};
    for (const auto &[name, on] : boxes) {
        const QString flag = QString::fromUtf8(name);
        ExCheckBoxParams cp;
        cp.text = tt(flag);
        cp.value = on;
        cp.onChanged = [this, flag](bool v) { setFlag(flag, v); };
        auto *box = new ExCheckBox(cp, this);
        box->setObjectName(QStringLiteral("flag_") + flag);
        head->addWidget(box);
    }
    head->addStretch();
    addExportAndPrint(head, m_gridCtrl, tt(QString::fromUtf8(kCashFormTitle)));
    root->addLayout(head);

    FormGridParams p = numberedGrid(m_gridCtrl, QStringLiteral("finance_cash_form"), kCashFormPageSize);
    p.columns = cashFormColumns();
    p.loadGridData = [this](int page, int size, std::optional<QString> field,
                            std::optional<bool> asc) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        // The columns follow the boxes, not the stored layout: built shown, the unticked
        // hidden once the grid is up.
        if (!m_columnsSet) {
            m_columnsSet = true;
            showFlagColumns();
        }
        QList<CashListData> lines = co_await journalRequest(page, size, field, asc);
        co_return ReportRows::rows(lines);
    };
    // The sum row covers the journal's own shop and account.
    // The grid is the form's child: its sum callbacks never outlive the form. Nothing of the
    // coroutine's frame is captured (the compiler lost reference counts of such copies).
    p.beforeReload = [this]() {
        return m_gridCtrl->loadSums([this] { return sumRequest(); },
                                    [this](const nlohmann::ordered_json &sums) { m_sums = sums; });
    };
    p.onColumnTotalCallback = [this](const LatticeColumn &c) {
        return ReportFigures::sumValue(m_sums, c.field.toUtf8().constData()).toDouble();
    };
    openRowsOnDoubleTap(p, [this](const nlohmann::ordered_json &row) { openRow(row); });
    root->addWidget(new FormGrid(std::move(p), this), 1);
    const ScreenWork::Ticket self = work().alive();
    QTimer::singleShot(0, this, [self, this] {
        if (self)
            this->loadSubject();
    });
}

QStringList FinanceCashForm::shopNames() const {
    QStringList out;
    for (const auto &s : m_shops)
        out << s.first;
    return out;
}

QStringList FinanceCashForm::accountNames() const {
    QStringList out;
    for (const auto &a : m_accounts)
        out << a.first;
    return out;
}

std::optional<qint64> FinanceCashForm::chosenShop() const {
    if (m_shopIndex <= 0 || m_shopIndex >= m_shops.size())
        return std::nullopt;
    return m_shops[m_shopIndex].second;
}

// Plain functions that start the requests: the filter's texts are read before the first
// suspension and never become locals of a coroutine frame (the compiler lost a reference
// count of such a copy).
QCoro::Task<QList<CashListData>> FinanceCashForm::journalRequest(int page, int size, const std::optional<QString> &field,
                                                                 std::optional<bool> asc) const {
    FinanceModel::Sort sort;
    sort.field = field.value_or(QString());
    sort.asc = asc;
    const FinanceModel::CashGroups groups{m_flags.shop, m_flags.subject, m_flags.date, m_flags.detail};
    return FinanceModel::getCashList(page, size, m_start, m_end, groups, chosenShop(), sort, chosenAccount());
}

QCoro::Task<nlohmann::ordered_json> FinanceCashForm::sumRequest() const {
    return FinanceModel::getCashListSum(m_start, m_end, chosenShop(), chosenAccount());
}

std::optional<QString> FinanceCashForm::chosenAccount() const {
    if (m_accountIndex <= 0 || m_accountIndex >= m_accounts.size())
        return std::nullopt;
    return m_accounts[m_accountIndex].second;
}

QCoro::Task<void> FinanceCashForm::loadSubject() {
    const ScreenWork::Ticket self = work().alive();
    const QString moneyAccounts = QStringLiteral("10");
    const std::optional<QList<SubjectDataLs>> accounts = co_await self(SubjectModel::getSubjectList(moneyAccounts));
    if (!accounts)
        co_return;
    m_accounts = {{tt(QStringLiteral("全部")), QString()}};
    for (const SubjectDataLs &a : *accounts)
        m_accounts.append({a.name, a.code});
    const std::optional<QList<ShopListData>> shops = co_await self(ShopModel::loadList());
    if (!shops)
        co_return;
    m_shops = {{tt(QStringLiteral("全部机构")), 0}};
    for (const ShopListData &s : *shops)
        m_shops.append({s.name, s.id.value_or(0)});
}

QCoro::Task<void> FinanceCashForm::setPeriod(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    m_start = start;
    m_end = end;
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> FinanceCashForm::setShopIndex(int index) {
    m_shopIndex = index >= 0 && index < m_shops.size() ? index : 0;
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> FinanceCashForm::setAccountIndex(int index) {
    m_accountIndex = index >= 0 && index < m_accounts.size() ? index : 0;
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> FinanceCashForm::setFlag(const QString &name, bool on) {
    if (name == QStringLiteral("机构"))
        m_flags.shop = on;
    else if (name == QStringLiteral("账户"))
        m_flags.subject = on;
    else if (name == QStringLiteral("日期"))
        m_flags.date = on;
    else if (name == QStringLiteral("明细"))
        m_flags.detail = on;
    else
        co_return;
    showFlagColumns();
    co_await m_gridCtrl->buildGridData(true);
}

void FinanceCashForm::showFlagColumns() {
    const std::pair<const char *, bool> flags[] = {
        {"机构", m_flags.shop}, {"账户", m_flags.subject}, {"日期", m_flags.date}, {"明细", m_flags.detail}};
    for (const auto &[name, on] : flags)
        for (const QString &field : cashFlagFields(QString::fromUtf8(name)))
            m_gridCtrl->showOrHideColumn(field, on);
}

financerules::CashRowAction FinanceCashForm::openRow(const nlohmann::ordered_json &row) {
    financerules::CashRowAction a = financerules::cashRowAction(row, m_flags, m_start, m_end, chosenShop());
    switch (a.kind) {
    case financerules::CashRowAction::Kind::Bill: {
        nlohmann::ordered_json bills = nlohmann::ordered_json::array();
        for (const LatticeRowPtr &r : m_gridCtrl->rows()) {
            bool ok = false;
            const qint64 id = r->value(QStringLiteral("bill_id")).toLongLong(&ok);
            if (ok && id != 0)
                bills.push_back({{"id", id}, {"typeId", r->value(QStringLiteral("bill_type_id")).toLongLong()}});
        }
        BillFormOptions options;
        options.billId = a.billId;
        options.nextBillList = bills;
        FormRoutes::goBillForm(a.billTypeId, options);
        break;
    }
    case financerules::CashRowAction::Kind::Ledger:
        FormRoutes::newTab(new FinanceDetailForm(a.ledger), route::FinanceDetailForm, a.ledger.title);
        break;
    case financerules::CashRowAction::Kind::Toast:
        Toast::show(a.toast);
        break;
    case financerules::CashRowAction::Kind::Nothing:
        break;
    }
    return a;
}

#include "moc_finance_cash_form.cpp"
