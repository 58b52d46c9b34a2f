#pragma once
// Which parts of a goods page the shop shows, for all goods at once: a sketch of the page with
// a switch beside each part, saved as one record of the firm.
#include "entity/mall/mall_goods_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>

class MallGoodsDesignPage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr int kModule = 709;
    explicit MallGoodsDesignPage(QWidget *parent = nullptr);
    MallGoodsData &record() { return m_record; }
    QCoro::Task<void> onSaveInfo() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    MallGoodsData m_record;
};
