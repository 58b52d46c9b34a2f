#include "pages/mall/view/reach_view_page.h"

#include "nav/form_routes.h"
#include "model/mall/mall_model.h"
#include "pages/mall/promote/reach_info_page.h"
#include "util/language.h"

#include <QPointer>

ReachViewPage::ReachViewPage(MallReachEntity *record, MallHomeData *home, QWidget *parent)
    : PromoteKindViewPage(PromoteElementKind::reach, record, home, &MallModel::getReachList,
                          [] { return static_cast<QWidget *>(new ReachInfoPage(std::nullopt)); }, tt("满额促销"),
                          tt("选择满额促销方案"), parent) {
    setObjectName(QStringLiteral("ReachViewPage"));
}

#include "moc_reach_view_page.cpp"
