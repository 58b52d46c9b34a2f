#pragma once
// Sales per customer over a date range and the report filter: the service's totals in the
// sum row, search by telephone or name, the filter panel, export and print; a double-click
// opens the customer's detail tab on the same model.
#include "entity/report/cust_sale_list_entity.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class CustTotalInfoForm;
class CustTotalModel;
class DateScopeCombo;
class FormGrid;
class FormGridController;
class SearchEditor;

class CustTotalListForm : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 313;

    explicit CustTotalListForm(QWidget *parent = nullptr);
    ~CustTotalListForm() override;

    const std::shared_ptr<CustTotalModel> &model() const { return m_model; }
    FormGridController *controller() const { return m_gridCtrl; }
    FormGrid *grid() const { return m_grid; }
    DateScopeCombo *dateCombo() const { return m_dates; }
    SearchEditor *searchEditor() const { return m_search; }
    const QString &searchText() const { return m_searchText; }
    const std::optional<CustSaleListData> &lastAnswer() const { return m_answer; }
    // What the sum row shows under a column.
    double columnTotal(const QString &field) const;

    // What the toolbar's controls do.
    QCoro::Task<void> setRange(std::optional<QDateTime> start, std::optional<QDateTime> end);
    QCoro::Task<void> search(QString text);
    QCoro::Task<void> openFilter();
    // The detail tab of a row (as a double-click opens it).
    CustTotalInfoForm *openDetail(const nlohmann::ordered_json &row);

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page, int pageSize);

    std::shared_ptr<CustTotalModel> m_model;
    std::optional<CustSaleListData> m_answer;
    QString m_searchText;
    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    DateScopeCombo *m_dates = nullptr;
    SearchEditor *m_search = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
