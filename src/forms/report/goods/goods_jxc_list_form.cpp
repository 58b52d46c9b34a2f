#include "forms/report/goods/goods_jxc_list_form.h"
#include "forms/report/report_grid_tools.h"

#include "nav/form_routes.h"
#include "forms/report/bill/report_filter.h"
#include "forms/report/goods/goods_jxc_info_form.h"
#include "forms/report/goods/goods_report_columns.h"
#include "json/json_value.h"
#include "model/report/goods_report_rules.h"
#include "model/report/goods_total_model.h"
#include "model/report/report_rows.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const char *const kGoodsJxcListTitle = "进销存综合统计";

struct GoodsJxcListColumns {
    std::vector<LatticeColumnPtr> columns;
    std::vector<LatticeColumnGroupPtr> groups;
};

GoodsJxcListColumns goodsJxcListColumns() {
    using goodsreportui::column;
    const FirmFormat &f = firmFormat();
    GoodsJxcListColumns out;
    out.columns = goodsreportui::goodsFieldColumns(true, "goods_code", 100, "goods_name", 240, true);
    out.columns.push_back(column("unit_name", tt(QStringLiteral("单位")), LatticeColumnType::text(), 70, false, true));
    const struct {
        const char *prefix;
        const char *group;
    } parts[] = {{"up", "上期库存"}, {"pur", "本期进货"}, {"sale", "本期销售"},
                 {"trans", "本期调拨"}, {"adj", "本期调整"}, {"final", "期末库存"}};
    for (const auto &p : parts) {
        const QString qty = QString::fromLatin1(p.prefix) + QStringLiteral("_qty");
        const QString total = QString::fromLatin1(p.prefix) + QStringLiteral("_total");
        out.columns.push_back(column(qty.toLatin1().constData(), tt(QStringLiteral("数量")),
                                     goodsreportui::number(f.decimalQty), 100, true, true));
        out.columns.push_back(column(total.toLatin1().constData(), tt(QStringLiteral("金额")),
                                     goodsreportui::number(f.decimalTotal), 100, true, true));
        out.groups.push_back(LatticeColumnGroup::create(tt(QString::fromUtf8(p.group)), {qty, total}));
    }
    return out;
}
} // namespace

GoodsJxcListForm::GoodsJxcListForm(QWidget *parent)
    : ReportListForm({.key = QString::fromLatin1(goodsreport::kJxcListFilterKey), .width = std::nullopt}, parent),
      m_model(std::make_shared<GoodsTotalModel>()) {
    setObjectName(QStringLiteral("GoodsJxcListForm"));
    buildTools(m_model, {.moduleId = kModuleId,
                         .title = tt(QString::fromUtf8(kGoodsJxcListTitle)),
                         .datesName = QStringLiteral("goodsJxcDates"),
                         .openEndsFilled = true,
                         .searchHint = ttArgs(QStringLiteral("输入%s%s等找"),
                                              {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))}),
                         .filterName = QStringLiteral("goodsJxcFilterButton")});

    GoodsJxcListColumns cols = goodsJxcListColumns();
    FormGridParams gp;
    gp.columns = std::move(cols.columns);
    gp.columnGroups = std::move(cols.groups);
    gp.pageSize = goodsreport::kGridPageSize;
    gp.saveConfigKey = QStringLiteral("goods_jxc_list_form");
    gp.loadGridData = [this](int page, int size, std::optional<QString> field,
                             std::optional<bool> asc) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const std::shared_ptr<GoodsTotalModel> model = m_model;
        if (page == 1)
            m_loadedPeriod = std::make_pair(model->filter->startTime, model->filter->endTime);
        const QList<GoodsJxcListData> goods =
            co_await model->getGoodsJxcList(std::nullopt, page, size, searchText(), field, asc);
        co_return ReportRows::rows(goods);
    };
    gp.afterReload = [this] { loadSums(); };
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    openRowsOnDoubleTap(gp, [this](const nlohmann::ordered_json &row) { openHistory(row); });
    buildGrid(std::move(gp));
}

// The grid goes first: while it is torn down it may still ask the sum row, which reads this form.
GoodsJxcListForm::~GoodsJxcListForm() { dropGrid(); }

double GoodsJxcListForm::columnTotal(const QString &field) const {
    return goodsreport::jxcSumCell(m_sums, field).toDouble();
}

void GoodsJxcListForm::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    reloadForSharedPeriod();
}

// A period chosen in a goods' history applies here too: the rows, the sums and the selector
// are of that period from page 1 on, never a page of it below rows of the old one.
QCoro::Task<void> GoodsJxcListForm::reloadForSharedPeriod() {
    if (!m_loadedPeriod || *m_loadedPeriod == std::make_pair(m_model->filter->startTime, m_model->filter->endTime))
        co_return;
    dateCombo()->setRange(m_model->filter->startTime, m_model->filter->endTime);
    co_await controller()->buildGridData(true);
}

QCoro::Task<void> GoodsJxcListForm::loadSums() {
    // Named first: g++ 12 destroys a lambda built inside a co_await expression twice.
    std::function<QCoro::Task<nlohmann::ordered_json>()> load = [this] {
        return m_model->getGoodsJxcListSum(std::nullopt, searchText());
    };
    std::function<void(const nlohmann::ordered_json &)> apply = [this](const nlohmann::ordered_json &sums) {
        m_sums = sums;
        if (LatticeGridStateManager *state = controller()->stateManager()) {
            state->notifyListeners();
        }
    };
    co_await controller()->loadSums(std::move(load), std::move(apply));
}

GoodsJxcInfoForm *GoodsJxcListForm::openHistory(const nlohmann::ordered_json &row) {
    const std::optional<GoodsJxcListData> goods = GoodsJxcListDataFromJson(row);
    if (!goods || !goods->goodsId)
        return nullptr;
    auto *form = new GoodsJxcInfoForm(*goods, m_model);
    QPointer<GoodsJxcInfoForm> opened(form);
    FormRoutes::newTab(form, route::GoodsJxcInfoForm,
                       goods->goodsName.value_or(QString()) + tt(QStringLiteral("进销存详情")));
    return opened;
}

#include "moc_goods_jxc_list_form.cpp"
