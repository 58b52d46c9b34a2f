#include "forms/report/bill/account_detail_total_form.h"

#include "util/language.h"
#include "widgets/editor/search_editor.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"
#include "model/report/report_rows.h"

#include <QHBoxLayout>

namespace {
constexpr qint64 kAccountDetailModule = 513;
} // namespace

AccountDetailTotalForm::AccountDetailTotalForm(QWidget *parent) : ReportCentreForm(parent) {
    Setup s;
    s.objectName = QStringLiteral("AccountDetailTotalForm");
    s.filterKey = QStringLiteral("accountDetailTotalFilter");
    s.gridKey = QStringLiteral("account_detail_total_form");
    s.title = tt(QStringLiteral("科目明细表"));
    s.moduleId = kAccountDetailModule;
    begin(s);

    QHBoxLayout *search = addControlLine();
    addSearchBox(search, tt(QStringLiteral("科目")),
                 ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("科目号")), tt(QStringLiteral("名称"))}), 260,
                 [this](const QString &t) { setAccountText(t); });
    addSearchBox(search, tt(QStringLiteral("单据")), tt(QStringLiteral("输入单号，备注，客户等查找")), 260,
                 [this](const QString &t) { setBillText(t); });
    search->addStretch(1);
    buildGrid(billreport::accountDetailColumns());
}

QCoro::Task<void> AccountDetailTotalForm::setAccountText(QString text) {
    m_account = text;
    co_await reload();
}

QCoro::Task<void> AccountDetailTotalForm::setBillText(QString text) {
    m_bill = text;
    co_await reload();
}

QCoro::Task<QList<ReportCentreForm::Json>> AccountDetailTotalForm::loadRows(int page, int pageSize,
                                                                             BillTotalModel::Sort sort) {
    const std::shared_ptr<BillTotalModel> model = m_model;
    const QList<AccountDetailTotalData> rows = co_await model->accountDetailTotal(sort, page, pageSize, m_bill, m_account);
    co_return ReportRows::rows(rows);
}

QCoro::Task<ReportCentreForm::Json> AccountDetailTotalForm::loadSum() {
    const std::shared_ptr<BillTotalModel> model = m_model;
    co_return co_await model->accountDetailTotalSum(m_bill, m_account);
}

void AccountDetailTotalForm::onRowOpened(const Json &row, const QString &) { openBillOf(row, "bill_type_id"); }

#include "moc_account_detail_total_form.cpp"
