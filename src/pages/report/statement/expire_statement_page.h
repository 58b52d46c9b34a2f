#pragma once
// Overdue receivables in the compact layout: customers with their overdue bills and debt, the
// term check box in the title bar and the service's totals in the footer.
#include "entity/report/statement_expire_entity.h"
#include "widgets/state_page/list_page_state.h"

#include <QPointer>
#include <nlohmann/json.hpp>
#include <optional>

class ExCheckBox;
class QLabel;
class SuperRichText;

class ExpireStatementPage : public ListPageState<StatementExpireData> {
    Q_OBJECT
public:
    static constexpr int kTermLength = 7;

    explicit ExpireStatementPage(QWidget *parent = nullptr);

    std::optional<qint64> term() const { return m_term; }
    const nlohmann::ordered_json &sums() const { return m_sums; }
    ExCheckBox *termBox() const;
    QString termLabel() const;
    QString footerShown() const;

    // The check box's handler: the list and the totals are asked again with the new term.
    QCoro::Task<void> setTermTicked(bool ticked);
    QWidget *openBills(const StatementExpireData &row);

protected:
    QWidget *title() override;
    QCoro::Task<void> initialData() override;
    QCoro::Task<std::optional<QList<StatementExpireData>>> loadPageData(int page) override;
    QList<QWidget *> buildHeaderActions() override;
    QWidget *buildListItem(int index, const StatementExpireData &row) override;
    QWidget *buildListFooter() override;
    void onPressedItem(const StatementExpireData &row) override { openBills(row); }

private:
    QCoro::Task<void> loadSums();
    void redrawTerm();

    std::optional<qint64> m_term;
    nlohmann::ordered_json m_sums = nlohmann::ordered_json::object();
    QPointer<ExCheckBox> m_termBox;
    QPointer<QLabel> m_termText;
    QPointer<SuperRichText> m_footer;
};
