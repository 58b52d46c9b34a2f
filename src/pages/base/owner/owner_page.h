#pragma once
// The small card of one salesperson that bill heads open; its result is the saved OwnerData.
#include "entity/base/owner_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <optional>

class TextEditingController;

class OwnerPage : public InfoPageState {
    Q_OBJECT
public:
    explicit OwnerPage(std::optional<OwnerData> record = std::nullopt, QWidget *parent = nullptr);
    ~OwnerPage() override;
    TextEditingController *nameCtrl() const { return m_name; }
    TextEditingController *telCtrl() const { return m_tel; }
    bool enabledFlag() const { return m_enabled; }
    void setEnabledFlag(bool on) { m_enabled = on; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    std::optional<OwnerData> m_record;
    TextEditingController *m_name = nullptr;
    TextEditingController *m_tel = nullptr;
    bool m_enabled = true;
};
