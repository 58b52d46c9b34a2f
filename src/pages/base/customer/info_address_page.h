#pragma once
// The editor of one delivery address. It edits a copy: the caller's record changes only with
// the result, and with a customer id only after the service stored the address.
#include "entity/base/customer_side_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <optional>

class TextEditingController;

// What the page closes with: the address as edited and, when it was sent, its stored id.
struct InfoAddressResult {
    std::optional<qint64> id;
    CustomerAddressData address;
};

class InfoAddressPage : public InfoPageState {
    Q_OBJECT
public:
    // `customerId` none: the customer is not saved yet, nothing is sent and the caller keeps
    // the edited record to save with the customer.
    InfoAddressPage(CustomerAddressData record, std::optional<qint64> customerId, QWidget *parent = nullptr);
    ~InfoAddressPage() override;

    TextEditingController *linkmanCtrl() const { return m_linkman; }
    TextEditingController *telCtrl() const { return m_tel; }
    TextEditingController *addressCtrl() const { return m_address; }
    bool defaultFlag() const { return m_default; }
    void setDefaultFlag(bool on);
    // The copied text while a recognition runs, else empty.
    QString recognitionText() const { return m_recognising; }
    // The long press on the recognition box: the clipboard's text split by the service.
    QCoro::Task<void> recognise();
    // Whether a field or the flag differs from the record (a missing value counts as different).
    bool edited() const;

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> onSaveInfo() override;
    void onCancelInfo() override;

private:
    QCoro::Task<void> leave();

    CustomerAddressData m_record;
    std::optional<qint64> m_customerId;
    TextEditingController *m_linkman = nullptr;
    TextEditingController *m_tel = nullptr;
    TextEditingController *m_address = nullptr;
    bool m_default = true;
    QString m_recognising;
};
