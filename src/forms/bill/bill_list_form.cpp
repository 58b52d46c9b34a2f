#include "forms/bill/bill_list_form.h"

#include "entity/bill/bill_type.h"
#include "nav/bill_pages.h"
#include "widgets/list/context_menu_entry.h"
#include "nav/form_routes.h"
#include "forms/report/report_grid_tools.h"
#include "json/json_value.h"
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/list/context_menu.h"
#include "widgets/list/super_selector.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using BlfJson = nlohmann::ordered_json;

constexpr qint64 kBillCentreVideoModule = 607;

qint64 blfRowInt(const LatticeRow *row, const char *field) {
    if (!row)
        return 0;
    bool ok = false;
    const qint64 v = row->value(QString::fromLatin1(field)).toLongLong(&ok);
    return ok ? v : 0;
}
// The row's bill type ("type_id"): an unknown number is kept.
BillType blfRowType(const LatticeRow *row) { return billTypeKept(blfRowInt(row, "type_id")); }

BlfJson blfVariantJson(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return BlfJson();
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (ok && v.typeId() != QMetaType::Double)
        return BlfJson(i);
    const double d = v.toDouble(&ok);
    return ok ? BlfJson(d) : BlfJson();
}

LatticeColumnTypePtr blfNumber(std::optional<int> decimals) {
    LatticeColumnType::DoubleOptions o;
    o.decimalPoint = decimals.value_or(2);
    o.emptyZero = true;
    o.negative = true;
    return LatticeColumnType::doubleType(o);
}

// A column whose text is derived from its row.
LatticeColumnPtr blfDerivedColumn(const QString &key, const QString &title, double width,
                                  std::function<QString(const LatticeRow *)> text) {
    LatticeColumnOptions o{.width = width};
    o.formatter = [text](const LatticeCell &cell) -> QVariant { return text(cell.row()); };
    o.renderer = [text](const LatticeRenderContext &c) -> QWidget * {
        QLabel *label = plainLabel(text(c.row), textStyle(13));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    return LatticeColumn::create(key, title, LatticeColumnType::text(), o);
}

BlfJson blfBillMap(const BillListData &bill) {
    if (auto json = BillListDataToJson(bill))
        return *json;
    BlfJson out = BlfJson::object();
    if (bill.id)
        out["id"] = *bill.id;
    if (bill.typeId)
        out["type_id"] = billTypeNumber(*bill.typeId);
    return out;
}

std::vector<LatticeColumnPtr> blfColumns() {
    const FirmFormat &f = firmFormat();
    std::vector<LatticeColumnPtr> cols;
    const auto text = [&cols](const char *key, const char *title, double width) {
        cols.push_back(LatticeColumn::create(QString::fromLatin1(key), tt(title), LatticeColumnType::text(), {.width = width}));
    };
    const auto number = [&cols](const char *key, const char *title, std::optional<int> decimals, bool hidden = false) {
        auto c = LatticeColumn::create(QString::fromLatin1(key), tt(title), blfNumber(decimals), {.width = 80});
        c->showTotal = true;
        c->hide = hidden;
        cols.push_back(c);
    };
    // The type's icon and name; the export takes the configured name.
    {
        LatticeColumnOptions o{.width = 110};
        o.formatter = [](const LatticeCell &cell) -> QVariant {
            bool ok = false;
            const qint64 id = cell.value().toLongLong(&ok);
            const BillConfigData *config = ok ? Firm::billConfigList.find(id) : nullptr;
            return config ? config->typeName.value_or(QString()) : QString();
        };
        o.renderer = [](const LatticeRenderContext &c) -> QWidget * {
            BillTypeIconParams p;
            p.typeId = blfRowType(c.row);
            p.showName = true;
            p.iconWidth = 19;
            p.fontSize = 13;
            return new BillTypeIcon(p);
        };
        cols.push_back(LatticeColumn::create(QStringLiteral("type_id"), tt("类型"), LatticeColumnType::text(), o));
    }
    text("code", "编号", 136);
    cols.push_back(LatticeColumn::create(QStringLiteral("date"), tt("业务日期"), LatticeColumnType::date(), {.width = 100}));
    {
        const auto statusText = [](const LatticeRow *r) {
            return BS::getText(blfRowType(r), blfRowInt(r, "source"), blfRowInt(r, "status"));
        };
        LatticeColumnOptions o{.width = 70};
        o.formatter = [statusText](const LatticeCell &cell) -> QVariant { return statusText(cell.row()); };
        o.renderer = [statusText](const LatticeRenderContext &c) -> QWidget * {
            const QColor colour = BS::stateColor(blfRowInt(c.row, "status"), blfRowInt(c.row, "source"), WidgetTheme::primary());
            QLabel *label = plainLabel(statusText(c.row), textStyle(13, colour, true));
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            return label;
        };
        cols.push_back(LatticeColumn::create(QStringLiteral("status"), tt("业务状态"), LatticeColumnType::text(), o));
    }
    cols.push_back(blfDerivedColumn(QStringLiteral("settle"), tt("结算状态"), 65, [](const LatticeRow *r) {
        return billcentre::settleText(r ? blfVariantJson(r->value(QStringLiteral("settle"))) : BlfJson());
    }));
    text("tp_name", "往来单位", 160);
    text("whse_name", "仓库", 100);
    text("owner_name", "业务员", 80);
    number("qty", "数量", f.decimalQty);
    number("total", "金额", f.decimalTotal);
    number("round", "优惠", f.decimalTotal);
    // Only sales, purchases and their returns have a discounted and a final total.
    {
        auto cartColumn = [&f](const char *key, const char *title) {
            LatticeColumnOptions o{.width = 80};
            const QString field = QString::fromLatin1(key);
            o.formatter = [field](const LatticeCell &cell) -> QVariant {
                return billcentre::showsCartTotals(blfRowType(cell.row())) ? cell.value() : QVariant(0.0);
            };
            auto c = LatticeColumn::create(field, tt(title), blfNumber(f.decimalTotal), o);
            c->showTotal = true;
            return c;
        };
        cols.push_back(cartColumn("cart_total", "折后金额"));
        number("expenses_money", "费用", f.decimalTotal);
        cols.push_back(cartColumn("final_total", "成交金额"));
    }
    number("cash_money", "收付款", f.decimalTotal);
    number("order_money", "订金", f.decimalTotal, true);
    cols.push_back(blfDerivedColumn(QStringLiteral("invoice"), tt("开票状态"), 80, [](const LatticeRow *r) {
        return billcentre::invoiceText(r ? blfVariantJson(r->value(QStringLiteral("invoice"))) : BlfJson());
    }));
    text("shop_name", "机构", 120);
    text("whse_ex_name", "扩展仓库", 120);
    text("comment", "备注", 120);
    text("summary", "摘要", 180);
    text("maker_name", "制单人", 80);
    text("courier_code", "快递单号", 100);
    text("delivery_name", "物流公司", 80);
    cols.push_back(blfDerivedColumn(QStringLiteral("source"), tt("来源"), 80, [](const LatticeRow *r) {
        return billcentre::sourceText(r ? blfVariantJson(r->value(QStringLiteral("source"))) : BlfJson());
    }));
    cols.push_back(
        LatticeColumn::create(QStringLiteral("create_time"), tt("创建时间"), LatticeColumnType::dateTime(), {.width = 130}));
    text("account_name", "下单人", 80);
    cols.push_back(
        LatticeColumn::create(QStringLiteral("account_time"), tt("下单时间"), LatticeColumnType::dateTime(), {.width = 140}));
    text("send_name", "发货人", 80);
    cols.push_back(
        LatticeColumn::create(QStringLiteral("send_time"), tt("发货时间"), LatticeColumnType::dateTime(), {.width = 140}));
    // Every column is sorted by the service, never here.
    for (const auto &c : cols)
        c->trueSort = true;
    return cols;
}

QLabel *blfMenuEntry(const QString &text, std::function<void()> action) {
    auto *entry = new ContextMenuEntry(text, std::move(action), std::nullopt, Qt::AllButtons);
    entry->setObjectName(QStringLiteral("billListMenu_") + text);
    return entry;
}
} // namespace

BillListForm::BillListForm(billcentre::Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_model(new BillListModel(this)) {
    setObjectName(QStringLiteral("BillListForm"));
    m_filterKey = billcentre::filterKey(m_inputs);
    m_titleSuffix = billcentre::titleSuffix(m_inputs);
    if (m_inputs.filter) {
        m_model->drawerData = std::make_shared<BillListDrawerData>(*m_inputs.filter);
    } else if (const auto stored = SpUtil::getObject(m_filterKey)) {
        if (auto filter = BillListDrawerData::fromJson(*stored))
            m_model->drawerData = std::make_shared<BillListDrawerData>(std::move(*filter));
    }
    m_gridCtrl = new FormGridController(this);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(buildHead());
    buildGrid();
    root->addWidget(m_grid, 1);
}

// The grid goes first: while it is torn down it may still ask the sums, which read this form.
BillListForm::~BillListForm() { delete m_grid; }

QWidget *BillListForm::fromRoute(const Json &arguments) {
    const auto inputs = billcentre::inputsFromArgs(arguments);
    return inputs ? new BillListForm(*inputs) : nullptr;
}

QString BillListForm::titleText() const {
    QString t = tt("单据中心") + QStringLiteral(" ");
    if (!m_titleSuffix.isEmpty())
        t += QStringLiteral(" - ") + m_titleSuffix;
    return t;
}

QWidget *BillListForm::buildHead() {
    auto *head = new QWidget(this);
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    // The module's icon, the title and the help video; the form's own hint under them.
    ModuleTitleBarParams tp;
    tp.moduleId = kBillCentreVideoModule;
    tp.title = titleText();
    auto *titleBar = new ModuleTitleBar(tp, head);
    titleBar->titleLabel()->setObjectName(QStringLiteral("billListTitle"));
    const QString tips = tt("用于管理你所有的业务单据，双击或enter打开单据，鼠标拖拽滚动或触摸滑动，右键更多功能...");
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(titleBar);
    if (QLabel *own = titleBar->tipLabel())
        own->setText(tips);
    else
        titles->addWidget(plainLabel(tips, textStyle(10, WidgetTheme::grey()), QStringLiteral("billListTips")));
    row->addLayout(titles, 1);

    const ScreenWork::Ticket self = work().alive();
    SearchEditorParams sp;
    sp.hint = tt("输入单号，备注，客户等查找");
    sp.width = 220;
    sp.onSearch = [self, this](const QString &text) {
        if (self)
            this->search(text);
    };
    m_search = new SearchEditor(sp, head);
    m_search->setObjectName(QStringLiteral("billListSearch"));
    row->addWidget(m_search);

    auto *detail = new QPushButton(tt("按明细找"), head);
    detail->setObjectName(QStringLiteral("billListDetailSearch"));
    connect(detail, &QPushButton::clicked, this, [self, this] {
        if (self)
            this->openDetailSearch();
    });
    row->addWidget(detail);

    ExIconButton *filter = filterButton([self, this] {
        if (self)
            this->openFilter();
    });
    filter->setObjectName(QStringLiteral("billListFilter"));
    row->addWidget(filter);

    const ExportPrintButtons tools = addExportAndPrint(row, m_gridCtrl, tt("单据列表"));
    tools.exportButton->setObjectName(QStringLiteral("billListExport"));
    tools.print->setObjectName(QStringLiteral("billListPrint"));

    if (billcentre::showsAdd(m_inputs)) {
        auto *add = new QPushButton(tt("新增"), head);
        add->setObjectName(QStringLiteral("billListAdd"));
        connect(add, &QPushButton::clicked, this, [self, this] {
            if (self)
                this->addBill();
        });
        m_add = add;
        row->addWidget(add);
    }
    return head;
}

void BillListForm::buildGrid() {
    const ScreenWork::Ticket self = work().alive();
    FormGridParams gp;
    gp.columns = blfColumns();
    gp.controller = m_gridCtrl;
    gp.saveConfigKey = billcentre::kGridKey;
    gp.pageSize = billcentre::kPageSize;
    gp.mode = LatticeGridMode::select;
    gp.actionColumns = {ActionColumn::number, ActionColumn::modify, ActionColumn::del, ActionColumn::check};
    gp.showSumFooter = true;
    LatticeTextStyle cellText;
    cellText.font.setPointSizeF(textPoints(13));
    gp.cellTextStyle = cellText;
    gp.loadGridData = [self, this](int page, int size, std::optional<QString> field,
                             std::optional<bool> asc) -> QCoro::Task<QList<BlfJson>> {
        if (!self)
            co_return QList<BlfJson>{};
        co_return co_await this->loadPage(page, size, std::move(field), asc);
    };
    gp.beforeReload = [self, this]() -> QCoro::Task<void> {
        if (self)
            this->emptyLoaded();
        co_return;
    };
    gp.afterReload = [self, this] {
        if (self)
            this->fetchSums();
    };
    // The list has a current row from its first rows on, so that Enter opens a bill; the
    // keyboard comes to it unless the user is already in the form (typing a search).
    gp.onRowsLoaded = [self, this](const std::vector<LatticeRowPtr> &rows) {
        LatticeGridStateManager *state = self ? this->m_gridCtrl->stateManager() : nullptr;
        if (!state || state->currentCell() || rows.empty())
            return;
        LatticeCell *cell = nullptr;
        for (const LatticeColumnPtr &c : state->columns())
            if (c && !c->sys && !c->hide && (cell = rows.front()->cell(c->field)))
                break;
        if (!cell)
            return;
        state->setCurrentCell(cell, state->rowIdxByKey(rows.front()->key()));
        if (!this->isAncestorOf(QApplication::focusWidget()))
            state->requestFocus(state->gridFocusNode());
    };
    gp.onColumnTotalCallback = [self, this](const LatticeColumn &c) { return self ? this->columnTotal(c.field) : 0.0; };
    gp.onOpenRow = [self, this](const LatticeRowPtr &row, int, LatticeColumn *column) {
        if (self && row && (!column || !column->sys))
            this->openRow(row);
    };
    gp.onModifyRow = [self, this](const LatticeRowPtr &row, int) {
        if (self && row)
            this->openRow(row);
    };
    gp.onDeleteRow = [self, this](const LatticeRowPtr &row) {
        if (self && row)
            this->deleteOne(row);
    };
    gp.onRowChecked = [self, this](const LatticeGridOnRowCheckedEvent &e) {
        if (!self)
            return;
        const bool on = e.isChecked.value_or(false);
        if (e.isAll || !e.row) {
            this->m_model->setSelect(std::nullopt, on);
            // The header box ticks the rows shown: the batch actions name them, never every
            // bill of the query that was not loaded.
            this->m_model->selectAll = false;
            return;
        }
        const int index = this->loadedIndex(blfRowInt(e.row.get(), "id"));
        if (index >= 0)
            this->m_model->setSelect(index, on);
    };
    gp.onKeyPressed = [self, this](const LatticeKeyManagerEvent &e) -> QCoro::Task<bool> {
        if (!self || e.kind != LatticeKeyManagerEvent::Kind::down)
            co_return true;
        const bool menuKey = e.key == Qt::Key_Menu || (e.key == Qt::Key_F10 && (e.modifiers & Qt::ShiftModifier));
        if (menuKey) {
            this->openRowMenu();
            co_return false;
        }
        // Enter opens the current row's bill, as a double click does (not from a built-in column).
        if ((e.key == Qt::Key_Return || e.key == Qt::Key_Enter) && !(e.modifiers & ~Qt::KeypadModifier)) {
            LatticeGridStateManager *state = this->m_gridCtrl->stateManager();
            LatticeCell *cell = state ? state->currentCell() : nullptr;
            if (LatticeRowPtr row = state ? state->currentRow() : nullptr; row && cell && cell->column() &&
                                                                             !cell->column()->sys)
                this->openRow(row);
            co_return false;
        }
        co_return true;
    };
    gp.rightMenuBuilder = [self, this](const LatticeRowPtr &row) -> QList<QWidget *> {
        return self ? this->rowMenu(row) : QList<QWidget *>{};
    };
    m_grid = new FormGrid(std::move(gp), this);
    m_grid->setObjectName(QStringLiteral("billListGrid"));
}

void BillListForm::emptyLoaded() {
    m_model->setSelect(std::nullopt, false);
    m_model->billList.clear();
    m_model->selectCount = 0;
}

QCoro::Task<QList<BillListForm::Json>> BillListForm::loadPage(int page, int size, std::optional<QString> field,
                                                              std::optional<bool> asc) {
    const ScreenWork::Ticket self = work().alive();
    // Every first page replaces the rows shown, a header sort too: the loaded bills and their
    // selection must be those of the grid, or select-all and the batch actions act on others.
    if (page == 1)
        emptyLoaded();
    BillListModel::PageArgs args;
    args.typeIdList = m_inputs.typeList;
    args.status = m_inputs.status;
    args.source = m_inputs.source;
    args.settle = m_inputs.settle;
    args.gridSortField = field;
    args.gridSortAsc = asc;
    const std::optional<QList<BillListData>> bills = co_await self(m_model->loadBillListPage(page, size, args));
    if (!bills)
        co_return QList<Json>{};
    if (page == 1)
        emptyLoaded();
    m_model->billList.append(*bills);
    QList<Json> maps;
    maps.reserve(bills->size());
    for (const BillListData &b : *bills)
        maps << blfBillMap(b);
    co_return maps;
}

QCoro::Task<void> BillListForm::fetchSums() {
    const ScreenWork::Ticket self = work().alive();
    std::function<QCoro::Task<Json>()> load = [self, this]() -> QCoro::Task<Json> {
        if (!self)
            co_return Json::object();
        co_return co_await this->m_model->loadBillListPageSum(this->m_inputs.settle, this->m_inputs.source,
                                                              this->m_inputs.status);
    };
    std::function<void(const Json &)> apply = [self, this](const Json &sums) {
        if (!self)
            return;
        this->m_sums = sums.is_object() ? sums : Json::object();
        this->m_model->setSelect(std::nullopt, false);
        if (LatticeGridStateManager *state = this->m_gridCtrl->stateManager()) {
            state->notifyListeners();
        }
    };
    co_await m_gridCtrl->loadSums(std::move(load), std::move(apply));
}

double BillListForm::columnTotal(const QString &field) const {
    const auto it = m_sums.find(field.toStdString());
    if (it == m_sums.end())
        return 0;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>()).toDouble();
    return 0;
}

QCoro::Task<void> BillListForm::reload() { co_await m_gridCtrl->buildGridData(true); }

QCoro::Task<void> BillListForm::search(QString text) {
    if (text == QLatin1String(" "))
        co_return;
    m_model->q = text;
    co_await reload();
}

QCoro::Task<void> BillListForm::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> changed = co_await self(BillPages::factory().openBillListFilter(m_model, m_filterKey));
    if (changed.yes())
        co_await this->reload();
}

int BillListForm::loadedIndex(qint64 billId) const {
    for (int i = 0; i < m_model->billList.size(); ++i)
        if (m_model->billList.at(i).id == billId)
            return i;
    return -1;
}

QList<BillListForm::Json> BillListForm::gridMaps() const {
    QList<Json> maps;
    for (const LatticeRowPtr &r : m_gridCtrl->rows())
        maps << gridRowMap(*r);
    return maps;
}

void BillListForm::openRow(const LatticeRowPtr &row) {
    const BillType type = blfRowType(row.get());
    const qint64 id = blfRowInt(row.get(), "id");
    if (type == BillType::Opening || !id)
        return;
    const ScreenWork::Ticket self = work().alive();
    BillFormOptions o;
    o.billId = id;
    o.nextBillList = billcentre::nextBillList(gridMaps());
    std::weak_ptr<LatticeRow> weakRow = row;
    o.onSavedBill = [self, this, weakRow, id](std::optional<qint64> result) {
        if (self)
            this->_refreshBillRow(weakRow.lock(), result, id);
    };
    FormRoutes::goBillForm(type, std::move(o));
}

QCoro::Task<void> BillListForm::_refreshBillRow(LatticeRowPtr row, std::optional<qint64> result, qint64 billId) {
    if (!row || !result)
        co_return;
    if (*result == 2) {
        removeBill(billId);
        m_gridCtrl->deleteRow({row});
        co_return;
    }
    if (*result != 0 && *result != 1)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    BillListModel::PageArgs args;
    args.billId = billId;
    args.typeIdList = m_inputs.typeList;
    args.status = m_inputs.status;
    args.source = m_inputs.source;
    args.settle = m_inputs.settle;
    const std::optional<QList<BillListData>> found = co_await self(m_model->loadBillListPage(1, 1, args));
    if (!found || found->isEmpty())
        co_return;
    const int index = loadedIndex(billId);
    if (index >= 0) {
        const bool selected = m_model->billList.at(index).isSelected.value_or(false);
        m_model->billList[index] = found->first();
        m_model->billList[index].isSelected = selected;
    }
    // Still in the grid?
    for (const LatticeRowPtr &r : m_gridCtrl->rows())
        if (r == row) {
            m_gridCtrl->updateRow(blfBillMap(found->first()), row);
            break;
        }
}

void BillListForm::removeBill(qint64 billId) {
    const int index = loadedIndex(billId);
    if (index < 0)
        return;
    m_model->billList.removeAt(index);
    m_model->selectCount = int(m_model->selectedIds().size());
}

QCoro::Task<void> BillListForm::deleteOne(LatticeRowPtr row) {
    // A second press while this one runs (its question open or its request out) does nothing.
    auto busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const Json bill = gridRowMap(*row);
    const qint64 id = jsonInt(bill, "id").value_or(0);
    const ScreenWork::Ticket self = work().alive();
    if (jsonInt(bill, "status").value_or(0) != 0) {
        TipsRequest tips;
        tips.title = tt("警告");
        tips.content = billcentre::deleteRefusedText(bill);
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    ConfirmRequest confirm;
    confirm.content = billcentre::deleteConfirmText(bill);
    if (const auto go = co_await self(DialogHooks::showConfirm(confirm)); !go.yes())
        co_return;
    const ScreenWork::Answer<bool> deleted = co_await self(BillListModel::deleteBill(id));
    if (!deleted.yes())
        co_return;
    removeBill(id);
    // Only the row goes: the other rows keep their numbers.
    if (LatticeGridStateManager *state = m_gridCtrl->stateManager())
        state->removeRows({row});
}

QCoro::Task<void> BillListForm::batchDelete() {
    QList<BillListData> chosen;
    for (const BillListData &b : std::as_const(m_model->billList))
        if (b.isSelected.value_or(false))
            chosen << b;
    if (chosen.isEmpty())
        co_return;
    // One batch at a time: a second press while the question or the requests run does nothing.
    const ScreenWork::Busy busy = work().once(slot::batch);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    ConfirmRequest confirm;
    confirm.content = ttArgs(QStringLiteral("选择了%s张单据，确认删除吗？"), {QString::number(chosen.size())});
    if (const auto go = co_await self(DialogHooks::showConfirm(confirm)); !go.yes())
        co_return;
    for (const BillListData &b : std::as_const(chosen)) {
        const Json bill = blfBillMap(b);
        if (b.status.value_or(0) != 0) {
            TipsRequest tips;
            tips.title = tt("提示");
            tips.content = billcentre::batchRefusedText(bill);
            if (!co_await self(DialogHooks::showTips(tips)))
                co_return;
            continue;
        }
        const qint64 id = b.id.value_or(0);
        const ScreenWork::Answer<bool> deleted = co_await self(BillListModel::deleteBill(id));
        if (!deleted.held())
            co_return;
        if (!deleted.answer())
            continue;
        removeBill(id);
        for (const LatticeRowPtr &r : m_gridCtrl->rows())
            if (blfRowInt(r.get(), "id") == id) {
                m_gridCtrl->deleteRow({r});
                break;
            }
    }
    clearSelection();
}

QCoro::Task<void> BillListForm::batchProcess(qint64 mode) {
    const ScreenWork::Busy busy = work().once(slot::batch);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const QString action = mode == 2 ? tt("批量发货") : tt("批量下单");
    ConfirmRequest confirm;
    confirm.content = ttArgs(QStringLiteral("你选择了%s张单据，确认进行【%s】吗?"),
                             {QString::number(m_model->selectedIds().size()), action});
    if (const auto go = co_await self(DialogHooks::showConfirm(confirm)); !go.yes())
        co_return;
    // The query of the list shown (the sums or a refreshed row may have asked another last).
    m_model->_buildBillListParams({.settle = m_inputs.settle,
                                   .source = m_inputs.source,
                                   .status = m_inputs.status,
                                   .typeIdList = m_inputs.typeList});
    const std::optional<QList<qint64>> done = co_await self(m_model->batchProcessBill(mode));
    // A refusal leaves the rows and their selection as they were.
    if (done && !done->isEmpty())
        co_await this->reload();
}

QCoro::Task<void> BillListForm::batchMerge() {
    // A second merge while one runs would make a second merged bill.
    const ScreenWork::Busy busy = work().once(slot::batch);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QList<qint64> types;
    for (const BillListData &b : std::as_const(m_model->billList))
        if (b.isSelected.value_or(false))
            types << billTypeNumber(b.typeId.value_or(BillType::Opening));
    const std::optional<qint64> target = co_await self(BillPages::factory().openBatchMerge(types));
    if (!target)
        co_return;
    m_model->_buildBillListParams({.settle = m_inputs.settle,
                                   .source = m_inputs.source,
                                   .status = m_inputs.status,
                                   .typeIdList = m_inputs.typeList});
    const int before = m_model->selectCount;
    // The model ends the selection only when the service made the bill.
    if (co_await self(m_model->batchMergeBill(m_model->selectedIds(), *target)) &&
        (m_model->selectCount == 0 && before != 0))
        co_await this->reload();
}

QCoro::Task<void> BillListForm::shareRow(LatticeRowPtr row) {
    const qint64 id = blfRowInt(row.get(), "id");
    const qint64 tp = blfRowInt(row.get(), "tp_id");
    co_await BillListModel::shareBill(id, tp ? std::optional<qint64>(tp) : std::nullopt,
                                      Firm::billTypeName(blfRowInt(row.get(), "type_id")));
}

void BillListForm::clearSelection() {
    m_gridCtrl->clearSelected();
    m_model->setSelect(std::nullopt, false);
    if (LatticeGridStateManager *state = m_gridCtrl->stateManager()) {
        state->clearCurrentCell(false);
        state->notifyListeners();
    }
}

QList<QWidget *> BillListForm::rowMenu(const LatticeRowPtr &row) {
    QList<QWidget *> out;
    if (!row)
        return out;
    const ScreenWork::Ticket self = work().alive();
    std::weak_ptr<LatticeRow> weakRow = row;
    for (const QString &entry : billcentre::menuEntries(blfRowType(row.get()))) {
        std::function<void()> action;
        if (entry == tt("批量下单"))
            action = [self, this] { if (self) this->batchProcess(1); };
        else if (entry == tt("批量发货"))
            action = [self, this] { if (self) this->batchProcess(2); };
        else if (entry == tt("合并复制转换"))
            action = [self, this] { if (self) this->batchMerge(); };
        else if (entry == tt("删除草稿"))
            action = [self, this] { if (self) this->batchDelete(); };
        else if (entry == tt("单据分享"))
            action = [self, this, weakRow] {
                if (self)
                    if (LatticeRowPtr r = weakRow.lock())
                        this->shareRow(r);
            };
        else
            action = [self, this] { if (self) this->clearSelection(); };
        out << blfMenuEntry(entry, std::move(action));
    }
    return out;
}

void BillListForm::openRowMenu() {
    LatticeGridStateManager *state = m_gridCtrl->stateManager();
    if (!state || !state->currentRow() || !m_grid)
        return;
    LatticeGridOnRowSecondaryTapEvent e;
    e.row = state->currentRow();
    e.cell = state->currentCell();
    e.offset = m_grid->mapToGlobal(QPoint(m_grid->width() / 3, std::min(m_grid->height() / 2, 120)));
    m_gridCtrl->onRightClickGrid(e);
}

QCoro::Task<void> BillListForm::addBill() {
    if (!m_inputs.typeList || m_inputs.typeList->size() != 1)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    BillType type = billTypeKept(m_inputs.typeList->first());
    if (type == BillType::Opening) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("billListNewType"));
        auto *box = new QVBoxLayout(page);
        box->addWidget(plainLabel(tt("选择新增的单据类型"), textStyle(15, QColor(), true)));
        auto *buttons = new QGridLayout;
        int i = 0;
        for (qint64 t : billcentre::newBillTypes()) {
            auto *b = new QPushButton(Firm::billTypeName(t), page);
            b->setFixedSize(100, 40);
            b->setObjectName(QStringLiteral("billListNewType_%1").arg(t));
            QObject::connect(b, &QPushButton::clicked, page, [t] { Routes::inst().back(QVariant(t)); });
            buttons->addWidget(b, i / 5, i % 5);
            ++i;
        }
        box->addLayout(buttons);
        ToOptions o;
        o.width = 610;
        o.height = 260;
        o.barrierDismissible = true;
        const ScreenWork::Answer<QVariant> chosen = co_await self(Routes::inst().to(page, o));
        if (!chosen.held())
            co_return;
        bool ok = false;
        type = billTypeKept(chosen.answer().toLongLong(&ok));
        if (!chosen.answer().isValid() || !ok || !isKnownBillType(type) || type == BillType::Opening)
            co_return;
    }
    BillFormOptions o;
    o.nextBillList = billcentre::nextBillList(gridMaps());
    o.onSavedBill = [self, this](std::optional<qint64>) {
        if (self)
            this->reload();
    };
    FormRoutes::goBillForm(type, std::move(o));
}

QWidget *BillListForm::buildSearchItem(const Json &record, const QString &searchText) {
    const Json bill = record.is_object() && record.contains("bill") ? record["bill"] : Json::object();
    auto *item = new QWidget;
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(6, 4, 6, 4);
    BillTypeIconParams ip;
    ip.typeId = jsonBillType(bill, "type_id").value_or(BillType::Opening);
    ip.iconWidth = 18;
    row->addWidget(new BillTypeIcon(ip));
    auto *texts = new QVBoxLayout;
    SuperRichTextParams info;
    info.style = textStyle(12, WidgetTheme::grey());
    info.maxLines = 3;
    info.overflow = TextOverflow::ellipsis;
    auto *infoText = new SuperRichText({}, jsonString(record, "bill_info"), info);
    infoText->setObjectName(QStringLiteral("billSearchInfo"));
    texts->addWidget(infoText);
    SuperRichTextParams hit;
    hit.style = textStyle(13, QColor(), true);
    hit.maxLines = 1;
    hit.softWrap = false;
    auto *hitText = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, QColor::fromRgba(0xFFEEA300), true))},
                                      billcentre::markOccurrences(jsonString(record, "search_str"), searchText), hit);
    hitText->setObjectName(QStringLiteral("billSearchHit"));
    texts->addWidget(hitText);
    row->addLayout(texts, 1);
    const qint64 status = jsonInt(bill, "status").value_or(0);
    const qint64 source = jsonInt(bill, "source").value_or(0);
    const bool dark = WidgetTheme::isDark();
    QColor primary = WidgetTheme::primary();
    if (dark) {
        primary = WidgetTheme::deepPrimary();
        primary.setAlphaF(0.5f);
    }
    const billcentre::LabelColors colours = billcentre::statusLabelColors(status, source, primary, dark);
    LabelCardParams lp;
    lp.text = BS::getText(jsonBillType(bill, "type_id").value_or(BillType::Opening), source, status);
    lp.fontSize = 12;
    lp.padding = EdgeInsets::symmetric(6, 2);
    lp.bkColor = colours.background;
    lp.color = colours.text.value_or(WidgetTheme::text());
    lp.borderColor = colours.border;
    auto *label = new LabelCard(lp);
    label->setObjectName(QStringLiteral("billSearchStatus"));
    row->addWidget(label);
    return item;
}

QCoro::Task<void> BillListForm::openDetailSearch() {
    SuperSelectorParams p;
    p.apiPath = QStringLiteral("bill/search_list");
    p.pageSize = billcentre::kSearchPageSize;
    p.recentKey = billcentre::kSearchKey;
    p.recentCount = billcentre::kSearchRecent;
    p.idKey = QStringLiteral("bill");
    p.autoLoad = false;
    p.multiSelect = false;
    p.itemBuilder = [](QWidget *, const Json &record, const QString &text) { return buildSearchItem(record, text); };
    p.onSelected = [](const Json &record, const QList<Json> &rows) {
        const Json bill = record.is_object() && record.contains("bill") ? record["bill"] : Json::object();
        const auto type = jsonBillType(bill, "type_id");
        const auto id = jsonInt(bill, "id");
        Routes::inst().back();
        if (!type || !id)
            return;
        QList<Json> bills;
        for (const Json &r : rows)
            if (r.is_object() && r.contains("bill"))
                bills << r["bill"];
        BillFormOptions o;
        o.billId = *id;
        o.nextBillList = billcentre::nextBillList(bills);
        FormRoutes::goBillForm(*type, std::move(o));
    };
    auto *selector = new SuperSelector(std::move(p));
    selector->setObjectName(QStringLiteral("billListDetailSelector"));
    co_await Routes::inst().to(selector);
}

#include "moc_bill_list_form.cpp"
