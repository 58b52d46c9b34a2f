#pragma once
// The payment accounts of a goods bill: the amount spread over the firm's money accounts, the
// deposit of the order written off, and what the bill still owes. Every change goes into the
// bill at once; "保存" clamps the deposit and closes with true.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class BM;
class ExIconButton;
class QLabel;
class QVBoxLayout;

class CashListForm : public QWidget {
    Q_OBJECT
public:
    explicit CashListForm(BM *bill, QWidget *parent = nullptr);

    // The row's amount dialog (signed number; text that does not read as one is 0).
    QCoro::Task<void> enterAmount(int index);
    // The row's tick: fills it with what is still open, or empties it.
    void toggle(int index);
    QCoro::Task<void> editOrderMoney();
    QCoro::Task<void> addAccount();
    void save();
    void cancel();

    // As drawn now.
    QString headText() const;
    QString debtText() const;
    QList<ExIconButton *> amountButtons() const { return m_amounts; }
    QList<ExIconButton *> tickButtons() const { return m_ticks; }
    ExIconButton *orderMoneyButton() const { return m_orderMoney; }
    ExIconButton *saveButton() const { return m_save; }
    ExIconButton *cancelButton() const { return m_cancel; }

private:
    void redraw();
    void close(bool saved);

    QPointer<BM> m_bill;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_head = nullptr;
    QLabel *m_debt = nullptr;
    QList<ExIconButton *> m_amounts;
    QList<ExIconButton *> m_ticks;
    ExIconButton *m_orderMoney = nullptr;
    ExIconButton *m_save = nullptr;
    ExIconButton *m_cancel = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// Shows the form as a page-like dialog; true when saved.
QCoro::Task<bool> openCashListForm(BM *bill);
