#pragma once
// Purchase ("进货") or sale totals down the goods class tree, one level at a time: a class row
// goes one level down, Escape or the title button returns with the cursor on the class that
// was left, a goods row opens its detail in a tab on the same model. The sum row adds every
// loaded row.
#include "forms/report/report_list_form.h"
#include "model/stock/stock_list_rows.h"

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class GoodsTotalInfoForm;
class GoodsTotalModel;

class GoodsTotalClassForm : public ReportListForm {
    Q_OBJECT
public:
    // The pause before the cursor goes back to the class that was left (tests replace it).
    static inline std::function<QCoro::Task<void>(std::chrono::milliseconds)> cursorDelay;
    static constexpr std::chrono::milliseconds kCursorDelay{200};

    explicit GoodsTotalClassForm(QString totalType, QWidget *parent = nullptr);
    ~GoodsTotalClassForm() override;

    bool isPurchase() const { return m_purchase; }
    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    const StockClassLevels &levels() const { return m_levels; }
    double columnTotal(const QString &field) const;
    QString title() const;

    // A double-click: a class goes one level down, a goods opens its detail.
    QCoro::Task<void> openRow(nlohmann::ordered_json row);
    GoodsTotalInfoForm *openDetail(const nlohmann::ordered_json &row);
    // One level up (nothing at the top).
    QCoro::Task<void> returnParList();

private:
    QString m_totalType;
    bool m_purchase;
    std::shared_ptr<GoodsTotalModel> m_model;
    StockClassLevels m_levels;
};
