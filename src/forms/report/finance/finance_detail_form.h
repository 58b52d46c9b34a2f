#pragma once
// The ledger of one subject on the desktop: the postings of the period, each with its bill,
// and the figure the opening screen passed in. A double-click opens the posting's bill.
#include "model/report/finance_report_rules.h"

#include <QWidget>

class FormGridController;
class FormGrid;

class FinanceDetailForm : public QWidget {
    Q_OBJECT
public:
    explicit FinanceDetailForm(financerules::LedgerRequest request, QWidget *parent = nullptr);

    const financerules::LedgerRequest &request() const { return m_request; }
    FormGridController *gridController() const { return m_gridCtrl; }
    // The bills the form steps through from a line: every loaded line with a bill id.
    nlohmann::ordered_json loadedBills() const;
    // What a double-click on the row does (opens its bill when it has one).
    void openRow(const nlohmann::ordered_json &row);

private:
    financerules::LedgerRequest m_request;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
};
