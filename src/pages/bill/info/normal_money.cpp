// The goods bill's money block; see normal_money.h.
#include "pages/bill/info/normal_money.h"

#include "forms/bill/common/bill_footer_widgets.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_actions.h"
#include "model/config/firm.h"
#include "pages/bill/section/expenses_info_page.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/dialog/business_dialogs.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString normalMoneyShown(double value, bool mask)
{
    return mask ? QStringLiteral("***") : roundToCurrency(value);
}

// A row the user presses: its caption on the left, the amount with the firm's money decimals
// on the right, bold, in the primary colour while the bill can still be changed.
QPushButton *normalMoneyRow(const QString &caption, double amount, bool draft, const QString &name, QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(name);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(8, 4, 8, 4);
    auto *label = new QLabel(caption, row);
    label->setObjectName(QStringLiteral("caption"));
    auto *value = new QLabel(fixedTotalText(amount), row);
    value->setObjectName(QStringLiteral("amount"));
    value->setTextFormat(Qt::PlainText);
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    if (draft) {
        QPalette p = value->palette();
        p.setColor(QPalette::WindowText, WidgetTheme::primary());
        value->setPalette(p);
    }
    for (QLabel *l : {label, value})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(label);
    h->addStretch(1);
    h->addWidget(value);
    row->setMinimumHeight(label->sizeHint().height() + 8);
    return row;
}
} // namespace

NormalMoney::NormalMoney(BM *bill, BillBodyProvider *body, QWidget *parent)
    : QWidget(parent), m_bill(bill), m_body(body)
{
    setObjectName(QStringLiteral("NormalMoney"));
    auto *v = new QVBoxLayout(this);
    const auto rows = BillPageActions::moneyRows(bill->typeId);
    const bool mask = BillPageActions::maskMoney(bill->typeId, Firm::data.viewCostPrice.value_or(false));
    const bool draft = bill->status == 0;
    if (rows.goodsTotal) {
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(tt(QStringLiteral("货品总额")) + QStringLiteral("："), this));
        h->addStretch(1);
        auto *total = new QLabel(QStringLiteral("<b>%1</b>").arg(normalMoneyShown(bill->sumTotal, mask)), this);
        total->setObjectName(QStringLiteral("goodsTotal"));
        h->addWidget(total);
        v->addLayout(h);
    }

    if (rows.discount) {
        QString text = tt(QStringLiteral("打折优惠"));
        const QString tips = bill->discountTips + Language::trans(bill->promoteTips);
        if (!tips.isEmpty())
            text += QLatin1Char('\n') + tips;
        m_discount = normalMoneyRow(text, bill->discountTotal, draft, QStringLiteral("discountRow"), this);
        m_discount->setEnabled(draft);
        connect(m_discount, &QPushButton::clicked, this, [this] { pressDiscount(); });
        v->addWidget(m_discount);
    }
    if (rows.divider) {
        auto *line = new QFrame(this);
        line->setObjectName(QStringLiteral("divider"));
        line->setFrameShape(QFrame::HLine);
        v->addWidget(line);
    }
    if (rows.expenses) {
        QString text = tt(QStringLiteral("费用收支"));
        if (!bill->expenses.tips.isEmpty())
            text += QLatin1Char('\n') + bill->expenses.tips;
        m_expenses = normalMoneyRow(text, bill->expenses.sumMoney, draft, QStringLiteral("expensesRow"), this);
        m_expenses->setEnabled(draft);
        connect(m_expenses, &QPushButton::clicked, this, [this] { pressExpenses(); });
        v->addWidget(m_expenses);
    }

    auto *deal = new QHBoxLayout;
    deal->addWidget(new QLabel(tt(QStringLiteral("成交金额")) + QStringLiteral(":"), this));
    deal->addStretch(1);
    auto *dealTotal = new QLabel(QStringLiteral("<b style=\"color:orange\">%1</b>").arg(normalMoneyShown(bill->finalTotal, mask)), this);
    dealTotal->setObjectName(QStringLiteral("finalTotal"));
    deal->addWidget(dealTotal);
    const ScreenWork::Ticket self = work().alive();
    auto changed = [self, this] {
        if (self) {
            this->m_bill->refreshTotal();
            this->notify();
        }
    };
    switch (BillPageActions::roundControl(bill->typeId, bill->status)) {
    case BillPageActions::RoundControl::Sale: deal->addWidget(new SaleRoundWidget(bill, changed, this)); break;
    case BillPageActions::RoundControl::Purchase:
        deal->addWidget(new PurchaseRoundWidget(bill, changed, this));
        break;
    case BillPageActions::RoundControl::None: break;
    }
    v->addLayout(deal);
    v->addSpacing(5);
}

void NormalMoney::notify()
{
    if (m_body)
        m_body->refresh();
}

QCoro::Task<void> NormalMoney::pressDiscount()
{
    if (m_bill->status != 0)
        co_return;
    if (!BillPageActions::discountAllowed(m_bill->typeId, Firm::data.modifySalePrice.value_or(false))) {
        Toast::show(tt(QStringLiteral("你没有权限修改单价折扣！")));
        co_return;
    }
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bill(m_bill);
    const auto r = co_await showDiscountDialog(*m_bill);
    if (!r || !bill)
        co_return;
    bill->setBillDiscount(r->value(QStringLiteral("discount"), 1.0).toDouble());
    bill->setBillRound(r->value(QStringLiteral("calc_type")).toLongLong(), r->value(QStringLiteral("round")).toDouble(),
                       r->value(QStringLiteral("cart_total")).toDouble());
    bill->refreshTotal();
    if (self)
        notify();
}

QCoro::Task<void> NormalMoney::pressExpenses()
{
    if (m_bill->status != 0)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bill(m_bill);
    // The page works on the bill itself, which route arguments cannot carry.
    const QVariant r = co_await Routes::inst().to(new ExpensesInfoPage(m_bill, true));
    if (!bill || !(r.isValid() && r.toBool()))
        co_return;
    bill->expenses.refreshMoney();
    bill->refreshTotal();
    if (self)
        notify();
}

#include "moc_normal_money.cpp"
