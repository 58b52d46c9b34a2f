#pragma once
// Purchase-sale-stock indicators grouped by the dimensions the user ticks (day, month, shop,
// warehouse, goods, class, each attribute type): the columns of the ticked dimensions only,
// the service's sums in the sum row, rates as percents, filter, export and print. The ticks
// are remembered between openings.
#include "forms/report/report_list_form.h"

#include <QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class CheckBoxList;
class GoodsTotalModel;

class StockAnalysisForm : public ReportListForm {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 421;

    explicit StockAnalysisForm(QWidget *parent = nullptr);
    ~StockAnalysisForm() override;

    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    CheckBoxList *groupBoxes() const { return m_boxes; }
    const QList<int> &groups() const { return m_groups; }
    const nlohmann::ordered_json &sums() const { return m_sums; }
    double columnTotal(const QString &field) const;

    QCoro::Task<void> setGroups(QList<int> groups);
    // setRange stores the period as chosen: both none for the unlimited range.

  private:
    QCoro::Task<void> loadSums();
    void applyGroupColumns();

    std::shared_ptr<GoodsTotalModel> m_model;
    QList<int> m_groups;
    nlohmann::ordered_json m_sums = nlohmann::ordered_json::object();
    CheckBoxList *m_boxes = nullptr;
};
