#pragma once
// The fees and other income of a bill: a fee column (with who bears each fee and, on purchase
// and sales bills, which accounts pay our share) and an income column, each a grid of subjects
// with amounts. It works on copies; confirm writes them back and closes with true.
#include "model/bill/bill_section_rules.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QPushButton;

class ExpensesInfoPage : public QWidget {
    Q_OBJECT
public:
    // showPayer: from a goods bill's money block (payer kinds and paying accounts).
    ExpensesInfoPage(BM *bill, bool showPayer, QWidget *parent = nullptr);

    FeeAllocation &lines() { return m_fee; }
    bool isExpense() const { return m_isExpense; }
    bool readOnly() const { return m_bill->status != 0; }
    ExpenseItemsRules::Sort sort() const { return m_sort; }
    // The subjects are loaded and shown; until then confirm is refused.
    bool isLoaded() const { return m_loaded; }

    void setExpense(bool expense);
    // Group 0 fees, 1 income.
    void select(int group, int index);
    void setPayer(qint64 kind);
    void setAmount(int group, int index, double amount);
    void toggleAccount(int index);
    void setSortType(int group, int index);
    QCoro::Task<void> addSubject(int group);
    // The check, then write-back and close with true; false when refused.
    QCoro::Task<bool> confirm();
    // The amount field of a line as shown now; null when it is not shown.
    QLineEdit *amountField(int group, int index) const;

private:
    QCoro::Task<void> load();
    // The confirm button and the failure bar after a load ended or began; `failed`: the
    // subject lists that did not come.
    void applyLoadState(const QStringList &failed);
    void rebuild();
    QWidget *buildGrid(int group, QWidget *parent);
    QWidget *buildPayments(QWidget *parent);
    QList<BillSubject::Item> &groupLines(int group) { return group == 0 ? m_fee.expenses : m_fee.income; }

    BM *m_bill;
    bool m_showPayer;
    bool m_isExpense;
    FeeAllocation m_fee;
    ExpenseItemsRules::Sort m_sort;
    QStringList m_payerTexts;
    int m_selGroup = -1;
    int m_selIndex = -1;
    bool m_loaded = false;
    QScrollArea *m_scroll = nullptr;
    QPointer<QWidget> m_body;
    QPushButton *m_confirm = nullptr;
    QWidget *m_failBar = nullptr;
    QLabel *m_failText = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
