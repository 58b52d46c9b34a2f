#pragma once
// The expense (15) and other-income (16) form: the amounts per subject on the left, the money
// accounts that pay or receive them on the right; unequal sums need a partner.
#include "entity/bill/bill_type.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_callbacks.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/state_page/bill_form_state.h"

#include <QPointer>

class FormGrid;

class ExpenseBillForm : public BillFormState {
    Q_OBJECT
public:
    static constexpr int kPageSize = 40;

    explicit ExpenseBillForm(BillFormArgs args, QWidget *parent = nullptr);
    ~ExpenseBillForm() override;

    QCoro::Task<bool> loadBillData(std::optional<qint64> billId, BillType typeId, LoadBillOptions options = {}) override;

    QString cashTypeName() const;
    QString expenseTypeName() const;
    int leftWidth() const { return _leftWidth; }
    bool saving() const { return work().isBusy(slot::save); }
    FormGrid *subjectGrid() const { return m_subjectGrid; }
    FormGrid *moneyGrid() const { return m_moneyGrid; }
    // The handle's drag: at least 200, then at most the available width less 200.
    void dragHandle(double dx);
    // A save button: state 0 (draft) or 1.
    QCoro::Task<void> save(int state);
    // A tap on a money line's "填充".
    void fillTap(LatticeCell *cell);

protected:
    QList<QWidget *> billHeaders() override;
    QWidget *billBody(QSize available) override;
    QList<QWidget *> billFooter() override;
    QList<QWidget *> billButton() override;

private:
    void changed(BillSubject &group, const LatticeGridOnChangedEvent &e);
    QCoro::Task<void> addLine(bool account);
    QCoro::Task<bool> _saveBillPrepare(int state);

    int _leftWidth = 460;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_left;
    QPointer<FormGrid> m_subjectGrid;
    QPointer<FormGrid> m_moneyGrid;
};
