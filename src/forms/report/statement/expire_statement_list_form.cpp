#include "forms/report/statement/expire_statement_list_form.h"

#include "nav/form_routes.h"
#include "forms/report/report_grid_tools.h"
#include "forms/report/statement/expire_statement_detail_form.h"
#include "forms/report/statement/statement_cells.h"
#include "model/report/report_figures.h"
#include "model/report/statement_list_model.h"
#include "util/language.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
using ExpireListJson = nlohmann::ordered_json;
const char *const kExpireListTitle = "超期应收款统计";
} // namespace

ExpireStatementListForm::ExpireStatementListForm(QWidget *parent)
    : ReportToolbarForm(QStringLiteral("ExpireStatementListForm"), parent) {
    Tools tools;
    tools.title = tt(QString::fromUtf8(kExpireListTitle));
    // No title bar: the list's title and note lead the row.
    tools.before = [this](QHBoxLayout *head) {
        auto *titles = new QVBoxLayout;
        titles->addWidget(plainLabel(tt(QString::fromUtf8(kExpireListTitle)), textStyle(15, {}, true),
                                     QStringLiteral("expireListTitle")));
        auto *note = plainLabel(tt(QStringLiteral("用于统计超过客户设置收款期限的客户欠款，双击查看明细\n注：如果对客户做收款单但未核销"
                                                  "明细单据，将不会统计收款，故超期应收款可能高于实际应收")),
                                textStyle(11, WidgetTheme::grey()));
        titles->addWidget(note);
        head->addLayout(titles, 1);

        auto *caption = new QWidget;
        auto *captionLay = new QVBoxLayout(caption);
        captionLay->setContentsMargins(0, 0, 0, 0);
        captionLay->setSpacing(0);
        m_termText = plainLabel(QString(), textStyle(13), QStringLiteral("expireTermLabel"));
        captionLay->addWidget(m_termText);
        captionLay->addWidget(plainLabel(tt(QStringLiteral("未勾选则按客户结算期限")), textStyle(11, WidgetTheme::grey())));
        ExCheckBoxParams cp;
        cp.child = caption;
        cp.onChanged = [this](bool ticked) { setTermTicked(ticked); };
        m_termBox = new ExCheckBox(cp, this);
        m_termBox->setObjectName(QStringLiteral("expireTermBox"));
        head->addWidget(m_termBox);
    };
    tools.search = Search{.onSearch = [this](const QString &text) { search(text); }};
    buildTools(std::move(tools));

    using namespace stmtcells;
    auto count = LatticeColumn::create(QStringLiteral("bill_count"), tt(QStringLiteral("超期单数")),
                                       LatticeColumnType::intType(), {.width = 100, .readOnly = true});
    count->showTotal = true;
    LatticeColumnOptions settle{.width = 120, .readOnly = true};
    settle.formatter = [this](const LatticeCell &cell) -> QVariant {
        bool ok = false;
        const qint64 days = cell.value().toLongLong(&ok);
        return expireterm::settleText(m_term, ok ? std::optional<qint64>(days) : std::nullopt);
    };
    std::vector<LatticeColumnPtr> cols{
        text(QStringLiteral("name"), tt(QStringLiteral("客户")), 180),
        text(QStringLiteral("tel"), tt(QStringLiteral("电话")), 100),
        count,
        money(QStringLiteral("bill_total"), tt(QStringLiteral("超期交易额")), 110, true),
        money(QStringLiteral("bill_expense"), tt(QStringLiteral("往来费用")), 100, true),
        money(QStringLiteral("bill_cash"), tt(QStringLiteral("已收款")), 100, true),
        debt(QStringLiteral("debt"), tt(QStringLiteral("超期欠款")), 100, true),
        link(QStringLiteral("xq"), tt(QStringLiteral("详情")), 60),
        LatticeColumn::create(QStringLiteral("settle_days"), tt(QStringLiteral("结算期限")), LatticeColumnType::text(),
                              settle),
        dateTime(QStringLiteral("account_time"), tt(QStringLiteral("最近交易")), 130),
        dateTime(QStringLiteral("cash_time"), tt(QStringLiteral("最近收款")), 130),
        dateTime(QStringLiteral("create_time"), tt(QStringLiteral("创建时间")), 130),
        text(QStringLiteral("comment"), tt(QStringLiteral("备注")), 100),
    };
    for (auto &c : cols)
        c->trueSort = c->field != QLatin1String("xq");

    FormGridParams gp = pagedGrid(gridController(), kLayoutKey, kPageSize);
    gp.columns = std::move(cols);
    gp.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadPage(page, size, std::move(field), asc);
    };
    gp.afterReload = [this] { loadSums(); };
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    openRowsOn(gp, QStringLiteral("xq"), [this](const nlohmann::ordered_json &row) { openBills(row); });
    buildGrid(std::move(gp));
    redrawTerm();
}

// The grid goes first: while it is torn down it may still ask the sum row, which reads this form.
ExpireStatementListForm::~ExpireStatementListForm() { dropGrid(); }

QString ExpireStatementListForm::termLabel() const { return m_termText->text(); }

void ExpireStatementListForm::redrawTerm() {
    m_termText->setText(tt(QStringLiteral("指定超期结算期限")) + QLatin1Char(' ') +
                        (m_term ? QString::number(*m_term) : QString()) + QLatin1Char(' ') + tt(QStringLiteral("天")));
    m_termBox->setValue(m_term.has_value());
}

double ExpireStatementListForm::columnTotal(const QString &field) const {
    if (m_sums.empty())
        return 0;
    return ReportFigures::sumValue(m_sums, field.toUtf8().constData()).toDouble();
}

QCoro::Task<QList<ExpireListJson>> ExpireStatementListForm::loadPage(int page, int pageSize, std::optional<QString> field,
                                                                    std::optional<bool> asc) {
    const std::optional<qint64> term = m_term;
    const QString search = m_searchText;
    // A named sort: g++ 12 destroys a braced temporary of a co_await expression twice.
    const StatementListModel::GridSort sort{field, asc};
    const QList<StatementExpireData> rows = co_await StatementListModel::loadExpireList(term, page, pageSize, search, sort);
    QList<ExpireListJson> maps;
    for (const StatementExpireData &row : rows)
        maps.append(StatementListModel::expireRow(row));
    co_return maps;
}

// The grid is the form's child: its sum callbacks never outlive the form. They capture the
// form only (the compiler lost reference counts of copies captured for a coroutine).
QCoro::Task<void> ExpireStatementListForm::loadSums() {
    // Named first: g++ 12 destroys a lambda built inside a co_await expression twice.
    std::function<QCoro::Task<ExpireListJson>()> load = [this] {
        return StatementListModel::loadExpireSum(m_term, m_searchText);
    };
    std::function<void(const ExpireListJson &)> apply = [this](const ExpireListJson &sums) {
        m_sums = sums;
        if (LatticeGridStateManager *state = gridController()->stateManager()) {
            state->notifyListeners();
        }
    };
    co_await gridController()->loadSums(std::move(load), std::move(apply));
}

QCoro::Task<void> ExpireStatementListForm::setTermTicked(bool ticked) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> term = co_await self(expireterm::choose(ticked, m_term, kTermLength));
    if (!self)
        co_return;
    m_term = term;
    redrawTerm();
    co_await gridController()->buildGridData(true);
}

QCoro::Task<void> ExpireStatementListForm::search(QString text) {
    m_searchText = text;
    co_await gridController()->buildGridData(true);
}

ExpireStatementDetailForm *ExpireStatementListForm::openBills(const ExpireListJson &row) {
    const auto id = stmtcells::rowInt(row, "id");
    if (!id)
        return nullptr;
    StatementExpireData customer;
    customer.id = id;
    customer.name = stmtcells::rowText(row, "name");
    const auto debt = row.find("debt");
    customer.debt = debt != row.end() && debt->is_number() ? debt->get<double>() : 0;
    auto *form = new ExpireStatementDetailForm(customer, m_term);
    QPointer<ExpireStatementDetailForm> opened(form);
    FormRoutes::newTab(form, route::ExpireStatementDetailForm, customer.name + tt(QStringLiteral("超期明细")));
    return opened;
}

#include "moc_expire_statement_list_form.cpp"
