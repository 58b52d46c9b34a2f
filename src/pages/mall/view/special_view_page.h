#pragma once
// The editor of the special-price element (see PromoteViewPage).
#include "entity/mall/mall_special_entity.h"
#include "pages/mall/view/limit_view_page.h"

class SpecialViewPage : public PromoteKindViewPage<MallSpecialEntity, SpecialListData, SpecialInfoData> {
    Q_OBJECT
public:
    SpecialViewPage(MallSpecialEntity *record, MallHomeData *home, QWidget *parent = nullptr);
    bool sheetStaysWithoutPromotion() const override { return true; }
};
