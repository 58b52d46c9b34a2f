#include "forms/base/tp/tp_list_form_base.h"

#include "forms/base/base_list_form.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/report_grid_tools.h"
#include "model/config/firm.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_scroll_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/list/context_menu.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/tovana/tp_label_tree_panel.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

TpListFormBase::TpListFormBase(Module module, QWidget *parent) : BaseListForm(module, parent) {
    m_classWidth = SpUtil::getDouble(QString::fromLatin1(kClassWidthKey), 260);
}

void TpListFormBase::resizeEvent(QResizeEvent *event) {
    BaseListForm::resizeEvent(event);
    if (m_tree && m_tree->frame())
        m_tree->frame()->setMaxWidth(std::max(0, width() - 400));
}

TpListFormBase::~TpListFormBase() { SpUtil::putDouble(QString::fromLatin1(kClassWidthKey), m_classWidth); }

void TpListFormBase::build(Setup setup) {
    auto *col = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    addTitle(tools, moduleId());
    addSearchBox(tools, 260);
    if (setup.filter) {
        ExIconButton *filter = filterButton([this] { openFilter(); });
        filter->setObjectName(QStringLiteral("filterButton"));
        tools->addWidget(filter);
    }
    m_controller = new FormGridController(this);
    ExIconButtonParams ip;
    ip.text = tt(QStringLiteral("导入"));
    ip.tooltip = setup.importTip;
    const QString importTitle = setup.importTitle;
    ip.onPressed = [importTitle] {
        const nlohmann::ordered_json args{{"title", importTitle.toStdString()}};
        FormRoutes::newTab(FormRouteList::buildForm(route::ExcelTpForm, args), route::ExcelTpForm,
                           importTitle, args);
    };
    auto *import = new ExIconButton(ip);
    import->setObjectName(QStringLiteral("importButton"));
    addPrintAndExport(tools, m_controller, setup.printTitle, import);
    addAddButton(tools, QStringLiteral("addPartner"), [this] { addPartner(); });
    col->addLayout(tools);

    auto *body = new QHBoxLayout;
    TpLabelTreePanel::Params tree;
    tree.width = m_classWidth;
    // The largest width follows the form's own (resizeEvent): here it has no size yet.
    tree.onWidthChanged = [this](double w) { m_classWidth = w; };
    tree.onChanged = [this](const std::optional<TreeNode> &node) { selectNode(node); };
    m_tree = new TpLabelTreePanel(tree);
    body->addWidget(m_tree);

    FormGridParams gp = listGrid(m_controller, std::move(setup.columns), setup.layoutKey, pageSize());
    addRowCommands(gp);
    gp.actionColumns << ActionColumn::check;
    gp.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadRows(page, size, std::move(field), asc);
    };
    gp.onRowChecked = [this](const LatticeGridOnRowCheckedEvent &e) {
        const bool on = e.isChecked.value_or(false);
        if (e.isAll)
            m_checked.checkAll(on, shownIds());
        else
            checkRow(e.row, on);
    };
    if (setup.greyDisabled)
        gp.onRowTextColorCallback = greyWhenStopped;
    gp.rightMenuBuilder = [this](const LatticeRowPtr &row) {
        // A right click checks its row too.
        if (row && m_controller->stateManager())
            m_controller->stateManager()->setRowChecked(row, true);
        checkRow(row, true);
        return menuEntries(row);
    };
    m_grid = new FormGrid(std::move(gp));
    body->addWidget(m_grid, 1);
    col->addLayout(body, 1);
    m_tree->loadLabelList();
}

LatticeColumnPtr TpListFormBase::listColumn(const char *field, const char *title, double width,
                                            std::function<QVariant(const LatticeCell &)> formatter, bool serverSort) {
    LatticeColumnOptions o;
    o.width = width;
    o.formatter = std::move(formatter);
    o.enableSorting = serverSort;
    o.trueSort = serverSort; // the service sorts the whole list, not the loaded page
    return LatticeColumn::create(QString::fromUtf8(field), tt(QString::fromUtf8(title)), LatticeColumnType::text(), o);
}

QVariant TpListFormBase::amountCell(const LatticeCell &cell) {
    const int digits = int(Firm::config ? Firm::config->decimalTotal.value_or(2) : 2);
    return numToStr(cell.value().toDouble(), {.emptyZero = true, .len = digits});
}

LatticeColumnPtr TpListFormBase::nameColumn(const char *title) {
    LatticeColumnOptions name;
    name.width = 300;
    name.minWidth = 220;
    name.trueSort = true;
    return LatticeColumn::create(QStringLiteral("name"), tt(QString::fromUtf8(title)), LatticeColumnType::text(), name);
}

LatticeColumnPtr TpListFormBase::statusColumn() {
    LatticeColumnOptions status;
    status.width = 80;
    status.trueSort = true;
    status.print = false;
    status.formatter = [](const LatticeCell &c) {
        return QVariant(c.value().toLongLong() == 1 ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用")));
    };
    return LatticeColumn::create(QStringLiteral("status"), tt(QStringLiteral("状态")), LatticeColumnType::text(), status);
}

void TpListFormBase::checkRow(const LatticeRowPtr &row, bool on) {
    if (const qint64 id = rowId(row))
        m_checked.checkRow(id, on);
}

void TpListFormBase::scrollToTop() {
    if (LatticeGridStateManager *state = m_controller->stateManager())
        if (LatticeGridScrollController *scroll = state->scroll())
            scroll->jumpVertical(0);
}

void TpListFormBase::reloadToTop() {
    reload();
    scrollToTop();
}

void TpListFormBase::selectNode(const std::optional<TreeNode> &node) {
    m_node = node;
    reload();
}

std::optional<qint64> TpListFormBase::labelId() const {
    if (!m_node)
        return std::nullopt;
    return PartnerListRules::labelIdOfNode(m_node->key, m_node->children.size());
}

std::optional<CustomerLabelData> TpListFormBase::selectedLabel() const {
    const std::optional<qint64> id = labelId();
    if (!id)
        return std::nullopt;
    return CustomerLabelData{*id, m_node->label};
}

void TpListFormBase::openStatement(const LatticeRowPtr &row, qint64 type) {
    const qint64 id = rowId(row);
    if (!id)
        return;
    const QString name = row->value(QStringLiteral("name")).toString();
    const nlohmann::ordered_json args{{"id", id}, {"name", name.toStdString()}, {"type", type}};
    // The partner goes to the form; the module check is the form's own (no module lists a
    // partner in its arguments).
    FormRoutes::newTab(FormRouteList::buildForm(route::StatementDetailForm, args),
                       route::StatementDetailForm, name + tt(QStringLiteral("对账明细")));
}

void TpListFormBase::openPriceTrack(const LatticeRowPtr &row) {
    const qint64 id = rowId(row);
    if (!id)
        return;
    const nlohmann::ordered_json args{{"tpId", id}};
    FormRoutes::newTab(FormRouteList::buildForm(route::PriceTrackForm, args), route::PriceTrackForm);
}

QList<QWidget *> TpListFormBase::menuEntries(const LatticeRowPtr &row) {
    const ScreenWork::Ticket self = work().alive();
    QList<QWidget *> out; // below the grid's own divider
    for (const auto &command : rowCommands()) {
        const std::function<void(LatticeRowPtr)> act = command.second;
        out << menuEntry(command.first, QStringLiteral("tpMenuEntry"), self, [act, row] { act(row); });
    }
    return out;
}

#include "moc_tp_list_form_base.cpp"
