#pragma once
// Purchase-sale-stock totals per goods over the period and the report filter: opening stock,
// purchases, sales, transfers, adjustments and closing stock, the service's sums in the sum
// row (the closing sums made of the five parts), search, filter, export and print; a
// double-click opens the goods' history in a tab on the same model.
#include "forms/report/report_list_form.h"

#include <QCoroTask>
#include <QDateTime>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

class GoodsJxcInfoForm;
class GoodsTotalModel;

class GoodsJxcListForm : public ReportListForm {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 411;

    explicit GoodsJxcListForm(QWidget *parent = nullptr);
    ~GoodsJxcListForm() override;

    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    const nlohmann::ordered_json &sums() const { return m_sums; }
    double columnTotal(const QString &field) const;

    // A missing start of setRange is 1 January 1900, a missing end now.
    GoodsJxcInfoForm *openHistory(const nlohmann::ordered_json &row);

protected:
    void showEvent(QShowEvent *e) override;

private:
    QCoro::Task<void> loadSums();
    QCoro::Task<void> reloadForSharedPeriod();

    std::shared_ptr<GoodsTotalModel> m_model;
    nlohmann::ordered_json m_sums = nlohmann::ordered_json::object();
    // The period page 1 was loaded for: a history tab may change the shared filter meanwhile.
    std::optional<std::pair<std::optional<QDateTime>, std::optional<QDateTime>>> m_loadedPeriod;
};
