#include "model/bill/bill_page_controller.h"

#include "entity/bill/bt.h"
#include "util/dialog_hooks.h"
#include "util/dialog_tips.h"
#include "util/language.h"
#include "util/sp_util.h"

#include <QPointer>
#include <QTimer>

BillPageController::BillPageController(BillPageArgs args, QObject *parent)
    : QObject(parent), bm(BM::newBill(this)), head(new BillHeadProvider(this)), body(new BillBodyProvider(this)),
      footer(new BillFooterProvider(this)), m_args(std::move(args))
{
}

BillPageController::~BillPageController() { dispose(); }

void BillPageController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    bm->clearCache();
    if (m_lostTimer) {
        m_lostTimer->stop();
        delete m_lostTimer;
        m_lostTimer = nullptr;
    }
}

QCoro::Task<void> BillPageController::loadData(std::optional<qint64> id, BillType typeId)
{
    // Steps clicked while a bill loads: the last click wins, an older answer ends here.
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    m_loaded = false;
    bm->status = m_args.status.value_or(0);
    bm->typeId = typeId;
    if (!id) {
        // Named options: g++ 12 destroys a braced temporary of a co_await expression twice.
        const NewBillOptions options{std::nullopt, std::nullopt, m_args.tpAddrId};
        if (!co_await self(bm->newBillData(typeId, m_args.owner, m_args.shopId, m_args.shopName, m_args.whse,
                                           m_args.tpId, options)))
            co_return;
        if (m_args.onInit) {
            if (!co_await self(m_args.onInit(bm)))
                co_return;
            bm->refreshTotal();
        }
        m_snapshot = bm->billHeadToJson();
        m_loadedImages = int(bm->attachList.size());
        m_loaded = true;
        body->refresh();
        head->refresh();
    } else {
        if (BT::allowPay(typeId)) {
            if (!co_await self(bm->cash.loadSubjectList(QStringLiteral("10"))))
                co_return;
        }
        if (billTypeIn(typeId, {BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder})) {
            bm->expCash.takePayersOf(bm->cash);
        }
        const ScreenWork::Answer<bool> found = co_await self(bm->loadBillInfo(*id, typeId));
        if (!found.held())
            co_return;
        body->refresh();
        head->refresh();
        if (!found.answer()) {
            if (DialogHooks::dismissToasts)
                DialogHooks::dismissToasts();
            if (co_await self(DialogTips::show(tt("单据不存在或已被删除"))) && closePage)
                closePage();
            co_return;
        }
        if (!co_await self(bm->loadBillExtraInfo()))
            co_return;
        body->refresh();
        head->refresh();
        m_snapshot = bm->billHeadToJson();
        m_loadedImages = int(bm->attachList.size());
        m_loaded = true;
        if (DialogHooks::dismissToasts)
            DialogHooks::dismissToasts();
    }
    if (BillPageRules::keepsLostCache(bm->typeId, bm->status, bm->id))
        startLostCache();
    if (const auto names = BillPageRules::lineKindNames(bm->typeId, bm->status))
        bm->cartStateNames = *names;
}

void BillPageController::startLostCache()
{
    if (m_disposed)
        return; // a load that ended after the page was left
    // After the first frame: the page is drawn before the stored bill is read.
    QTimer::singleShot(0, this, [this] {
        bm->readBillLostCache();
        if (!bm->lostBillUnanswered()) {
            if (rebuildPage)
                rebuildPage();
            return;
        }
        // Its bill may be stored already: the service is asked before it is offered.
        [](QPointer<BillPageController> page) -> QCoro::Task<void> {
            QCoro::Task<void> asked = page->bm->dropStoredLostBill();
            co_await std::move(asked);
            if (page && page->rebuildPage)
                page->rebuildPage();
        }(this);
    });
    if (!m_lostTimer) {
        m_lostTimer = new QTimer(this);
        connect(m_lostTimer, &QTimer::timeout, this, [this] { bm->saveBillLostCache(); });
    }
    m_lostTimer->start(lostCacheIntervalMs);
}

bool BillPageController::lostTimerActive() const { return m_lostTimer && m_lostTimer->isActive(); }

QCoro::Task<void> BillPageController::openNextBill(std::optional<qint64> id, BillType typeId)
{
    if (!id)
        co_return;
    if (DialogHooks::showProgress)
        DialogHooks::showProgress(tt("正在加载单据信息..."));
    co_await loadData(id, typeId);
}

QCoro::Task<void> BillPageController::stepPrevious()
{
    const BillPageStep step = BillPageRules::previous(m_args.nextBillList, bm->id);
    if (!step.open) {
        if (DialogHooks::showToast)
            DialogHooks::showToast(ToastRequest{step.toast, 4000, ToastPosition::Center});
        co_return;
    }
    co_await openNextBill(BillPageRules::itemId(*step.open), step.open->typeId);
}

QCoro::Task<void> BillPageController::stepNext()
{
    const BillPageStep step = BillPageRules::next(m_args.nextBillList, bm->id);
    if (!step.open) {
        if (DialogHooks::showToast)
            DialogHooks::showToast(ToastRequest{step.toast, 4000, ToastPosition::Center});
        co_return;
    }
    co_await openNextBill(BillPageRules::itemId(*step.open), step.open->typeId);
}

QCoro::Task<bool> BillPageController::editCode()
{
    const ScreenWork::Ticket self = m_work.alive();
    InputRequest r;
    r.title = tt("请输入单据编号");
    r.initial = bm->code;
    r.maxLength = 50;
    const std::optional<QString> typed = co_await self(DialogHooks::showInput(r));
    if (!typed || *typed == bm->code)
        co_return false;
    const QString old = bm->code;
    bm->code = *typed;
    body->refresh();
    if (bm->id == 0)
        co_return true;
    // The service's answer decides: a refused code comes back as the old one (the refusal's
    // message is the request's own toast).
    const ScreenWork::Answer<bool> stored = co_await self(BM::updateBillCode(bm->id, *typed));
    if (!stored.held())
        co_return false;
    if (!stored.answer()) {
        bm->code = old;
        body->refresh();
        co_return false;
    }
    co_return true;
}

bool BillPageController::lostBillShown() const { return bm->lostBillOffer(); }

QCoro::Task<void> BillPageController::offerLostBill()
{
    const ScreenWork::Ticket self = m_work.alive();
    ChoiceRequest r;
    r.content = tt("确认放弃当前单据已经录入的数据，加载此前未保存单据数据?");
    r.buttons = {tt("加载"), tt("放弃")};
    r.dismissible = true;
    const std::optional<int> answer = co_await self(DialogHooks::showChoice(r));
    if (!answer)
        co_return; // dismissed: the unsaved bill stays for later
    if (*answer == 1) {
        bm->discardBillLostCache();
        if (rebuildPage)
            rebuildPage();
        co_return;
    }
    if (!bm->restoreBillLostCache())
        co_return;
    if (!co_await self(bm->loadBillExtraInfo()))
        co_return;
    // Everything below the page shows the bill taken up, its action bar too (it was built for
    // a bill without lines and offered no save).
    body->refresh();
    head->refresh();
    footer->refresh();
    if (rebuildPage)
        rebuildPage();
    if (DialogHooks::dismissToasts)
        DialogHooks::dismissToasts();
}

bool BillPageController::changed() const
{
    return BillPageRules::headChanged(bm->billHeadToJson(), m_snapshot, int(bm->attachList.size()), m_loadedImages);
}

QCoro::Task<bool> BillPageController::leave()
{
    const ScreenWork::Ticket self = m_work.alive();
    if (bm->status != 0 || bm->isSaved)
        co_return true;
    if (bm->tpExpanded) {
        bm->tpExpanded = false;
        head->refresh();
        co_return false;
    }
    if (!changed())
        co_return true;
    ChoiceRequest r;
    r.content = tt("确认放弃录入的数据，退出单据吗？");
    r.buttons = {tt("不退"), tt("放弃"), tt("存为草稿")};
    r.dismissible = true;
    for (;;) {
        const std::optional<int> answer = co_await self(DialogHooks::showChoice(r));
        if (!self)
            co_return false;
        const auto choice = BillLeaveAnswer(answer.value_or(0));
        if (choice == BillLeaveAnswer::Stay)
            co_return false;
        if (choice == BillLeaveAnswer::Discard) {
            bm->discardBillLostCache();
            // A tick before the window is gone would write the discarded bill again.
            if (m_lostTimer)
                m_lostTimer->stop();
            bm->isSaved = false;
            co_return true;
        }
        // A failed draft save asks again: nothing typed is lost.
        const ScreenWork::Answer<bool> saved = co_await self(bm->saveBill(0));
        if (!saved.held())
            co_return false;
        if (saved.answer()) {
            if (m_args.onChanged)
                m_args.onChanged(bm->effectBill);
            bm->isSaved = false;
            co_return true;
        }
    }
}

#include "moc_bill_page_controller.cpp"
