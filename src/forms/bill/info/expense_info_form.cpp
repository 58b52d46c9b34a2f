#include "forms/bill/info/expense_info_form.h"

#include "forms/bill/bill_pages.h"
#include "model/bill_money_rules.h"
#include "model/firm.h"
#include "model/subject_model.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/pub_value.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kExpenseClearIcon = 0xE700;
constexpr int kExpenseCloseIcon = 0xE7BA;
constexpr int kExpenseFillIcon = 0xE61A;
constexpr int kExpenseAddIcon = 59049;
const QString kExpenseReductionCode = QStringLiteral("640300");

bool expensePurchaseSide(qint64 t) { return t == 13 || t == 1 || t == 2 || t == 3; }
bool expenseSalesSide(qint64 t) { return t == 14 || t == 4 || t == 5 || t == 6; }

ExIconButton *expenseButton(ExIconButtonParams p, const QString &name)
{
    p.skipTraversal = false;
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(name);
    return b;
}

QLineEdit *expenseAmountEdit(double value, bool editable, const QString &name)
{
    auto *e = new QLineEdit(value == 0 ? QString() : roundToTotal(value));
    e->setObjectName(name);
    auto *v = new QDoubleValidator(0, 1e12, firmFormat().decimalTotal.value_or(2), e);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    e->setReadOnly(!editable);
    e->setFixedWidth(90);
    return e;
}

// A deep copy: the editor's payments must not reach the bill before "保存".
BillSubject expenseCopyGroup(const BillSubject &from)
{
    BillSubject copy(from.bm);
    copy.parCode = from.parCode;
    for (const BillSubject::Item &item : from.itemList)
        copy.itemList << std::make_shared<SubjectItem>(*item);
    copy.refreshMoney();
    return copy;
}
} // namespace

ExpensesInfoForm::ExpensesInfoForm(BillSubject expenseGroup, BillSubject incomeGroup, BM *billModel, OnSaved onSaved,
                                   QWidget *parent)
    : QWidget(parent), m_bill(billModel), m_onSaved(std::move(onSaved)), _expenses(billModel), _income(billModel),
      m_payments(expenseCopyGroup(billModel->expCash))
{
    setObjectName(QStringLiteral("ExpensesInfoForm"));
    _expenses.parCode = expenseGroup.parCode;
    for (const BillSubject::Item &item : std::as_const(expenseGroup.itemList))
        if (item->code != kExpenseReductionCode)
            _expenses.itemList << item;
    _expenses.refreshMoney();
    _income.copyFrom(incomeGroup);
    _income.bm = billModel;
    if (const BillConfigData *c = Firm::billConfigList.find(billModel->typeId))
        m_shortName = c->shortName.value_or(QString());
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(10, 6, 10, 10);
    redraw();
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
    if (expensePurchaseSide(m_bill->typeId))
        return tt(QString::fromUtf8(purchase[mode]));
    if (expenseSalesSide(m_bill->typeId))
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

void ExpensesInfoForm::redraw()
{
    const QString focused = focusWidget() && isAncestorOf(focusWidget()) ? focusWidget()->objectName() : QString();
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_tabs.clear();
    m_expenseEdits.clear();
    m_paymentEdits.clear();
    m_incomeEdits.clear();
    m_modeButtons.clear();
    m_fillButtons.clear();
    m_save = nullptr;
    m_clear = nullptr;
    m_content = new QWidget(this);
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);

    auto *bar = new QHBoxLayout;
    const QStringList titles = tabTitles();
    for (int i = 0; i < 2; ++i) {
        ExIconButtonParams p;
        p.text = titles.at(i);
        p.textStyle = textStyle(14, (i == 1) == m_incomeTab ? WidgetTheme::primary() : QColor(), true);
        p.onPressed = [this, i] { showTab(i == 1); };
        m_tabs << expenseButton(std::move(p), QStringLiteral("expense_tab_%1").arg(i));
        bar->addWidget(m_tabs.last());
    }
    bar->addStretch();
    if (editable()) {
        ExIconButtonParams p;
        p.icon = kExpenseClearIcon;
        p.tooltip = tt(QStringLiteral("清空"));
        p.onPressed = [this] { clear(); };
        m_clear = expenseButton(std::move(p), QStringLiteral("expense_clear"));
        bar->addWidget(m_clear);
    }
    ExIconButtonParams closeP;
    closeP.icon = kExpenseCloseIcon;
    closeP.onPressed = [this] { cancel(); };
    bar->addWidget(expenseButton(std::move(closeP), QStringLiteral("expense_close")));
    col->addLayout(bar);

    QString hint;
    if (!m_incomeTab)
        hint = tt(QStringLiteral("   请先在左边输入费用金额，并确定自付或垫付方式，如果我方自付或垫付，请右边点选付款方式及金额，点击保存。"));
    else
        hint = ttArgs(QStringLiteral("   请选择收入方式和输入金额。%s 收入 %s"),
                      {m_shortName, tt(expensePurchaseSide(m_bill->typeId) ? QStringLiteral("减少应付款")
                                                                          : QStringLiteral("增加应收款"))});
    m_hint = plainLabel(hint, textStyle(12, WidgetTheme::grey()));
    m_hint->setWordWrap(true);
    col->addWidget(m_hint);

    auto *body = new QHBoxLayout;
    if (!m_incomeTab) {
        body->addWidget(expenseTable(), 1);
        if (paymentGridShown())
            body->addWidget(paymentTable());
    } else {
        body->addWidget(incomeTable(), 1);
    }
    col->addLayout(body, 1);

    if (editable()) {
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        ExIconButtonParams cp;
        cp.text = tt(QStringLiteral("放弃"));
        cp.width = 100;
        cp.height = 33;
        cp.borderColor = WidgetTheme::grey();
        cp.onPressed = [this] { cancel(); };
        buttons->addWidget(expenseButton(std::move(cp), QStringLiteral("expense_cancel")));
        ExIconButtonParams sp;
        sp.text = tt(QStringLiteral("保存"));
        sp.width = 100;
        sp.height = 33;
        sp.fillColor = WidgetTheme::primary();
        sp.textStyle = textStyle(14, QColor(Qt::white), true);
        sp.onPressed = [this] { save(); };
        m_save = expenseButton(std::move(sp), QStringLiteral("expense_save"));
        buttons->addWidget(m_save);
        col->addLayout(buttons);
    }
    m_layout->addWidget(m_content);
    if (!focused.isEmpty())
        if (QWidget *again = m_content->findChild<QWidget *>(focused))
            again->setFocus(Qt::OtherFocusReason);
}

QWidget *ExpensesInfoForm::expenseTable()
{
    auto *host = new QWidget;
    auto *grid = new QGridLayout(host);
    grid->addWidget(plainLabel(tt(QStringLiteral("科目名称")), textStyle(12, QColor(), true)), 0, 0);
    grid->addWidget(plainLabel(tt(QStringLiteral("金额")), textStyle(12, QColor(), true)), 0, 1);
    grid->addWidget(plainLabel(tt(QStringLiteral("费用方式（垫付还是自付）")), textStyle(12, QColor(), true)), 0, 2);
    const QStringList labels = modeLabels();
    for (int i = 0; i < _expenses.itemList.size(); ++i) {
        const SubjectItem &item = *_expenses.itemList.at(i);
        grid->addWidget(plainLabel(item.name, textStyle(13)), i + 1, 0);
        QLineEdit *edit = expenseAmountEdit(item.money, editable(), QStringLiteral("expense_money_%1").arg(i));
        connect(edit, &QLineEdit::editingFinished, this, [this, i, edit] {
            if (editable() && edit->isModified())
                setExpenseMoney(i, BillMoneyRules::typedAmount(edit->text()));
        });
        m_expenseEdits << edit;
        grid->addWidget(edit, i + 1, 1);
        QList<ExIconButton *> modes;
        if (item.money != 0) {
            auto *boxes = new QWidget;
            auto *row = new QHBoxLayout(boxes);
            row->setContentsMargins(0, 0, 0, 0);
            for (int m = 0; m < labels.size(); ++m) {
                ExIconButtonParams p;
                p.icon = kExpenseFillIcon;
                p.iconColor = item.type == m ? WidgetTheme::primary() : WidgetTheme::grey();
                p.text = labels.at(m);
                p.tooltip = modeTip(m);
                p.enabled = editable();
                p.onPressed = [this, i, m] { setExpenseMode(i, m); };
                modes << expenseButton(std::move(p), QStringLiteral("expense_mode_%1_%2").arg(i).arg(m));
                modes.last()->setCheckable(true);
                modes.last()->setChecked(item.type == m);
                row->addWidget(modes.last());
            }
            grid->addWidget(boxes, i + 1, 2);
        }
        m_modeButtons << modes;
    }
    ExIconButtonParams add;
    add.icon = kExpenseAddIcon;
    add.text = tt(QStringLiteral("添加"));
    add.onPressed = [this] { addSubject(false); };
    grid->addWidget(expenseButton(std::move(add), QStringLiteral("expense_add")), int(_expenses.itemList.size()) + 1, 0);
    grid->setRowStretch(int(_expenses.itemList.size()) + 2, 1);
    return host;
}

QWidget *ExpensesInfoForm::paymentTable()
{
    auto *host = new QWidget;
    host->setFixedWidth(320);
    auto *grid = new QGridLayout(host);
    grid->addWidget(plainLabel(tt(QStringLiteral("图")), textStyle(12, QColor(), true)), 0, 0, Qt::AlignCenter);
    grid->addWidget(plainLabel(tt(QStringLiteral("结算账户")), textStyle(12, QColor(), true)), 0, 1);
    grid->addWidget(plainLabel(tt(QStringLiteral("付款金额")), textStyle(12, QColor(), true)), 0, 2);
    grid->addWidget(plainLabel(tt(QStringLiteral("填充")), textStyle(12, QColor(), true)), 0, 3);
    for (int i = 0; i < m_payments.itemList.size(); ++i) {
        const SubjectItem &item = *m_payments.itemList.at(i);
        const SubjectIcon icon = SubjectModel::icon(item.code);
        ExIconButtonParams ip;
        ip.icon = icon.codePoint;
        ip.iconColor = QColor::fromRgba(icon.argb);
        grid->addWidget(new ExIconButton(std::move(ip)), i + 1, 0);
        grid->addWidget(plainLabel(item.name, textStyle(13)), i + 1, 1);
        QLineEdit *edit = expenseAmountEdit(item.money, editable(), QStringLiteral("payment_money_%1").arg(i));
        connect(edit, &QLineEdit::editingFinished, this, [this, i, edit] {
            if (editable() && edit->isModified())
                setPaymentMoney(i, BillMoneyRules::typedAmount(edit->text()));
        });
        m_paymentEdits << edit;
        grid->addWidget(edit, i + 1, 2);
        ExIconButtonParams fp;
        fp.icon = kExpenseFillIcon;
        fp.iconColor = item.isSelect ? WidgetTheme::primary() : WidgetTheme::grey();
        fp.onPressed = [this, i] { fill(i); };
        m_fillButtons << expenseButton(std::move(fp), QStringLiteral("payment_fill_%1").arg(i));
        m_fillButtons.last()->setCheckable(true);
        m_fillButtons.last()->setChecked(item.isSelect);
        grid->addWidget(m_fillButtons.last(), i + 1, 3);
    }
    ExIconButtonParams add;
    add.icon = kExpenseAddIcon;
    add.text = tt(QStringLiteral("添加"));
    add.onPressed = [this] { addAccount(); };
    grid->addWidget(expenseButton(std::move(add), QStringLiteral("payment_add")), int(m_payments.itemList.size()) + 1, 0,
                    1, 2);
    grid->setRowStretch(int(m_payments.itemList.size()) + 2, 1);
    return host;
}

QWidget *ExpensesInfoForm::incomeTable()
{
    auto *host = new QWidget;
    auto *grid = new QGridLayout(host);
    grid->addWidget(plainLabel(tt(QStringLiteral("科目名称")), textStyle(12, QColor(), true)), 0, 0);
    grid->addWidget(plainLabel(tt(QStringLiteral("金额")), textStyle(12, QColor(), true)), 0, 1);
    for (int i = 0; i < _income.itemList.size(); ++i) {
        const SubjectItem &item = *_income.itemList.at(i);
        grid->addWidget(plainLabel(item.name, textStyle(13)), i + 1, 0);
        QLineEdit *edit = expenseAmountEdit(item.money, editable(), QStringLiteral("income_money_%1").arg(i));
        connect(edit, &QLineEdit::editingFinished, this, [this, i, edit] {
            if (editable() && edit->isModified())
                setIncomeMoney(i, BillMoneyRules::typedAmount(edit->text()));
        });
        m_incomeEdits << edit;
        grid->addWidget(edit, i + 1, 1);
    }
    ExIconButtonParams add;
    add.icon = kExpenseAddIcon;
    add.text = tt(QStringLiteral("添加"));
    add.onPressed = [this] { addSubject(true); };
    grid->addWidget(expenseButton(std::move(add), QStringLiteral("income_add")), int(_income.itemList.size()) + 1, 0);
    grid->setRowStretch(int(_income.itemList.size()) + 2, 1);
    grid->setColumnStretch(2, 1);
    return host;
}

void ExpensesInfoForm::showTab(bool income)
{
    m_incomeTab = income;
    redraw();
}

void ExpensesInfoForm::setExpenseMoney(int row, double amount)
{
    if (!editable() || row < 0 || row >= _expenses.itemList.size())
        return;
    _expenses.itemList.at(row)->money = std::max(0.0, amount);
    _expenses.refreshMoney();
    redraw();
}

void ExpensesInfoForm::setExpenseMode(int row, qint64 mode)
{
    if (!editable() || row < 0 || row >= _expenses.itemList.size() || mode < 0 || mode > 2)
        return;
    _expenses.itemList.at(row)->type = mode;
    _expenses.refreshMoney();
    redraw();
}

void ExpensesInfoForm::setIncomeMoney(int row, double amount)
{
    if (!editable() || row < 0 || row >= _income.itemList.size())
        return;
    _income.itemList.at(row)->money = std::max(0.0, amount);
    _income.refreshMoney();
    redraw();
}

void ExpensesInfoForm::setPaymentMoney(int row, double amount)
{
    if (!editable() || row < 0 || row >= m_payments.itemList.size())
        return;
    m_payments.setMoney(row, std::max(0.0, amount));
    redraw();
}

void ExpensesInfoForm::fill(int row)
{
    if (!editable() || row < 0 || row >= m_payments.itemList.size())
        return;
    SubjectItem &item = *m_payments.itemList.at(row);
    if (item.isSelect) {
        item.money = 0;
        item.isSelect = false;
    } else {
        item.money = BillMoneyRules::expenseFillAmount(_expenses, m_payments);
        item.isSelect = true;
    }
    m_payments.refreshMoney();
    redraw();
}

void ExpensesInfoForm::clear()
{
    if (!editable())
        return;
    if (m_incomeTab) {
        for (const BillSubject::Item &item : std::as_const(_income.itemList))
            item->money = 0;
        _income.refreshMoney();
    } else {
        for (const BillSubject::Item &item : std::as_const(_expenses.itemList)) {
            item->money = 0;
            item->isSelect = false;
        }
        _expenses.refreshMoney();
        const QString parCode = m_payments.parCode;
        m_payments.init();
        m_payments.parCode = parCode;
    }
    redraw();
}

QCoro::Task<void> ExpensesInfoForm::addSubject(bool income)
{
    QPointer<ExpensesInfoForm> self(this);
    if (!DialogHooks::showInput)
        co_return;
    InputRequest r;
    r.title = tt(QStringLiteral("输入科目名称"));
    const std::optional<QString> name = co_await DialogHooks::showInput(r);
    if (!self || !name || name->trimmed().isEmpty())
        co_return;
    BillSubject &group = income ? _income : _expenses;
    const QString parCode = group.parCode.isEmpty() ? (income ? QStringLiteral("6003") : QStringLiteral("6403"))
                                                    : group.parCode;
    const std::optional<SubjectItem> made = co_await SubjectModel::postSubject(name->trimmed(), parCode);
    if (!self || !made)
        co_return;
    auto item = std::make_shared<SubjectItem>(*made);
    item->name = name->trimmed();
    item->money = 0;
    (income ? _income : _expenses).itemList << item;
    redraw();
    const QList<QLineEdit *> &edits = income ? m_incomeEdits : m_expenseEdits;
    if (!edits.isEmpty())
        edits.last()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> ExpensesInfoForm::addAccount()
{
    QPointer<ExpensesInfoForm> self(this);
    const std::optional<SubjectItem> added = co_await BillPages::factory().openSubjectInfo(QStringLiteral("10"));
    if (!self || !added)
        co_return;
    auto item = std::make_shared<SubjectItem>(*added);
    item->money = 0;
    item->isSelect = false;
    m_payments.itemList << item;
    redraw();
}

QCoro::Task<bool> ExpensesInfoForm::save()
{
    QPointer<ExpensesInfoForm> self(this);
    if (!editable() || !m_bill)
        co_return false;
    // A half-typed amount counts as finished.
    for (int i = 0; i < m_expenseEdits.size() && i < _expenses.itemList.size(); ++i)
        _expenses.itemList.at(i)->money = std::max(0.0, BillMoneyRules::typedAmount(m_expenseEdits.at(i)->text()));
    for (int i = 0; i < m_incomeEdits.size() && i < _income.itemList.size(); ++i)
        _income.itemList.at(i)->money = std::max(0.0, BillMoneyRules::typedAmount(m_incomeEdits.at(i)->text()));
    _expenses.refreshMoney();
    _income.refreshMoney();
    const double feeTotal = BillMoneyRules::firmFeeTotal(_expenses);
    double paymentTotal = 0;
    if (paymentGridShown()) {
        for (int i = 0; i < m_paymentEdits.size() && i < m_payments.itemList.size(); ++i) {
            SubjectItem &item = *m_payments.itemList.at(i);
            item.money = std::max(0.0, BillMoneyRules::typedAmount(m_paymentEdits.at(i)->text()));
            item.isSelect = item.money != 0;
        }
        for (const BillSubject::Item &item : std::as_const(m_payments.itemList))
            if (item->money != 0)
                item->type = 2;
        m_payments.refreshMoney();
        paymentTotal = m_payments.sumMoney;
    } else {
        const QString parCode = m_payments.parCode;
        m_payments.init();
        m_payments.parCode = parCode;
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
        BillSubject::Item line;
        for (const BillSubject::Item &own : std::as_const(target.itemList))
            if (own->code == paid->code) {
                line = own;
                break;
            }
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
