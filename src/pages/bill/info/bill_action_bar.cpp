// The goods bill's action bar and sheet; see bill_action_bar.h.
#include "pages/bill/info/bill_action_bar.h"

#include "entity/bill/bill_type.h"
#include "nav/bill_pages.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_rules.h"
#include "model/bill/bill_status.h"
#include "model/config/firm.h"
#include "model/print/print_label_model.h"
#include "pages/bill/list/bill_batch_merge_page.h"
#include "pages/bill/page/bill_info_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
void billActionBarUnfocus()
{
    if (QWidget *w = QApplication::focusWidget())
        w->clearFocus();
}

QString billActionBarTypeName(BillType type)
{
    if (const BillConfigData *c = Firm::billConfig(type))
        return c->typeName.value_or(QString());
    return {};
}

QString billActionBarName(BillPageActions::BarButton b)
{
    switch (b) {
    case BillPageActions::BarButton::More: return QStringLiteral("more");
    case BillPageActions::BarButton::Rollback: return QStringLiteral("rollbackBill");
    case BillPageActions::BarButton::Print: return QStringLiteral("printBill");
    case BillPageActions::BarButton::Draft: return QStringLiteral("saveDraft");
    case BillPageActions::BarButton::Post: return QStringLiteral("saveFirst");
    case BillPageActions::BarButton::Send: return QStringLiteral("sendBill");
    case BillPageActions::BarButton::Execute: return QStringLiteral("executeOrder");
    }
    return {};
}
} // namespace

BillActionBar::BillActionBar(BM *bill, BillBodyProvider *body, BillFooterProvider *footer,
                             std::function<void()> onDeleted, std::function<void(const EffectBillData &)> onSaved,
                             QWidget *parent)
    : QWidget(parent), m_bill(bill), m_body(body), m_footer(footer), m_onDeleted(std::move(onDeleted)),
      m_onSaved(std::move(onSaved)), m_lay(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("functionButton"));
    m_lay->setSpacing(8);
    if (m_footer)
        connect(m_footer, &BillChangeNotifier::changed, this, &BillActionBar::rebuild);
    if (m_body)
        connect(m_body, &BillChangeNotifier::changed, this, &BillActionBar::rebuild);
    rebuild();
}

void BillActionBar::rebuild()
{
    for (QPushButton *b : std::as_const(m_buttons)) {
        b->hide();
        b->deleteLater(); // the pressed one may be running
    }
    m_buttons.clear();
    m_bar = BillPageActions::functionButton(BillPageActions::ActionInputs::of(*m_bill));
    setVisible(!m_bar.bar.isEmpty());
    using B = BillPageActions::BarButton;
    for (B which : std::as_const(m_bar.bar)) {
        QString text;
        switch (which) {
        case B::More: text = QStringLiteral("⋯"); break;
        case B::Rollback: text = tt(QStringLiteral("改为草稿")); break;
        case B::Print: text = tt(QStringLiteral("打印")); break;
        case B::Draft: text = BS::getActionName(m_bill->typeId, 0); break;
        case B::Post: text = BS::getActionName(m_bill->typeId, 1); break;
        case B::Send:
        case B::Execute: text = BS::getActionName(m_bill->typeId, 2); break;
        }
        auto *b = new QPushButton(text, this);
        b->setObjectName(billActionBarName(which));
        if (which == B::Rollback)
            b->setToolTip(tt(QStringLiteral("将此单产生的库存及账务还原，回溯到可修改删除的草稿状态")));
        // The first action stands out: bold on the primary colour; sending and executing are
        // marked in it.
        const QString primary = WidgetTheme::primary().name();
        if (which == B::Post)
            b->setStyleSheet(QStringLiteral("font-weight:bold; color:white; background-color:%1;").arg(primary));
        else if (which == B::Send || which == B::Execute)
            b->setStyleSheet(QStringLiteral("font-weight:bold; color:%1; border:1px solid %1;").arg(primary));
        connect(b, &QPushButton::clicked, this, [this, which] { press(which); });
        m_lay->addWidget(b, which == B::More ? 0 : 1);
        // A button made while the bar stands hidden (a new bill gets its first line while a
        // picking window lies over it) would stay hidden when the bar shows again.
        b->show();
        m_buttons.insert(which, b);
    }
}

void BillActionBar::notifyBody()
{
    if (m_body)
        m_body->refresh();
}

void BillActionBar::saved()
{
    if (m_onSaved)
        m_onSaved(m_bill->effectBill);
}

QCoro::Task<void> BillActionBar::openSheet()
{
    billActionBarUnfocus();
    auto *column = new QWidget;
    m_sheet = column;
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 15, 0, 15);
    const bool costShown = m_bill->showCost();
    const ScreenWork::Ticket self = m_work.alive();
    for (BillPageActions::SheetEntry entry : std::as_const(m_bar.sheet)) {
        auto *b = new QPushButton(column);
        b->setObjectName(QStringLiteral("sheetEntry"));
        b->setProperty("entry", int(entry));
        // A bold title over a grey subtitle.
        auto *lines = new QVBoxLayout(b);
        lines->setContentsMargins(12, 6, 12, 6);
        lines->setSpacing(2);
        auto *title = new QLabel(BillPageActions::sheetTitle(entry, costShown), b);
        title->setObjectName(QStringLiteral("entryTitle"));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        auto *subtitle = new QLabel(BillPageActions::sheetSubtitle(entry), b);
        subtitle->setObjectName(QStringLiteral("entrySubtitle"));
        subtitle->setWordWrap(true);
        QPalette grey = subtitle->palette();
        grey.setColor(QPalette::WindowText, WidgetTheme::grey());
        subtitle->setPalette(grey);
        for (QLabel *l : {title, subtitle}) {
            l->setTextFormat(Qt::PlainText);
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            lines->addWidget(l);
        }
        b->setMinimumHeight(lines->sizeHint().height());
        connect(b, &QPushButton::clicked, column, [self, this, entry] {
            if (self)
                this->runEntry(entry);
        });
        v->addWidget(b);
    }
    co_await showBottomScrollSheet(column);
}

QCoro::Task<void> BillActionBar::runEntry(BillPageActions::SheetEntry entry)
{
    using E = BillPageActions::SheetEntry;
    switch (entry) {
    case E::Share: co_await share(); break;
    case E::RestoreEnd: co_await endOrder(true); break;
    case E::ForceEnd: co_await endOrder(false); break;
    case E::Copy: co_await copy(); break;
    case E::Convert: co_await convert(); break;
    case E::Delete: co_await deleteBill(); break;
    case E::Labels: co_await printLabels(); break;
    case E::Cost: co_await toggleCost(); break;
    }
}

QCoro::Task<void> BillActionBar::press(BillPageActions::BarButton which)
{
    using B = BillPageActions::BarButton;
    switch (which) {
    case B::More: co_await openSheet(); break;
    case B::Rollback: co_await rollback(); break;
    case B::Print:
        billActionBarUnfocus();
        BillPages::factory().openPrintBillPage(m_bill, nullptr); // not waited for
        break;
    case B::Draft: co_await saveDraft(); break;
    case B::Post: co_await post(); break;
    case B::Send: co_await send(); break;
    case B::Execute: co_await executeOrder(); break;
    }
}

QCoro::Task<void> BillActionBar::share()
{
    if (!BillPageActions::shareSupported(m_bill->typeId)) {
        TipsRequest tips;
        tips.content = BillPageActions::shareTips();
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    billActionBarUnfocus();
    co_await BillListModel::shareBill(m_bill->id, m_bill->tp.id, billActionBarTypeName(m_bill->typeId));
}

QCoro::Task<void> BillActionBar::endOrder(bool restore)
{
    // A second press while the question is open or the request runs does nothing.
    auto busy = m_work.once(slot::write);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    QPointer<BM> bill(m_bill);
    ConfirmRequest ask;
    ask.defOk = false;
    if (restore)
        ask.content = tt(QStringLiteral("确定取消订单强制完成相关数据吗？"));
    else
        ask.content = tt(QStringLiteral("强制完成将订单未执行数量视为放弃处理，订单将改为完成状态，确定继续吗？"));
    if (const auto go = co_await self(DialogHooks::showConfirm(ask)); !go.yes())
        co_return;
    Routes::inst().back(); // the sheet
    const qint64 id = m_bill->id;
    bool ok = false;
    if (restore) {
        ok = co_await BM::restoreEnd(id);
    } else {
        const QList<qint64> ids{id};
        ok = co_await BM::forceEnd(ids);
    }
    if (!ok || !bill)
        co_return;
    bill->effectBill.code = bill->code;
    if (restore)
        bill->effectBill.tips = tt(QStringLiteral("订单已取消强制完成"));
    else
        bill->effectBill.tips = tt(QStringLiteral("订单已强制完成"));
    bill->isSaved = true;
    bill->id = 0;
    if (self)
        notifyBody();
}

QCoro::Task<void> BillActionBar::copy()
{
    // One copy at a time: a second press while the question or the attachments are out does
    // nothing.
    auto busy = m_work.once(slot::copy);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    // The sheet the entry was pressed in; the user may close it while the copy is made.
    const QPointer<DialogRoute> sheet(DialogRoute::of(m_sheet));
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("确认进行复制吗？"));
    if (const auto go = co_await self(DialogHooks::showConfirm(ask)); !go.yes())
        co_return;
    if (const auto go = co_await self(takeOwnAttachments()); !go.yes())
        co_return;
    BillPageActions::copyBill(*m_bill);
    // Only the sheet closes: a back() here would close the bill page when the sheet has gone.
    if (sheet && !sheet->isClosed())
        sheet->pop();
    notifyBody();
    Toast::show(tt(QStringLiteral("已复制成功！")));
}

// The new bill keeps copies of the attachments, not the old bill's files. False: the bar was
// closed meanwhile.
QCoro::Task<bool> BillActionBar::takeOwnAttachments()
{
    const ScreenWork::Ticket self = m_work.alive();
    bool whole = true;
    bool stored = false;
    for (const ImgData &d : std::as_const(m_bill->attachList))
        stored = stored || (d.source == ImgSource::net && !d.fileKey.isEmpty());
    if (stored)
        Toast::show(tt(QStringLiteral("正在加载图片...")), 600000);
    const std::optional<QList<ImgData>> attachments =
        co_await self(BillPageActions::ownAttachments(m_bill->attachList, &whole));
    if (stored)
        Toast::dismissAll();
    if (!attachments)
        co_return false;
    m_bill->attachList = *attachments;
    m_bill->oldAttachList.clear();
    if (!whole)
        Toast::show(tt(QStringLiteral("部分附件未能复制")));
    co_return true;
}

QCoro::Task<void> BillActionBar::convert()
{
    const ScreenWork::Ticket self = m_work.alive();
    Routes::inst().back();
    // Built here: the route table has no entry of this name, and by name it was only the
    // placeholder page.
    QWidget *page = new BillBatchMergePage(QList<qint64>{billTypeNumber(m_bill->typeId)});
    ScaffoldDialogOptions o;
    o.width = 400;
    const ScreenWork::Answer<QVariant> r = co_await self(showScaffoldDialog(page, o));
    if (!r.held())
        co_return;
    const std::optional<qint64> dest = BillBatchMergePage::typeOf(r.answer());
    if (!dest)
        co_return;
    if (const auto go = co_await self(takeOwnAttachments()); !go.yes())
        co_return;
    BillPageActions::convertBill(*m_bill, billTypeKept(*dest));
    notifyBody();
    Toast::show(tt(QStringLiteral("单据已经转换成功！")));
}

QCoro::Task<void> BillActionBar::deleteBill()
{
    const ScreenWork::Busy busy = m_work.once(slot::remove);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    Routes::inst().back();
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("%s：%s\n警告！单据删除后将不可恢复\n确认删除吗？"),
                         {billActionBarTypeName(m_bill->typeId), m_bill->code});
    if (const auto go = co_await self(DialogHooks::showConfirm(ask)); !go.yes())
        co_return;
    const ScreenWork::Answer<bool> removed = co_await self(BillListModel::deleteBill(m_bill->id));
    if (!removed.yes())
        co_return;
    auto deleted = m_onDeleted;
    if (deleted)
        deleted();
    Routes::inst().back();
}

QCoro::Task<void> BillActionBar::printLabels()
{
    Routes::inst().back();
    billActionBarUnfocus();
    Toast::show(tt(QStringLiteral("正在构建标签数据，请稍后")), 600000);
    QPointer<BM> bill(m_bill);
    QList<LabelGoods> entries = co_await PrintLabelModel::buildGoodsLabelList(m_bill->cartGoodsList);
    if (!bill) {
        Toast::dismissAll();
        co_return;
    }
    // The page dismisses the message once its label template has loaded.
    co_await BillPages::factory().openPrintLabelPage(std::move(entries));
}

QCoro::Task<void> BillActionBar::toggleCost()
{
    const ScreenWork::Ticket self = m_work.alive();
    Routes::inst().back();
    m_bill->setShowCost(!m_bill->showCost());
    if (m_bill->showCost() && m_bill->status == 0 && !co_await self(m_bill->refreshBillGoodsStock(false)))
        co_return;
    if (self)
        notifyBody();
}

QCoro::Task<void> BillActionBar::rollback()
{
    auto busy = m_work.once(slot::write);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = m_work.alive();
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("此单据已%s, 改为草稿后\n此单改变的库存和往来账等将进行还原!\n确认进行处理吗？"),
                         {BS::getActionName(m_bill->typeId, m_bill->status)});
    if (const auto go = co_await self(DialogHooks::showConfirm(ask)); !go.yes())
        co_return;
    if (const auto go = co_await self(m_bill->rollbackBill(m_bill->id)); !go.yes())
        co_return;
    if (!co_await self(m_bill->refreshTpAccount()))
        co_return;
    notifyBody();
    saved();
    Routes::inst().back();
}

QCoro::Task<void> BillActionBar::saveDraft()
{
    const ScreenWork::Ticket self = m_work.alive();
    billActionBarUnfocus();
    if (const auto go = co_await self(m_bill->saveBill(0)); !go.yes())
        co_return;
    saved();
    notifyBody();
}

QCoro::Task<void> BillActionBar::post()
{
    const ScreenWork::Ticket self = m_work.alive();
    billActionBarUnfocus();
    if (const auto go = co_await self(m_bill->mobileCheckData()); !go.yes())
        co_return;
    if (const auto go = co_await self(m_bill->saveBill(1, BS::getActionName(m_bill->typeId, 1))); !go.yes())
        co_return;
    if (!co_await self(m_bill->refreshTpAccount()))
        co_return;
    saved();
    notifyBody();
}

QCoro::Task<void> BillActionBar::send()
{
    const ScreenWork::Ticket self = m_work.alive();
    billActionBarUnfocus();
    if (BillPageActions::sendDirect(m_bill->id, int(m_bill->cartGoodsList.size()))) {
        if (const auto go = co_await self(m_bill->mobileCheckData()); !go.yes())
            co_return;
        if (const auto go = co_await self(m_bill->saveBill(2, BS::getActionName(m_bill->typeId, 2))); !go.yes())
            co_return;
        if (!co_await self(m_bill->refreshTpAccount()))
            co_return;
        saved();
    } else {
        const std::optional<int> state = co_await self(BillPages::factory().openBillSend(m_bill));
        if (!self)
            co_return;
        if (state)
            saved();
    }
    notifyBody();
}

QCoro::Task<void> BillActionBar::executeOrder()
{
    billActionBarUnfocus();
    if (!m_bill->tp.id || *m_bill->tp.id == 0) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("必须选择客户才能调入单据"));
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    const ScreenWork::Ticket self = m_work.alive();
    const auto picked = co_await self(BillPages::factory().openOrderExecute(m_bill));
    if (!picked)
        co_return;
    BillPageArgs args;
    args.typeId = BillPageActions::executeTargetType(m_bill->typeId);
    args.status = 0;
    args.tpId = m_bill->tp.id;
    if (m_bill->custAddress.id)
        args.tpAddrId = m_bill->custAddress.id;
    args.whse = m_bill->warehouse;
    args.owner = m_bill->owner;
    args.shopId = m_bill->shopId;
    args.shopName = m_bill->shopName;
    const QList<BillImportData> lines = *picked;
    args.onInit = [lines](BM *next) -> QCoro::Task<void> {
        co_await next->importGoods(lines);
        Toast::dismissAll();
    };
    Routes::inst().back(); // the order's page
    // Through the bill page's opener: the navigator checks the right to the new bill's module.
    BillInfoPage::open(std::move(args));
}

#include "moc_bill_action_bar.cpp"
