#include "forms/bill/info/cash_list_form.h"

#include "nav/bill_pages.h"
#include "forms/bill/info/editor_buttons.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_money_rules.h"
#include "model/config/subject_model.h"
#include "util/num_util.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kCashListTickIcon = 0xE61A;
constexpr int kCashListAddIcon = 59049;

QString cashListMoney(double v) { return v == 0 ? QStringLiteral("0") : roundToCurrency(v); }

} // namespace

CashListForm::CashListForm(BM *bill, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("CashListForm"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(10, 10, 10, 10);
    redraw();
}

QString CashListForm::headText() const { return m_head ? m_head->text() : QString(); }
QString CashListForm::debtText() const { return m_debt ? m_debt->text() : QString(); }

void CashListForm::redraw()
{
    if (!m_bill)
        return;
    const QString focused = focusWidget() && isAncestorOf(focusWidget()) ? focusWidget()->objectName() : QString();
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_amounts.clear();
    m_ticks.clear();
    m_orderMoney = nullptr;
    m_debt = nullptr;
    BM &bill = *m_bill;
    const QString direction = BillMoneyRules::directionLabel(bill.typeId);
    m_content = new QWidget(this);
    auto *col = new QVBoxLayout(m_content);
    col->setContentsMargins(0, 0, 0, 0);

    auto *head = new QHBoxLayout;
    QString headText = tt(QStringLiteral("本单金额")) + QStringLiteral("：") + cashListMoney(bill.finalTotal);
    m_head = plainLabel(headText, textStyle(13));
    head->addWidget(m_head);
    head->addStretch();
    if (bill.orderMoney != 0) {
        head->addWidget(plainLabel(tt(QStringLiteral("订金")) + QStringLiteral("："), textStyle(13)));
        ExIconButtonParams p;
        p.text = cashListMoney(bill.orderMoney);
        p.textStyle = textStyle(13, WidgetTheme::primary(), true);
        p.onPressedTask = [this] { return editOrderMoney(); };
        m_orderMoney = editorButton(std::move(p), QStringLiteral("cash_order_money"));
        head->addWidget(m_orderMoney);
        head->addStretch();
    }
    head->addWidget(plainLabel(tt(QStringLiteral("合计")) + QStringLiteral(" ") + direction + QStringLiteral("：") +
                                   cashListMoney(bill.cash.sumMoney),
                               textStyle(13, QColor(), true), QStringLiteral("cash_sum")));
    col->addLayout(head);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    col->addWidget(line);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *rowsHost = new QWidget;
    auto *rows = new QVBoxLayout(rowsHost);
    rows->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < bill.cash.itemList.size(); ++i) {
        const SubjectItem &item = *bill.cash.itemList.at(i);
        auto *row = new QWidget;
        row->setFixedHeight(45);
        auto *r = new QHBoxLayout(row);
        r->setContentsMargins(0, 0, 0, 0);
        const SubjectIcon icon = SubjectModel::icon(item.code);
        ExIconButtonParams ip;
        ip.icon = icon.codePoint;
        ip.iconColor = QColor::fromRgba(icon.argb);
        ip.iconSize = SubjectIcon::size;
        r->addWidget(new ExIconButton(std::move(ip)));
        r->addWidget(plainLabel(item.name, textStyle(13, item.isSelect ? WidgetTheme::primary() : QColor(), true)));
        r->addStretch();
        ExIconButtonParams ap;
        ap.text = item.money != 0 ? roundToTotal(item.money)
                                  : tt(QStringLiteral("输入")) + QStringLiteral(" ") + direction;
        ap.textStyle = item.money != 0 ? textStyle(18, WidgetTheme::primary(), true) : textStyle(13, WidgetTheme::grey());
        ap.onPressed = [this, i] { enterAmount(i); };
        m_amounts << editorButton(std::move(ap), QStringLiteral("cash_amount_%1").arg(i));
        r->addWidget(m_amounts.last());
        ExIconButtonParams tp;
        tp.icon = kCashListTickIcon;
        tp.iconColor = item.isSelect ? WidgetTheme::primary() : WidgetTheme::grey();
        tp.onPressed = [this, i] { toggle(i); };
        m_ticks << editorButton(std::move(tp), QStringLiteral("cash_tick_%1").arg(i));
        m_ticks.last()->setCheckable(true);
        m_ticks.last()->setChecked(item.isSelect);
        r->addWidget(m_ticks.last());
        rows->addWidget(row);
    }
    rows->addStretch();
    scroll->setWidget(rowsHost);
    col->addWidget(scroll, 1);

    auto *foot = new QHBoxLayout;
    ExIconButtonParams addP;
    addP.icon = kCashListAddIcon;
    addP.text = tt(QStringLiteral("添加"));
    addP.onPressedTask = [this] { return addAccount(); };
    foot->addWidget(editorButton(std::move(addP), QStringLiteral("cash_add")));
    foot->addStretch();
    if (bill.billDebt() > 0) {
        m_debt = plainLabel(tt(QStringLiteral("本单欠款")) + QStringLiteral("：") + cashListMoney(bill.billDebt()),
                            textStyle(13));
        foot->addWidget(m_debt);
    }
    col->addLayout(foot);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = editorButton(editorCancelParams([this] { cancel(); }), QStringLiteral("cash_cancel"));
    buttons->addWidget(m_cancel);
    ExIconButtonParams sp = editorSaveParams();
    sp.onPressed = [this] { save(); };
    m_save = editorButton(std::move(sp), QStringLiteral("cash_save"));
    buttons->addWidget(m_save);
    col->addLayout(buttons);

    m_layout->addWidget(m_content);
    if (!focused.isEmpty())
        if (QWidget *again = m_content->findChild<QWidget *>(focused))
            again->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<void> CashListForm::enterAmount(int index)
{
    const ScreenWork::Ticket self = work().alive();
    if (!m_bill || index < 0 || index >= m_bill->cash.itemList.size() || !DialogHooks::showInput)
        co_return;
    const SubjectItem &item = *m_bill->cash.itemList.at(index);
    InputRequest r;
    r.title = tt(QStringLiteral("输入")) + QStringLiteral(" ") + item.name + QStringLiteral(" ") +
              BillMoneyRules::directionLabel(m_bill->typeId) + QStringLiteral(" ") + tt(QStringLiteral("金额"));
    r.maxLength = 10;
    r.initial = item.money == 0 ? QString() : TypedNumber::ungrouped(roundToTotal(item.money));
    r.accept = BillMoneyRules::readableAmount;
    const std::optional<QString> typed = co_await self(DialogHooks::showInput(r));
    if (!typed || !m_bill)
        co_return;
    const std::optional<double> money = BillMoneyRules::typedAmount(*typed);
    if (!money)
        co_return;
    m_bill->cash.setMoney(index, *money);
    m_bill->refreshTotal();
    redraw();
}

void CashListForm::toggle(int index)
{
    if (!m_bill || index < 0 || index >= m_bill->cash.itemList.size())
        return;
    const bool selected = m_bill->cash.itemList.at(index)->isSelect;
    m_bill->cash.setSelect(index, !selected, m_bill, m_bill->billDebt());
    redraw();
}

QCoro::Task<void> CashListForm::editOrderMoney()
{
    const ScreenWork::Ticket self = work().alive();
    if (!m_bill || !DialogHooks::showInput)
        co_return;
    InputRequest r;
    r.title = tt(QStringLiteral("请输入核销的订金"));
    r.centredTitle = true;
    r.numeric = true;
    r.maxLength = 10;
    r.initial = TypedNumber::ungrouped(roundToTotal(m_bill->orderMoney));
    const std::optional<QString> typed = co_await self(DialogHooks::showInput(r));
    if (!typed || !m_bill)
        co_return;
    const std::optional<double> money = TypedNumber::read(*typed, false);
    if (!money)
        co_return;
    m_bill->orderMoney = *money;
    m_bill->refreshTotal();
    redraw();
}

QCoro::Task<void> CashListForm::addAccount()
{
    const ScreenWork::Ticket self = work().alive();
    const std::optional<SubjectItem> added =
        co_await self(BillPages::factory().openSubjectInfo(QStringLiteral("10")));
    if (!added || !m_bill)
        co_return;
    auto item = std::make_shared<SubjectItem>(*added);
    item->money = 0;
    item->isSelect = false;
    m_bill->cash.itemList.append(item);
    redraw();
}

void CashListForm::save()
{
    if (!m_bill)
        return;
    const double kept = BillMoneyRules::clampedOrderMoney(m_bill->orderMoney, m_bill->cash.sumMoney, m_bill->finalTotal);
    if (kept != m_bill->orderMoney) {
        m_bill->orderMoney = kept;
        m_bill->refreshTotal();
    }
    close(true);
}

void CashListForm::cancel() { close(false); }

void CashListForm::close(bool saved)
{
    if (DialogRoute *route = DialogRoute::of(this))
        route->pop(saved ? QVariant(true) : QVariant());
}

QCoro::Task<bool> openCashListForm(BM *bill)
{
    ScaffoldDialogOptions o;
    o.width = 520;
    o.height = 480;
    const QVariant v = co_await showScaffoldDialog(new CashListForm(bill), o);
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}

#include "moc_cash_list_form.cpp"
