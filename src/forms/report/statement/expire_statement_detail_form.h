#pragma once
// The overdue bills of one customer on the desktop: the customer's overdue receivable, the
// bills with their amount, what was received and what is still open, summed over every
// loaded bill. A double-click opens the bill's own form.
#include "entity/report/statement_expire_entity.h"

#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>

class FormGrid;
class FormGridController;

class ExpireStatementDetailForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;
    static inline const QString kLayoutKey = QStringLiteral("expire_statement_detail_form");

    // The customer (its "id", "name" and "debt") and the term chosen on the list (none: the
    // customer's own).
    ExpireStatementDetailForm(StatementExpireData customer, std::optional<qint64> term, QWidget *parent = nullptr);
    ~ExpireStatementDetailForm() override;

    const StatementExpireData &customer() const { return m_customer; }
    std::optional<qint64> term() const { return m_term; }
    FormGridController *gridController() const { return m_gridCtrl; }
    FormGrid *grid() const { return m_grid; }
    QString headText() const;
    // Every loaded row with a bill id, in grid order, as {"id", "typeId"}.
    nlohmann::ordered_json loadedBills() const;
    // Opens the row's bill; false for a row without a bill id or bill type.
    bool openRow(const nlohmann::ordered_json &row);

private:
    StatementExpireData m_customer;
    std::optional<qint64> m_term;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    QWidget *m_head = nullptr;
};
