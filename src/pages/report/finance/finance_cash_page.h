#pragma once
// Receipts and payments of the money accounts in the compact layout: day pages (the last
// seven days at start), the period's totals and one card per account; a card with any
// movement opens the account's ledger.
#include "entity/report/cash_account_entity.h"
#include "entity/report/cash_total_entity.h"
#include "util/screen_work.h"
#include "widgets/editor/date_scope_selector.h"

#include <QCoroTask>
#include <QWidget>

class PageController;
class QVBoxLayout;

class FinanceCashPage : public QWidget {
    Q_OBJECT
public:
    explicit FinanceCashPage(QWidget *parent = nullptr);

    std::optional<QDateTime> start() const { return m_start; }
    std::optional<QDateTime> end() const { return m_end; }
    const TimePeriodList &periods() const { return m_periods; }
    const std::optional<CashTotalData> &totals() const { return m_totals; }
    const QList<CashAccountData> &accounts() const { return m_accounts; }
    QStringList shopNames() const;
    PageController *pageController() const { return m_pageCtrl; }

    // The totals, then the accounts, each awaited; then a redraw.
    QCoro::Task<void> loadData();
    QCoro::Task<void> setShopIndex(int index);
    QCoro::Task<void> setPeriods(const TimePeriodList &periods, int index, TimeScopeType type);
    // A tap on an account's card: "无明细单据" for one without movement, else its ledger.
    // True when the ledger opened.
    bool tapAccount(const CashAccountData &account);

private:
    void redraw();

    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    TimePeriodList m_periods;
    TimeScopeType m_type = TimeScopeType::section;
    QList<std::pair<QString, std::optional<qint64>>> m_shops;
    std::optional<qint64> m_shopId;
    std::optional<CashTotalData> m_totals;
    QList<CashAccountData> m_accounts;
    PageController *m_pageCtrl = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
