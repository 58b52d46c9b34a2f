#pragma once
// Goods outside their stock limits per warehouse, on the desktop: two kind boxes ("缺货",
// "积压") that alone decide what is asked once one is touched, a warehouse menu and a grid with
// the difference and the warning of each row; a double-click opens the stock of that goods.
#include "forms/report/report_toolbar_form.h"

#include <nlohmann/json.hpp>
#include <optional>

class StockWarnListForm : public ReportToolbarForm {
    Q_OBJECT
public:
    // Without a kind: both kinds, though no box is checked.
    explicit StockWarnListForm(std::optional<QString> warnType = std::nullopt, QWidget *parent = nullptr);
    ~StockWarnListForm() override;

    const QString &warnType() const { return m_warnType; }
    // The checked box indexes (0 "缺货", 1 "积压"); the grid reloads from page 1.
    void setChecked(const QList<int> &checked);
    void setWarehouse(qint64 whseId);
    void openRow(const nlohmann::ordered_json &row);

private:
    QString m_warnType;
    std::optional<qint64> m_whseId;
};
