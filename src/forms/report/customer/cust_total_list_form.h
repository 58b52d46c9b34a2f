#pragma once
// Sales per customer over a date range and the report filter: the service's totals in the
// sum row, search by telephone or name, the filter panel, export and print; a double-click
// opens the customer's detail tab on the same model.
#include "entity/report/cust_sale_list_entity.h"
#include "forms/report/report_list_form.h"

#include <QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class CustTotalInfoForm;
class CustTotalModel;

class CustTotalListForm : public ReportListForm {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 313;

    explicit CustTotalListForm(QWidget *parent = nullptr);
    ~CustTotalListForm() override;

    const std::shared_ptr<CustTotalModel> &model() const { return m_model; }
    const std::optional<CustSaleListData> &lastAnswer() const { return m_answer; }
    // What the sum row shows under a column.
    double columnTotal(const QString &field) const;

    // The detail tab of a row (as a double-click opens it).
    CustTotalInfoForm *openDetail(const nlohmann::ordered_json &row);

private:
    QCoro::Task<QList<nlohmann::ordered_json>> loadPage(int page, int pageSize);

    std::shared_ptr<CustTotalModel> m_model;
    std::optional<CustSaleListData> m_answer;
};
