#pragma once
// Customers whose debt is overdue: the bills still open after the customer's settlement term
// (or a term chosen here for everyone), totalled per customer by the service, searched,
// sorted, summed, exported and printed. A double-click or "查看" opens the customer's
// overdue bills in a tab.
#include "forms/report/report_toolbar_form.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>
#include <optional>

class ExCheckBox;
class ExpireStatementDetailForm;
class FormGrid;
class FormGridController;
class QLabel;
class SearchEditor;

class ExpireStatementListForm : public ReportToolbarForm {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;
    static constexpr int kTermLength = 6;
    static inline const QString kLayoutKey = QStringLiteral("expire_statement_list_form");

    explicit ExpireStatementListForm(QWidget *parent = nullptr);
    ~ExpireStatementListForm() override;

    std::optional<qint64> term() const { return m_term; }
    const nlohmann::ordered_json &sums() const { return m_sums; }
    ExCheckBox *termBox() const { return m_termBox; }
    QString termLabel() const;
    double columnTotal(const QString &field) const;

    // The check box's handler: ticked asks for the days; then the grid reloads.
    QCoro::Task<void> setTermTicked(bool ticked);
    QCoro::Task<void> search(QString text);
    // The overdue bills of a row's customer; null when the row has no id or the tab was refused.
    ExpireStatementDetailForm *openBills(const nlohmann::ordered_json &row);

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page, int pageSize, std::optional<QString> field,
                                                        std::optional<bool> asc);
    QCoro::Task<void> loadSums();
    void redrawTerm();

    std::optional<qint64> m_term;
    nlohmann::ordered_json m_sums = nlohmann::ordered_json::object();
    QString m_searchText;
    ExCheckBox *m_termBox = nullptr;
    QLabel *m_termText = nullptr;
};
