#pragma once
// The expenses and incomes that come with a goods bill: per fee its amount and who bears and
// pays it, the firm's money accounts that pay its own fees, and the incomes, each in a form
// grid. It works on copies: the bill's expense lines and fee payments change only after a
// successful "保存".
#include "model/bill/bill_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

class ExIconButton;
class FormGrid;
class FormGridController;
class LatticeRow;
class QLabel;
class QHBoxLayout;

class ExpensesInfoForm : public QWidget {
    Q_OBJECT
public:
    using OnSaved = std::function<void(BillSubject *expenses, BillSubject *income)>;
    ExpensesInfoForm(BillSubject expenseGroup, BillSubject incomeGroup, BM *billModel, OnSaved onSaved,
                     QWidget *parent = nullptr);

    static constexpr int kPageSize = 40;

    // ---- what the user does (the grids' cells end here; lines by code) ----
    void showTab(bool income);
    void setExpenseMoney(const QString &code, double amount);
    void setExpenseMode(const QString &code, qint64 mode);
    void setIncomeMoney(const QString &code, double amount);
    void setPaymentMoney(const QString &code, double amount);
    void fill(const QString &code);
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
    static QStringList modeLabels();
    QString modeTip(qint64 mode) const;
    FormGrid *expenseGrid() const { return m_expenseGrid; }
    FormGrid *paymentGrid() const { return m_paymentGrid; }
    FormGrid *incomeGrid() const { return m_incomeGrid; }
    FormGridController *_gridExpCtrl = nullptr;
    FormGridController *_gridInCtrl = nullptr;
    FormGridController *gridCtrl2 = nullptr;
    ExIconButton *saveButton() const { return m_save; }
    ExIconButton *clearButton() const { return m_clear; }
    QList<ExIconButton *> tabButtons() const { return m_tabs; }

Q_SIGNALS:
    // A line changed: the cells drawn from the lines (payer modes, fill icons) follow.
    void linesChanged();

private:
    enum class Grid { expense, payment, income };
    FormGrid *buildGrid(Grid which);
    void refresh();
    void drawTabs();
    bool editable() const { return m_bill && m_bill->status == 0; }
    void close(bool saved);
    BillSubject &groupOf(Grid which);
    FormGridController *controllerOf(Grid which) const;
    QList<nlohmann::ordered_json> pageOf(Grid which, int page, int size);
    void cellSubmitted(Grid which, LatticeRow &row, const QString &field, const QVariant &value);
    // The grid's row of a line: rewritten from the line.
    void rewriteRow(Grid which, const QString &code);
    // A fee or an income line's amount (none below zero), its row and the totals redrawn.
    void setLineMoney(BillSubject &group, Grid which, const QString &code, double amount);
    void rewriteAll(Grid which);
    QWidget *modeCell(const QString &code);
    QWidget *fillCell(const QString &code);

    QPointer<BM> m_bill;
    OnSaved m_onSaved;
    BillSubject _expenses;
    BillSubject _income;
    // The fee payments edited here; the bill's expCash takes them on "保存".
    BillSubject m_payments;
    bool m_incomeTab = false;
    QString m_shortName;
    QHBoxLayout *m_tabBar = nullptr;
    QList<ExIconButton *> m_tabs;
    QLabel *m_hint = nullptr;
    QWidget *m_expensePage = nullptr;
    FormGrid *m_expenseGrid = nullptr;
    FormGrid *m_paymentGrid = nullptr;
    FormGrid *m_incomeGrid = nullptr;
    ExIconButton *m_save = nullptr;
    ExIconButton *m_clear = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// Shows the editor as a dialog as wide as the window less 300; true when saved.
QCoro::Task<bool> openExpensesInfoForm(BM *bill, BillSubject expenses, BillSubject income,
                                       ExpensesInfoForm::OnSaved onSaved);
