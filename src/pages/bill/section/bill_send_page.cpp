#include "pages/bill/section/bill_send_page.h"

#include "entity/bill/bill_type.h"
#include "nav/bill_pages.h"
#include "nav/form_routes.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "pages/bill/section/normal_comment.h"
#include "pages/bill/section/normal_send.h"
#include "util/language.h"
#include "widgets/widget_theme.h"

#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

BillSendPage::BillSendPage(BM *bill, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("BillSendPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#BillSendPage{border-top-left-radius:10px;border-top-right-radius:10px;}"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 10, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sendScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *blocks = new QWidget;
    auto *col = new QVBoxLayout(blocks);
    col->setContentsMargins(0, 0, 0, 0);
    m_send = new NormalSend(bill, &m_head, &m_body, blocks);
    m_comment = new NormalComment(bill, nullptr, blocks);
    col->addWidget(m_send);
    col->addWidget(m_comment);
    col->addStretch(1);
    // Past its draft the bill is only shown here, whatever the blocks would allow.
    blocks->setEnabled(bill->status == 0);
    scroll->setWidget(blocks);
    outer->addWidget(scroll, 1);

    if (!hasFoot(bill->typeId))
        return;
    auto *foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("sendFoot"));
    auto *row = new QHBoxLayout(foot);
    row->setContentsMargins(10, 6, 10, 6);
    const qint64 control = Firm::config ? Firm::config->printBillControl : 0;
    if (control == 0 || bill->status > 0) {
        m_print = new QPushButton(tt("打印"), foot);
        m_print->setObjectName(QStringLiteral("sendPrint"));
        connect(m_print, &QPushButton::clicked, this, [this] { print(); });
        row->addWidget(m_print);
    }
    m_first = new QPushButton(BS::getActionName(bill->typeId, 0), foot);
    m_first->setObjectName(QStringLiteral("sendFirst"));
    m_first->setStyleSheet(QStringLiteral("background:#E8F5E9;"));
    connect(m_first, &QPushButton::clicked, this, [this] { saveFirst(); });
    row->addWidget(m_first);
    if (bill->typeId == BillType::Sale) {
        m_second = new QPushButton(BS::getActionName(bill->typeId, 2), foot);
        m_second->setObjectName(QStringLiteral("sendSecond"));
        m_second->setDefault(true);
        m_second->setFixedHeight(40);
        connect(m_second, &QPushButton::clicked, this, [this] { saveSecond(); });
        row->addWidget(m_second, 1);
    } else {
        row->addStretch(1);
    }
    outer->addWidget(foot);
    fitButtons();
}

bool BillSendPage::hasFoot(BillType typeId) { return billTypeIn(typeId, {BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder, BillType::Sale, BillType::SaleReturn, BillType::SaleOrder}); }

void BillSendPage::fitButtons()
{
    const int quarter = qMax(40, (width() - 20) / 4);
    for (QPushButton *b : {m_print, m_first})
        if (b)
            b->setFixedSize(quarter, 36);
}

void BillSendPage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    fitButtons();
}

void BillSendPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    const int height = over ? over->height() : (screen() ? screen()->availableGeometry().height() : 0);
    if (height > 0)
        setMaximumHeight(int(height * 0.85));
}

QCoro::Task<void> BillSendPage::print()
{
    co_await BillPages::factory().openPrintBillPage(m_bill, nullptr);
}

QCoro::Task<void> BillSendPage::saveFirst()
{
    const ScreenWork::Ticket self = work().alive();
    if (const auto go = co_await self(m_bill->saveBill(0)); !go.yes())
        co_return;
    Routes::inst().back(0);
}

QCoro::Task<void> BillSendPage::saveSecond()
{
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bill(m_bill);
    if (const auto go = co_await self(bill->mobileCheckData()); !go.yes() || !bill)
        co_return;
    if (const auto go = co_await self(bill->saveBill(2, BS::getActionName(bill->typeId, 2))); !go.yes() || !bill)
        co_return;
    if (co_await self(bill->refreshTpAccount()))
        Routes::inst().back(2);
}

#include "moc_bill_send_page.cpp"
