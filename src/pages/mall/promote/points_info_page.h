#pragma once
// The firm's customer points rules ("积分活动"), a tab of the main form: loads the one set of
// rules, edits it in place and sends it without waiting for the answer.
#include "model/mall_promote_edit.h"
#include "widgets/state_page/info_page_state.h"

class ExCheckBox;

class PointsInfoPage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr qint64 kModule = 714;
    explicit PointsInfoPage(QWidget *parent = nullptr);
    ~PointsInfoPage() override;
    PointsEdit &edit() { return m_edit; }
    void redraw() { rebuildBody(); }
    QCoro::Task<void> chooseCustomers(int choice);
    QCoro::Task<void> chooseGoods(int choice);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    QWidget *statusCard();
    QWidget *rulesCard();
    QWidget *scopeCard();
    // The ticks again from the record, the fields left as typed.
    void refreshTicks();

    PointsEdit m_edit;
    ExCheckBox *m_amountBox = nullptr;
    ExCheckBox *m_orderBox = nullptr;
    ExCheckBox *m_foreverBox = nullptr;
    ExCheckBox *m_monthsBox = nullptr;
};
