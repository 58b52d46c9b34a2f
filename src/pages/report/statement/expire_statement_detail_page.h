#pragma once
// The overdue bills of one customer in the compact layout, 30 a page, under the customer, the
// term in force and the overdue debt. A press opens the bill's page.
#include "entity/report/statement_expire_entity.h"
#include "widgets/state_page/list_page_state.h"

#include <nlohmann/json.hpp>
#include <optional>

class ExpireStatementDetailPage : public ListPageState<StatementExpireData> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;

    ExpireStatementDetailPage(StatementExpireData customer, std::optional<qint64> term, QWidget *parent = nullptr);

    const StatementExpireData &customer() const { return m_customer; }
    std::optional<qint64> term() const { return m_term; }
    // The term shown in the head: the chosen one, else the customer's own.
    QString termText() const;
    // Every loaded bill as {"id", "typeId"} (a bill without an id keeps a null one).
    nlohmann::ordered_json loadedBills() const;
    // The bill page of a line (the bill page stands in by name until it is built).
    QWidget *openBill(const StatementExpireData &row);

protected:
    QWidget *title() override;
    QCoro::Task<std::optional<QList<StatementExpireData>>> loadPageData(int page) override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const StatementExpireData &row) override;
    void onPressedItem(const StatementExpireData &row) override { openBill(row); }

private:
    StatementExpireData m_customer;
    std::optional<qint64> m_term;
};
