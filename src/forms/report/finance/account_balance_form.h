#pragma once
// The subject balances ("科目余额表"): one line per subject with its opening balance, the
// period's movement, the closing balance and the year's movement; a double-click on an
// amount opens the ledger for the period its column stands for.
#include "model/report/finance_report_rules.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>

class FormGridController;

class AccountBalanceForm : public QWidget {
    Q_OBJECT
public:
    explicit AccountBalanceForm(QWidget *parent = nullptr);

    FormGridController *gridController() const { return m_gridCtrl; }
    std::optional<QDateTime> periodStart() const { return m_start; }
    std::optional<QDateTime> periodEnd() const { return m_end; }
    QStringList shopNames() const;

    QCoro::Task<void> setPeriod(std::optional<QDateTime> start, std::optional<QDateTime> end);
    QCoro::Task<void> setShopIndex(int index);
    QCoro::Task<void> setSearch(QString text);
    // A double-click on the line's column: the ledger asked (none for group lines and the
    // code and name columns).
    std::optional<financerules::LedgerRequest> openLedger(const nlohmann::ordered_json &line, const QString &column);
    QCoro::Task<void> loadShops();

private:
    FormGridController *m_gridCtrl = nullptr;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    QString m_search;
    QList<std::pair<QString, qint64>> m_shops;
    int m_shopIndex = 0;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
