#pragma once
// The shop visitors' applications to become customers, in three tabs (new, rejected,
// approved): reject, register as a new customer, or bind to an existing one.
#include "entity/base/customer_side_entity.h"
#include "model/partner/partner_list_rules.h"
#include "util/screen_work.h"
#include "widgets/state_page/list_page_state.h"

#include <QCoroTask>

class WxCustomerApplyPage : public ListPageState<CustomerApplyData> {
    Q_OBJECT
public:
    explicit WxCustomerApplyPage(QWidget *parent = nullptr);

    int currentTab() const { return m_tab; }
    void setTab(int tab);
    // The "reply" each tab asks for: 1 new, 3 rejected, 2 approved.
    static int replyOfTab(int tab);

    // PUT "mina/apply/reply" / "mina/apply/bind"; the list reloads on success. One at a time
    // per application: a press while its request runs is ignored, its card's buttons are off.
    QCoro::Task<void> reply(int replyCode, std::optional<QString> openId, std::optional<QString> code);
    QCoro::Task<void> bind(qint64 tpId, std::optional<QString> openId, std::optional<QString> code);
    QCoro::Task<void> approve(CustomerApplyData apply);
    QCoro::Task<void> openCustomer(qint64 tpId);

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<CustomerApplyData>>> loadPageData(int page) override;
    QWidget *buildListHead() override;
    QWidget *buildListFirstWidget() override;
    QWidget *buildListItem(int index, const CustomerApplyData &row) override;

private:
    QCoro::Task<void> send(QString path, nlohmann::ordered_json body);
    // The once slot of an application's writes.
    static ScreenWork::SlotKey applySlot(const std::optional<QString> &openId, const std::optional<QString> &code);
    int m_tab = 0;
    ScreenWork m_work;
};
