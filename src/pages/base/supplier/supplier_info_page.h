#pragma once
// The record page of one supplier: name, phone, e-mail, comment, initial payable, labels and
// status. Closes with the saved SupplierData, nothing when left.
#include "entity/base/customer_entity.h"
#include "model/supplier_info_model.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <memory>
#include <optional>

class TextEditingController;

// What a caller may give the page (all optional).
struct SupplierPageArgs {
    std::optional<SupplierData> record; // none: a new supplier
    bool continueAllowed = false;
    std::optional<QString> nameAfterLoad;
    std::optional<CustomerLabelData> label; // a new supplier starts with this label
    std::optional<QString> phone;
    std::optional<QString> nameBeforeLoad;
};

class SupplierInfoPage : public InfoPageState {
    Q_OBJECT
public:
    static constexpr int kMaxPayableLength = 10;
    explicit SupplierInfoPage(SupplierPageArgs args = {}, QWidget *parent = nullptr);
    ~SupplierInfoPage() override;

    SupplierInfoModel &model() { return *m_model; }
    bool loaded() const { return m_loaded; }
    bool continueMode() const { return m_continue; }
    TextEditingController *nameCtrl() const { return m_name; }
    TextEditingController *telCtrl() const { return m_tel; }
    TextEditingController *emailCtrl() const { return m_email; }
    TextEditingController *iniDebtCtrl() const { return m_iniDebt; }
    TextEditingController *commentCtrl() const { return m_comment; }

    QCoro::Task<void> showTrade();
    QCoro::Task<void> selectLabel();
    bool call();

Q_SIGNALS:
    // After each save, continue-mode saves too (the page then returns only the last).
    void recordSaved();

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QCoro::Task<void> initData() override;
    QCoro::Task<void> loadData() override;
    QCoro::Task<void> reloadParts() override;
    QCoro::Task<void> onSaveInfo() override;
    void onCancelInfo() override;

private:
    QCoro::Task<void> leave();
    void pullFields();
    void pushFields();

    SupplierPageArgs m_args;
    std::optional<qint64> m_id;
    // Shared with a load or save on its way, which may outlive the page.
    std::shared_ptr<SupplierInfoModel> m_model = std::make_shared<SupplierInfoModel>();
    bool m_loaded = false;
    bool m_continue = false;
    bool m_leaving = false;
    std::optional<SupplierData> m_saved; // the last saved, returned on leaving
    TextEditingController *m_name = nullptr;
    TextEditingController *m_tel = nullptr;
    TextEditingController *m_email = nullptr;
    TextEditingController *m_iniDebt = nullptr;
    TextEditingController *m_comment = nullptr;
};
