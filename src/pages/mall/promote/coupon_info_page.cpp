#include "pages/mall/promote/coupon_info_page.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "pages/mall/promote/promote_rows.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CouponInfoPage::CouponInfoPage(CouponListData record, QWidget *parent)
    : InfoPageState(parent), m_edit(CouponEdit::open(std::move(record))) {
    setObjectName(QStringLiteral("CouponInfoPage"));
}

CouponInfoPage::~CouponInfoPage() = default;

QWidget *CouponInfoPage::title() { return new QLabel(tt("优惠券详情")); }

QCoro::Task<void> CouponInfoPage::loadData() {
    if (!m_edit.needsGoodsIds())
        co_return;
    const ScreenWork::Ticket self = work().latest(slot::load);
    // A save before the coupon's goods are in would store an empty list.
    setPartsLoading();
    bool ok = false;
    const auto ids = co_await self(PromoteModel::loadIdList(QStringLiteral("coupon"), m_edit.rec.id, &ok));
    if (!ids)
        co_return;
    if (!ok) {
        setPartsLoaded({tt(QStringLiteral("活动货品"))});
        co_return;
    }
    m_edit.goodsIds = *ids;
    rebuildBody();
    setPartsLoaded();
}

QWidget *CouponInfoPage::buildBody() {
    const int total = PromoteMoney::totalDecimals();
    const QString currency = Firm::config ? Firm::config->currency : QString();
    auto *fields = new QWidget;
    auto *col = new QVBoxLayout(fields);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(PromoteRows::field(tt("名称"), m_edit.rec.name.value_or(QString()),
                                      [this](const QString &t) { m_edit.rec.name = t; }, QStringLiteral("name")));
    auto *money = new QWidget;
    auto *ml = new QHBoxLayout(money);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->addWidget(PromoteRows::field(tt("满"), PromoteMoney::show(m_edit.rec.reach, total),
                                     [this](const QString &t) { m_edit.setReach(t); }, QStringLiteral("reach"), total, 10),
                  1);
    ml->addWidget(PromoteRows::field(currency + QStringLiteral(",") + tt("减"), PromoteMoney::show(m_edit.rec.reduce, total),
                                     [this](const QString &t) { m_edit.setReduce(t); }, QStringLiteral("reduce"), total,
                                     10, std::nullopt, 60),
                  1);
    ml->addWidget(new QLabel(QStringLiteral(" ") + currency));
    col->addWidget(money);
    auto *grant = new QWidget;
    auto *gl = new QHBoxLayout(grant);
    gl->setContentsMargins(0, 0, 10, 0);
    gl->addWidget(PromoteRows::field(tt("发放张数"), m_edit.grantText(),
                                     [this](const QString &t) {
                                         // "5" on the way to "50" is no mistake yet: a refused
                                         // entry is toasted by the save.
                                         m_edit.setGrant(t);
                                         if (m_taken)
                                             m_taken->setText(m_edit.takenText());
                                     },
                                     QStringLiteral("grant"), 0, 8, tt("请输入本次发放张数")),
                  1);
    m_taken = new QLabel(m_edit.takenText());
    m_taken->setObjectName(QStringLiteral("taken"));
    gl->addWidget(m_taken);
    col->addWidget(grant);
    auto *limit = new QWidget;
    auto *ll = new QHBoxLayout(limit);
    ll->setContentsMargins(0, 0, 10, 0);
    ll->addWidget(PromoteRows::field(tt("限领"), QString::number(m_edit.rec.tpLimit.value_or(0)),
                                     [this](const QString &t) { m_edit.setLimit(t); }, QStringLiteral("limit"), 0, 3),
                  1);
    ll->addWidget(new QLabel(tt("张/人")));
    col->addWidget(limit);
    col->addWidget(PromoteRows::period(
        tt("有效期"), m_edit.begin, m_edit.end,
        [this](std::optional<QDateTime> b, std::optional<QDateTime> e) {
            if (b)
                m_edit.pickBegin(b->date());
            if (e)
                m_edit.pickEnd(e->date());
        },
        [this] { m_edit.clearPeriod(); }));
    return PromoteRows::card(fields);
}

QCoro::Task<void> CouponInfoPage::onSaveInfo() {
    if (PromoteRows::refused(m_edit.saveProblem()))
        co_return;
    m_edit.complete();
    const ScreenWork::Ticket self = work().alive();
    const auto answer = co_await self(PromoteModel::save(QStringLiteral("mall/coupon/info"), m_edit.isNew(), m_edit.body()));
    if (!answer || !answer->accepted)
        co_return;
    Toast::show(tt("保存成功！"));
    Routes::inst().back(true);
}

void CouponInfoPage::onCancelInfo() { askCancel(); }

QCoro::Task<void> CouponInfoPage::askCancel() {
    if (!DialogHooks::showConfirm)
        co_return;
    ConfirmRequest ask;
    ask.content = tt("确认放弃输入的内容吗？");
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(DialogHooks::showConfirm(std::move(ask)))).yes())
        InfoPageState::onCancelInfo();
}

#include "moc_coupon_info_page.cpp"
