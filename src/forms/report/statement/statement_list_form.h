#pragma once
// Every customer (tpType 1) or supplier (any other type) with its statement figures: opening
// debt, trade, expenses, money and the debt, searched, filtered, sorted, summed by the
// service, exported and printed. A double-click or a click on a debt opens the partner's
// statement in a tab. The form owns its list model.
#include "forms/report/report_toolbar_form.h"

#include <QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>

class FormGrid;
class FormGridController;
class SearchEditor;
class StatementDetailForm;
class StatementListModel;

class StatementListForm : public ReportToolbarForm {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;
    static constexpr qint64 kCustomerModule = 306;
    static constexpr qint64 kSupplierModule = 205;

    explicit StatementListForm(int tpType, QWidget *parent = nullptr);
    ~StatementListForm() override;

    int tpType() const { return m_tpType; }
    bool customers() const { return m_tpType == 1; }
    // Each kind keeps its own stored column layout.
    static QString layoutKey(int tpType);
    const std::shared_ptr<StatementListModel> &model() const { return m_model; }
    const nlohmann::ordered_json &sums() const { return m_sums; }
    // What the sum row shows under a column.
    double columnTotal(const QString &field) const;

    QCoro::Task<void> search(QString text);
    QCoro::Task<void> openFilter();
    // The statement tab of a row; null when the row has no partner id or the tab was refused.
    StatementDetailForm *openStatement(const nlohmann::ordered_json &row);

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page, int pageSize, std::optional<QString> field,
                                                        std::optional<bool> asc);
    QCoro::Task<void> loadSums();
    void showSums(const nlohmann::ordered_json &sums);

    int m_tpType = 1;
    std::shared_ptr<StatementListModel> m_model;
    nlohmann::ordered_json m_sums = nlohmann::ordered_json::object();
    QString m_searchText;
};
