#include "forms/report/goods/goods_total_list_form.h"
#include "forms/report/report_grid_tools.h"

#include "nav/form_routes.h"
#include "forms/report/bill/report_filter.h"
#include "forms/report/goods/goods_report_columns.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "model/report/goods_total_columns.h"
#include "model/report/goods_total_model.h"
#include "model/report/report_rows.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/ex_check_box.h"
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

GoodsTotalListForm::GoodsTotalListForm(QString totalType, QWidget *parent)
    : ReportListForm({.key = goodstotal::filterKey(goodstotal::isPurchase(totalType)), .width = std::nullopt}, parent),
      m_totalType(std::move(totalType)), m_purchase(goodstotal::isPurchase(m_totalType)),
      m_model(std::make_shared<GoodsTotalModel>()) {
    setObjectName(QStringLiteral("GoodsTotalListForm"));
    m_detail = SpUtil::getBool(QString::fromLatin1(goodstotal::kDetailSwitchKey));
    buildTools(
        m_model,
        {.moduleId = goodstotal::listModuleId(m_purchase),
         .title = title(),
         .before =
             [this](QHBoxLayout *tools) {
                 ExCheckBoxParams cp;
                 cp.text = tt(QStringLiteral("明细"));
                 cp.value = m_detail;
                 cp.onChanged = [this](bool on) { setDetail(on); };
                 m_detailBox = new ExCheckBox(cp, this);
                 m_detailBox->setObjectName(QStringLiteral("goodsTotalDetail"));
                 m_detailBox->setToolTip(tt(QStringLiteral("勾选后，按照货品的sku明细展开，分多行显示")));
                 tools->addWidget(m_detailBox);
             },
         .searchHint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))}),
         .printGap = 10});

    std::vector<LatticeColumnPtr> columns = goodsreportui::goodsFieldColumns(true, "code", 100, "name", 240, true);
    for (const goodstotal::ColumnSpec &s : goodstotal::listColumns(goodstotal::currentListConfig(m_purchase, m_detail)))
        columns.push_back(goodsreportui::specColumn(s));
    FormGridParams gp;
    gp.columns = std::move(columns);
    gp.pageSize = goodstotal::kListPageSize;
    gp.saveConfigKey = goodstotal::listLayoutKey(m_purchase);
    gp.loadGridData = [this](int page, int size, std::optional<QString> field,
                             std::optional<bool> asc) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const ScreenWork::Ticket self = work().alive();
        const std::shared_ptr<GoodsTotalModel> model = m_model;
        const bool purchase = m_purchase;
        GoodsListQueryArgs args;
        args.q = searchText();
        args.gridSortKey = field;
        args.gridSortAsc = asc;
        args.expandSku = m_detail;
        QList<nlohmann::ordered_json> rows;
        nlohmann::ordered_json answer = nlohmann::ordered_json::object();
        if (purchase) {
            const auto held = co_await self(model->getGoodsPurchaseList(page, size, args));
            // The grid went with the form.
            if (!self)
                co_return rows;
            if (const std::optional<GoodsPurListData> &got = held) {
                answer = GoodsPurListDataToJson(*got).value_or(nlohmann::ordered_json::object());
                rows = ReportRows::rows(got->ls);
            }
        } else {
            const auto held = co_await self(model->getGoodsSaleList(page, size, args));
            if (!self)
                co_return rows;
            if (const std::optional<GoodsSaleListData> &got = held) {
                answer = GoodsSaleListDataToJson(*got).value_or(nlohmann::ordered_json::object());
                rows = ReportRows::rows(got->ls);
            }
        }
        answer.erase("ls");
        m_lastAnswer = std::move(answer);
        co_return rows;
    };
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    openRowsOnDoubleTap(gp, [this](const nlohmann::ordered_json &row) { openDetail(row); });
    buildGrid(std::move(gp));
}

// The grid goes first: while it is torn down it may still ask the sum row, which reads this form.
GoodsTotalListForm::~GoodsTotalListForm() {
    dropGrid();
    SpUtil::putBool(QString::fromLatin1(goodstotal::kDetailSwitchKey), m_detail);
}

QString GoodsTotalListForm::title() const {
    return ttArgs(QStringLiteral("货品%s统计"), {Language::trans(m_totalType)});
}

double GoodsTotalListForm::columnTotal(const QString &field) const {
    return goodstotal::listSumCell(m_lastAnswer, field).toDouble();
}

QCoro::Task<void> GoodsTotalListForm::setDetail(bool on) {
    m_detail = on;
    // Through the controller, so a column the stored layout hides stays hidden.
    for (const QString &f : goodstotal::detailShownColumns())
        controller()->showOrHideColumn(f, on);
    for (const QString &f : goodstotal::detailHiddenColumns())
        controller()->showOrHideColumn(f, !on);
    co_await controller()->buildGridData(true);
}

GoodsTotalInfoForm *GoodsTotalListForm::openDetail(const nlohmann::ordered_json &row) {
    return GoodsTotalInfoForm::openRow(m_totalType, row, m_model, [this](const QString &name) {
        return goodstotal::detailTitle(name, Language::trans(m_totalType));
    });
}

#include "moc_goods_total_list_form.cpp"
