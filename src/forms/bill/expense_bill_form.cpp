#include "forms/bill/expense_bill_form.h"

#include "entity/bill/bill_type.h"
#include "forms/bill/common/bill_footer_widgets.h"
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/common/bill_shipping_widgets.h"
#include "forms/bill/common/money_form_parts.h"
#include "nav/form_routes.h"
#include "model/bill/bill_status.h"
#include "model/bill/money_bill_rules.h"
#include "model/config/subject_model.h"
#include "pages/base/subject/subject_info_page.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_resize_widget.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
using EbfJson = nlohmann::ordered_json;

} // namespace

ExpenseBillForm::ExpenseBillForm(BillFormArgs args, QWidget *parent) : BillFormState(std::move(args), parent) {
    setObjectName(QStringLiteral("ExpenseBillForm"));
}

ExpenseBillForm::~ExpenseBillForm() { delete m_body; }

QString ExpenseBillForm::cashTypeName() const { return moneybill::cashTypeName(type()); }
QString ExpenseBillForm::expenseTypeName() const { return moneybill::expenseTypeName(type()); }

QCoro::Task<bool> ExpenseBillForm::loadBillData(std::optional<qint64> billId, BillType typeId, LoadBillOptions options) {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> ok = co_await self(BillFormState::loadBillData(billId, typeId, std::move(options)));
    if (!ok.yes())
        co_return false;
    const LatticeGridMode mode = editable() ? LatticeGridMode::normal : LatticeGridMode::select;
    if (m_subjectGrid)
        m_subjectGrid->setMode(mode);
    if (m_moneyGrid)
        m_moneyGrid->setMode(mode);
    redraw();
    co_return true;
}

QList<QWidget *> ExpenseBillForm::billHeaders() {
    QList<QWidget *> headers;
    headers << new ComboShop(bm, headProvider) << new ComboOwner(bm, headProvider);
    const ScreenWork::Ticket self = work().alive();
    auto *tp = new ComboTp(bm, [self, this](const TpData &picked) {
        if (self)
            this->bm->changeTp(picked);
    });
    tp->setEnabled(editable());
    headers << tp << new BillCommentEditor(bm);
    return headers;
}

void ExpenseBillForm::changed(BillSubject &group, const LatticeGridOnChangedEvent &e) {
    if (!e.row || !e.column)
        return;
    const QString code = e.row->value(QStringLiteral("code")).toString();
    for (int i = 0; i < group.itemList.size(); ++i) {
        SubjectItem &item = *group.itemList[i];
        if (item.code != code)
            continue;
        if (e.column->field == QLatin1String("money")) {
            group.setMoney(i, e.value.toDouble());
            bm->refreshTotal();
            footerProvider->refresh();
        } else if (e.column->field == QLatin1String("comment")) {
            item.comment = e.value.toString();
        }
        return;
    }
}

void ExpenseBillForm::fillTap(LatticeCell *cell) {
    if (!editable() || !cell || !cell->row())
        return;
    LatticeRow *row = cell->row();
    const QString code = row->value(QStringLiteral("code")).toString();
    for (int i = 0; i < bm->cash.itemList.size(); ++i) {
        if (bm->cash.itemList[i]->code != code)
            continue;
        bm->cash.setSelect(i, !row->value(QStringLiteral("is_select")).toBool(), bm, 0);
        for (const LatticeRowPtr &r : secondGridCtrl->rows())
            if (r.get() == row)
                secondGridCtrl->updateRow(bm->cash.itemList[i]->toJson(), r);
        footerProvider->refresh();
        return;
    }
}

QCoro::Task<void> ExpenseBillForm::addLine(bool account) {
    const ScreenWork::Ticket self = work().alive();
    const QString parCode = account ? QStringLiteral("10") : (type() == BillType::Expense ? QStringLiteral("6403") : QStringLiteral("6003"));
    ToOptions o;
    o.width = account ? 420 : 400;
    const ScreenWork::Answer<QVariant> r = co_await self(Routes::inst().to(new SubjectInfoPage(std::nullopt, parCode), o));
    if (!r.held() || r.answer().metaType() != QMetaType::fromType<SubjectItem>())
        co_return;
    auto item = std::make_shared<SubjectItem>(r.answer().value<SubjectItem>());
    BillSubject &group = account ? bm->cash : bm->expenses;
    group.itemList.append(item);
    group.refreshMoney();
    (account ? secondGridCtrl : firstGridCtrl)->appendRows({item->toJson()});
}

QWidget *ExpenseBillForm::billBody(QSize) {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("expenseBillBody"));
    m_body = body;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const ScreenWork::Ticket self = work().alive();
    std::vector<LatticeColumnPtr> subjectCols{
        moneyform::textColumn(QStringLiteral("code"), tt(QStringLiteral("科目号")), 60, true),
        LatticeColumn::create(QStringLiteral("sort_id"), tt(QStringLiteral("序号")), LatticeColumnType::intType(),
                              {.width = 55, .hide = true, .readOnly = true, .skipCalc = true}),
        moneyform::textColumn(QStringLiteral("name"), expenseTypeName() + tt(QStringLiteral("科目名称")), 100, true),
        moneyform::amountColumn(QStringLiteral("money"), tt(QStringLiteral("金额")), 100, true),
        moneyform::textColumn(QStringLiteral("comment"), tt(QStringLiteral("备注")), 100, false)};
    FormGridParams sp = moneyform::bodyGrid(firstGridCtrl, std::move(subjectCols),
                                            QStringLiteral("expense_bill_form_1") + QString::number(billTypeNumber(type())), kPageSize);
    sp.loadGridData = [self, this](int page, int size, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<EbfJson>> {
        co_return self ? moneyform::pageOf(moneyform::subjectRows(this->bm->expenses), page, size) : QList<EbfJson>{};
    };
    sp.onChanged = [self, this](const LatticeGridOnChangedEvent &e) {
        if (self)
            this->changed(this->bm->expenses, e);
    };
    sp.onAddRow = [self, this] {
        if (self)
            this->addLine(false);
    };
    m_subjectGrid = new FormGrid(std::move(sp));
    m_subjectGrid->setObjectName(QStringLiteral("subjectGrid"));
    auto *left = new QWidget(body);
    m_left = left;
    left->setObjectName(QStringLiteral("subjectPanel"));
    left->setFixedWidth(_leftWidth);
    auto *lc = new QVBoxLayout(left);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(m_subjectGrid);
    row->addWidget(left);
    row->addWidget(new MouseResizeWidget([self, this](QPointF d) {
        if (self)
            this->dragHandle(d.x());
    }));

    std::vector<LatticeColumnPtr> accountCols{
        moneyform::pictureColumn(),
        moneyform::textColumn(QStringLiteral("name"), cashTypeName() + tt(QStringLiteral("账户")), 120, true),
        moneyform::amountColumn(QStringLiteral("money"), cashTypeName() + tt(QStringLiteral("金额")), 100, true),
        moneyform::textColumn(QStringLiteral("comment"), tt(QStringLiteral("备注")), 120, false),
        moneyform::checkColumn(QStringLiteral("is_select"), tt(QStringLiteral("填充")), 45)};
    FormGridParams mp = moneyform::bodyGrid(secondGridCtrl, std::move(accountCols),
                                            QStringLiteral("expense_bill_form_2") + QString::number(billTypeNumber(type())), kPageSize);
    mp.loadGridData = [self, this](int page, int size, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<EbfJson>> {
        co_return self ? moneyform::pageOf(moneyform::subjectRows(this->bm->cash), page, size) : QList<EbfJson>{};
    };
    mp.onChanged = [self, this](const LatticeGridOnChangedEvent &e) {
        if (self)
            this->changed(this->bm->cash, e);
    };
    mp.onCellTap = [self, this](const LatticeGridOnCellTapEvent &e) {
        if (self && e.cell && e.cell->column() && e.cell->column()->field == QLatin1String("is_select"))
            this->fillTap(e.cell);
    };
    mp.onAddRow = [self, this] {
        if (self)
            this->addLine(true);
    };
    mp.onKeyPressed = moneyform::spaceTaps(secondGridCtrl, QStringLiteral("is_select"), [self, this](LatticeCell *c) {
        if (self)
            this->fillTap(c);
    });
    m_moneyGrid = new FormGrid(std::move(mp));
    m_moneyGrid->setObjectName(QStringLiteral("moneyGrid"));
    row->addWidget(m_moneyGrid, 1);
    return body;
}

void ExpenseBillForm::dragHandle(double dx) {
    const int available = m_body ? m_body->width() : width();
    int w = std::max(int(_leftWidth + dx), 200);
    w = std::min(w, available - 200);
    _leftWidth = w;
    if (m_left)
        m_left->setFixedWidth(std::max(0, _leftWidth));
}

QList<QWidget *> ExpenseBillForm::billFooter() { return moneyform::billFooter(bm, type(), moneyform::Footer::expense); }

QList<QWidget *> ExpenseBillForm::billButton() {
    return moneyform::printAndSaveButtons(this, type(), [this](int state) { this->save(state); });
}

QCoro::Task<bool> ExpenseBillForm::_saveBillPrepare(int state) {
    // What is typed in a cell reaches the bill first.
    firstGridCtrl->forceCurrentCellSubmit();
    secondGridCtrl->forceCurrentCellSubmit();
    co_return co_await moneybill::expenseSaveBillPrepare(bm, state);
}

QCoro::Task<void> ExpenseBillForm::save(int state) {
    // Taken before the checks: a second press while they ask is ignored as well.
    ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return;
    const ScreenWork::Answer<bool> go = co_await busy(_saveBillPrepare(state));
    if (!go.yes())
        co_return;
    if (co_await moneyform::sendBill(this, type(), std::move(busy), state) && state == 1)
        redraw();
}

#include "moc_expense_bill_form.cpp"
