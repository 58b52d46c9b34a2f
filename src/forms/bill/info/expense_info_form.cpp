#include "forms/bill/info/expense_info_form.h"

#include "entity/bill/bill_type.h"
#include "nav/bill_pages.h"
#include "forms/bill/info/editor_buttons.h"
#include "forms/bill/common/money_form_parts.h"
#include "model/bill/bill_money_rules.h"
#include "model/config/firm.h"
#include "model/config/subject_model.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/pub_value.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace expense_info_form {
constexpr int kClearIcon = 0xE700;
constexpr int kCloseIcon = 0xE7BA;
constexpr int kFillIcon = 0xE61A;
constexpr int kEmptyFillIcon = 0xE638;
constexpr QRgb kUnfilledGrey = 0xFFA5A5A5;
const QString kReductionCode = QStringLiteral("640300");
constexpr int kGridHeight = 280;

bool purchaseSide(BillType t) { return billTypeIn(t, {BillType::Payment, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}); }
bool salesSide(BillType t) { return billTypeIn(t, {BillType::Receipt, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder}); }

// A deep copy: the editor's payments must not reach the bill before "保存".
BillSubject copyGroup(const BillSubject &from)
{
    BillSubject copy(from.bm);
    copy.parCode = from.parCode;
    for (const BillSubject::Item &item : from.itemList)
        copy.itemList << std::make_shared<SubjectItem>(*item);
    copy.refreshMoney();
    return copy;
}

// A cell drawn anew, its row emptied first, on every change of the form's lines.
QWidget *linesCell(ExpensesInfoForm *form, ScreenWork::Ticket self, std::function<void(QWidget *host, QHBoxLayout *row)> draw)
{
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    auto redraw = [self, host, row, draw = std::move(draw)] {
        if (!self)
            return;
        while (QLayoutItem *item = row->takeAt(0)) {
            if (item->widget())
                item->widget()->deleteLater();
            delete item;
        }
        draw(host, row);
    };
    redraw();
    QObject::connect(form, &ExpensesInfoForm::linesChanged, host, redraw);
    return host;
}

BillSubject::Item lineOf(const BillSubject &group, const QString &code)
{
    for (const BillSubject::Item &item : group.itemList)
        if (item->code == code)
            return item;
    return nullptr;
}

QString codeOf(const LatticeRow &row)
{
    const LatticeCell *cell = row.cell(QStringLiteral("code"));
    return cell ? cell->value().toString() : QString();
}

// The cell's number; empty is 0, never negative. The grid keeps a cell as it was for a text
// that is no number, so such a text is not a cell value.
double cellAmount(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return std::max(0.0, BillMoneyRules::typedAmount(v.toString()).value_or(0.0));
    return std::max(0.0, v.toDouble());
}

nlohmann::ordered_json rowMap(const SubjectItem &item)
{
    return nlohmann::ordered_json{{"code", item.code.toStdString()},
                                  {"name", item.name.toStdString()},
                                  {"money", item.money},
                                  {"type", item.type},
                                  {"is_select", item.isSelect},
                                  {"money_picture", item.code.toStdString()}};
}

LatticeColumnPtr amountColumn(double width, bool total)
{
    LatticeColumnOptions o{.width = width};
    o.showTotal = total;
    return LatticeColumn::create(
        QStringLiteral("money"), QString(),
        LatticeColumnType::doubleType({.decimalPoint = firmFormat().decimalTotal.value_or(2), .emptyZero = true}), o);
}

LatticeColumnPtr nameColumn(double width)
{
    return LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("科目名称")), LatticeColumnType::text(),
                                 {.width = width, .readOnly = true, .enableEditingMode = false});
}
} // namespace expense_info_form

ExpensesInfoForm::ExpensesInfoForm(BillSubject expenseGroup, BillSubject incomeGroup, BM *billModel, OnSaved onSaved,
                                   QWidget *parent)
    : QWidget(parent), m_bill(billModel), m_onSaved(std::move(onSaved)), _expenses(billModel), _income(billModel),
      m_payments(expense_info_form::copyGroup(billModel->expCash))
{
    using namespace expense_info_form;
    setObjectName(QStringLiteral("ExpensesInfoForm"));
    _expenses.parCode = expenseGroup.parCode;
    for (const BillSubject::Item &item : std::as_const(expenseGroup.itemList))
        if (item->code != kReductionCode)
            _expenses.itemList << item;
    _expenses.refreshMoney();
    _income.copyFrom(incomeGroup);
    _income.bm = billModel;
    if (const BillConfigData *c = Firm::billConfig(billModel->typeId))
        m_shortName = c->shortName.value_or(QString());

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(10, 6, 10, 10);
    m_tabBar = new QHBoxLayout;
    m_tabBar->addStretch();
    if (editable()) {
        ExIconButtonParams p;
        p.icon = kClearIcon;
        p.tooltip = tt(QStringLiteral("清空"));
        p.onPressed = [this] { clear(); };
        m_clear = editorButton(std::move(p), QStringLiteral("expense_clear"));
        m_tabBar->addWidget(m_clear);
    }
    ExIconButtonParams closeP;
    closeP.icon = kCloseIcon;
    closeP.onPressed = [this] { cancel(); };
    m_tabBar->addWidget(editorButton(std::move(closeP), QStringLiteral("expense_close")));
    // The editor's own title bar: dragging it moves the dialog.
    auto *bar = new QWidget;
    bar->setLayout(m_tabBar);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *title = new MouseMovedTitle(bar, Qt::AlignLeft | Qt::AlignVCenter, EdgeInsets::all(0));
    title->setObjectName(QStringLiteral("expense_title"));
    col->addWidget(title);

    m_hint = plainLabel(QString(), textStyle(12, WidgetTheme::grey()), QStringLiteral("expense_hint"));
    m_hint->setWordWrap(true);
    col->addWidget(m_hint);

    m_expensePage = new QWidget;
    auto *body = new QHBoxLayout(m_expensePage);
    body->setContentsMargins(0, 0, 0, 0);
    m_expenseGrid = buildGrid(Grid::expense);
    m_paymentGrid = buildGrid(Grid::payment);
    m_paymentGrid->setFixedWidth(320);
    body->addWidget(m_expenseGrid, 1);
    body->addWidget(m_paymentGrid);
    // The grids ask for no height of their own: sized by its content the dialog showed none of
    // their rows.
    m_expensePage->setMinimumHeight(kGridHeight);
    col->addWidget(m_expensePage, 1);
    m_incomeGrid = buildGrid(Grid::income);
    m_incomeGrid->setMinimumHeight(kGridHeight);
    col->addWidget(m_incomeGrid, 1);

    if (editable()) {
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(editorButton(editorCancelParams([this] { cancel(); }), QStringLiteral("expense_cancel")));
        ExIconButtonParams sp = editorSaveParams();
        sp.onPressedTask = [this]() -> QCoro::Task<void> { co_await save(); };
        m_save = editorButton(std::move(sp), QStringLiteral("expense_save"));
        buttons->addWidget(m_save);
        col->addLayout(buttons);
    }
    refresh();
}

FormGrid *ExpensesInfoForm::buildGrid(Grid which)
{
    using namespace expense_info_form;
    auto *ctrl = new FormGridController(this);
    (which == Grid::expense ? _gridExpCtrl : which == Grid::income ? _gridInCtrl : gridCtrl2) = ctrl;
    std::vector<LatticeColumnPtr> cols;
    const ScreenWork::Ticket self = work().alive();
    if (which == Grid::expense) {
        cols.push_back(nameColumn(100));
        cols.push_back(amountColumn(70, true));
        cols.back()->title = tt(QStringLiteral("金额"));
        LatticeColumnOptions o{.width = 460, .readOnly = true, .enableEditingMode = false};
        o.renderer = [self, this](const LatticeRenderContext &ctx) -> QWidget * {
            return self && ctx.row ? this->modeCell(codeOf(*ctx.row)) : nullptr;
        };
        cols.push_back(LatticeColumn::create(QStringLiteral("type"), tt(QStringLiteral("费用方式（垫付还是自付）")),
                                             LatticeColumnType::intType(), o));
    } else if (which == Grid::payment) {
        LatticeColumnOptions pic{.width = 40, .readOnly = true, .enableEditingMode = false};
        pic.titleTextAlign = LatticeColumnTextAlign::center;
        pic.renderer = [](const LatticeRenderContext &ctx) -> QWidget * {
            if (!ctx.row)
                return nullptr;
            const SubjectIcon icon = SubjectModel::icon(codeOf(*ctx.row));
            auto *w = new ExIcon(icon.codePoint, QColor::fromRgba(icon.argb), 18);
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
            return w;
        };
        cols.push_back(LatticeColumn::create(QStringLiteral("money_picture"), tt(QStringLiteral("图")),
                                             LatticeColumnType::text(), pic));
        cols.push_back(nameColumn(80));
        cols.back()->title = tt(QStringLiteral("结算账户"));
        cols.push_back(amountColumn(80, true));
        cols.back()->title = tt(QStringLiteral("付款金额"));
        LatticeColumnOptions fill{.width = 45, .readOnly = true, .enableEditingMode = false};
        fill.textAlign = fill.titleTextAlign = LatticeColumnTextAlign::center;
        fill.renderer = [self, this](const LatticeRenderContext &ctx) -> QWidget * {
            return self && ctx.row ? this->fillCell(codeOf(*ctx.row)) : nullptr;
        };
        cols.push_back(LatticeColumn::create(QStringLiteral("is_select"), tt(QStringLiteral("填充")),
                                             LatticeColumnType::dynamic(), fill));
    } else {
        cols.push_back(nameColumn(120));
        cols.push_back(amountColumn(100, false));
        cols.back()->title = tt(QStringLiteral("金额"));
    }
    FormGridParams p;
    p.controller = ctrl;
    p.columns = std::move(cols);
    p.pageSize = kPageSize;
    p.saveConfigKey = which == Grid::expense   ? QStringLiteral("expense_info_form_out")
                      : which == Grid::payment ? QStringLiteral("expense_info_form_money")
                                               : QStringLiteral("expense_info_form_in");
    p.actionColumns = {ActionColumn::number};
    p.mode = editable() ? LatticeGridMode::normal : LatticeGridMode::select;
    p.showSumFooter = which != Grid::income;
    p.loadGridData = [self, this, which](int page, int size, std::optional<QString>,
                                   std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        co_return self ? this->pageOf(which, page, size) : QList<nlohmann::ordered_json>{};
    };
    p.pasteSubmitsCells = true;
    p.onCellSubmitted = [self, this, which](const LatticeGridOnCellSubmittedEvent &e) {
        if (self && e.row && e.column)
            this->cellSubmitted(which, *e.row, e.column->field, e.value);
    };
    if (which == Grid::payment)
        p.onCellTap = [self, this](const LatticeGridOnCellTapEvent &e) {
            if (self && e.cell && e.cell->row() && e.cell->column() &&
                e.cell->column()->field == QLatin1String("is_select"))
                this->fill(codeOf(*e.cell->row()));
        };
    // Space on a payer-mode or fill cell does what a tap does; Enter takes a typed amount
    // at once, also on the last row where the cell does not move on.
    p.onKeyPressed = [self, this, ctrl](const LatticeKeyManagerEvent &e) -> QCoro::Task<bool> {
        if (!self || e.isKeyUpEvent() || !ctrl->stateManager())
            co_return true;
        LatticeGridStateManager *s = ctrl->stateManager();
        if (e.isEnter() && s->isEditing()) {
            ctrl->forceCurrentCellSubmit();
            co_return true;
        }
        if (e.key != Qt::Key_Space)
            co_return true;
        const LatticeColumnPtr column = s->currentColumn();
        const LatticeRowPtr row = s->currentRow();
        if (!column || !row || s->isEditing())
            co_return true;
        const QString code = codeOf(*row);
        if (column->field == QLatin1String("is_select")) {
            this->fill(code);
            co_return false;
        }
        if (column->field == QLatin1String("type")) {
            if (const BillSubject::Item line = lineOf(this->_expenses, code); line && line->money != 0)
                this->setExpenseMode(code, (line->type + 1) % 3);
            co_return false;
        }
        co_return true;
    };
    p.onAddRow = [self, this, which] {
        if (!self)
            return;
        if (which == Grid::payment)
            this->addAccount();
        else
            this->addSubject(which == Grid::income);
    };
    const QString key = p.saveConfigKey;
    auto *grid = new FormGrid(std::move(p));
    grid->setObjectName(key);
    return grid;
}

QWidget *ExpensesInfoForm::modeCell(const QString &code)
{
    using namespace expense_info_form;
    const ScreenWork::Ticket self = work().alive();
    return linesCell(this, self, [self, this, code](QWidget *host, QHBoxLayout *row) {
        const BillSubject::Item line = lineOf(this->_expenses, code);
        if (!line || line->money == 0)
            return;
        CheckBoxListParams p;
        p.labels = modeLabels();
        for (int m = 0; m < 3; ++m)
            p.tooltips << this->modeTip(m);
        p.selectedIndex = int(line->type);
        p.textStyle = textStyle(13);
        p.onChanged = [self, this, code](const QList<int> &chosen) {
            if (self && !chosen.isEmpty())
                this->setExpenseMode(code, chosen.first());
        };
        auto *boxes = new CheckBoxList(p);
        boxes->setObjectName(QStringLiteral("expense_modes_") + code);
        boxes->setEnabled(this->editable());
        row->addWidget(boxes);
        row->addStretch();
        boxes->show();
        host->setObjectName(QStringLiteral("expense_mode_cell_") + code);
    });
}

QWidget *ExpensesInfoForm::fillCell(const QString &code)
{
    using namespace expense_info_form;
    QWidget *host = linesCell(this, work().alive(), [this, code](QWidget *, QHBoxLayout *row) {
        const BillSubject::Item line = lineOf(this->m_payments, code);
        const bool filled = line && line->isSelect;
        auto *icon = new ExIcon(filled ? kFillIcon : kEmptyFillIcon,
                                filled ? WidgetTheme::primary() : QColor::fromRgba(kUnfilledGrey), 18);
        icon->setObjectName(filled ? QStringLiteral("filled") : QStringLiteral("unfilled"));
        row->addWidget(icon, 0, Qt::AlignCenter);
        icon->show();
    });
    host->setAttribute(Qt::WA_TransparentForMouseEvents);
    host->setObjectName(QStringLiteral("payment_fill_") + code);
    return host;
}

BillSubject &ExpensesInfoForm::groupOf(Grid which)
{
    return which == Grid::expense ? _expenses : which == Grid::income ? _income : m_payments;
}

FormGridController *ExpensesInfoForm::controllerOf(Grid which) const
{
    return which == Grid::expense ? _gridExpCtrl : which == Grid::income ? _gridInCtrl : gridCtrl2;
}

QList<nlohmann::ordered_json> ExpensesInfoForm::pageOf(Grid which, int page, int size)
{
    const BillSubject &group = groupOf(which);
    QList<nlohmann::ordered_json> maps;
    const qsizetype from = qsizetype(std::max(0, page - 1)) * size;
    for (qsizetype i = from; i < group.itemList.size() && i < from + size; ++i)
        maps << expense_info_form::rowMap(*group.itemList.at(i));
    return maps;
}

void ExpensesInfoForm::cellSubmitted(Grid which, LatticeRow &row, const QString &field, const QVariant &value)
{
    if (field != QLatin1String("money") || !editable())
        return;
    const QString code = expense_info_form::codeOf(row);
    const double amount = expense_info_form::cellAmount(value);
    if (which == Grid::expense)
        setExpenseMoney(code, amount);
    else if (which == Grid::income)
        setIncomeMoney(code, amount);
    else
        setPaymentMoney(code, amount);
}

void ExpensesInfoForm::rewriteRow(Grid which, const QString &code)
{
    FormGridController *ctrl = controllerOf(which);
    const BillSubject::Item line = expense_info_form::lineOf(groupOf(which), code);
    if (!ctrl || !ctrl->stateManager() || !line)
        return;
    for (const LatticeRowPtr &row : ctrl->rows())
        if (expense_info_form::codeOf(*row) == code) {
            ctrl->updateRow(expense_info_form::rowMap(*line), row);
            break;
        }
}

void ExpensesInfoForm::rewriteAll(Grid which)
{
    for (const BillSubject::Item &line : std::as_const(groupOf(which).itemList))
        rewriteRow(which, line->code);
}

QStringList ExpensesInfoForm::modeLabels() { return ExpenseTypes(); }

QString ExpensesInfoForm::modeTip(qint64 mode) const
{
    static const char *purchase[] = {"费用算供应商的，但由我方垫付，下单后减少应付款",
                                     "费用算我方的，但由供应商垫付，下单后增加应付款",
                                     "费用和供应商无关，算我方成本支出，不产生应付账款"};
    static const char *sales[] = {"费用算客户的，但由我方垫付，下单后增加应收款",
                                  "费用算我方的，但由客户垫付，下单后减少应收款",
                                  "费用和客户无关，算我方成本支出，不产生应收账款"};
    if (mode < 0 || mode > 2 || !m_bill)
        return {};
    if (expense_info_form::purchaseSide(m_bill->typeId))
        return tt(QString::fromUtf8(purchase[mode]));
    if (expense_info_form::salesSide(m_bill->typeId))
        return tt(QString::fromUtf8(sales[mode]));
    return {};
}

bool ExpensesInfoForm::paymentGridShown() const { return BillMoneyRules::firmPaysFees(_expenses); }

QString ExpensesInfoForm::hintText() const { return m_hint ? m_hint->text() : QString(); }

QStringList ExpensesInfoForm::tabTitles() const
{
    auto title = [](const QString &name, const BillSubject &g) {
        return name + QStringLiteral(" ") + (g.sumMoney == 0 ? QString() : roundToCurrency(g.sumMoney));
    };
    return {title(tt(QStringLiteral("相关费用")), _expenses), title(tt(QStringLiteral("相关收入")), _income)};
}

void ExpensesInfoForm::drawTabs()
{
    const bool hadFocus = std::any_of(m_tabs.begin(), m_tabs.end(), [](ExIconButton *b) { return b->hasFocus(); });
    for (ExIconButton *b : std::as_const(m_tabs)) {
        m_tabBar->removeWidget(b);
        b->hide();
        b->deleteLater();
    }
    m_tabs.clear();
    const QStringList titles = tabTitles();
    for (int i = 0; i < 2; ++i) {
        ExIconButtonParams p;
        p.text = titles.at(i);
        p.textStyle = textStyle(14, (i == 1) == m_incomeTab ? WidgetTheme::primary() : QColor(), true);
        p.onPressed = [this, i] { showTab(i == 1); };
        m_tabs << editorButton(std::move(p), QStringLiteral("expense_tab_%1").arg(i));
        m_tabBar->insertWidget(i, m_tabs.last());
    }
    if (hadFocus)
        m_tabs.at(m_incomeTab ? 1 : 0)->setFocus(Qt::OtherFocusReason);
}

void ExpensesInfoForm::refresh()
{
    drawTabs();
    if (!m_incomeTab)
        m_hint->setText(tt(QStringLiteral(
            "   请先在左边输入费用金额，并确定自付或垫付方式，如果我方自付或垫付，请右边点选付款方式及金额，点击保存。")));
    else
        m_hint->setText(ttArgs(QStringLiteral("   请选择收入方式和输入金额。%s 收入 %s"),
                               {m_shortName, tt(expense_info_form::purchaseSide(m_bill->typeId)
                                                    ? QStringLiteral("减少应付款")
                                                    : QStringLiteral("增加应收款"))}));
    m_expensePage->setVisible(!m_incomeTab);
    m_incomeGrid->setVisible(m_incomeTab);
    m_paymentGrid->setVisible(paymentGridShown());
    Q_EMIT linesChanged();
}

void ExpensesInfoForm::showTab(bool income)
{
    m_incomeTab = income;
    refresh();
}

void ExpensesInfoForm::setLineMoney(BillSubject &group, Grid which, const QString &code, double amount) {
    const BillSubject::Item line = expense_info_form::lineOf(group, code);
    if (!editable() || !line)
        return;
    line->money = std::max(0.0, amount);
    group.refreshMoney();
    rewriteRow(which, code);
    refresh();
}

void ExpensesInfoForm::setExpenseMoney(const QString &code, double amount) {
    setLineMoney(_expenses, Grid::expense, code, amount);
}

void ExpensesInfoForm::setExpenseMode(const QString &code, qint64 mode)
{
    const BillSubject::Item line = expense_info_form::lineOf(_expenses, code);
    if (!editable() || !line || mode < 0 || mode > 2)
        return;
    line->type = mode;
    _expenses.refreshMoney();
    rewriteRow(Grid::expense, code);
    refresh();
}

void ExpensesInfoForm::setIncomeMoney(const QString &code, double amount)
{
    setLineMoney(_income, Grid::income, code, amount);
}

void ExpensesInfoForm::setPaymentMoney(const QString &code, double amount)
{
    const BillSubject::Item line = expense_info_form::lineOf(m_payments, code);
    if (!editable() || !line)
        return;
    m_payments.setItemMoney(*line, std::max(0.0, amount));
    rewriteRow(Grid::payment, code);
    refresh();
}

void ExpensesInfoForm::fill(const QString &code)
{
    const BillSubject::Item line = expense_info_form::lineOf(m_payments, code);
    if (!editable() || !line)
        return;
    if (line->isSelect) {
        line->money = 0;
        line->isSelect = false;
    } else {
        line->money = BillMoneyRules::expenseFillAmount(_expenses, m_payments);
        line->isSelect = true;
    }
    m_payments.refreshMoney();
    rewriteRow(Grid::payment, code);
    refresh();
}

void ExpensesInfoForm::clear()
{
    if (!editable())
        return;
    if (m_incomeTab) {
        for (const BillSubject::Item &item : std::as_const(_income.itemList))
            item->money = 0;
        _income.refreshMoney();
        rewriteAll(Grid::income);
    } else {
        for (const BillSubject::Item &item : std::as_const(_expenses.itemList)) {
            item->money = 0;
            item->isSelect = false;
        }
        _expenses.refreshMoney();
        const QString parCode = m_payments.parCode;
        m_payments.init();
        m_payments.parCode = parCode;
        rewriteAll(Grid::expense);
        rewriteAll(Grid::payment);
    }
    refresh();
}

QCoro::Task<void> ExpensesInfoForm::addSubject(bool income)
{
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    if (!DialogHooks::showInput)
        co_return;
    InputRequest r;
    r.title = tt(QStringLiteral("输入科目名称"));
    const std::optional<QString> name = co_await self(DialogHooks::showInput(r));
    if (!name || name->trimmed().isEmpty())
        co_return;
    BillSubject &group = income ? _income : _expenses;
    const QString parCode = group.parCode.isEmpty() ? (income ? QStringLiteral("6003") : QStringLiteral("6403"))
                                                    : group.parCode;
    const std::optional<SubjectItem> made =
        co_await self(SubjectModel::postSubject(name->trimmed(), parCode));
    if (!made)
        co_return;
    auto item = std::make_shared<SubjectItem>(*made);
    item->name = name->trimmed();
    item->money = 0;
    BillSubject &target = income ? this->_income : this->_expenses;
    target.itemList << item;
    FormGridController *ctrl = income ? _gridInCtrl : _gridExpCtrl;
    ctrl->appendRows({expense_info_form::rowMap(*item)});
    const std::vector<LatticeRowPtr> rows = ctrl->rows();
    if (!rows.empty())
        ctrl->setFocusCell(QStringLiteral("money"), rows.back());
    refresh();
}

QCoro::Task<void> ExpensesInfoForm::addAccount()
{
    const ScreenWork::Ticket self = work().alive();
    const std::shared_ptr<SubjectItem> item = co_await moneyform::pickAccountLine(self);
    if (!item)
        co_return;
    item->money = 0;
    item->isSelect = false;
    m_payments.itemList << item;
    gridCtrl2->appendRows({expense_info_form::rowMap(*item)});
    refresh();
}

QCoro::Task<bool> ExpensesInfoForm::save()
{
    const ScreenWork::Ticket self = work().alive();
    if (!editable() || !m_bill)
        co_return false;
    // A half-typed amount counts as finished.
    for (FormGridController *ctrl : {_gridExpCtrl, gridCtrl2, _gridInCtrl})
        if (ctrl && ctrl->stateManager() && (ctrl != gridCtrl2 || paymentGridShown()))
            ctrl->forceCurrentCellSubmit();
    const double feeTotal = BillMoneyRules::firmFeeTotal(_expenses);
    double paymentTotal = 0;
    if (paymentGridShown()) {
        for (const BillSubject::Item &item : std::as_const(m_payments.itemList))
            if (item->money != 0)
                item->type = 2;
        m_payments.refreshMoney();
        paymentTotal = m_payments.sumMoney;
    } else {
        const QString parCode = m_payments.parCode;
        m_payments.init();
        m_payments.parCode = parCode;
        rewriteAll(Grid::payment);
    }
    if (!BillMoneyRules::feesMatchPayments(feeTotal, paymentTotal)) {
        if (DialogHooks::showTips) {
            TipsRequest tips;
            tips.content = BillMoneyRules::feeMismatchText(feeTotal, paymentTotal);
            co_await DialogHooks::showTips(tips);
        }
        co_return false;
    }
    if (!self || !m_bill)
        co_return false;
    // The fee payments reach the bill only now.
    BillSubject &target = m_bill->expCash;
    for (const BillSubject::Item &paid : std::as_const(m_payments.itemList)) {
        BillSubject::Item line = expense_info_form::lineOf(target, paid->code);
        if (!line) {
            line = std::make_shared<SubjectItem>(*paid);
            target.itemList << line;
        }
        line->money = paid->money;
        line->isSelect = paid->isSelect;
        if (paid->money != 0)
            line->type = 2;
    }
    target.refreshMoney();
    BillSubject expenses = _expenses;
    BillSubject income = _income;
    OnSaved onSaved = m_onSaved;
    close(true);
    if (onSaved)
        onSaved(&expenses, &income);
    co_return true;
}

void ExpensesInfoForm::cancel() { close(false); }

void ExpensesInfoForm::close(bool saved)
{
    if (DialogRoute *route = DialogRoute::of(this))
        route->pop(saved ? QVariant(true) : QVariant());
}

QCoro::Task<bool> openExpensesInfoForm(BM *bill, BillSubject expenses, BillSubject income,
                                       ExpensesInfoForm::OnSaved onSaved)
{
    ScaffoldDialogOptions o;
    const QWidget *host = DialogRoute::defaultHost();
    o.width = std::max(400, (host ? host->width() : 1000) - 300);
    o.height = 460;
    const QVariant v = co_await showScaffoldDialog(
        new ExpensesInfoForm(std::move(expenses), std::move(income), bill, std::move(onSaved)), o);
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}

#include "moc_expense_info_form.cpp"
