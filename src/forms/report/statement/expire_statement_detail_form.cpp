#include "forms/report/statement/expire_statement_detail_form.h"

#include "nav/form_routes.h"
#include "pages/report/finance/finance_cells.h"
#include "forms/report/report_grid_tools.h"
#include "forms/report/statement/statement_cells.h"
#include "model/report/statement_list_model.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ExpireStatementDetailForm::ExpireStatementDetailForm(StatementExpireData customer, std::optional<qint64> term,
                                                     QWidget *parent)
    : QWidget(parent), m_customer(std::move(customer)), m_term(term) {
    setObjectName(QStringLiteral("ExpireStatementDetailForm"));
    auto *root = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->addWidget(plainLabel(m_customer.name + QLatin1Char(' ') + tt(QStringLiteral("超期单据")),
                                 textStyle(15, {}, true), QStringLiteral("expireBillsTitle")));
    titles->addWidget(plainLabel(tt(QStringLiteral("显示客户的超期单据列表，双击可查看单据详情")),
                                 textStyle(11, WidgetTheme::grey())));
    head->addLayout(titles, 1);
    auto *figure = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(15, stmtcells::warning(), true))},
                                     tt(QStringLiteral("超期应收款")) + QStringLiteral("：┋") +
                                         roundToCurrency(m_customer.debt) + QStringLiteral("┋"),
                                     {.style = textStyle(13)});
    figure->setObjectName(QStringLiteral("expireBillsDebt"));
    m_head = figure;
    head->addWidget(figure);
    m_gridCtrl = new FormGridController(this);
    addExportAndPrint(head, m_gridCtrl, m_customer.name + tt(QStringLiteral("超期明细")));
    root->addLayout(head);

    using namespace stmtcells;
    LatticeColumnOptions date{.width = 100, .readOnly = true};
    date.formatter = [](const LatticeCell &cell) -> QVariant { return timeStrToDate(cell.value().toString()); };
    FormGridParams gp = pagedGrid(m_gridCtrl, kLayoutKey, kPageSize);
    gp.columns = {
        financecells::billTypeColumn(QStringLiteral("bill_type_id"), tt(QStringLiteral("单据")), 100),
        text(QStringLiteral("bill_code"), tt(QStringLiteral("单据编号")), 140),
        LatticeColumn::create(QStringLiteral("date"), tt(QStringLiteral("业务日期")), LatticeColumnType::text(), date),
        money(QStringLiteral("bill_total"), tt(QStringLiteral("金额")), 100, true),
        money(QStringLiteral("bill_cash"), tt(QStringLiteral("收款")), 100, true),
        money(QStringLiteral("debt"), tt(QStringLiteral("欠款")), 100, true),
        text(QStringLiteral("bill_comment"), tt(QStringLiteral("备注")), 260),
        dateTime(QStringLiteral("account_time"), tt(QStringLiteral("入账时间")), 160),
    };
    const qint64 tpId = m_customer.id.value_or(0);
    gp.loadGridData = [term, tpId](int page, int size, std::optional<QString>,
                                   std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const QList<StatementExpireData> bills = co_await StatementListModel::loadExpireBill(term, page, size, tpId);
        QList<nlohmann::ordered_json> rows;
        for (const StatementExpireData &b : bills)
            rows.append(StatementListModel::expireRow(b));
        co_return rows;
    };
    openRowsOnDoubleTap(gp, [this](const nlohmann::ordered_json &row) { openRow(row); });
    m_grid = new FormGrid(std::move(gp), this);
    root->addWidget(m_grid, 1);
}

ExpireStatementDetailForm::~ExpireStatementDetailForm() { delete m_grid; }

QString ExpireStatementDetailForm::headText() const {
    auto *rich = qobject_cast<SuperRichText *>(m_head);
    return rich ? rich->plainText() : QString();
}

nlohmann::ordered_json ExpireStatementDetailForm::loadedBills() const {
    return gridBillList(m_gridCtrl, "bill_id", "bill_type_id");
}

bool ExpireStatementDetailForm::openRow(const nlohmann::ordered_json &row) {
    // A row without its bill's type opens nothing.
    return stmtcells::rowInt(row, "bill_type_id") && openGridBill(m_gridCtrl, row, "bill_id", "bill_type_id");
}

#include "moc_expire_statement_detail_form.cpp"
