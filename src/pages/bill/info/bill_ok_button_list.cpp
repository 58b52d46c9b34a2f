// The save result panel; see bill_ok_button_list.h.
#include "pages/bill/info/bill_ok_button_list.h"

#include "nav/bill_pages.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "util/env.h"
#include "util/language.h"
#include "widgets/dialog/dialog_function.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

BillOkButtonList::BillOkButtonList(BM *bill, BillHeadProvider *head, BillBodyProvider *body, BillFooterProvider *footer,
                                   QWidget *parent)
    : QWidget(parent), m_bill(bill), m_head(head), m_body(body), m_footer(footer)
{
    setObjectName(QStringLiteral("BillOkButtonList"));
    auto *v = new QVBoxLayout(this);
    v->setAlignment(Qt::AlignHCenter);
    const EffectBillData &effect = bill->effectBill;
    auto *code = new QLabel(effect.code, this);
    code->setObjectName(QStringLiteral("resultCode"));
    code->setStyleSheet(QStringLiteral("color:grey;"));
    code->setAlignment(Qt::AlignCenter);
    auto *tips = new QLabel(effect.tips, this);
    tips->setObjectName(QStringLiteral("resultTips"));
    tips->setStyleSheet(QStringLiteral("font-weight:bold;"));
    tips->setAlignment(Qt::AlignCenter);
    v->addWidget(code);
    v->addWidget(tips);
    const qint64 control = Firm::config ? Firm::config->printBillControl : 0;
    using B = BillPageActions::OkButton;
    for (B which : BillPageActions::okButtons(effect.id, control, bill->status, bill->typeId)) {
        QString text;
        switch (which) {
        case B::View: text = tt(QStringLiteral("查看")); break;
        case B::Print: text = tt(QStringLiteral("打印")); break;
        case B::Share: text = tt(QStringLiteral("分享")); break;
        case B::BillCentre: text = tt(QStringLiteral("进入单据中心")); break;
        case B::Continue: text = tt(QStringLiteral("继续开单")); break;
        }
        auto *b = new QPushButton(text, this);
        b->setFixedSize(200, 40);
        connect(b, &QPushButton::clicked, this, [this, which] {
            switch (which) {
            case B::View: view(); break;
            case B::Print: BillPages::factory().openPrintBillPage(m_bill, nullptr); break;
            case B::Share: share(); break;
            case B::BillCentre: billCentre(); break;
            case B::Continue: continueBill(); break;
            }
        });
        v->addWidget(b, 0, Qt::AlignHCenter);
        m_buttons.insert(which, b);
    }
    if (!effect.warns.isEmpty()) {
        auto *warn = new QLabel(tt(QStringLiteral("提示")) + QStringLiteral("：") + effect.warns, this);
        warn->setObjectName(QStringLiteral("resultWarns"));
        warn->setStyleSheet(QStringLiteral("color:orange;"));
        warn->setWordWrap(true);
        warn->setMaximumWidth(220);
        v->addWidget(warn, 0, Qt::AlignHCenter);
    }
    v->addSpacing(40);
}

namespace okbuttonlist {
// The bill page's three parts, watched across an await: the panel itself goes with the
// rebuild their refresh starts.
struct PageParts {
    QPointer<BillHeadProvider> head;
    QPointer<BillBodyProvider> body;
    QPointer<BillFooterProvider> footer;
    void refresh() const
    {
        if (head)
            head->refresh();
        if (body)
            body->refresh();
        if (footer)
            footer->refresh();
    }
};
} // namespace okbuttonlist

using okbuttonlist::PageParts;

void BillOkButtonList::notifyAll()
{
    PageParts{m_head, m_body, m_footer}.refresh();
}

QCoro::Task<void> BillOkButtonList::view()
{
    if (!m_bill->effectBill.id)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    QPointer<BM> bill(m_bill);
    const PageParts parts{m_head, m_body, m_footer};
    m_bill->isSaved = false;
    showLoadingBill();
    co_await m_bill->loadBillInfo(*m_bill->effectBill.id, m_bill->effectBill.typeId);
    if (!bill)
        co_return;
    if (self)
        parts.refresh();
    co_await bill->refreshTpAccount();
}

QCoro::Task<void> BillOkButtonList::share()
{
    if (QWidget *w = QApplication::focusWidget())
        w->clearFocus();
    const EffectBillData &effect = m_bill->effectBill;
    QString typeName;
    if (const BillConfigData *c = Firm::billConfig(effect.typeId))
        typeName = c->typeName.value_or(QString());
    co_await BillListModel::shareBill(effect.id.value_or(0), m_bill->tp.id, typeName);
}

void BillOkButtonList::billCentre()
{
    if (ENV::isDesktop) {
        // The desktop has no page stack to replace: the bill's window closes and the bill centre
        // opens as a tab.
        Routes::inst().back();
        FormRoutes::newTab(FormRouteList::buildForm(route::BillListForm), route::BillListForm);
        return;
    }
    Routes::inst().replace(FormRouteList::buildForm(route::BillListPage, RouteArgs::object()));
}

QCoro::Task<void> BillOkButtonList::continueBill()
{
    const ScreenWork::Ticket self = work().alive();
    const PageParts parts{m_head, m_body, m_footer};
    BM *bill = m_bill;
    bill->goodsDataList.clear();
    NewBillOptions options;
    options.newDate = bill->date;
    if (!co_await self(bill->newBillData(bill->typeId, bill->owner, bill->shopId, bill->shopName, bill->warehouse, bill->tp.id,
                                         options)))
        co_return;
    parts.refresh();
}

#include "moc_bill_ok_button_list.cpp"
