#pragma once
// The coupon editor: works on the record it was given and closes with true once saved.
#include "model/mall/mall_promote_edit.h"
#include "widgets/state_page/info_page_state.h"

class QLabel;

class CouponInfoPage : public InfoPageState {
    Q_OBJECT
public:
    explicit CouponInfoPage(CouponListData record, QWidget *parent = nullptr);
    ~CouponInfoPage() override;
    CouponEdit &edit() { return m_edit; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;
    // Asks "确认放弃输入的内容吗？" before leaving.
    void onCancelInfo() override;

private:
    QCoro::Task<void> askCancel();
    CouponEdit m_edit;
    QLabel *m_taken = nullptr;
};
