#pragma once
// The editor of the carousel: style, ratio, one to six pictures with their link targets and a
// live preview; closes with true once the element was saved or deleted as a whole.
#include "entity/mall/mall_home_entity.h"
#include "entity/mall/mall_swiper_entity.h"
#include "util/img_data.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <optional>

class SwiperViewPage : public InfoPageState {
    Q_OBJECT
public:
    SwiperViewPage(MallSwiperEntity *record, std::optional<MallHomeData> home, QWidget *parent = nullptr);
    QList<ImgData> &images() { return m_images; }
    const QStringList &deleteList() const { return m_deleteList; }
    void setStyle(int style);
    void setRatioIndex(int index);
    QCoro::Task<void> onSaveInfo() override;
    QCoro::Task<void> deleteWhole();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;

private:
    void redrawPreview();
    MallSwiperEntity *m_record;
    std::optional<MallHomeData> m_home;
    QList<ImgData> m_images;
    QStringList m_deleteList;
    QWidget *m_previewHolder = nullptr;
};
