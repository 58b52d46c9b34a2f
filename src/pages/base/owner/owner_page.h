#pragma once
// The small card of one salesperson that bill heads open; its result is the saved OwnerData.
#include "entity/base/owner_entity.h"
#include "pages/base/contact_record_page.h"

#include <QCoroTask>
#include <optional>

class OwnerPage : public ContactRecordPage {
    Q_OBJECT
public:
    explicit OwnerPage(std::optional<OwnerData> record = std::nullopt, QWidget *parent = nullptr);
    ~OwnerPage() override;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;

private:
    std::optional<OwnerData> m_record;
};
