#pragma once
// The bar under a goods bill on the bill page and the sheet of its further actions. Which
// buttons and entries show is model/bill_page_actions.h's; this widget asks and runs them.
#include "model/bill/bill_page_actions.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class BM;
class BillBodyProvider;
class BillFooterProvider;
class QHBoxLayout;
class QPushButton;
struct EffectBillData;

class BillActionBar : public QWidget {
    Q_OBJECT
public:
    BillActionBar(BM *bill, BillBodyProvider *body, BillFooterProvider *footer, std::function<void()> onDeleted,
                  std::function<void(const EffectBillData &)> onSaved, QWidget *parent = nullptr);
    void rebuild();
    // nullptr when not shown.
    QPushButton *button(BillPageActions::BarButton which) const { return m_buttons.value(which); }
    QList<BillPageActions::SheetEntry> entries() const { return m_bar.sheet; }

    QCoro::Task<void> openSheet();
    QCoro::Task<void> runEntry(BillPageActions::SheetEntry entry);
    QCoro::Task<void> press(BillPageActions::BarButton which);

private:
    QCoro::Task<void> share();
    QCoro::Task<void> endOrder(bool restore);
    QCoro::Task<void> copy();
    QCoro::Task<void> convert();
    QCoro::Task<bool> takeOwnAttachments();
    QCoro::Task<void> deleteBill();
    QCoro::Task<void> printLabels();
    QCoro::Task<void> toggleCost();
    QCoro::Task<void> rollback();
    QCoro::Task<void> saveDraft();
    QCoro::Task<void> post();
    QCoro::Task<void> send();
    QCoro::Task<void> executeOrder();
    void notifyBody();
    void saved();
    BM *m_bill;
    BillBodyProvider *m_body;
    BillFooterProvider *m_footer;
    std::function<void()> m_onDeleted;
    std::function<void(const EffectBillData &)> m_onSaved;
    BillPageActions::ActionBar m_bar;
    QHash<BillPageActions::BarButton, QPushButton *> m_buttons;
    QHBoxLayout *m_lay;
    ScreenWork m_work; // a write to the service runs once at a time
    QPointer<QWidget> m_sheet; // the content of the sheet last opened
};
