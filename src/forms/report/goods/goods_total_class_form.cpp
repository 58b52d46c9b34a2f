#include "forms/report/goods/goods_total_class_form.h"

#include "nav/form_routes.h"
#include "forms/report/bill/report_filter.h"
#include "forms/report/goods/goods_report_columns.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "forms/report/report_class_column.h"
#include "forms/report/report_grid_tools.h"
#include "model/config/firm.h"
#include "model/report/goods_total_columns.h"
#include "model/report/goods_total_model.h"
#include "model/report/report_figures.h"
#include "ui/util/icon_provider.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kGoodsClassBackIcon = 59322;
constexpr int kGoodsClassRowIcon = 0xE6B1;

qint64 goodsClassInt(const nlohmann::ordered_json &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number_integer() ? it->get<qint64>() : 0;
}

// The row map of one record; every key is written, a missing text as "" and a missing figure as 0.
nlohmann::ordered_json goodsClassRowJson(const GoodsTotalClassData &r) {
    const auto text = [](const std::optional<QString> &t) { return t.value_or(QString()).toStdString(); };
    return {{"cls", r.cls.value_or(false)}, {"id", r.id.value_or(0)}, {"par_id", r.parId.value_or(0)},
            {"name", text(r.name)}, {"code", text(r.code)}, {"photo", text(r.photo)},
            {"count", r.count.value_or(0)}, {"qty", r.qty.value_or(0)}, {"dual_qty", r.dualQty},
            {"unit_name", text(r.unitName)}, {"price", r.price}, {"total", r.total.value_or(0)},
            {"profit", r.profit.value_or(0)}};
}

bool goodsClassIsClass(const nlohmann::ordered_json &row) {
    const auto it = row.find("cls");
    return it != row.end() && it->is_boolean() && it->get<bool>();
}
} // namespace

GoodsTotalClassForm::GoodsTotalClassForm(QString totalType, QWidget *parent)
    : ReportListForm({.key = QString::fromLatin1(goodstotal::kClassFilterKey), .width = std::nullopt}, parent),
      m_totalType(std::move(totalType)), m_purchase(goodstotal::isPurchase(m_totalType)),
      m_model(std::make_shared<GoodsTotalModel>()) {
    setObjectName(QStringLiteral("GoodsTotalClassForm"));
    buildTools(m_model, {.moduleId = goodstotal::classModuleId(m_purchase),
                         .title = title(),
                         .searchHint = ttArgs(QStringLiteral("输入%s%s等找"),
                                              {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))}),
                         .printGap = 10});

    // A press reaching the header after the form ended does nothing.
    auto cls = reportclass::treeColumn(kGoodsClassBackIcon, kGoodsClassRowIcon, QStringLiteral("goodsClassBack"),
                                       [self = work().alive(), this] {
                                           if (self)
                                               returnParList();
                                       });
    std::vector<LatticeColumnPtr> columns = {cls};
    const bool dual = Firm::config && Firm::config->dualUnit;
    for (const goodstotal::ColumnSpec &s : goodstotal::classColumns(m_purchase, dual, ReportFigures::canViewCost()))
        columns.push_back(goodsreportui::specColumn(s));
    for (const LatticeColumnPtr &c : columns)
        if (c->field == QStringLiteral("name"))
            c->formatter = reportclass::codeAndName;

    FormGridParams gp;
    gp.columns = std::move(columns);
    gp.pageSize = goodstotal::kClassPageSize;
    gp.saveConfigKey = QString::fromLatin1(goodstotal::kClassLayoutKey);
    gp.loadGridData = [this](int page, int size, std::optional<QString>,
                             std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const std::shared_ptr<GoodsTotalModel> model = m_model;
        const QList<GoodsTotalClassData> got =
            co_await model->getGoodsPurClassList(m_levels.parentId(), page, size, searchText(), m_totalType);
        QList<nlohmann::ordered_json> rows;
        for (const GoodsTotalClassData &r : got)
            rows.append(goodsClassRowJson(r));
        co_return rows;
    };
    // Every loaded row counts, in exact decimals.
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    reportclass::stepThroughRows(
        gp, [this](const nlohmann::ordered_json &row) { openRow(row); }, [this] { returnParList(); });
    buildGrid(std::move(gp));
}

GoodsTotalClassForm::~GoodsTotalClassForm() { dropGrid(); }

// Export, print and detail titles keep the type text as it stands.
QString GoodsTotalClassForm::title() const { return m_totalType + QLatin1Char(' ') + tt(QStringLiteral("分类统计")); }

double GoodsTotalClassForm::columnTotal(const QString &field) const {
    QList<nlohmann::ordered_json> rows;
    for (const LatticeRowPtr &r : controller()->rows())
        rows.append(gridRowMap(*r));
    return goodstotal::classSum(rows, field).toDouble();
}

QCoro::Task<void> GoodsTotalClassForm::openRow(nlohmann::ordered_json row) {
    if (!goodsClassIsClass(row)) {
        openDetail(row);
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    m_levels.enter(goodsClassInt(row, "id"), goodsClassInt(row, "par_id"));
    if (co_await self(controller()->buildGridData(true)))
        controller()->setFocus();
}

GoodsTotalInfoForm *GoodsTotalClassForm::openDetail(const nlohmann::ordered_json &row) {
    return GoodsTotalInfoForm::openRow(m_totalType, row, m_model, [this](const QString &name) {
        return name + m_totalType + QLatin1Char(' ') + tt(QStringLiteral("详情"));
    });
}

QCoro::Task<void> GoodsTotalClassForm::returnParList() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> left = m_levels.back();
    if (!left)
        co_return;
    const qint64 id = *left;
    const auto isLeft = [id](const LatticeRow &r) { return r.value(QStringLiteral("id")).toLongLong() == id; };
    QCoro::Task<void> refocus = focusAfterLevelUp(self, controller(), cursorDelay, kCursorDelay, isLeft);
    co_await std::move(refocus);
}

#include "moc_goods_total_class_form.cpp"
