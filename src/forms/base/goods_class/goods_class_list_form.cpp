#include "forms/base/goods_class/goods_class_list_form.h"

#include "forms/base/base_list_form.h"
#include "model/goods/goods_class_model.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const char *const kClassListTitle = "货品分类";

qint64 classListRowId(const LatticeRow *row) {
    bool ok = false;
    const qint64 id = row ? row->value(QStringLiteral("id")).toLongLong(&ok) : 0;
    return ok ? id : 0;
}

nlohmann::ordered_json classListRowMap(const GoodsClassData &c) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["id"] = c.id.value_or(0);
    map["name"] = c.name.toStdString();
    map["space"] = c.space.toStdString();
    map["expand"] = c.expand;
    map["isSelected"] = c.isSelected;
    map["lastChild"] = c.lastChild;
    map["parentLinkLine"] = c.parentLinkLine;
    map["par_id"] = c.parId.value_or(0);
    map["son_count"] = c.sonCount;
    map["sort_id"] = c.sortId.value_or(0);
    map["std_id"] = c.stdId.value_or(0);
    return map;
}

// A command column: its caption in every row, never printed.
LatticeColumnPtr classCommandColumn(const char *field, const char *caption, double width) {
    LatticeColumnOptions o;
    o.width = width;
    o.print = false;
    o.readOnly = true;
    o.enableEditingMode = false;
    o.enableSorting = false;
    o.enableColumnDrag = false;
    const QString text = tt(QString::fromUtf8(caption));
    o.formatter = [text](const LatticeCell &) { return QVariant(text); };
    return LatticeColumn::create(QString::fromUtf8(field), text, LatticeColumnType::text(), o);
}
} // namespace

GoodsClassListForm::GoodsClassListForm(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GoodsClassListForm"));
    auto *col = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    BaseListForm::addTitle(tools, kModuleId);
    m_controller = new FormGridController(this);
    BaseListForm::addExportPrint(tools, m_controller, tt(QString::fromUtf8(kClassListTitle)));
    BaseListForm::addAddButton(tools, QStringLiteral("classAdd"), [this] { addAtEnd(); });
    col->addLayout(tools);

    LatticeColumnOptions name;
    name.width = 400;
    name.readOnly = true;
    name.enableEditingMode = false;
    name.enableSorting = false;
    name.enableColumnDrag = false;
    // The grid and its cell widgets live inside the form.
    name.renderer = [this](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        auto *cell = new QWidget;
        auto *row = new QHBoxLayout(cell);
        row->setContentsMargins(4, 0, 4, 0);
        row->setSpacing(0);
        auto *space = new QLabel(c.row->value(QStringLiteral("space")).toString());
        space->setFont(textStyle(13).font());
        row->addWidget(space);
        const qint64 id = classListRowId(c.row);
        if (c.row->value(QStringLiteral("son_count")).toLongLong() > 0) {
            const bool open = c.row->value(QStringLiteral("expand")).toBool();
            ExIconButtonParams ap;
            ap.icon = open ? kExpandedIcon : kCollapsedIcon;
            ap.iconSize = open ? 20 : 16;
            ap.width = 25;
            ap.padding = EdgeInsets::all(0);
            ap.iconPadding = EdgeInsets::all(0);
            ap.onPressed = [this, id] { toggle(id); };
            auto *arrow = new ExIconButton(ap);
            arrow->setObjectName(QStringLiteral("classToggle"));
            row->addWidget(arrow);
        } else {
            row->addSpacing(25);
        }
        auto *label = new QLabel(c.row->value(QStringLiteral("name")).toString());
        label->setFont(textStyle(13).font());
        row->addWidget(label, 1);
        return cell;
    };
    FormGridParams gp;
    gp.columns = {LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("分类名称")), LatticeColumnType::text(), name),
                  classCommandColumn("column_add_brother", "插入同级", 120),
                  classCommandColumn("column_add_child", "插入下级", 140),
                  classCommandColumn("column_modify", "修改", 80),
                  classCommandColumn("column_delete", "删除", 80),
                  classCommandColumn("column_top", "置顶", 80)};
    gp.controller = m_controller;
    gp.pageSize = kPageSize;
    gp.saveConfigKey = QStringLiteral("goods_class_list_form");
    gp.actionColumns = {ActionColumn::number};
    BaseListForm::selectLook(gp);
    gp.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) { return loadPage(page, size); };
    gp.onCellTap = [this](const LatticeGridOnCellTapEvent &e) {
        if (e.cell && e.cell->column() && e.cell->row())
            cellTapped(e.cell->column()->field, classListRowId(e.cell->row()));
    };
    gp.onRowDoubleTap = [this](const LatticeRowPtr &row, int) {
        if (row)
            rowDoubleClicked(classListRowId(row.get()));
    };
    m_grid = new FormGrid(std::move(gp));
    col->addWidget(m_grid, 1);
}

GoodsClassListForm::~GoodsClassListForm() = default;

QCoro::Task<QList<nlohmann::ordered_json>> GoodsClassListForm::loadPage(int page, int pageSize) {
    const ScreenWork::Ticket self = work().alive();
    std::optional<QList<GoodsClassData>> top = co_await self(GoodsClassModel::loadItemList(0, page, pageSize));
    QList<nlohmann::ordered_json> maps;
    if (!top)
        co_return maps;
    const int from = page == 1 ? 0 : m_rows.size();
    if (page == 1)
        m_rows.setTop(std::move(*top));
    else
        m_rows.appendTop(std::move(*top));
    for (int i = from; i < m_rows.size(); ++i)
        maps << classListRowMap(m_rows.rows()[i]);
    co_return maps;
}

void GoodsClassListForm::syncGrid() {
    // Rows are made anew so that their cells (the arrow among them) show the new state.
    m_controller->deleteRow(m_controller->rows());
    QList<nlohmann::ordered_json> maps;
    for (const GoodsClassData &c : m_rows.rows())
        maps << classListRowMap(c);
    m_controller->insertRows(maps, 0);
}

void GoodsClassListForm::cellTapped(const QString &field, qint64 classId) {
    if (field == QLatin1String("column_modify"))
        rename(classId);
    else if (field == QLatin1String("column_delete"))
        remove(classId);
    else if (field == QLatin1String("column_top"))
        pin(classId);
    else if (field == QLatin1String("column_add_brother"))
        addBeside(classId);
    else if (field == QLatin1String("column_add_child"))
        addUnder(classId);
}

void GoodsClassListForm::rowDoubleClicked(qint64 classId) {
    const int at = m_rows.indexOf(classId);
    if (at < 0)
        return;
    if (m_rows.rows()[at].sonCount < 1)
        rename(classId);
    else
        toggle(classId);
}

QCoro::Task<void> GoodsClassListForm::toggle(qint64 classId) {
    const ScreenWork::Ticket self = work().alive();
    const int at = m_rows.indexOf(classId);
    if (at < 0)
        co_return;
    if (co_await self(m_rows.toggle(at)))
        syncGrid();
}

QCoro::Task<void> GoodsClassListForm::addByDialog(std::optional<qint64> anchorId, bool child) {
    // One name dialog at a time: a second press while it is open (or its write out) does nothing.
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    // Named, not a temporary of the co_await (GCC 12 destroys those captures twice).
    std::function<void()> onAdded = [self, this] {
        if (self)
            this->syncGrid();
    };
    co_await m_rows.addByDialog(anchorId, child, std::move(onAdded));
}

QCoro::Task<void> GoodsClassListForm::addBeside(qint64 classId) { co_await addByDialog(classId, false); }

QCoro::Task<void> GoodsClassListForm::addUnder(qint64 classId) { co_await addByDialog(classId, true); }

QCoro::Task<void> GoodsClassListForm::addAtEnd() {
    // On an empty grid the class goes to the top level.
    std::optional<qint64> anchor;
    if (m_rows.size() > 0)
        anchor = m_rows.rows().last().id;
    co_await addByDialog(anchor, false);
}

QCoro::Task<void> GoodsClassListForm::rename(qint64 classId) {
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    const int at = m_rows.indexOf(classId);
    if (at < 0)
        co_return;
    if ((co_await busy(m_rows.rename(at))).yes()) {
        syncGrid();
        m_grid->setFocus();
    }
}

QCoro::Task<void> GoodsClassListForm::remove(qint64 classId) {
    // A second press while this one runs (its question open or its request out) does nothing.
    auto busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const int at = m_rows.indexOf(classId);
    if (at < 0)
        co_return;
    const std::optional<ClassDeleteOutcome> outcome = co_await self(m_rows.remove(at));
    if (!outcome)
        co_return;
    if (*outcome == ClassDeleteOutcome::Deleted)
        co_await m_controller->buildGridData(true);
    else if (*outcome == ClassDeleteOutcome::RenameOffered)
        co_await rename(classId);
}

QCoro::Task<void> GoodsClassListForm::pin(qint64 classId) {
    const ScreenWork::Ticket self = work().alive();
    const int at = m_rows.indexOf(classId);
    if (at < 0)
        co_return;
    const GoodsClassData row = m_rows.rows()[at];
    // The list is loaded again however the service answered.
    const ScreenWork::Answer<bool> pinned = co_await self(GoodsClassModel::topClass(row.id.value_or(0), row.parId.value_or(0)));
    if (pinned.held())
        co_await m_controller->buildGridData(true);
}

#include "moc_goods_class_list_form.cpp"
