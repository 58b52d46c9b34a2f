#pragma once
// The panel a bill body shows alone after a save or an order's force completion (and its
// undo): the result, then view, print, share, the bill centre and the next bill.
#include "model/bill/bill_page_actions.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QHash>
#include <QWidget>

class BM;
class BillBodyProvider;
class BillFooterProvider;
class BillHeadProvider;
class QPushButton;

class BillOkButtonList : public QWidget {
    Q_OBJECT
public:
    BillOkButtonList(BM *bill, BillHeadProvider *head, BillBodyProvider *body, BillFooterProvider *footer,
                     QWidget *parent = nullptr);
    QPushButton *button(BillPageActions::OkButton which) const { return m_buttons.value(which); }

    QCoro::Task<void> view();
    QCoro::Task<void> share();
    void billCentre();
    QCoro::Task<void> continueBill();

private:
    void notifyAll();
    BM *m_bill;
    BillHeadProvider *m_head;
    BillBodyProvider *m_body;
    BillFooterProvider *m_footer;
    QHash<BillPageActions::OkButton, QPushButton *> m_buttons;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
