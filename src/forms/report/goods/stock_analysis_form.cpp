#include "forms/report/goods/stock_analysis_form.h"

#include "forms/report/bill/report_filter.h"
#include "forms/report/goods/goods_report_columns.h"
#include "model/config/firm.h"
#include "model/report/goods_report_rules.h"
#include "model/report/goods_total_model.h"
#include "model/report/report_figures.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const char *const kStockAnalysisTitle = "进销存指标分析";

QString stockAnalysisAttrField(const AttrTypeData &t) {
    return QStringLiteral("attr_type_") + QString::number(t.id.value_or(0));
}

// The group code of each dimension column.
QList<std::pair<QString, int>> stockAnalysisDimensions() {
    QList<std::pair<QString, int>> out = {{QStringLiteral("date"), 0},      {QStringLiteral("month"), 1},
                                          {QStringLiteral("shop_name"), 2}, {QStringLiteral("whse_name"), 3},
                                          {QStringLiteral("code"), 4},      {QStringLiteral("name"), 4},
                                          {QStringLiteral("class_name"), 5}};
    for (int i = 0; i < Firm::attrTypeList.size(); ++i)
        out.append({stockAnalysisAttrField(Firm::attrTypeList[i]), 6 + i});
    return out;
}

std::vector<LatticeColumnPtr> stockAnalysisColumns() {
    using goodsreportui::column;
    const FirmFormat &f = firmFormat();
    const auto text = [](const char *field, const char *title, double width, bool serverSort) {
        auto c = column(field, tt(QString::fromUtf8(title)), LatticeColumnType::text(), width, false, serverSort);
        c->hide = true; // shown once its group is chosen
        return c;
    };
    std::vector<LatticeColumnPtr> cols = {text("date", "日期", 90, true), text("month", "月份", 80, true),
                                          text("shop_name", "机构", 80, true), text("whse_name", "仓库", 80, true),
                                          text("class_name", "分类", 120, true)};
    for (const LatticeColumnPtr &g : goodsreportui::goodsFieldColumns(false, "code", 100, "name", 140, true)) {
        g->hide = true;
        cols.push_back(g);
    }
    for (const AttrTypeData &t : Firm::attrTypeList) {
        auto c = column(stockAnalysisAttrField(t).toLatin1().constData(), t.name.value_or(QString()),
                        LatticeColumnType::text(), 120, false, false);
        c->hide = true;
        cols.push_back(c);
    }
    const auto figure = [](const char *field, const char *title, LatticeColumnTypePtr type, const char *tip) {
        auto c = column(field, tt(QString::fromUtf8(title)), std::move(type), 120, true, true);
        if (tip)
            c->toolTip = QString::fromUtf8(tip);
        return c;
    };
    const auto rate = [&figure](const char *field, const char *title, const char *tip) {
        auto c = figure(field, title, LatticeColumnType::text(), tip);
        c->textAlign = LatticeColumnTextAlign::end;
        c->formatter = [](const LatticeCell &cell) { return QVariant(goodsreport::rateText(cell.value().toDouble())); };
        return c;
    };
    const auto qty = [&f] { return goodsreportui::number(f.decimalQty); };
    const auto two = [] { return goodsreportui::number(2); };
    cols.push_back(figure("up_qty", "上期库存", qty(), nullptr));
    cols.push_back(figure("pur_qty", "本期进货", qty(), nullptr));
    cols.push_back(figure("sale_qty", "本期销售", qty(), nullptr));
    cols.push_back(figure("trans_qty", "本期调拨", qty(), nullptr));
    cols.push_back(figure("adj_qty", "本期调整", qty(), nullptr));
    cols.push_back(figure("final_qty", "期末库存", qty(), nullptr));
    cols.push_back(figure("avg_qty", "平均库存", qty(), "平均库存 = (期初库存+期末库存) / 2"));
    cols.push_back(figure("stock_sale_rate", "存销比", two(),
                          "存销比 = 平均库存 / 销售量，反映周期内销售需要多少倍库存来支持，存销比过高反映库存存在积压，过低反映库存不足"));
    cols.push_back(figure("stock_count", "库存品种数", LatticeColumnType::intType(false),
                          "库存品种数不是货品库存数量，是库存包含的多少个货品资料，每种货品资料算一个"));
    cols.push_back(figure("sale_count", "销售品种数", LatticeColumnType::intType(false),
                          "不同于销售数量，指销售涉及了那些货品资料，每种货品资料算一个"));
    cols.push_back(rate("sale_rate", "动销率",
                        "动销比 = 销售品种数 / 库存总品种数 * 100%，反映进货品种的有效性。高则反映有效的品种越多;反之无效品种较多。"));
    cols.push_back(rate("turn_rate", "周转率",
                        "周转率 = 时段出库量 / 平均库存量，越高则反映货品的利用率越高，反之利用率较低。"));
    cols.push_back(rate("sold_rate", "售罄率",
                        "售罄率 = 时段销售量 / 时段进货量，反映一批进货销售多少比例才能收回销售成本的一个参考指标"));
    cols.push_back(figure("avg_sale", "日均销售", two(), "日均销售 = 时段销售量 / 时段天数"));
    cols.push_back(figure("limit_days", "可销售天数", two(), "大致反映期末剩余库存还能够支持销售多少天数"));
    return cols;
}
} // namespace

StockAnalysisForm::StockAnalysisForm(QWidget *parent)
    : ReportListForm({.key = QString::fromLatin1(goodsreport::kAnalysisFilterKey), .width = 420.0}, parent),
      m_model(std::make_shared<GoodsTotalModel>()) {
    setObjectName(QStringLiteral("StockAnalysisForm"));
    m_groups = goodsreport::groupsFromText(
        SpUtil::getString(QString::fromLatin1(goodsreport::kAnalysisGroupsKey)).value_or(QString()));
    buildTools(m_model, {.moduleId = kModuleId,
                         .title = tt(QString::fromUtf8(kStockAnalysisTitle)),
                         .filterName = QStringLiteral("stockAnalysisFilterButton")});

    auto *groupRow = new QHBoxLayout;
    groupRow->addWidget(plainLabel(tt(QStringLiteral(" 请勾选分组汇总的列：")), textStyle(13),
                                   QStringLiteral("stockAnalysisGroupLabel")));
    CheckBoxListParams cp;
    cp.multiple = true;
    cp.labels = {tt(QStringLiteral("日期")), tt(QStringLiteral("月份")), tt(QStringLiteral("机构")),
                 tt(QStringLiteral("仓库")), tt(QStringLiteral("货品")), tt(QStringLiteral("分类"))};
    for (const AttrTypeData &t : Firm::attrTypeList)
        cp.labels << t.name.value_or(QString());
    cp.selectedList = m_groups;
    cp.textStyle = textStyle(13);
    cp.onChanged = [this](const QList<int> &picked) { setGroups(picked); };
    m_boxes = new CheckBoxList(cp, this);
    m_boxes->setObjectName(QStringLiteral("stockAnalysisGroups"));
    groupRow->addWidget(m_boxes);
    groupRow->addStretch(1);
    rootLayout()->addLayout(groupRow);

    FormGridParams gp;
    gp.columns = stockAnalysisColumns();
    gp.pageSize = goodsreport::kGridPageSize;
    gp.saveConfigKey = QStringLiteral("stock_analysis_form");
    gp.loadGridData = [this](int page, int size, std::optional<QString> field,
                             std::optional<bool> asc) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const ScreenWork::Ticket self = work().alive();
        const std::shared_ptr<GoodsTotalModel> model = m_model;
        std::optional<QList<nlohmann::ordered_json>> rows =
            co_await self(model->goodsJxcAnalysis(asc, field, m_groups, page, size));
        // The grid went with the form.
        if (!rows)
            co_return QList<nlohmann::ordered_json>();
        // Also after a failure: the columns follow the chosen groups.
        applyGroupColumns();
        co_return std::move(*rows);
    };
    gp.afterReload = [this] { loadSums(); };
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    buildGrid(std::move(gp));
}

StockAnalysisForm::~StockAnalysisForm() {
    SpUtil::putString(QString::fromLatin1(goodsreport::kAnalysisGroupsKey), goodsreport::groupsText(m_groups));
    dropGrid();
}

double StockAnalysisForm::columnTotal(const QString &field) const {
    return ReportFigures::sumValue(m_sums, field.toUtf8().constData()).toDouble();
}

void StockAnalysisForm::applyGroupColumns() {
    for (const auto &[field, code] : stockAnalysisDimensions())
        controller()->showOrHideColumn(field, m_groups.contains(code));
}

QCoro::Task<void> StockAnalysisForm::loadSums() {
    // Named first: g++ 12 destroys a lambda built inside a co_await expression twice.
    std::function<QCoro::Task<nlohmann::ordered_json>()> load = [this] { return m_model->goodsJxcAnalysisSum(); };
    std::function<void(const nlohmann::ordered_json &)> apply = [this](const nlohmann::ordered_json &sums) {
        m_sums = sums;
        if (LatticeGridStateManager *state = controller()->stateManager()) {
            state->notifyListeners();
        }
    };
    co_await controller()->loadSums(std::move(load), std::move(apply));
}

QCoro::Task<void> StockAnalysisForm::setGroups(QList<int> groups) {
    m_groups = std::move(groups);
    co_await controller()->buildGridData(true);
}

#include "moc_stock_analysis_form.cpp"
