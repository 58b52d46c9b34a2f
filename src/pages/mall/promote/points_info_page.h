#pragma once
// The firm's customer points rules ("积分活动"), a tab of the main form: loads the one set of
// rules, edits it in place and sends it without waiting for the answer.
#include "pages/mall/promote/promote_editor_page.h"

class ExCheckBox;

class PointsInfoPage : public PromoteEditorPage<PointsEdit> {
    Q_OBJECT
public:
    static constexpr qint64 kModule = 714;
    explicit PointsInfoPage(QWidget *parent = nullptr);
    ~PointsInfoPage() override;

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

    ExCheckBox *m_amountBox = nullptr;
    ExCheckBox *m_orderBox = nullptr;
    ExCheckBox *m_foreverBox = nullptr;
    ExCheckBox *m_monthsBox = nullptr;
};
