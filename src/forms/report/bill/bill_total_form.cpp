#include "forms/report/bill/bill_total_form.h"

#include "model/config/firm.h"
#include "util/language.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr qint64 kBillTotalVideoModule = 208;

QString billTotalTitle(BillType typeId) {
    const auto it = Firm::billConfig(typeId);
    // The short name is the service's text, shown in the user's language.
    const QString shortName = it ? Language::trans(it->shortName) : QString();
    return shortName + QLatin1Char(' ') + tt(QStringLiteral("汇总统计"));
}

QWidget *billTotalTitleBar(BillType typeId, const QString &title) {
    auto *bar = new QWidget;
    auto *lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    BillTypeIconParams ip;
    ip.typeId = typeId;
    ip.iconWidth = 25;
    lay->addWidget(new BillTypeIcon(ip));
    lay->addWidget(plainLabel(title, textStyle(15, QColor(), true), QStringLiteral("reportCentreTitle")));
    lay->addWidget(new ModuleVideoIcon(kBillTotalVideoModule));
    lay->addStretch(1);
    return bar;
}
} // namespace

BillTotalForm::BillTotalForm(BillType typeId, QWidget *parent)
    : GroupedTotalForm(typeId, parent), m_firm(billreport::FirmView::current()) {
    Setup s;
    s.objectName = QStringLiteral("BillTotalForm");
    s.filterKey = QStringLiteral("billTotalFilter_") + QString::number(billTypeNumber(typeId));
    s.gridKey = QStringLiteral("bill_total_form_") + QString::number(billTypeNumber(typeId));
    s.title = billTotalTitle(typeId);
    s.titleWidget = billTotalTitleBar(typeId, s.title);
    s.sumsBeforeRows = true;
    begin(s);
    addGroupRow(billreport::billTotalGroupLabels(typeId, m_firm), QStringLiteral("billTotalGroups"), true);
    buildGrid(billreport::billTotalColumns(typeId, m_firm));
}

QCoro::Task<QList<ReportCentreForm::Json>> BillTotalForm::loadRows(int page, int pageSize, BillTotalModel::Sort sort) {
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<BillTotalModel> model = m_model;
    std::optional<QList<Json>> rows = co_await self(model->billTotal(sort, m_groups, page, pageSize, m_typeId));
    if (!rows)
        co_return QList<Json>();
    const bool cost = m_firm.viewCost;
    for (Json &r : *rows)
        r = billreport::billTotalRow(std::move(r), m_sums, cost);
    co_return std::move(*rows);
}

QCoro::Task<ReportCentreForm::Json> BillTotalForm::loadSum() {
    const std::shared_ptr<BillTotalModel> model = m_model;
    co_return co_await model->billTotalSum(m_typeId);
}

void BillTotalForm::afterRowsLoaded() { applyVisibility(billreport::billTotalVisibility(m_groups, m_typeId, m_firm)); }

void BillTotalForm::onRowOpened(const Json &row, const QString &) {
    openDrill(billreport::billTotalDrill(*m_model->filter, m_groups, m_typeId, row));
}

#include "moc_bill_total_form.cpp"
