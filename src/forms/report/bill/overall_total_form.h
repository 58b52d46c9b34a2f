#pragma once
// "经营综合统计": purchases, sales, stocktakes, transfers, production and money per group of
// the chosen dimensions and one attribute type; the sums come after page 1. A cell opens the
// bill list of the bill types behind its column, narrowed to the row's group.
#include "forms/report/bill/report_centre_form.h"

class OverallTotalForm : public ReportCentreForm {
    Q_OBJECT
public:
    static constexpr qint64 kModuleId = 608;
    explicit OverallTotalForm(QWidget *parent = nullptr);

    const BillTotalModel::OverallGroups &groups() const { return m_groups; }
    const BillTotalModel::OverallTargets &targets() const { return m_targets; }
    const std::optional<qint64> &attrType() const { return m_attrType; }
    QCoro::Task<void> setDimensions(QList<int> indexes);
    QCoro::Task<void> setTargets(QList<int> indexes);
    // A click on an attribute type's box: chosen, or cleared when it was the chosen one.
    QCoro::Task<void> tapAttrType(qint64 id);

protected:
    QCoro::Task<QList<Json>> loadRows(int page, int pageSize, BillTotalModel::Sort sort) override;
    QCoro::Task<Json> loadSum() override;
    void onRowOpened(const Json &row, const QString &columnKey) override;

private:
    void refreshAttrBoxes();

    BillTotalModel::OverallGroups m_groups = billreport::overallGroups({0});
    BillTotalModel::OverallTargets m_targets = billreport::overallTargets({1});
    std::optional<qint64> m_attrType;
    billreport::FirmView m_firm;
    QList<std::pair<qint64, class ExCheckBox *>> m_attrBoxes;
};
