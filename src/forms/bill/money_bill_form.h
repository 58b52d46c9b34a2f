#pragma once
// The receipt (14) and payment (13) form: the amounts per money account on the left and, on
// the right, the partner's open bills written off by hand, by ticks or by allocation.
#include "entity/bill/bill_type.h"
#include "model/bill/money_bill_rules.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_callbacks.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/state_page/bill_form_state.h"

#include <QDateTime>
#include <QPointer>
#include <optional>

class GoodsBillKeyHold;
class QHBoxLayout;

class MoneyBillForm : public BillFormState {
    Q_OBJECT
public:
    static constexpr int kMoneyPageSize = 40;
    static constexpr int kWritePageSize = 1000;

    explicit MoneyBillForm(BillFormArgs args, QWidget *parent = nullptr);
    ~MoneyBillForm() override;

    QCoro::Task<bool> loadBillData(std::optional<qint64> billId, BillType typeId, LoadBillOptions options = {}) override;

    QString cashTypeName() const;
    const moneybill::WriteTotal &writeTotal() const { return m_write; }
    int leftWidth() const { return _leftWidth; }
    FormGrid *moneyGrid() const { return m_moneyGrid; }
    FormGrid *writeGrid() const { return m_writeGrid; }
    // The handle's drag: at least 200, then at most the available width less 560.
    void dragHandle(double dx);
    // "自动分摊".
    QCoro::Task<void> autoAlloc();
    // The date pair's report: one bound at a time.
    QCoro::Task<void> pickRange(std::optional<QDateTime> start, std::optional<QDateTime> end);
    // A save button: state 0 (draft) or 1.
    QCoro::Task<void> save(int state);
    // A tap on a money line's "填充" and on a write-off line's tick; the select-all title.
    QCoro::Task<void> fillTap(LatticeCell *cell);
    void selectTap(LatticeCell *cell);
    void toggleSelectAll();

protected:
    QCoro::Task<void> initData() override;
    QList<QWidget *> billHeaders() override;
    QWidget *billBody(QSize available) override;
    QList<QWidget *> billFooter() override;
    QList<QWidget *> billButton() override;
    // The write-off summary of the new bill's own list.
    void newBillStarted() override;

private:
    void _calcWriteTotal();
    void rebuildWriteBar();
    QCoro::Task<void> onPartner(TpData tp);
    // The keyboard where the user types next: the first account's amount.
    void focusMoneyGrid();
    void writeMoneyEdited(const LatticeGridOnCellSubmittedEvent &e);
    QCoro::Task<void> addAccount();
    void applyMode();
    QCoro::Task<void> deleteBill();
    std::vector<LatticeColumnPtr> moneyCols();
    std::vector<LatticeColumnPtr> billCols();

    int _leftWidth = 440;
    std::optional<QDateTime> _pickStart;
    std::optional<QDateTime> _pickEnd;
    bool _selectAll = false;
    moneybill::WriteTotal m_write;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_writeBar;
    QPointer<FormGrid> m_moneyGrid;
    QPointer<FormGrid> m_writeGrid;
    // The keys typed between the partner's pick and the keyboard's move to the amount.
    GoodsBillKeyHold *m_keyHold = nullptr;
};
