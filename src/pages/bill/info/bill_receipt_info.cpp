// The receipt and payment body; see bill_receipt_info.h.
#include "pages/bill/info/bill_receipt_info.h"
#include "entity/bill/bill_type.h"
#include "pages/bill/section/normal_comment.h"

#include "nav/bill_pages.h"
#include "nav/form_routes.h"
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_rules.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "pages/bill/info/bill_head_widgets.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/info/bill_ok_button_list.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "widgets/widget_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

BillReceiptInfo::BillReceiptInfo(BillHeadProvider *head, BillBodyProvider *body, BillFooterProvider *footer, BM *bill,
                                 std::function<void()> onDeleted, std::function<void(const EffectBillData &)> onChanged,
                                 QWidget *parent)
    : QWidget(parent), m_head(head), m_body(body), m_footer(footer), m_bill(bill), m_onDeleted(std::move(onDeleted)),
      m_onChanged(std::move(onChanged)), m_scroll(new QScrollArea(this)), m_bar(new QWidget(this)),
      m_barLay(new QHBoxLayout(m_bar))
{
    setObjectName(QStringLiteral("BillReceiptInfo"));
    auto *lay = new QVBoxLayout(this);
    m_scroll->setWidgetResizable(true);
    lay->addWidget(m_scroll, 1);
    m_bar->setObjectName(QStringLiteral("receiptActions"));
    m_barLay->setSpacing(10);
    lay->addWidget(m_bar);
    if (m_head)
        connect(m_head, &BillChangeNotifier::changed, this, &BillReceiptInfo::rebuildSoon);
    if (m_body) {
        connect(m_body, &BillChangeNotifier::changed, this, &BillReceiptInfo::rebuildSoon);
        connect(m_body, &BillChangeNotifier::changed, this, &BillReceiptInfo::rebuildBar);
    }
    if (m_footer)
        connect(m_footer, &BillChangeNotifier::changed, this, &BillReceiptInfo::rebuildBar);
    rebuild();
    rebuildBar();
}

// A load tells the body and the head: the column is built once for both.
void BillReceiptInfo::rebuildSoon()
{
    inTurns(this, m_work.latest(slot::body), [this] {
        rebuild();
        return false;
    });
}

void BillReceiptInfo::rebuild()
{
    m_work.drop(slot::body);
    const int offset = m_scroll->verticalScrollBar()->value();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    if (m_customer)
        m_customer->setParent(nullptr);
    if (m_cash)
        m_cash->setParent(nullptr);
    BillHeadCustomer::closeListUnlessDraft(*m_bill);
    auto *card = new QFrame(content);
    card->setObjectName(QStringLiteral("headCard"));
    auto *cv = new QVBoxLayout(card);
    if (m_bill->typeId == BillType::Receipt) {
        if (!m_customer)
            m_customer = new BillHeadCustomer(m_body, m_bill, nullptr, m_footer);
        m_customer->setParent(card);
        m_customer->refresh();
        cv->addWidget(m_customer);
        m_customer->show();
    } else {
        cv->addWidget(new BillHeadSupplier(m_head, m_bill, card, m_body, m_footer));
    }
    if (!m_bill->tpExpanded) {
        auto *row = new QHBoxLayout;
        row->addWidget(new BillHeadShop(m_bill, card), 2);
        row->addWidget(new BillHeadOwner(m_bill, {}, card), 1);
        row->addWidget(new BillHeadDate(m_bill, card), 2);
        cv->addLayout(row);
    }
    new BillHeadStateWidget(m_bill, m_head, 140, card);
    column->addWidget(card);
    if (m_bill->isSaved && m_bill->id == 0) {
        column->addWidget(new BillOkButtonList(m_bill, m_head, m_body, m_footer, content));
    } else {
        if (!m_cash)
            m_cash = new BillCashList(m_bill, m_bill->status == 0);
        m_cash->setParent(content);
        m_cash->setEditable(m_bill->status == 0);
        m_cash->rebuild();
        column->addWidget(m_cash);
        m_cash->show();
        column->addWidget(new NormalComment(m_bill, nullptr, content));
        const QString act1 = BS::getActionName(m_bill->typeId, 1);
        const QStringList lines{tt(QStringLiteral("制单人")) + QStringLiteral("：") + m_bill->makerName,
                                tt(QStringLiteral("制单时间")) + QStringLiteral("：") + timeStrToDateTime(m_bill->createTime),
                                act1 + QStringLiteral(" ") + tt(QStringLiteral("人")) + QStringLiteral("：") +
                                    m_bill->accountName,
                                act1 + QStringLiteral(" ") + tt(QStringLiteral("时间")) + QStringLiteral("：") +
                                    timeStrToDateTime(m_bill->accountTime)};
        for (const QString &text : lines) {
            auto *l = new QLabel(text, content);
            l->setObjectName(QStringLiteral("billPeople"));
            l->setStyleSheet(QStringLiteral("color:grey;font-size:11px;"));
            column->addWidget(l);
        }
    }
    column->addStretch(1);
    swapBillColumn(m_scroll, content, offset, {m_customer, m_cash});
}

void BillReceiptInfo::rebuildBar()
{
    for (QPushButton *b : std::as_const(m_buttons)) {
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();
    using B = BillPageActions::ReceiptButton;
    for (B which : BillPageActions::receiptButtons(m_bill->id, m_bill->status, m_bill->isSaved)) {
        QString text;
        QString name;
        switch (which) {
        case B::Delete: text = tt(QStringLiteral("删除")); name = QStringLiteral("deleteBill"); break;
        case B::Rollback: text = tt(QStringLiteral("改为草稿")); name = QStringLiteral("rollbackBill"); break;
        case B::Print: text = tt(QStringLiteral("打印")); name = QStringLiteral("printBill"); break;
        case B::Share: text = tt(QStringLiteral("分享")); name = QStringLiteral("shareBill"); break;
        case B::Draft: text = BS::getActionName(m_bill->typeId, 0); name = QStringLiteral("saveDraft"); break;
        case B::Post: text = BS::getActionName(m_bill->typeId, 1); name = QStringLiteral("saveFirst"); break;
        }
        auto *b = new QPushButton(text, m_bar);
        b->setObjectName(name);
        if (which == B::Delete)
            b->setMinimumWidth(70);
        if (which == B::Draft) {
            const QColor green = RGB::withOpacity(QColor::fromRgba(0xFF59B21E), 0.4);
            b->setStyleSheet(QStringLiteral("background-color:rgba(%1,%2,%3,%4); border:none; border-radius:4px; padding:8px;")
                                 .arg(green.red())
                                 .arg(green.green())
                                 .arg(green.blue())
                                 .arg(green.alpha()));
        } else if (which == B::Post) {
            b->setStyleSheet(QStringLiteral("font-weight:bold; color:white; background-color:%1; border:none; border-radius:4px; padding:8px;")
                                 .arg(WidgetTheme::deepPrimary().name()));
        } else if (which == B::Rollback) {
            b->setStyleSheet(QStringLiteral("border:1px solid %1; border-radius:4px; padding:7px;").arg(WidgetTheme::outline().name()));
        }
        connect(b, &QPushButton::clicked, this, [this, which] { press(which); });
        m_barLay->addWidget(b, 1);
        m_buttons.insert(which, b);
    }
}

void BillReceiptInfo::changed()
{
    if (m_body)
        m_body->refresh();
    if (m_onChanged)
        m_onChanged(m_bill->effectBill);
}

QCoro::Task<void> BillReceiptInfo::press(BillPageActions::ReceiptButton which)
{
    using B = BillPageActions::ReceiptButton;
    switch (which) {
    case B::Delete: co_await deleteBill(); break;
    case B::Rollback: co_await rollback(); break;
    case B::Print: co_await BillPages::factory().openPrintBillPage(m_bill, nullptr); break;
    case B::Share: {
        TipsRequest tips;
        tips.content = BillPageActions::shareTips();
        co_await DialogHooks::showTips(tips);
        break;
    }
    case B::Draft: co_await save(0); break;
    case B::Post: co_await save(1); break;
    }
}

QCoro::Task<void> BillReceiptInfo::deleteBill()
{
    const ScreenWork::Busy busy = m_work.once(slot::remove);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    QString typeName;
    if (const BillConfigData *c = Firm::billConfig(m_bill->typeId))
        typeName = c->typeName.value_or(QString());
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("%s：%s\n警告！单据删除后将不可恢复\n确认删除吗？"), {typeName, m_bill->code});
    if (const auto go = co_await self(DialogHooks::showConfirm(ask)); !go.yes())
        co_return;
    if (const auto go = co_await self(BillListModel::deleteBill(m_bill->id)); !go.yes())
        co_return;
    auto deleted = m_onDeleted;
    if (deleted)
        deleted();
    Routes::inst().back();
}

QCoro::Task<void> BillReceiptInfo::rollback()
{
    // A second press while the question is open or the request runs does nothing.
    auto busy = m_work.once(slot::write);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("改为草稿后，现金银行及往来账将进行还原！确认进行处理吗？"));
    if (const auto go = co_await self(DialogHooks::showConfirm(ask)); !go.yes())
        co_return;
    if (const auto go = co_await self(m_bill->rollbackBill(m_bill->id)); !go.yes())
        co_return;
    if (co_await self(m_bill->refreshTpAccount()))
        changed();
}

QCoro::Task<void> BillReceiptInfo::save(qint64 status)
{
    const ScreenWork::Ticket self = m_work.alive();
    // Not a co_await inside the conditional: the compiler would free its temporaries early.
    QCoro::Task<bool> saving =
        status == 0 ? m_bill->saveBill(0) : m_bill->saveBill(1, BS::getActionName(m_bill->typeId, 1));
    const ScreenWork::Answer<bool> ok = co_await self(std::move(saving));
    if (!ok.yes())
        co_return;
    if (status == 1) {
        if (!co_await self(m_bill->refreshTpAccount()))
            co_return;
    }
    changed();
}

#include "moc_bill_receipt_info.cpp"
