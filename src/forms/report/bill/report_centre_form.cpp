#include "forms/report/bill/report_centre_form.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/bill/report_filter.h"
#include "pages/report/finance/finance_cells.h"
#include "forms/report/report_grid_tools.h"
#include "widgets/button/ex_check_box.h"
#include "json/json_value.h"
#include "model/bill/bill_status.h"
#include "model/report/report_figures.h"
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
#include "widgets/grid/form_grid/report_cost_rule.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
using RcfJson = nlohmann::ordered_json;
using billreport::ColKind;

// The cell type of a kind that is a plain column of its width; none for the kinds built apart.
LatticeColumnTypePtr rcfPlainType(ColKind kind) {
    const FirmFormat &f = firmFormat();
    switch (kind) {
    case ColKind::text: return LatticeColumnType::text();
    case ColKind::date: return LatticeColumnType::date();
    case ColKind::dateTime: return LatticeColumnType::dateTime();
    case ColKind::qty: return reportNumberType(f.decimalQty);
    case ColKind::price: return reportNumberType(f.decimalPrice);
    case ColKind::amount: return reportNumberType(f.decimalTotal);
    case ColKind::discount: return reportNumberType(f.decimalDiscount);
    case ColKind::integer: return LatticeColumnType::intType(false);
    default: return nullptr;
    }
}

qint64 rcfRowInt(const LatticeRow *row, const char *field) {
    if (!row)
        return 0;
    bool ok = false;
    const qint64 v = row->value(QString::fromLatin1(field)).toLongLong(&ok);
    return ok ? v : 0;
}

RcfJson rcfShare(const QVariant &v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    return v.isValid() && !v.isNull() && ok ? RcfJson(d) : RcfJson();
}

QLabel *rcfCellLabel(const QString &text, const TextStyle &style, Qt::Alignment align) {
    QLabel *label = plainLabel(text, style);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// A column whose text comes from the cell's row, drawn in the text's colour.
LatticeColumnPtr rcfTextColumn(const billreport::ColSpec &s, std::function<QString(const LatticeRow *)> text,
                               std::function<std::optional<QColor>(const LatticeRow *)> colour, bool bold) {
    LatticeColumnOptions o{.width = s.width};
    o.formatter = [text](const LatticeCell &cell) -> QVariant { return text(cell.row()); };
    o.renderer = [text, colour, bold](const LatticeRenderContext &c) -> QWidget * {
        const std::optional<QColor> col = colour ? colour(c.row) : std::nullopt;
        return rcfCellLabel(text(c.row), textStyle(13, col.value_or(QColor()), bold), Qt::AlignLeft);
    };
    return LatticeColumn::create(s.key, s.title, LatticeColumnType::intType(false), o);
}
} // namespace

LatticeColumnPtr ReportCentreForm::buildColumn(const billreport::ColSpec &s) {
    LatticeColumnPtr c;
    if (LatticeColumnTypePtr plain = rcfPlainType(s.kind))
        c = LatticeColumn::create(s.key, s.title, std::move(plain), {.width = s.width});
    if (s.kind == ColKind::text && s.bold)
        c->renderer = [key = s.key](const LatticeRenderContext &ctx) -> QWidget * {
            return rcfCellLabel(ctx.row ? ctx.row->value(key).toString() : QString(), textStyle(13, QColor(), true),
                                Qt::AlignLeft);
        };
    switch (s.kind) {
    case ColKind::text:
    case ColKind::date:
    case ColKind::dateTime:
    case ColKind::qty:
    case ColKind::price:
    case ColKind::amount:
    case ColKind::discount:
    case ColKind::integer:
        break;
    case ColKind::percent: {
        LatticeColumnOptions o{.width = s.width};
        o.formatter = [](const LatticeCell &cell) -> QVariant { return billreport::percentCell(rcfShare(cell.value())); };
        o.renderer = [key = s.key](const LatticeRenderContext &ctx) -> QWidget * {
            // A share of a cost figure the user may not see is masked here too, not shown as 0%.
            const bool masked = ctx.column && ctx.column->hideCost;
            QLabel *label = rcfCellLabel(masked ? QString::fromLatin1(ReportFigures::kHiddenCost)
                                                : billreport::percentCell(rcfShare(ctx.row ? ctx.row->value(key) : QVariant())),
                                         textStyle(13, WidgetTheme::grey()), Qt::AlignRight);
            QFont font = label->font();
            font.setItalic(true);
            label->setFont(font);
            return label;
        };
        c = LatticeColumn::create(s.key, s.title, reportNumberType(2), o);
        break;
    }
    case ColKind::image:
        c = LatticeColumn::create(s.key, s.title, LatticeColumnType::image(),
                                  {.width = s.width, .cellPadding = QMarginsF(), .enableDropToResize = false});
        break;
    case ColKind::billType:
        c = financecells::billTypeColumn(s.key, s.title, s.width);
        break;
    case ColKind::jxcStatus:
        c = rcfTextColumn(
            s,
            [](const LatticeRow *r) {
                return BS::getText(billTypeKept(rcfRowInt(r, "type_id")), rcfRowInt(r, "source"), rcfRowInt(r, "status"));
            },
            [](const LatticeRow *r) -> std::optional<QColor> {
                return BS::stateColor(rcfRowInt(r, "status"), rcfRowInt(r, "source"), WidgetTheme::primary());
            },
            true);
        break;
    case ColKind::accountStatus:
        c = rcfTextColumn(
            s,
            [](const LatticeRow *r) {
                return BS::getText(billTypeKept(rcfRowInt(r, "bill_type_id")), rcfRowInt(r, "source"), rcfRowInt(r, "status"));
            },
            nullptr, false);
        break;
    case ColKind::cartState:
        c = rcfTextColumn(
            s, [](const LatticeRow *r) { return billreport::cartStateText(rcfRowInt(r, "cart_state")); },
            [](const LatticeRow *r) { return billreport::cartStateColor(rcfRowInt(r, "cart_state")); }, false);
        break;
    case ColKind::goodsType:
        c = rcfTextColumn(
            s, [](const LatticeRow *r) { return billreport::goodsTypeText(rcfRowInt(r, "goods_type")); },
            [](const LatticeRow *r) { return billreport::goodsTypeColor(rcfRowInt(r, "goods_type")); }, false);
        break;
    case ColKind::signedTotal:
        c = financecells::ledgerAmountColumn(s.key, s.title, s.width);
        break;
    case ColKind::initMark:
        c = rcfTextColumn(
            s, [](const LatticeRow *r) { return billreport::initText(RcfJson(rcfRowInt(r, "init"))); }, nullptr, false);
        break;
    }
    c->hide = !s.shown;
    c->print = s.print && s.shown;
    if (!s.print)
        c->print = false;
    c->showTotal = s.sum;
    c->toolTip = s.tooltip;
    c->trueSort = s.sort == billreport::ColSort::server;
    c->enableSorting = s.sort != billreport::ColSort::none;
    if (s.cost)
        ReportCostRule::apply(*c);
    return c;
}

ReportCentreForm::ReportCentreForm(QWidget *parent) : QWidget(parent), m_model(std::make_shared<BillTotalModel>()) {}

// The grid goes first: while it is torn down it may still ask the sum row, which reads this form.
ReportCentreForm::~ReportCentreForm() { delete m_grid; }

void ReportCentreForm::begin(const Setup &setup) {
    m_setup = setup;
    m_title = setup.title;
    setObjectName(setup.objectName);
    if (const auto stored = SpUtil::getObject(setup.filterKey))
        if (auto filter = ReportDrawerData::fromJson(*stored))
            m_model->filter = std::make_shared<ReportDrawerData>(std::move(*filter));
    m_model->init30DayRange();

    m_root = new QVBoxLayout(this);
    m_tools = new QHBoxLayout;
    if (setup.titleWidget)
        m_tools->addWidget(setup.titleWidget, 1);
    else if (setup.moduleId) {
        ModuleTitleBarParams tp;
        tp.moduleId = setup.moduleId;
        m_tools->addWidget(new ModuleTitleBar(tp), 1);
    }
    else
        m_tools->addStretch(1);
    DateScopeComboParams dp;
    dp.start = m_model->filter->startTime;
    dp.end = m_model->filter->endTime;
    dp.initialType = TimeScopeType::scope;
    dp.count = 20;
    dp.width = 300;
    dp.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) { setRange(s, e); };
    m_dates = new DateScopeCombo(dp, this);
    m_dates->setObjectName(QStringLiteral("reportCentreDates"));
    m_tools->addWidget(m_dates);
    ExIconButton *filter = filterButton([this] { openFilter(); });
    filter->setObjectName(QStringLiteral("reportCentreFilter"));
    m_tools->addWidget(filter);
    m_gridCtrl = new FormGridController(this);
    ExportExcelButtonParams ep;
    ep.controller = m_gridCtrl;
    ep.title = m_title;
    m_tools->addWidget(exportExcelButton(ep));
    placePrintButton();
    m_root->addLayout(m_tools);
}

void ReportCentreForm::placePrintButton() {
    PrintReportButtonParams pp;
    pp.controller = m_gridCtrl;
    pp.title = m_title;
    if (m_setup.printPeriod)
        pp.subtitles = QStringList{timeToDate(m_model->filter->startTime) + QStringLiteral("~") +
                                   timeToDate(m_model->filter->endTime)};
    QWidget *button = new PrintReportButton(pp);
    button->setObjectName(QStringLiteral("reportCentrePrint"));
    if (m_print) {
        m_tools->replaceWidget(m_print, button);
        delete m_print;
    } else {
        m_tools->addWidget(button);
    }
    m_print = button;
}

void ReportCentreForm::addControlRow(QWidget *row) { m_root->addWidget(row); }

QHBoxLayout *ReportCentreForm::addControlLine() {
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    addControlRow(row);
    return line;
}

CheckBoxList *ReportCentreForm::addChoiceBoxes(QHBoxLayout *line, const QString &label,
                                              const CheckBoxListParams &params, const QString &name) {
    line->addWidget(plainLabel(label + QStringLiteral("："), textStyle(13)));
    auto *boxes = new CheckBoxList(params, line->parentWidget());
    boxes->setObjectName(name);
    line->addWidget(boxes);
    return boxes;
}

void ReportCentreForm::addSearchBox(QHBoxLayout *line, const QString &label, const QString &hint, double width,
                                    std::function<void(const QString &)> onSearch) {
    line->addWidget(plainLabel(label + QStringLiteral(":"), textStyle(13)));
    SearchEditorParams p;
    p.width = width;
    p.height = 28;
    p.hint = hint;
    p.onSearch = std::move(onSearch);
    line->addWidget(new SearchEditor(p));
}

QWidget *ReportCentreForm::sidewaysScroll(QWidget *content, QWidget *parent) {
    auto *scroll = new QScrollArea(parent);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(content->sizeHint().height() + 16);
    return scroll;
}

void ReportCentreForm::buildGrid(const QList<billreport::ColSpec> &specs,
                                 const QList<std::pair<QString, QStringList>> &groups) {
    FormGridParams gp = numberedGrid(m_gridCtrl, m_setup.gridKey, 50);
    for (const billreport::ColSpec &s : specs)
        gp.columns.push_back(buildColumn(s));
    for (const auto &[title, fields] : groups)
        gp.columnGroups.push_back(LatticeColumnGroup::create(title, fields));
    gp.loadGridData = [this](int page, int size, std::optional<QString> field,
                             std::optional<bool> asc) -> QCoro::Task<QList<RcfJson>> {
        const ScreenWork::Ticket self = work().alive();
        BillTotalModel::Sort sort{asc, field.value_or(QString())};
        std::optional<QList<RcfJson>> rows = co_await self(loadRows(page, size, sort));
        // The grid went with the form.
        if (!rows)
            co_return QList<RcfJson>();
        afterRowsLoaded();
        co_return std::move(*rows);
    };
    if (m_setup.sumsBeforeRows)
        gp.beforeReload = [this]() -> QCoro::Task<void> { co_await fetchSums(); };
    else
        gp.afterReload = [this] { fetchSums(); };
    gp.onColumnTotalCallback = [this](const LatticeColumn &c) { return columnTotal(c.field); };
    gp.onOpenRow = [this](const LatticeRowPtr &row, int, LatticeColumn *column) {
        if (row && column && column->field != FormGridFields::rowNumber)
            openRow(gridRowMap(*row), column->field);
    };
    m_grid = new FormGrid(std::move(gp), this);
    m_root->addWidget(m_grid, 1);
}

QCoro::Task<void> ReportCentreForm::fetchSums() {
    const ScreenWork::Ticket self = work().alive();
    // Named, not temporaries of the co_await.
    std::function<QCoro::Task<RcfJson>()> load = [self, this]() -> QCoro::Task<RcfJson> {
        if (!self)
            co_return RcfJson::object();
        co_return co_await this->loadSum();
    };
    std::function<void(const RcfJson &)> apply = [self, this](const RcfJson &sums) {
        if (!self)
            return;
        this->m_sums = sums.is_object() ? sums : RcfJson::object();
        if (LatticeGridStateManager *state = this->m_gridCtrl->stateManager()) {
            state->notifyListeners();
        }
    };
    co_await m_gridCtrl->loadSums(std::move(load), std::move(apply));
}

double ReportCentreForm::columnTotal(const QString &field) const {
    return ReportFigures::sumValue(m_sums, field.toUtf8().constData()).toDouble();
}

void ReportCentreForm::applyVisibility(const billreport::Visibility &visibility) {
    for (const auto &[key, shown] : visibility)
        m_gridCtrl->showOrHideColumn(key, shown);
}

QCoro::Task<void> ReportCentreForm::reload() { co_await m_gridCtrl->buildGridData(true); }

QCoro::Task<void> ReportCentreForm::setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    m_model->filter->startTime = start;
    m_model->filter->endTime = end;
    if (m_setup.printPeriod)
        placePrintButton();
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> ReportCentreForm::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> apply =
        co_await self(ReportFilter::open(m_model->filter, m_setup.filterKey, m_setup.filterWidth));
    if (!apply.yes())
        co_return;
    m_dates->setRange(m_model->filter->startTime, m_model->filter->endTime);
    if (m_setup.printPeriod)
        placePrintButton();
    co_await m_gridCtrl->buildGridData(true);
}

void ReportCentreForm::openRow(const Json &row, const QString &columnKey) { onRowOpened(row, columnKey); }

void ReportCentreForm::openDrill(const billreport::DrillTarget &target) {
    m_lastDrill = target;
    if (target.openBill) {
        if (target.typeId == BillType::Opening || !target.billId)
            return;
        // The bill form steps through the bills of the loaded rows, in grid order.
        QList<RcfJson> rows;
        for (const LatticeRowPtr &r : m_gridCtrl->rows())
            rows.append(gridRowMap(*r));
        QList<BillListItem> bills = billreport::browseList(rows, "type_id");
        for (BillListItem &b : bills)
            if (b.typeId == BillType::Opening)
                b.typeId = target.typeId;
        BillFormOptions options;
        options.billId = target.billId;
        options.nextBillList = billreport::browseListJson(bills);
        FormRoutes::goBillForm(target.typeId, options);
        return;
    }
    const RcfJson args = target.arguments();
    // The right is the bill list module's, whatever the filter: the module is found by name.
    FormRoutes::newTab(FormRouteList::buildForm(route::BillListForm, args), route::BillListForm);
}

void ReportCentreForm::openBillOf(const Json &row, const char *typeKey) {
    const BillType typeId = jsonBillType(row, typeKey).value_or(BillType::Opening);
    const auto billId = jsonInt(row, "bill_id");
    billreport::DrillTarget t;
    t.openBill = true;
    t.typeId = typeId;
    t.billId = billId;
    m_lastDrill = t;
    if (typeId == BillType::Opening || !billId)
        return;
    QList<RcfJson> rows;
    for (const LatticeRowPtr &r : m_gridCtrl->rows())
        rows.append(gridRowMap(*r));
    BillFormOptions options;
    options.billId = billId;
    options.nextBillList = billreport::browseListJson(billreport::browseList(rows, typeKey));
    FormRoutes::goBillForm(typeId, options);
}

#include "moc_report_centre_form.cpp"
