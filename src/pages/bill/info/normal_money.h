#pragma once
// The money block of a partner goods bill: goods total, discount, fees and the deal amount,
// with the rounding control on drafts. Rules in model/bill_page_actions.h.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class BM;
class BillBodyProvider;
class QPushButton;

class NormalMoney : public QWidget {
    Q_OBJECT
public:
    NormalMoney(BM *bill, BillBodyProvider *body, QWidget *parent = nullptr);
    QPushButton *discountRow() const { return m_discount; }
    QPushButton *expensesRow() const { return m_expenses; }
    QCoro::Task<void> pressDiscount();
    QCoro::Task<void> pressExpenses();

private:
    void notify();
    BM *m_bill;
    BillBodyProvider *m_body;
    QPushButton *m_discount = nullptr;
    QPushButton *m_expenses = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
