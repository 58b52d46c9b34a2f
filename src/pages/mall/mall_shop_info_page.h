#pragma once
// The shop's presentation: name, telephone, picture, profile and address, shown by the shop
// introduction element; closes with true once saved.
#include "model/mall/mall_shop_info_edit.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>

class MallShopInfoPage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr int kModule = 706;
    explicit MallShopInfoPage(std::optional<MallHomeData> item = std::nullopt, QWidget *parent = nullptr);
    MallShopInfoEdit &edit() { return m_edit; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    std::optional<MallHomeData> m_item;
    MallShopInfoEdit m_edit;
};
