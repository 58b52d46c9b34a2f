#pragma once
// Stock batches with their expiry on the desktop: one of four expiry states, a goods search,
// a warehouse and a grid whose "状态" counts the days left from the production date and the
// shelf life; a double-click opens the stock of that goods and warehouse.
#include "forms/report/report_toolbar_form.h"

#include <nlohmann/json.hpp>
#include <optional>

class BatchExpQueryForm : public ReportToolbarForm {
    Q_OBJECT
public:
    explicit BatchExpQueryForm(int expState, QWidget *parent = nullptr);
    ~BatchExpQueryForm() override;

    int expState() const { return m_expState; }
    void setExpState(int index);
    void setSearch(const QString &text);
    void setWarehouse(qint64 whseId);
    void openRow(const nlohmann::ordered_json &row);

private:
    int m_expState = 0;
    QString m_search;
    std::optional<qint64> m_whseId;
};
