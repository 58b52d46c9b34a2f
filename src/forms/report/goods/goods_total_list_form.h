#pragma once
// Purchase ("进货") or sale (any other type) totals per goods over the period and the report
// filter, one row per goods or, with "明细", per SKU line; the sum row shows the totals of
// the service's last answer; cost figures are masked without the right. A double-click
// opens the goods' detail in a tab on the same model.
#include "forms/report/report_list_form.h"

#include <QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class ExCheckBox;
class GoodsTotalInfoForm;
class GoodsTotalModel;

class GoodsTotalListForm : public ReportListForm {
    Q_OBJECT
public:
    explicit GoodsTotalListForm(QString totalType, QWidget *parent = nullptr);
    ~GoodsTotalListForm() override;

    bool isPurchase() const { return m_purchase; }
    const QString &totalType() const { return m_totalType; }
    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    bool detail() const { return m_detail; }
    ExCheckBox *detailBox() const { return m_detailBox; }
    // The last answer as a map ({} before the first or after a failure).
    const nlohmann::ordered_json &lastAnswer() const { return m_lastAnswer; }
    double columnTotal(const QString &field) const;
    QString title() const;

    QCoro::Task<void> setDetail(bool on);
    GoodsTotalInfoForm *openDetail(const nlohmann::ordered_json &row);

private:
    QString m_totalType;
    bool m_purchase;
    bool m_detail = false;
    std::shared_ptr<GoodsTotalModel> m_model;
    nlohmann::ordered_json m_lastAnswer = nlohmann::ordered_json::object();
    ExCheckBox *m_detailBox = nullptr;
};
