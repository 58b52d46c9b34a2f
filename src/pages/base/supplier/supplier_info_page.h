#pragma once
// The record page of one supplier: name, phone, e-mail, comment, initial payable, labels and
// status. Closes with the saved SupplierData, nothing when left.
#include "entity/base/customer_entity.h"
#include "model/partner/supplier_info_model.h"
#include "pages/base/customer/partner_info_page.h"

#include <QCoroTask>
#include <optional>

class TextEditingController;

using SupplierPageArgs = PartnerPageArgs<SupplierData>;

class SupplierInfoPage : public PartnerPage<SupplierPageArgs, SupplierInfoModel> {
    Q_OBJECT
public:
    static constexpr int kMaxPayableLength = 10;
    explicit SupplierInfoPage(SupplierPageArgs args = {}, QWidget *parent = nullptr);
    ~SupplierInfoPage() override;

    QCoro::Task<void> showTrade();
    QCoro::Task<void> selectLabel() override;

Q_SIGNALS:
    // After each save, continue-mode saves too (the page then returns only the last).
    void recordSaved();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;
    void onCancelInfo() override;
};
