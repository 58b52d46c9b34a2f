#include "pages/mall/view/reach_view_page.h"

#include "forms/form_routes.h"
#include "model/mall_model.h"
#include "pages/mall/promote/reach_info_page.h"
#include "util/language.h"

#include <QPointer>

ReachViewPage::ReachViewPage(MallReachEntity *record, MallHomeData *home, QWidget *parent)
    : PromoteViewPage(PromoteElementKind::reach, home, parent), m_record(record) {
    setObjectName(QStringLiteral("ReachViewPage"));
}

QString ReachViewPage::titleText() const { return tt("满额促销"); }
QString ReachViewPage::emptyTileText() const { return tt("选择满额促销方案"); }

PromoteViewPage::Fields ReachViewPage::fields() const {
    const MallReachEntity &r = *m_record;
    // No daily times: the preview runs over whole days.
    return {r.id, r.name, r.beginDate, r.endDate, QStringLiteral("00:00:00"), QStringLiteral("23:59:59"), r.status};
}

QCoro::Task<void> ReachViewPage::loadRows() {
    const ScreenWork::Ticket self = work().alive();
    auto rows = co_await MallModel::getReachList(1, MallPromoteElement::kListSize);
    if (self)
        m_rows = std::move(rows);
}

QWidget *ReachViewPage::rowWidget(int index) const {
    const ReachListData &r = m_rows.at(index);
    // The dates as the service wrote them.
    return promoteSheetRow(r.name.value_or(QString()),
                           r.beginDate.value_or(QString()) + QStringLiteral(" ~ ") + r.endDate.value_or(QString()),
                           textStyle(13));
}

void ReachViewPage::takeRowAt(int index) {
    if (index >= 0 && index < m_rows.size())
        MallPromoteElement::takeRow(*m_record, m_rows.at(index));
}

QCoro::Task<bool> ReachViewPage::addPromotion() {
    const ScreenWork::Ticket self = work().alive();
    const QVariant r = co_await Routes::inst().to(new ReachInfoPage(std::nullopt));
    if (!self || r.metaType() != QMetaType::fromType<ReachInfoData>())
        co_return false;
    MallPromoteElement::takeAdded(*m_record, r.value<ReachInfoData>());
    co_return true;
}

#include "moc_reach_view_page.cpp"
