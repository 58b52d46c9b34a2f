#pragma once
// The shop's category page: its layout style and the categories it offers, in their order;
// saved as one record of the firm.
#include "entity/mall/mall_selection_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>

class MallSelectionDesignPage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr int kModule = 708;
    explicit MallSelectionDesignPage(QWidget *parent = nullptr);
    MallSelectionData &selection() { return m_selection; }
    // The explanation of a style.
    static QString styleText(std::optional<qint64> style);
    void setStyle(int style);
    QCoro::Task<void> addClasses();
    // The entry menu: 0 top, 1 delete, 2 rename.
    QCoro::Task<void> entryAction(int entry, int action);
    QCoro::Task<void> openEntryMenu(int entry);
    QCoro::Task<void> onSaveInfo() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;

private:
    MallSelectionData m_selection;
};
