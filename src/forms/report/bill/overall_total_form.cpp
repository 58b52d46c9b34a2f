#include "forms/report/bill/overall_total_form.h"

#include "util/language.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>

OverallTotalForm::OverallTotalForm(QWidget *parent) : ReportCentreForm(parent), m_firm(billreport::FirmView::current()) {
    Setup s;
    s.objectName = QStringLiteral("OverallTotalForm");
    s.filterKey = QStringLiteral("OverallTotalFilter");
    s.gridKey = QStringLiteral("overall_total_form");
    s.title = tt(QStringLiteral("经营综合统计"));
    s.filterWidth = 400;
    s.printPeriod = true;
    s.moduleId = kModuleId;
    begin(s);

    auto *dims = new QWidget;
    auto *dl = new QHBoxLayout(dims);
    dl->setContentsMargins(0, 0, 0, 0);
    CheckBoxListParams dp;
    dp.labels = billreport::overallDimensionLabels();
    dp.multiple = true;
    dp.selectedList = QList<int>{0};
    dp.onChanged = [this](const QList<int> &l) { setDimensions(l); };
    addChoiceBoxes(dl, tt(QStringLiteral("统计维度")), dp, QStringLiteral("overallDimensions"));
    for (const auto &[id, name] : m_firm.attrTypes) {
        ExCheckBoxParams bp;
        bp.text = name;
        bp.value = false;
        const qint64 attrId = id;
        bp.onChanged = [this, attrId](bool) { tapAttrType(attrId); };
        auto *box = new ExCheckBox(bp, dims);
        m_attrBoxes.append({id, box});
        dl->addWidget(box);
    }
    dl->addStretch(1);
    addControlRow(sidewaysScroll(dims, this));

    QHBoxLayout *tl = addControlLine();
    CheckBoxListParams gp;
    gp.labels = billreport::overallTargetLabels();
    gp.multiple = true;
    gp.selectedList = QList<int>{1};
    gp.onChanged = [this](const QList<int> &l) { setTargets(l); };
    addChoiceBoxes(tl, tt(QStringLiteral("统计目标")), gp, QStringLiteral("overallTargets"));
    tl->addStretch(1);
    buildGrid(billreport::overallColumns(m_firm), billreport::overallColumnGroups());
}

QCoro::Task<void> OverallTotalForm::setDimensions(QList<int> indexes) {
    m_groups = billreport::overallGroups(indexes);
    applyVisibility(billreport::overallDimensionVisibility(m_groups));
    co_await reload();
}

QCoro::Task<void> OverallTotalForm::setTargets(QList<int> indexes) {
    m_targets = billreport::overallTargets(indexes);
    applyVisibility(billreport::overallTargetVisibility(m_targets));
    co_await reload();
}

QCoro::Task<void> OverallTotalForm::tapAttrType(qint64 id) {
    m_attrType = m_attrType == id ? std::nullopt : std::optional<qint64>(id);
    QString title;
    for (const auto &[attrId, name] : m_firm.attrTypes)
        if (m_attrType && attrId == *m_attrType)
            title = name;
    for (const LatticeColumnPtr &c : controller()->columns())
        if (c->field == QLatin1String("attr_name") && m_attrType)
            c->title = title;
    controller()->showOrHideColumn(QStringLiteral("attr_name"), m_attrType.has_value());
    refreshAttrBoxes();
    co_await reload();
}

void OverallTotalForm::refreshAttrBoxes() {
    for (const auto &[id, box] : m_attrBoxes)
        box->setValue(m_attrType && *m_attrType == id);
}

QCoro::Task<QList<ReportCentreForm::Json>> OverallTotalForm::loadRows(int page, int pageSize, BillTotalModel::Sort sort) {
    const std::shared_ptr<BillTotalModel> model = m_model;
    const QList<ReportOverallTotalData> rows =
        co_await model->overallTotal(sort, m_attrType, m_groups, page, pageSize, m_targets);
    QList<Json> maps;
    for (const ReportOverallTotalData &r : rows)
        maps.append(billreport::overallRow(r));
    co_return maps;
}

QCoro::Task<ReportCentreForm::Json> OverallTotalForm::loadSum() {
    const std::shared_ptr<BillTotalModel> model = m_model;
    co_return co_await model->overallTotalSum(m_attrType, m_targets);
}

void OverallTotalForm::onRowOpened(const Json &row, const QString &columnKey) {
    openDrill(billreport::overallDrill(*m_model->filter, m_groups, columnKey, row));
}

#include "moc_overall_total_form.cpp"
