#pragma once
// The modules one staff member may use, by group, with a role template that preselects them.
// "保存" closes with the chosen modules (QList<ModuleData>, in the order of choosing).
#include "model/config/module_rights_state.h"
#include "widgets/state_page/info_page_state.h"

#include <memory>

class OwnerModulePage : public InfoPageState {
    Q_OBJECT
public:
    explicit OwnerModulePage(QList<ModuleData> chosen, QWidget *parent = nullptr);
    ~OwnerModulePage() override;

    ModuleRightsState &state() { return *m_state; }
    // What the role row, a group's "全选", a module button and "保存" do.
    void chooseRole(int position);
    void setSelectAll(int group, bool on);
    void toggle(const ModuleData &module);
    void finish();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> loadData() override;

private:
    std::unique_ptr<ModuleRightsState> m_state;
};
