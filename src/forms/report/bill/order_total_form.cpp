#include "forms/report/bill/order_total_form.h"

#include "entity/bill/bill_type.h"
#include "util/language.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"
#include "model/report/report_rows.h"


OrderTotalForm::OrderTotalForm(BillType typeId, QWidget *parent) : GroupedTotalForm(typeId, parent) {
    const billreport::FirmView firm = billreport::FirmView::current();
    Setup s;
    s.objectName = QStringLiteral("OrderTotalForm");
    s.filterKey = QStringLiteral("orderTotalFilter_") + QString::number(billTypeNumber(typeId));
    s.gridKey = QStringLiteral("bill_total_form_") + QString::number(billTypeNumber(typeId));
    s.title = typeId == BillType::PurchaseOrder ? tt(QStringLiteral("进货订货统计")) : tt(QStringLiteral("销售订货统计"));
    s.moduleId = typeId == BillType::PurchaseOrder ? 212 : 319;
    // The stored grouping, when there is one, replaces the delivery-date start.
    if (hadStoredGroups())
        m_switches = billreport::orderGroups(m_groups);
    begin(s);
    addGroupRow(billreport::orderTotalGroupLabels(typeId), QStringLiteral("orderTotalGroups"), false);
    buildGrid(billreport::orderTotalColumns(typeId, firm));
}

void OrderTotalForm::groupsChanged() { m_switches = billreport::orderGroups(m_groups); }

QCoro::Task<QList<ReportCentreForm::Json>> OrderTotalForm::loadRows(int page, int pageSize, BillTotalModel::Sort sort) {
    const std::shared_ptr<BillTotalModel> model = m_model;
    const QList<OrderTotalData> rows = co_await model->orderTotal(sort, m_switches, page, pageSize, m_typeId);
    co_return ReportRows::rows(rows);
}

QCoro::Task<ReportCentreForm::Json> OrderTotalForm::loadSum() {
    const std::shared_ptr<BillTotalModel> model = m_model;
    co_return co_await model->orderTotalSum(m_typeId);
}

void OrderTotalForm::afterRowsLoaded() { applyVisibility(billreport::orderTotalVisibility(m_switches, m_typeId)); }

void OrderTotalForm::onRowOpened(const Json &row, const QString &) {
    openDrill(billreport::orderTotalDrill(*m_model->filter, m_switches, m_typeId, row));
}

#include "moc_order_total_form.cpp"
