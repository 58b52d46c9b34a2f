#include "pages/mall/view/reach_view_page.h"

#include "forms/form_routes.h"
#include "model/mall_model.h"
#include "pages/mall/promote/reach_info_page.h"
#include "util/language.h"

#include <QPointer>

ReachViewPage::ReachViewPage(MallReachEntity *record, MallHomeData *home, QWidget *parent)
    : PromoteKindViewPage(PromoteElementKind::reach, record, home, &MallModel::getReachList,
                          [] { return static_cast<QWidget *>(new ReachInfoPage(std::nullopt)); }, parent) {
    setObjectName(QStringLiteral("ReachViewPage"));
}

QString ReachViewPage::titleText() const { return tt("满额促销"); }
QString ReachViewPage::emptyTileText() const { return tt("选择满额促销方案"); }

PromoteViewPage::Fields ReachViewPage::fields() const {
    const MallReachEntity &r = *m_record;
    // No daily times: the preview runs over whole days.
    return {r.id, r.name, r.beginDate, r.endDate, QStringLiteral("00:00:00"), QStringLiteral("23:59:59"), r.status};
}

QWidget *ReachViewPage::rowWidget(int index) const {
    const ReachListData &r = m_rows.at(index);
    // The dates as the service wrote them.
    return promoteSheetRow(r.name.value_or(QString()),
                           r.beginDate.value_or(QString()) + QStringLiteral(" ~ ") + r.endDate.value_or(QString()),
                           textStyle(13));
}

#include "moc_reach_view_page.cpp"
