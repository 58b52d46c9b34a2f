#include "pages/mall/promote/reach_info_page.h"

#include "pages/mall/promote/promote_rows.h"
#include "ui/util/icon_provider.h"
#include "util/dialog_hooks.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ReachInfoPage::ReachInfoPage(std::optional<qint64> id, QWidget *parent) : PromoteEditorPage(id, parent) {
    setObjectName(QStringLiteral("ReachInfoPage"));
}

ReachInfoPage::~ReachInfoPage() = default;

QWidget *ReachInfoPage::title() { return new QLabel(tt("满额促销")); }

QCoro::Task<void> ReachInfoPage::loadData() {
    if (!m_id)
        co_return;
    co_await loadRecord(&PromoteModel::loadReachInfo, QStringLiteral("reach"));
}

QCoro::Task<void> ReachInfoPage::removeStep(int index) {
    if (!DialogHooks::showConfirm)
        co_return;
    ConfirmRequest ask;
    ask.content = tt("确认删除当前满减方式吗？");
    const ScreenWork::Ticket self = work().alive();
    if (!(co_await self(DialogHooks::showConfirm(std::move(ask)))).yes())
        co_return;
    m_edit.removeStep(index);
    rebuildBody();
}

QWidget *ReachInfoPage::buildBody() {
    auto *fields = new QWidget;
    QVBoxLayout *col = PromoteRows::column(fields, {nameRow(), periodRow(), customersRow(), goodsRow(), statusRow()});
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
        auto *del = new QPushButton(IconProvider::icon(0xE6AB, WidgetTheme::grey(), 16), QString());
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
    return PromoteRows::card(fields);
}

QCoro::Task<void> ReachInfoPage::onSaveInfo() {
    if (PromoteRows::refused(m_edit.saveProblem()))
        co_return;
    m_edit.complete();
    co_await saveAndClose(QStringLiteral("mall/reach/info"));
}

#include "moc_reach_info_page.cpp"
