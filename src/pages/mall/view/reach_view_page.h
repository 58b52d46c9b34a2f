#pragma once
// The editor of the spend-threshold offer element (see PromoteViewPage).
#include "entity/mall/mall_reach_entity.h"
#include "pages/mall/view/limit_view_page.h"

class ReachViewPage : public PromoteKindViewPage<MallReachEntity, ReachListData, ReachInfoData> {
    Q_OBJECT
public:
    ReachViewPage(MallReachEntity *record, MallHomeData *home, QWidget *parent = nullptr);
};
