#pragma once
// The body of receipts (14) and payments (13) on the bill page: the partner head, the money
// lines with their write-offs, comment, people, and the action bar.
#include "model/bill/bill_page_actions.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class BM;
class BillBodyProvider;
class BillCashList;
class BillFooterProvider;
class BillHeadCustomer;
class BillHeadProvider;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
struct EffectBillData;

class BillReceiptInfo : public QWidget {
    Q_OBJECT
public:
    BillReceiptInfo(BillHeadProvider *head, BillBodyProvider *body, BillFooterProvider *footer, BM *bill,
                    std::function<void()> onDeleted = {}, std::function<void(const EffectBillData &)> onChanged = {},
                    QWidget *parent = nullptr);
    void rebuild();
    // The column built again a turn later, once for all the changes told before it.
    void rebuildSoon();
    void rebuildBar();
    QPushButton *button(BillPageActions::ReceiptButton which) const { return m_buttons.value(which); }
    QCoro::Task<void> press(BillPageActions::ReceiptButton which);

private:
    QCoro::Task<void> deleteBill();
    QCoro::Task<void> rollback();
    QCoro::Task<void> save(qint64 status);
    void changed();
    BillHeadProvider *m_head;
    BillBodyProvider *m_body;
    BillFooterProvider *m_footer;
    BM *m_bill;
    std::function<void()> m_onDeleted;
    std::function<void(const EffectBillData &)> m_onChanged;
    QScrollArea *m_scroll;
    QWidget *m_bar;
    QHBoxLayout *m_barLay;
    QHash<BillPageActions::ReceiptButton, QPushButton *> m_buttons;
    QPointer<BillHeadCustomer> m_customer;
    QPointer<BillCashList> m_cash;
    ScreenWork m_work; // a write to the service runs once at a time
};
