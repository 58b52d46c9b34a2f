#pragma once
// The editor of the carousel: style, ratio, one to six pictures with their link targets and a
// live preview; closes with true once the element was saved or deleted as a whole.
#include "entity/mall/mall_swiper_entity.h"
#include "pages/mall/view/button_view_page.h"

class SwiperViewPage : public MallImageElementPage<MallSwiperEntity> {
    Q_OBJECT
public:
    SwiperViewPage(MallSwiperEntity *record, std::optional<MallHomeData> home, QWidget *parent = nullptr);
    void setRatioIndex(int index);
    QCoro::Task<void> onSaveInfo() override;
    QCoro::Task<void> deleteWhole();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;

private:
    void redrawPreview();
};
