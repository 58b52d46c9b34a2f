#pragma once
// The record page of one warehouse; its result is the saved WhseData.
#include "entity/base/whse_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <optional>

class TextEditingController;
class StatusBar;

class WarehouseInfoPage : public InfoPageState {
    Q_OBJECT
public:
    // The page's result when the service accepted the save without sending the record back.
    static constexpr const char *kSavedWithoutRecord = "warehouseSavedWithoutRecord";

    explicit WarehouseInfoPage(std::optional<WhseData> record = std::nullopt, QWidget *parent = nullptr);
    ~WarehouseInfoPage() override;
    TextEditingController *nameCtrl() const { return m_name; }
    TextEditingController *telCtrl() const { return m_tel; }
    TextEditingController *addressCtrl() const { return m_address; }
    bool enabledFlag() const { return m_enabled; }
    void setEnabledFlag(bool on) { m_enabled = on; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    std::optional<qint64> m_id;
    TextEditingController *m_name = nullptr;
    TextEditingController *m_tel = nullptr;
    TextEditingController *m_address = nullptr;
    bool m_enabled = true;
};
