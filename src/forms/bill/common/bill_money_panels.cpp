#include "forms/bill/common/bill_money_panels.h"

#include "entity/bill/bill_type.h"
#include "forms/bill/common/bill_footer_widgets.h"
#include "forms/bill/info/cash_list_form.h"
#include "forms/bill/info/expense_info_form.h"
#include "nav/form_routes.h"
#include "model/bill/bill_money_rules.h"
#include "model/config/firm.h"
#include "model/config/subject_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
const QString kDefaultServiceCashKey = QStringLiteral("defaultServiceCashCode");

// The bottom sheet of the bill's money accounts: the index picked, none when closed.
QCoro::Task<std::optional<int>> billMoneyPickAccount(BM *bill)
{
    auto *list = new QWidget;
    auto *col = new QVBoxLayout(list);
    col->setContentsMargins(10, 0, 10, 0);
    for (int i = 0; i < bill->cash.itemList.size(); ++i) {
        const SubjectItem &item = *bill->cash.itemList.at(i);
        const SubjectIcon icon = SubjectModel::icon(item.code);
        ExIconButtonParams p;
        p.icon = icon.codePoint;
        p.iconColor = QColor::fromRgba(icon.argb);
        p.iconSize = SubjectIcon::size;
        p.text = item.name;
        p.skipTraversal = false;
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.height = 44;
        p.onPressed = [list, i] {
            if (DialogRoute *route = DialogRoute::of(list))
                route->pop(i);
        };
        col->addWidget(new ExIconButton(std::move(p)));
    }
    const QVariant v = co_await showBottomScrollSheet(list);
    if (!v.isValid() || !v.canConvert<int>())
        co_return std::nullopt;
    co_return v.toInt();
}
} // namespace

BillMoneyDialogs BillMoneyDialogs::real()
{
    BillMoneyDialogs d;
    d.cashList = [](BM *bill) { return openCashListForm(bill); };
    d.expenses = [](BM *bill, BillSubject expenses, BillSubject income,
                    std::function<void(BillSubject *, BillSubject *)> onSaved) {
        return openExpensesInfoForm(bill, std::move(expenses), std::move(income), std::move(onSaved));
    };
    d.pickServiceCash = [](BM *bill) { return billMoneyPickAccount(bill); };
    return d;
}

// ---- the panel frame ----

BillMoneyPanel::BillMoneyPanel(BM *bill, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
}

QString BillMoneyPanel::caption() const { return m_caption ? m_caption->text() : QString(); }
QString BillMoneyPanel::valueText() const { return m_value; }

void BillMoneyPanel::fill(const QString &caption, const QString &value, bool editIcon, bool enabled)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    while (QLayoutItem *item = row->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_caption = nullptr;
    m_button = nullptr;
    m_value = value;
    m_editIcon = editIcon && value.isEmpty();
    m_caption = plainLabel(caption, textStyle(13));
    row->addWidget(m_caption);
    const ScreenWork::Ticket self = work().alive();
    auto onPressed = [self, this] {
        if (self)
            this->press();
    };
    m_button = m_editIcon ? billFooterAddButton(onPressed, enabled) : billFooterButton(value, onPressed, enabled);
    row->addWidget(m_button);
    // Shown again after a rebuild that hid it. A panel not yet placed is shown by its row:
    // shown now it would open as a window of its own, take the activation from the form's
    // window and so the keyboard focus from the grid.
    if (parentWidget())
        setVisible(true);
}

// ---- expenses ----

BillExpenseWidget::BillExpenseWidget(BM *bill, std::function<void()> onChanged, QWidget *parent)
    : BillMoneyPanel(bill, parent), m_onChanged(std::move(onChanged)), _expense(bill), _income(bill)
{
    setObjectName(QStringLiteral("BillExpenseWidget"));
    rebuild();
}

void BillExpenseWidget::rebuild()
{
    const BM &bill = *m_bill;
    const QString tips = bill.expenses.tips;
    if (tips.isEmpty() && bill.status != 0) {
        hide();
        return;
    }
    fill(tt(QStringLiteral("收支费用")) + QStringLiteral("："), tips, true, true);
}

QCoro::Task<void> BillExpenseWidget::open()
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bill = m_bill;
    if (!bill)
        co_return;
    BillSubject expense(bill);
    if (!co_await self(expense.loadSubjectList(QStringLiteral("6403"))) || !bill)
        co_return;
    for (const BillSubject::Item &item : std::as_const(expense.itemList))
        for (const BillSubject::Item &line : std::as_const(bill->expenses.itemList))
            if (line->code == item->code) {
                item->type = line->type;
                item->money = line->money;
                break;
            }
    expense.refreshMoney();
    BillSubject income(bill);
    if (!co_await self(income.loadSubjectList(QStringLiteral("6003"))) || !bill)
        co_return;
    for (const BillSubject::Item &item : std::as_const(income.itemList))
        for (const BillSubject::Item &line : std::as_const(bill->expenses.itemList))
            if (line->code == item->code) {
                item->money = line->money;
                break;
            }
    // A list that did not load (or no longer holds a subject) must not cost the bill its
    // lines: they are shown, and saved back, in the group of their code.
    const auto listed = [&expense, &income](const QString &code) {
        for (const BillSubject *group : {&expense, &income})
            for (const BillSubject::Item &item : group->itemList)
                if (item->code == code)
                    return true;
        return false;
    };
    for (const BillSubject::Item &line : std::as_const(bill->expenses.itemList)) {
        if (line->money == 0 || line->code == QLatin1String("640300") || listed(line->code))
            continue;
        BillSubject &group = line->code.startsWith(QLatin1String("60")) ? income : expense;
        group.itemList.append(std::make_shared<SubjectItem>(*line));
    }
    expense.refreshMoney();
    income.refreshMoney();
    _expense = expense;
    _income = income;
    auto onSaved = [self, this, bill](BillSubject *expenses, BillSubject *incomes) {
        if (!bill)
            return;
        BillMoneyRules::applyExpenseGroups(*bill, expenses, incomes);
        if (!self)
            return;
        this->rebuild();
        if (this->m_onChanged)
            this->m_onChanged();
    };
    co_await BillMoneyPanel::dialogs.expenses(bill, _expense, _income, onSaved);
}

// ---- payment or receipt ----

BillCashWidget::BillCashWidget(BM *bill, QWidget *parent) : BillMoneyPanel(bill, parent)
{
    setObjectName(QStringLiteral("BillCashWidget"));
    rebuild();
}

void BillCashWidget::rebuild()
{
    const BM &bill = *m_bill;
    const QString value = BillMoneyRules::cashValueText(bill);
    if (bill.status != 0 && value.isEmpty()) {
        hide();
        return;
    }
    fill(BillMoneyRules::cashCaption(bill), value, bill.status == 0 && bill.cash.tips.isEmpty(), true);
}

QCoro::Task<void> BillCashWidget::open()
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bill = m_bill;
    if (!bill)
        co_return;
    if (bill->status != 0) {
        if (bill->otherWriteMoney != 0 && bill->otherWriteId) {
            const BillType t = bill->typeId;
            const std::optional<BillType> form = isSalesSide(t)      ? std::optional(BillType::Receipt)
                                                 : isPurchaseSide(t) ? std::optional(BillType::Payment)
                                                                     : std::nullopt;
            if (form) {
                BillFormOptions o;
                o.billId = bill->otherWriteId;
                FormRoutes::goBillForm(*form, std::move(o));
            }
        }
        co_return;
    }
    if (!Firm::data.receiptBill.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限进行收款付款")));
        co_return;
    }
    if ((co_await self(BillMoneyPanel::dialogs.cashList(bill))).yes())
        this->rebuild();
}

// ---- service fee ----

BillServiceCashWidget::BillServiceCashWidget(BM *bill, QWidget *parent) : BillMoneyPanel(bill, parent)
{
    setObjectName(QStringLiteral("BillServiceCashWidget"));
    rebuild();
}

void BillServiceCashWidget::rebuild()
{
    BM &bill = *m_bill;
    const double fee = BillMoneyRules::serviceFee(bill);
    if (fee == 0) {
        // The account that carried the fee gives it back: no payment stays behind.
        const BillSubject::Item held = m_chosen ? m_chosen : bill.cash.firstCashItem();
        if (held && held->money != 0 && bill.status == 0)
            bill.cash.setItemMoney(*held, 0);
        hide();
        return;
    }
    if (!m_chosen) {
        m_chosen = bill.cash.firstCashItem();
        if (!m_chosen && !bill.cash.itemList.isEmpty()) {
            const QString code = SpUtil::getString(kDefaultServiceCashKey).value_or(QString());
            for (const BillSubject::Item &item : std::as_const(bill.cash.itemList))
                if (item->code == code) {
                    m_chosen = item;
                    break;
                }
            if (!m_chosen)
                m_chosen = bill.cash.itemList.first();
        }
    }
    if (m_chosen)
        bill.cash.setItemMoney(*m_chosen, fee);
    const QString value = BillMoneyRules::serviceValueText(bill, m_chosen ? m_chosen->name : QString(), fee);
    fill(BillMoneyRules::serviceCaption(fee), value, bill.status == 0 && bill.cash.tips.isEmpty(), bill.status == 0);
}

QCoro::Task<void> BillServiceCashWidget::open()
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bill = m_bill;
    if (!bill || bill->status != 0)
        co_return;
    if (bill->cash.itemList.isEmpty()) {
        if (!co_await self(bill->cash.loadSubjectList(QStringLiteral("10"))) || !bill)
            co_return;
    }
    const std::optional<int> picked = co_await self(BillMoneyPanel::dialogs.pickServiceCash(bill));
    if (!picked || !bill || *picked < 0 || *picked >= bill->cash.itemList.size())
        co_return;
    const QString parCode = bill->cash.parCode;
    bill->cash.init();
    bill->cash.parCode = parCode; // the accounts stay the group of "10"
    m_chosen = bill->cash.itemList.at(*picked);
    SpUtil::putString(kDefaultServiceCashKey, m_chosen->code);
    rebuild();
}

// ---- reduction ----

BillPreferentialWidget::BillPreferentialWidget(BM *bill, QWidget *parent) : BillMoneyPanel(bill, parent)
{
    setObjectName(QStringLiteral("BillPreferentialWidget"));
    rebuild();
}

void BillPreferentialWidget::rebuild()
{
    const BM &bill = *m_bill;
    const QString value = BillMoneyRules::preferentialText(bill);
    fill(tt(QStringLiteral("优惠金额")) + QStringLiteral("："), value, true, bill.status == 0);
}

QCoro::Task<void> BillPreferentialWidget::open()
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bill = m_bill;
    if (!bill || bill->status != 0 || !DialogHooks::showInput)
        co_return;
    InputRequest r;
    r.title = tt(QStringLiteral("输入优惠金额"));
    r.maxLength = 10;
    r.initial = QString();
    r.accept = BillMoneyRules::readableAmount;
    const std::optional<QString> typed = co_await self(DialogHooks::showInput(r));
    if (!typed || !bill)
        co_return;
    const std::optional<double> reduction = BillMoneyRules::typedAmount(*typed);
    if (!reduction)
        co_return;
    bill->setPreferential(*reduction);
    rebuild();
}

#include "moc_bill_money_panels.cpp"
