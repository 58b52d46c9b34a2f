#pragma once
// Stock totals down the goods class tree, one level at a time: a sub-class row goes one level
// down, back returns to the parent level with the cursor on the class that was left, a goods
// row opens the stock of that goods.
#include "model/stock/stock_list_rows.h"
#include "forms/report/report_toolbar_form.h"

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>

class StockTotalClassForm : public ReportToolbarForm {
    Q_OBJECT
public:
    // The pause before the cursor goes back to the class that was left (tests replace it).
    static inline std::function<QCoro::Task<void>(std::chrono::milliseconds)> cursorDelay;
    static constexpr std::chrono::milliseconds kCursorDelay{200};

    explicit StockTotalClassForm(QWidget *parent = nullptr);
    ~StockTotalClassForm() override;

    const StockClassLevels &levels() const { return m_levels; }
    bool showZero() const { return m_showZero; }

    void setShowZero(bool on);
    void setSearch(const QString &text);
    void setWarehouse(qint64 whseId);
    // A double-click on a row: a class goes one level down, a goods opens its stock.
    QCoro::Task<void> openRow(nlohmann::ordered_json row);
    // One level up (nothing at the top); the cursor goes to the class that was left.
    QCoro::Task<void> returnParList();

private:
    StockClassLevels m_levels;
    QString m_search;
    bool m_showZero = true;
    qint64 m_whseId = 0;
};
