#include "forms/report/goods/goods_total_class_form.h"

#include "forms/form_routes.h"
#include "forms/report/bill/report_filter.h"
#include "forms/report/goods/goods_report_columns.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "model/firm.h"
#include "model/goods_total_columns.h"
#include "model/goods_total_model.h"
#include "model/report_figures.h"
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
    : QWidget(parent), m_totalType(std::move(totalType)), m_purchase(goodstotal::isPurchase(m_totalType)),
      m_model(std::make_shared<GoodsTotalModel>()) {
    setObjectName(QStringLiteral("GoodsTotalClassForm"));
    const QString key = QString::fromLatin1(goodstotal::kClassFilterKey);
    if (const auto stored = SpUtil::getObject(key))
        if (auto filter = ReportDrawerData::fromJson(*stored))
            m_model->filter = std::make_shared<ReportDrawerData>(std::move(*filter));
    m_model->init30DayRange();

    auto *root = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    ModuleTitleBarParams tp;
    tp.moduleId = goodstotal::classModuleId(m_purchase);
    tools->addWidget(new ModuleTitleBar(tp), 1);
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
    tools->addWidget(new SearchEditor(sp, this));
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

    using LCT = LatticeColumnType;
    auto cls = LatticeColumn::create(QStringLiteral("cls"), QString(), LCT::dynamic(),
                                     {.width = 29, .minWidth = 29, .readOnly = true, .enableEditingMode = false,
                                      .enableSorting = false, .enableColumnDrag = false, .enableDropToResize = false});
    cls->print = false;
    cls->fixedConfig = true;
    cls->titleWidget = [this](const LatticeColumn &) -> QWidget * {
        ExIconButtonParams bp;
        bp.icon = kGoodsClassBackIcon;
        bp.iconSize = 15;
        bp.padding = EdgeInsets::all(0);
        // A press reaching the header after the form ended does nothing.
        bp.onPressed = [self = work().alive(), this] {
            if (self)
                returnParList();
        };
        auto *b = new ExIconButton(bp);
        b->setObjectName(QStringLiteral("goodsClassBack"));
        return b;
    };
    cls->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        if (c.row->value(QStringLiteral("cls")).toBool()) {
            auto *icon = new QLabel();
            icon->setPixmap(IconProvider::pixmap(kGoodsClassRowIcon, 18, WidgetTheme::primary()));
            return icon;
        }
        GoodsImageParams img;
        img.photo = c.row->value(QStringLiteral("photo")).toString();
        img.size = 20;
        img.styleSuffix = QStringLiteral("?imageMogr2/crop/50x50/gravity/center");
        return new GoodsImageWidget(img);
    };
    std::vector<LatticeColumnPtr> columns = {cls};
    const bool dual = Firm::config && Firm::config->dualUnit;
    for (const goodstotal::ColumnSpec &s : goodstotal::classColumns(m_purchase, dual, ReportFigures::canViewCost()))
        columns.push_back(goodsreportui::specColumn(s));
    for (const LatticeColumnPtr &c : columns)
        if (c->field == QStringLiteral("name"))
            // A goods row shows its code and name together, without a separator.
            c->formatter = [](const LatticeCell &cell) -> QVariant {
                const LatticeRow *row = cell.row();
                if (!row || row->value(QStringLiteral("cls")).toBool())
                    return cell.value();
                return row->value(QStringLiteral("code")).toString() + cell.value().toString();
            };

    FormGridParams gp;
    gp.columns = std::move(columns);
    gp.controller = m_gridCtrl;
    gp.pageSize = goodstotal::kClassPageSize;
    gp.saveConfigKey = QString::fromLatin1(goodstotal::kClassLayoutKey);
    gp.actionColumns = {ActionColumn::number};
    gp.mode = LatticeGridMode::select;
    gp.showSumFooter = true;
    gp.loadGridData = [this](int page, int size, std::optional<QString>,
                             std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const std::shared_ptr<GoodsTotalModel> model = m_model;
        const QList<GoodsTotalClassData> got =
            co_await model->getGoodsPurClassList(m_levels.parentId(), page, size, m_searchText, m_totalType);
        QList<nlohmann::ordered_json> rows;
        for (const GoodsTotalClassData &r : got)
            rows.append(goodsClassRowJson(r));
        co_return rows;
    };
    // Every loaded row counts, in exact decimals.
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    gp.onRowDoubleTap = [this](const LatticeRowPtr &row, int) {
        if (row)
            openRow(gridRowMap(*row));
    };
    gp.onKeyPressed = [this](const LatticeKeyManagerEvent &e) -> QCoro::Task<bool> {
        if (e.kind == LatticeKeyManagerEvent::Kind::down && e.key == Qt::Key_Escape)
            returnParList();
        co_return true;
    };
    m_grid = new FormGrid(std::move(gp), this);
    root->addWidget(m_grid, 1);
}

GoodsTotalClassForm::~GoodsTotalClassForm() { delete m_grid; }

// Export, print and detail titles keep the type text as it stands.
QString GoodsTotalClassForm::title() const { return m_totalType + QLatin1Char(' ') + tt(QStringLiteral("分类统计")); }

double GoodsTotalClassForm::columnTotal(const QString &field) const {
    QList<nlohmann::ordered_json> rows;
    for (const LatticeRowPtr &r : m_gridCtrl->rows())
        rows.append(gridRowMap(*r));
    return goodstotal::classSum(rows, field).toDouble();
}

QCoro::Task<void> GoodsTotalClassForm::setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    m_model->filter->startTime = start;
    m_model->filter->endTime = end;
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> GoodsTotalClassForm::search(QString text) {
    m_searchText = text;
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> GoodsTotalClassForm::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    // The navigator's default width.
    const bool apply = co_await ReportFilter::open(m_model->filter, QString::fromLatin1(goodstotal::kClassFilterKey),
                                                   std::nullopt);
    if (!self || !apply)
        co_return;
    m_dates->setRange(m_model->filter->startTime, m_model->filter->endTime);
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> GoodsTotalClassForm::openRow(nlohmann::ordered_json row) {
    if (!goodsClassIsClass(row)) {
        openDetail(row);
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    m_levels.enter(goodsClassInt(row, "id"), goodsClassInt(row, "par_id"));
    co_await m_gridCtrl->buildGridData(true);
    if (self)
        m_gridCtrl->setFocus();
}

GoodsTotalInfoForm *GoodsTotalClassForm::openDetail(const nlohmann::ordered_json &row) {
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
                       text("name").value_or(QString()) + m_totalType + QLatin1Char(' ') + tt(QStringLiteral("详情")),
                       nlohmann::ordered_json{{"totalType", m_totalType.toStdString()}});
    return opened;
}

QCoro::Task<void> GoodsTotalClassForm::returnParList() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<qint64> left = m_levels.back();
    if (!left)
        co_return;
    co_await m_gridCtrl->buildGridData(true);
    if (!self)
        co_return;
    if (cursorDelay)
        co_await cursorDelay(kCursorDelay);
    else
        co_await QCoro::sleepFor(kCursorDelay);
    if (!self)
        co_return;
    for (const LatticeRowPtr &r : m_gridCtrl->rows())
        if (r->value(QStringLiteral("id")).toLongLong() == *left) {
            m_gridCtrl->setFocusCell(QStringLiteral("name"), r);
            break;
        }
}

#include "moc_goods_total_class_form.cpp"
