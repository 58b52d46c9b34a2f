#pragma once
// Receipts and payments of the money accounts on the desktop: a journal grouped by shop,
// account, date or down to single bills, with its sum row; a row leads to the account's
// ledger or to its bill.
#include "entity/report/cash_list_entity.h"
#include "model/report/finance_report_rules.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class FormGridController;
class MenuButton;

class FinanceCashForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kModuleId = 507;
    explicit FinanceCashForm(QWidget *parent = nullptr);

    FormGridController *gridController() const { return m_gridCtrl; }
    const financerules::CashFlags &flags() const { return m_flags; }
    QStringList shopNames() const;
    QStringList accountNames() const;
    MenuButton *shopMenu() const { return m_shopMenu; }
    MenuButton *accountMenu() const { return m_accountMenu; }
    const nlohmann::ordered_json &sums() const { return m_sums; }

    // What the head's controls do; each reloads the journal from page 1.
    QCoro::Task<void> setPeriod(std::optional<QDateTime> start, std::optional<QDateTime> end);
    QCoro::Task<void> setShopIndex(int index);
    QCoro::Task<void> setAccountIndex(int index);
    QCoro::Task<void> setFlag(const QString &name, bool on);
    // A double-click on a row (the column does not matter); what it led to.
    financerules::CashRowAction openRow(const nlohmann::ordered_json &row);
    // The account list ("全部" first), then the shops ("全部机构" first).
    QCoro::Task<void> loadSubject();

private:
    void showFlagColumns();
    std::optional<qint64> chosenShop() const;
    std::optional<QString> chosenAccount() const;
    QCoro::Task<QList<CashListData>> journalRequest(int page, int size, const std::optional<QString> &field,
                                                    std::optional<bool> asc) const;
    QCoro::Task<nlohmann::ordered_json> sumRequest() const;

    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    QList<std::pair<QString, qint64>> m_shops;
    int m_shopIndex = 0;
    QList<std::pair<QString, QString>> m_accounts; // name, code
    int m_accountIndex = 0;
    financerules::CashFlags m_flags;
    bool m_columnsSet = false;
    nlohmann::ordered_json m_sums = nlohmann::ordered_json::object();
    FormGridController *m_gridCtrl = nullptr;
    MenuButton *m_shopMenu = nullptr;
    MenuButton *m_accountMenu = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
