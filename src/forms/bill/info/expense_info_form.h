#pragma once
// The expenses and incomes that come with a goods bill: per fee its amount and who bears and
// pays it, the firm's money accounts that pay its own fees, and the incomes. It works on
// copies: the bill's expense lines and fee payments change only after a successful "保存".
#include "model/bill_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

class ExIconButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;

class ExpensesInfoForm : public QWidget {
    Q_OBJECT
public:
    using OnSaved = std::function<void(BillSubject *expenses, BillSubject *income)>;
    ExpensesInfoForm(BillSubject expenseGroup, BillSubject incomeGroup, BM *billModel, OnSaved onSaved,
                     QWidget *parent = nullptr);

    // ---- what the user does ----
    void showTab(bool income);
    void setExpenseMoney(int row, double amount);
    void setExpenseMode(int row, qint64 mode);
    void setIncomeMoney(int row, double amount);
    void setPaymentMoney(int row, double amount);
    void fill(int row);
    void clear();
    QCoro::Task<void> addSubject(bool income);
    QCoro::Task<void> addAccount();
    // false when refused (the dialog stays open).
    QCoro::Task<bool> save();
    void cancel();

    // ---- as drawn now ----
    const BillSubject &expenses() const { return _expenses; }
    const BillSubject &income() const { return _income; }
    const BillSubject &payments() const { return m_payments; }
    bool incomeTab() const { return m_incomeTab; }
    bool paymentGridShown() const;
    QString hintText() const;
    QStringList tabTitles() const;
    QList<QLineEdit *> expenseEditors() const { return m_expenseEdits; }
    QList<QLineEdit *> paymentEditors() const { return m_paymentEdits; }
    QList<QLineEdit *> incomeEditors() const { return m_incomeEdits; }
    // The mode boxes of an expense row (none while its amount is 0).
    QList<ExIconButton *> modeButtons(int row) const { return m_modeButtons.value(row); }
    QList<ExIconButton *> fillButtons() const { return m_fillButtons; }
    ExIconButton *saveButton() const { return m_save; }
    ExIconButton *clearButton() const { return m_clear; }
    static QStringList modeLabels();
    QString modeTip(qint64 mode) const;

private:
    void redraw();
    bool editable() const { return m_bill && m_bill->status == 0; }
    void close(bool saved);
    QWidget *expenseTable();
    QWidget *paymentTable();
    QWidget *incomeTable();

    QPointer<BM> m_bill;
    OnSaved m_onSaved;
    BillSubject _expenses;
    BillSubject _income;
    // The fee payments edited here; the bill's expCash takes them on "保存".
    BillSubject m_payments;
    bool m_incomeTab = false;
    QString m_shortName;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_hint = nullptr;
    QList<ExIconButton *> m_tabs;
    QList<QLineEdit *> m_expenseEdits;
    QList<QLineEdit *> m_paymentEdits;
    QList<QLineEdit *> m_incomeEdits;
    QList<QList<ExIconButton *>> m_modeButtons;
    QList<ExIconButton *> m_fillButtons;
    ExIconButton *m_save = nullptr;
    ExIconButton *m_clear = nullptr;
};

// Shows the editor as a dialog as wide as the window less 300; true when saved.
QCoro::Task<bool> openExpensesInfoForm(BM *bill, BillSubject expenses, BillSubject income,
                                       ExpensesInfoForm::OnSaved onSaved);
