#pragma once
// The ledger of one subject in the compact layout: its postings as cards, 30 a page, under
// the subject's name and the figure the opening screen passed in.
#include "entity/report/finance_detail_entity.h"
#include "model/report/finance_report_rules.h"
#include "widgets/state_page/list_page_state.h"

class FinanceDetailPage : public ListPageState<FinanceDetailData> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;
    explicit FinanceDetailPage(financerules::LedgerRequest request, QWidget *parent = nullptr);

    const financerules::LedgerRequest &request() const { return m_request; }
    // The bills a press steps through: every loaded line with a bill type and a bill id.
    nlohmann::ordered_json loadedBills() const;
    // The first row of a card: the bill type's name, or "入账" for a line without a type.
    static QString typeText(const FinanceDetailData &line);
    // What a press does; false when the line opens nothing.
    bool pressLine(const FinanceDetailData &line);
    bool closedAtStart() const { return m_closed; }

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<FinanceDetailData>>> loadPageData(int page) override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const FinanceDetailData &row) override;
    void onPressedItem(const FinanceDetailData &row) override { pressLine(row); }

private:
    financerules::LedgerRequest m_request;
    bool m_closed = false;
};
