#pragma once
// The record page of one warehouse; its result is the saved WhseData.
#include "entity/base/whse_entity.h"
#include "pages/base/contact_record_page.h"

#include <QCoroTask>
#include <optional>

class WarehouseInfoPage : public ContactRecordPage {
    Q_OBJECT
public:
    // The page's result when the service accepted the save without sending the record back.
    static constexpr const char *kSavedWithoutRecord = "warehouseSavedWithoutRecord";

    explicit WarehouseInfoPage(std::optional<WhseData> record = std::nullopt, QWidget *parent = nullptr);
    ~WarehouseInfoPage() override;
    TextEditingController *addressCtrl() const { return m_address; }

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    std::optional<qint64> m_id;
    TextEditingController *m_address = nullptr;
};
