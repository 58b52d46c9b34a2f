#pragma once
// The income statement ("利润表") and, under any other title, the balance view: one headline
// figure, two grids from one FinanceModel, a shop and a period filter and its own printout.
#include "model/report/finance_report_rules.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class FinanceModel;
class FormGrid;
class FormGridController;
class QHBoxLayout;
class QLabel;
struct ShopListData;

class FinanceForm : public QWidget {
    Q_OBJECT
public:
    explicit FinanceForm(QString title, QWidget *parent = nullptr);
    ~FinanceForm() override;

    bool incomeView() const { return m_income; }
    int moduleId() const { return m_income ? 508 : 509; }
    FinanceModel *financeModel() const { return m_model; }
    FormGridController *leftController() const { return m_gridCtrl1; }
    FormGridController *rightController() const { return m_gridCtrl2; }
    QString headlineText() const;
    QStringList shopNames() const;

    // Filters as the head's controls report them.
    QCoro::Task<void> setPeriod(std::optional<QDateTime> start, std::optional<QDateTime> end);
    QCoro::Task<void> setShopIndex(int index);
    // Totals, then both grids from the first page. A newer load supersedes this one; only its
    // own loading notice is closed, so a failure's message stays.
    QCoro::Task<void> loadFigures(QWidget *loading = nullptr);
    // The printout's rows.
    QList<nlohmann::ordered_json> printRows() const;
    // Double-click or "查看": the row's ledger in a new tab (nothing for a total of 0); what
    // was asked of the ledger.
    std::optional<financerules::LedgerRequest> openLedger(const nlohmann::ordered_json &row);
    QCoro::Task<void> loadShops();

private:
    FormGrid *buildGrid(FormGridController *ctrl, const QString &key, bool left);
    void rebuildHead();

    QString m_title;
    bool m_income = true;
    FinanceModel *m_model = nullptr;
    FormGridController *m_gridCtrl1 = nullptr;
    FormGridController *m_gridCtrl2 = nullptr;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    QList<std::pair<QString, qint64>> m_shops;
    int m_shopIndex = 0;
    QLabel *m_headline = nullptr;
    QPointer<QWidget> m_loading;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
