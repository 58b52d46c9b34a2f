#pragma once
// The record page of one customer: shows, adds and edits it with its labels, addresses, level,
// salesman and shop data. Closes with the saved CustomerData, nothing when left.
#include "entity/base/customer_entity.h"
#include "entity/mall/tp_view_info_entity.h"
#include "model/partner/cust_info_model.h"
#include "pages/base/customer/partner_info_page.h"

#include <QCoroTask>
#include <optional>

class TextEditingController;

using CustomerPageArgs = PartnerPageArgs<CustomerData>;

class CustomerInfoPage : public PartnerPage<CustomerPageArgs, CustInfoModel> {
    Q_OBJECT
public:
    explicit CustomerInfoPage(CustomerPageArgs args = {}, QWidget *parent = nullptr);
    ~CustomerInfoPage() override;

    // The route builder: {"record": a customer's map or absent, "flag": continue-adding allowed}.
    static QWidget *fromRoute(const Json &arguments);

    std::optional<qint64> customerId() const { return m_id; }
    const std::optional<TpViewInfoData> &viewInfo() const { return m_viewInfo; }
    TextEditingController *discountCtrl() const { return m_discount; }
    TextEditingController *settleCtrl() const { return m_settle; }

    // What the rows do.
    QCoro::Task<void> paste();
    // The trade row: the statement dialog, or the toast for a new customer.
    QCoro::Task<void> showTrade();
    QCoro::Task<void> chooseLevel();
    QCoro::Task<void> selectLabel() override;
    QCoro::Task<void> chooseBirthday();
    void chooseOwner();
    void setEnabledFlag(bool on);
    QCoro::Task<void> addAddress();
    QCoro::Task<void> editAddress(int index);
    // The sheet's "删除此地址": a stored address goes once the service deleted it.
    QCoro::Task<void> deleteAddress(int index);
    bool openMap(int index);
    void goReceipt();
    void openViewedGoods();
    void openPoints();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> onSaveInfo() override;
    void onCancelInfo() override;
    void pullFields() override;
    void pushFields() override;

private:
    QWidget *buildBasicCard();
    QWidget *buildOtherCard();
    QWidget *buildShopCard();
    QWidget *buildAddressCard();
    QWidget *buildAddressRow(int index);
    QCoro::Task<void> askAddressAction(int index);

    std::optional<TpViewInfoData> m_viewInfo;
    TextEditingController *m_discount = nullptr;
    TextEditingController *m_settle = nullptr;
};
