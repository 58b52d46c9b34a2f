#pragma once
// The editor of one shop promotion ("限时折扣"): loads it by id (none: a new one), keeps the
// edits in memory and closes its window with the saved record.
#include "model/mall_promote_edit.h"
#include "widgets/state_page/info_page_state.h"

class LimitInfoPage : public InfoPageState {
    Q_OBJECT
public:
    explicit LimitInfoPage(std::optional<qint64> id, QWidget *parent = nullptr);
    ~LimitInfoPage() override;
    LimitEdit &edit() { return m_edit; }
    // The rows again from the record (after a change the rows show).
    void redraw() { rebuildBody(); }
    QCoro::Task<void> chooseGoods(int choice);
    QCoro::Task<void> chooseCustomers(int choice);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    std::optional<qint64> m_id;
    LimitEdit m_edit;
public:
    QCoro::Task<void> chooseWindow(int choice);
    QCoro::Task<void> chooseRepeat(int position);
};
