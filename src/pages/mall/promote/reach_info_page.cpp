#include "pages/mall/promote/reach_info_page.h"

#include "forms/form_routes.h"
#include "model/firm.h"
#include "pages/mall/promote/promote_rows.h"
#include "util/language.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/dialog/price_level_dialog.h"

#include "util/dialog_hooks.h"
#include "widgets/button/ex_check_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QVBoxLayout>

ReachInfoPage::ReachInfoPage(std::optional<qint64> id, QWidget *parent) : InfoPageState(parent), m_id(id) {
    setObjectName(QStringLiteral("ReachInfoPage"));
}

ReachInfoPage::~ReachInfoPage() = default;

QWidget *ReachInfoPage::title() { return new QLabel(tt("满额促销")); }

QCoro::Task<void> ReachInfoPage::loadData() {
    if (!m_id)
        co_return;
    const ScreenWork::Ticket ticket = work().latest("load");
    // A save before the activity and its goods are in would store defaults and an empty list.
    setPartsLoading();
    const auto record = co_await loadPart(PromoteModel::loadReachInfo(*m_id), tt(QStringLiteral("活动资料")), ticket);
    if (!record)
        co_return;
    m_edit.load(*record, Firm::priceLevelList);
    QStringList failed;
    if (m_edit.needsGoodsIds()) {
        bool ok = false;
        const QList<qint64> ids = co_await PromoteModel::loadIdList(QStringLiteral("reach"), m_edit.rec.id, &ok);
        if (!ticket)
            co_return;
        if (ok)
            m_edit.goodsIds = ids;
        else
            failed << tt(QStringLiteral("活动货品"));
    }
    rebuildBody();
    setPartsLoaded(failed);
}

QCoro::Task<void> ReachInfoPage::chooseGoods(int choice) {
    m_edit.rec.selectGoodsType = choice;
    const ScreenWork::Ticket self = work().alive();
    if (choice > 0) {
        const auto ids = co_await PromoteRows::pickPromoteGoods(m_edit.goodsIds, choice);
        if (!self)
            co_return;
        if (ids)
            m_edit.goodsIds = *ids;
    }
    rebuildBody();
}

QCoro::Task<void> ReachInfoPage::chooseCustomers(int choice) {
    const ScreenWork::Ticket self = work().alive();
    if (choice == 0) {
        m_edit.rec.tpList = QString();
    } else {
        SelectPriceLevelOptions o;
        o.selectLevelList = m_edit.customers.chosen;
        const QList<PriceLevelData> picked = co_await selectPriceLevel(o);
        if (!self)
            co_return;
        m_edit.rec.tpList = m_edit.customers.choose(picked);
    }
    rebuildBody();
}

QCoro::Task<void> ReachInfoPage::removeStep(int index) {
    if (!DialogHooks::showConfirm)
        co_return;
    ConfirmRequest ask;
    ask.content = tt("确认删除当前满减方式吗？");
    const ScreenWork::Ticket self = work().alive();
    if (!co_await DialogHooks::showConfirm(std::move(ask)) || !self)
        co_return;
    m_edit.removeStep(index);
    rebuildBody();
}

QWidget *ReachInfoPage::buildBody() {
    auto *fields = new QWidget;
    auto *col = new QVBoxLayout(fields);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(PromoteRows::field(tt("活动名称"), m_edit.rec.name.value_or(QString()),
                                      [this](const QString &t) { m_edit.rec.name = t; }, QStringLiteral("name")));
    col->addWidget(PromoteRows::period(tt("活动日期"), m_edit.period.begin, m_edit.period.end,
                                       [this](std::optional<QDateTime> b, std::optional<QDateTime> e) {
                                           if (b)
                                               m_edit.period.pickBegin(b->date());
                                           if (e)
                                               m_edit.period.pickEnd(e->date());
                                           m_edit.rec.beginDate = timeToDate(m_edit.period.begin);
                                           m_edit.rec.endDate = timeToDate(m_edit.period.end);
                                       }));
    col->addWidget(PromoteRows::choice(tt("参与客户"), m_edit.customers.shown(m_edit.rec.tpList.value_or(QString())),
                                       {tt("全部客户"), tt("按报价类型选择")}, QStringLiteral("customers"),
                                       [this](int i) { chooseCustomers(i); }));
    col->addWidget(PromoteRows::choice(tt("参与货品"),
                                       PromoteText::goodsRow(m_edit.rec.selectGoodsType.value_or(0), m_edit.goodsIds.size()),
                                       {tt("全部货品"), tt("添加参与货品"), tt("添加不参与货品")}, QStringLiteral("goods"),
                                       [this](int i) { chooseGoods(i); }));
    col->addWidget(PromoteRows::status(tt("活动状态"), m_edit.rec.status == 1,
                                       [this](bool on) { m_edit.rec.status = on ? 1 : 0; }));
    CheckBoxListParams stack;
    stack.labels = {tt("促销叠加")};
    stack.multiple = true;
    stack.selectedList = m_edit.rec.repeatOtherPromote.value_or(false) ? QList<int>{0} : QList<int>{};
    stack.onChanged = [this](const QList<int> &chosen) { m_edit.rec.repeatOtherPromote = !chosen.isEmpty(); };
    auto *stackBox = new CheckBoxList(stack);
    stackBox->setObjectName(QStringLiteral("repeatOther"));
    auto *stackRow = new QWidget;
    auto *sl = new QHBoxLayout(stackRow);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(stackBox);
    auto *stackNote = new QLabel(tt("例如在限时折扣或特价促销基础上再满减"));
    stackNote->setObjectName(QStringLiteral("repeatOtherNote"));
    stackNote->setStyleSheet(QStringLiteral("color: grey;"));
    sl->addWidget(stackNote, 1);
    col->addWidget(stackRow);
    const QString currency = Firm::config ? Firm::config->currency : QString();
    for (int i = 0; i < m_edit.rec.reach.size(); ++i) {
        const ReachInfoDataReach &step = m_edit.rec.reach[i];
        auto *block = new QWidget;
        block->setObjectName(QStringLiteral("step%1").arg(i));
        auto *bl = new QVBoxLayout(block);
        bl->setContentsMargins(0, 8, 0, 0);
        CheckBoxListParams reachType;
        reachType.leading = new QLabel(tt("前提条件"));
        reachType.labels = {ttArgs(QStringLiteral("满%s"), {currency}), tt("满件")};
        reachType.selectedIndex = step.reachType == QStringLiteral("y") ? 0 : 1;
        reachType.onChanged = [this, i](const QList<int> &c) {
            m_edit.setReachType(i, c.value(0, 0) == 0);
            rebuildBody();
        };
        bl->addWidget(new CheckBoxList(reachType));
        bl->addWidget(PromoteRows::field(m_edit.reachLabel(i), PromoteMoney::show(step.reach, PromoteMoney::totalDecimals()),
                                         [this, i](const QString &t) { m_edit.setReach(i, t); },
                                         QStringLiteral("reach%1").arg(i), 4, 10));
        CheckBoxListParams reduceType;
        reduceType.leading = new QLabel(tt("优惠方式"));
        reduceType.labels = {tt("立减"), tt("折扣")};
        reduceType.selectedIndex = step.reduceType == QStringLiteral("y") ? 0 : 1;
        reduceType.onChanged = [this, i](const QList<int> &c) {
            m_edit.setReduceType(i, c.value(0, 0) == 0);
            rebuildBody();
        };
        bl->addWidget(new CheckBoxList(reduceType));
        auto *line = new QWidget;
        auto *ll = new QHBoxLayout(line);
        ll->setContentsMargins(0, 0, 10, 0);
        ll->addWidget(PromoteRows::field(m_edit.reduceLabel(i), PromoteMoney::show(step.reduce, PromoteMoney::totalDecimals()),
                                         [this, i](const QString &t) { m_edit.setReduce(i, t); },
                                         QStringLiteral("reduce%1").arg(i), PromoteMoney::totalDecimals(), 10,
                                         m_edit.reduceHint(i)),
                      1);
        auto *del = new QPushButton(QString(QChar(0xE6AB)));
        del->setObjectName(QStringLiteral("removeStep%1").arg(i));
        QObject::connect(del, &QPushButton::clicked, this, [this, i] { removeStep(i); });
        ll->addWidget(del);
        bl->addWidget(line);
        col->addWidget(block);
    }
    auto *more = new QPushButton(tt("增加更多满减方式"));
    more->setObjectName(QStringLiteral("addStep"));
    more->setStyleSheet(QStringLiteral("border: 1px dashed grey; padding: 6px;"));
    QObject::connect(more, &QPushButton::clicked, this, [this] {
        m_edit.addStep();
        rebuildBody();
    });
    col->addWidget(more);
    CardContainerParams cp;
    cp.crossAxisAlignment = CrossAxisAlignment::stretch;
    return new CardContainer({fields}, cp);
}

QCoro::Task<void> ReachInfoPage::onSaveInfo() {
    if (const auto problem = m_edit.saveProblem()) {
        Toast::show(*problem);
        co_return;
    }
    m_edit.complete();
    const ScreenWork::Ticket self = work().alive();
    const auto answer = co_await PromoteModel::save(QStringLiteral("mall/reach/info"), !m_edit.rec.id, m_edit.body());
    if (!self || !answer.accepted)
        co_return;
    Toast::show(tt("保存成功！"));
    m_edit.rec.id = answer.record;
    Routes::inst().back(QVariant::fromValue(m_edit.rec));
}

#include "moc_reach_info_page.cpp"
