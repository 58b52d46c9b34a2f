#pragma once
// The account adjustment (17) and transfer (18) form: one grid of money accounts per shop
// with their present balance, the amount and, for an adjustment, the new balance.
#include "entity/base/whse_entity.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_callbacks.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/state_page/bill_form_state.h"

#include <QPointer>
#include <functional>

class FormGrid;

// The two pickers of the form; tests put their own in place.
struct AccountBillPickers {
    std::function<QCoro::Task<std::optional<ShopListData>>(QList<ShopListData>)> shop;
    // The accounts of the row's shop, and the shop's name for the title.
    std::function<QCoro::Task<std::optional<SubjectAccountData>>(QList<SubjectAccountData>, QString)> account;
};

class AccountBillForm : public BillFormState {
    Q_OBJECT
public:
    static constexpr int kPageSize = 40;
    static AccountBillPickers pickers;

    explicit AccountBillForm(BillFormArgs args, QWidget *parent = nullptr);
    ~AccountBillForm() override;

    const QList<SubjectAccountData> &accounts() const { return m_accounts; }
    const QList<ShopListData> &shops() const { return m_shops; }
    bool saving() const { return work().isBusy(slot::save); }
    FormGrid *grid() const { return m_grid; }

    // The cell buttons of a row's shop and account cells.
    QCoro::Task<void> shopButton(LatticeRowPtr row);
    QCoro::Task<void> accountButton(LatticeRowPtr row);
    // The account picker over the accounts of the row's shop; the pick goes on the row.
    QCoro::Task<void> pickAccount(LatticeRowPtr row);
    void _setShop(const ShopListData &shop, const LatticeRowPtr &row);
    void _setAccount(const SubjectAccountData &account, const LatticeRowPtr &row);
    void _appendEmptyRow();
    bool _findRepeatAcnt(std::optional<qint64> shopId = std::nullopt, std::optional<QString> code = std::nullopt,
                         const LatticeRowPtr &row = nullptr);
    void cellSubmitted(const LatticeGridOnCellSubmittedEvent &e);
    void deleteRow(const LatticeRowPtr &row);
    QCoro::Task<bool> _saveBillPrepare();
    QCoro::Task<void> save(int state);

protected:
    QCoro::Task<void> initData() override;
    QList<QWidget *> billHeaders() override;
    QWidget *billBody(QSize available) override;
    QList<QWidget *> billFooter() override;
    QList<QWidget *> billButton() override;

private:
    QList<nlohmann::ordered_json> rowMaps() const;
    int rowIndex(const LatticeRowPtr &row) const;
    void focusCell(int rowIdx, const QString &field);
    BillSubject::Item lineOf(std::optional<qint64> shopId, const QString &code) const;
    void removeLine(std::optional<qint64> shopId, const QString &code);
    QString shopName(std::optional<qint64> shopId) const;

    QList<SubjectAccountData> m_accounts;
    QList<ShopListData> m_shops;
    QPointer<QWidget> m_body;
    QPointer<FormGrid> m_grid;
};
