#include "forms/report/bill/order_total_form.h"

#include "entity/bill/bill_type.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"
#include "model/report_rows.h"

#include <QHBoxLayout>
#include <QPointer>

OrderTotalForm::OrderTotalForm(qint64 typeId, QWidget *parent) : ReportCentreForm(parent), m_typeId(typeId) {
    const billreport::FirmView firm = billreport::FirmView::current();
    Setup s;
    s.objectName = QStringLiteral("OrderTotalForm");
    s.filterKey = QStringLiteral("orderTotalFilter_") + QString::number(typeId);
    s.gridKey = QStringLiteral("bill_total_form_") + QString::number(typeId);
    s.title = billTypeOf(typeId) == BillType::PurchaseOrder ? tt(QStringLiteral("进货订货统计")) : tt(QStringLiteral("销售订货统计"));
    s.moduleId = billTypeOf(typeId) == BillType::PurchaseOrder ? 212 : 319;
    // The stored grouping, when there is one, replaces the delivery-date start.
    if (const auto stored = SpUtil::getString(billreport::groupPrefKey(typeId))) {
        m_groups = billreport::parseGroupText(*stored);
        m_switches = billreport::orderGroups(m_groups);
    }
    begin(s);

    auto *row = new QWidget(this);
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(plainLabel(tt(QStringLiteral("请勾选分组汇总的列：")), textStyle(13)));
    CheckBoxListParams cp;
    cp.labels = billreport::orderTotalGroupLabels(typeId);
    cp.multiple = true;
    cp.selectedList = m_groups;
    cp.onChanged = [this](const QList<int> &list) { setGroups(list); };
    m_boxes = new CheckBoxList(cp, row);
    m_boxes->setObjectName(QStringLiteral("orderTotalGroups"));
    lay->addWidget(m_boxes);
    lay->addStretch(1);
    addControlRow(row);
    buildGrid(billreport::orderTotalColumns(typeId, firm));
}

OrderTotalForm::~OrderTotalForm() { SpUtil::putString(billreport::groupPrefKey(m_typeId), billreport::groupText(m_groups)); }

QCoro::Task<void> OrderTotalForm::setGroups(QList<int> groups) {
    m_groups = groups;
    m_switches = billreport::orderGroups(m_groups);
    co_await reload();
}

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
