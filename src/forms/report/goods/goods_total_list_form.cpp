#include "forms/report/goods/goods_total_list_form.h"

#include "forms/form_routes.h"
#include "forms/report/bill/report_filter.h"
#include "forms/report/goods/goods_report_columns.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "model/goods_total_columns.h"
#include "model/goods_total_model.h"
#include "model/report_rows.h"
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
    : QWidget(parent), m_totalType(std::move(totalType)), m_purchase(goodstotal::isPurchase(m_totalType)),
      m_model(std::make_shared<GoodsTotalModel>()) {
    setObjectName(QStringLiteral("GoodsTotalListForm"));
    if (const auto stored = SpUtil::getObject(goodstotal::filterKey(m_purchase)))
        if (auto filter = ReportDrawerData::fromJson(*stored))
            m_model->filter = std::make_shared<ReportDrawerData>(std::move(*filter));
    // A stored period is never reused.
    m_model->init30DayRange();
    m_detail = SpUtil::getBool(QString::fromLatin1(goodstotal::kDetailSwitchKey));

    auto *root = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    ModuleTitleBarParams tp;
    tp.moduleId = goodstotal::listModuleId(m_purchase);
    tools->addWidget(new ModuleTitleBar(tp), 1);
    ExCheckBoxParams cp;
    cp.text = tt(QStringLiteral("明细"));
    cp.value = m_detail;
    cp.onChanged = [this](bool on) { setDetail(on); };
    m_detailBox = new ExCheckBox(cp, this);
    m_detailBox->setObjectName(QStringLiteral("goodsTotalDetail"));
    m_detailBox->setToolTip(tt(QStringLiteral("勾选后，按照货品的sku明细展开，分多行显示")));
    tools->addWidget(m_detailBox);
    DateScopeComboParams dp;
    dp.start = m_model->filter->startTime;
    dp.end = m_model->filter->endTime;
    dp.count = 10;
    dp.width = 300;
    dp.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) { setRange(s, e); };
    m_dates = new DateScopeCombo(dp, this);
    tools->addWidget(m_dates);
    SearchEditorParams sp;
    sp.width = 200;
    sp.height = 32;
    sp.hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))});
    sp.onSearch = [this](const QString &text) { search(text); };
    m_search = new SearchEditor(sp, this);
    tools->addWidget(m_search);
    tools->addWidget(filterButton([this] { openFilter(); }));
    m_gridCtrl = new FormGridController(this);
    ExportExcelButtonParams ep;
    ep.controller = m_gridCtrl;
    ep.title = title();
    tools->addWidget(exportExcelButton(ep));
    tools->addSpacing(10);
    PrintReportButtonParams pp;
    pp.controller = m_gridCtrl;
    pp.title = ep.title;
    tools->addWidget(printReportButton(pp));
    root->addLayout(tools);

    std::vector<LatticeColumnPtr> columns = goodsreportui::goodsFieldColumns(true, "code", 100, "name", 240, true);
    for (const goodstotal::ColumnSpec &s : goodstotal::listColumns(goodstotal::currentListConfig(m_purchase, m_detail)))
        columns.push_back(goodsreportui::specColumn(s));
    FormGridParams gp;
    gp.columns = std::move(columns);
    gp.controller = m_gridCtrl;
    gp.pageSize = goodstotal::kListPageSize;
    gp.saveConfigKey = goodstotal::listLayoutKey(m_purchase);
    gp.actionColumns = {ActionColumn::number};
    gp.mode = LatticeGridMode::select;
    gp.showSumFooter = true;
    gp.loadGridData = [this](int page, int size, std::optional<QString> field,
                             std::optional<bool> asc) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const ScreenWork::Ticket self = work().alive();
        const std::shared_ptr<GoodsTotalModel> model = m_model;
        const bool purchase = m_purchase;
        GoodsListQueryArgs args;
        args.q = m_searchText;
        args.gridSortKey = field;
        args.gridSortAsc = asc;
        args.expandSku = m_detail;
        QList<nlohmann::ordered_json> rows;
        nlohmann::ordered_json answer = nlohmann::ordered_json::object();
        if (purchase) {
            const std::optional<GoodsPurListData> got = co_await model->getGoodsPurchaseList(page, size, args);
            if (got) {
                answer = GoodsPurListDataToJson(*got).value_or(nlohmann::ordered_json::object());
                rows = ReportRows::rows(got->ls);
            }
        } else {
            const std::optional<GoodsSaleListData> got = co_await model->getGoodsSaleList(page, size, args);
            if (got) {
                answer = GoodsSaleListDataToJson(*got).value_or(nlohmann::ordered_json::object());
                rows = ReportRows::rows(got->ls);
            }
        }
        if (self) {
            answer.erase("ls");
            m_lastAnswer = std::move(answer);
        }
        co_return rows;
    };
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    gp.onRowDoubleTap = [this](const LatticeRowPtr &row, int) {
        if (row)
            openDetail(gridRowMap(*row));
    };
    m_grid = new FormGrid(std::move(gp), this);
    root->addWidget(m_grid, 1);
}

// The grid goes first: while it is torn down it may still ask the sum row, which reads this form.
GoodsTotalListForm::~GoodsTotalListForm() {
    delete m_grid;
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
        m_gridCtrl->showOrHideColumn(f, on);
    for (const QString &f : goodstotal::detailHiddenColumns())
        m_gridCtrl->showOrHideColumn(f, !on);
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> GoodsTotalListForm::setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    m_model->filter->startTime = start;
    m_model->filter->endTime = end;
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> GoodsTotalListForm::search(QString text) {
    m_searchText = text;
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> GoodsTotalListForm::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    // The navigator's default width.
    const bool apply = co_await ReportFilter::open(m_model->filter, goodstotal::filterKey(m_purchase),
                                                   std::nullopt);
    if (!self || !apply)
        co_return;
    m_dates->setRange(m_model->filter->startTime, m_model->filter->endTime);
    co_await m_gridCtrl->buildGridData(true);
}

GoodsTotalInfoForm *GoodsTotalListForm::openDetail(const nlohmann::ordered_json &row) {
    const auto id = row.find("id");
    if (id == row.end() || !id->is_number_integer())
        return nullptr;
    const auto text = [&row](const char *key) -> std::optional<QString> {
        const auto it = row.find(key);
        if (it == row.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    auto *form = new GoodsTotalInfoForm(m_totalType, id->get<qint64>(), text("name"), text("code"), text("photo"), m_model);
    QPointer<GoodsTotalInfoForm> opened(form);
    FormRoutes::newTab(form, QStringLiteral("GoodsTotalInfoForm"),
                       goodstotal::detailTitle(text("name").value_or(QString()), Language::trans(m_totalType)),
                       nlohmann::ordered_json{{"totalType", m_totalType.toStdString()}});
    return opened;
}

#include "moc_goods_total_list_form.cpp"
