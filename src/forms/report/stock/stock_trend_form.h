#pragma once
// The projected stock of every listed goods for the next N days (10 to 40, remembered), with
// a chart of the selected goods against a reference line. The server gives stock, average
// daily sales and order quantities per date; the rows are projected here, and a change of N
// rebuilds them from the records already loaded without asking again.
#include "entity/report/stock_trend_entity.h"
#include "model/bill/bill_list_drawer_data.h"
#include "model/report/stock_trend_projection.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>

class FormGridController;
class FormGrid;
class LatticeColumn;
class LatticeRow;
class QtyEditor;
class StockTrendChart;

class StockTrendForm : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kPageSize = 30;

    // The bill list a day column opens: purchase and sales orders placed, of one goods.
    struct OrderBillRequest {
        QList<qint64> typeList;
        int billStatus = 1;
        BillListDrawerData filter;
        Json arguments() const;
    };

    explicit StockTrendForm(QWidget *parent = nullptr);
    ~StockTrendForm() override;

    FormGridController *gridController() const { return m_gridCtrl; }
    StockTrendChart *chart() const { return m_chart; }
    int futureDays() const { return m_days; }
    bool reloadFlag() const { return m_reload; }
    int referenceLine() const { return m_refLine; }
    const QList<StockTrendData> &keptRecords() const { return m_kept; }
    const TrendProjection::Chart &chartData() const { return m_chartData; }
    const std::optional<OrderBillRequest> &lastOrderRequest() const { return m_lastOrder; }

    void setReferenceLine(int line);
    void setOnlyOrder(bool on);
    void setWarehouse(qint64 whseId);
    void setSearch(const QString &text);
    // Plus only below 40, minus only above 10; the rows are rebuilt from the kept records.
    void plusDay();
    void minusDay();
    // The right-click entries for the current cell's row ("相关订单" only in a day column).
    QStringList rowMenuTitles() const;
    void openStockInfo(const Json &row);
    void openGoodsInfo(const Json &row);
    void goOrderBill(const QString &field, qint64 goodsId);
    static OrderBillRequest orderBillRequest(const QString &field, qint64 goodsId, const QDate &today);
    // The "日均销量" edit of a row: asks the average and projects the row again.
    QCoro::Task<void> editAvgSale(std::shared_ptr<LatticeRow> row);
    // The chart for a grid row.
    void refreshTrendLine(const std::shared_ptr<LatticeRow> &row);

private:
    QCoro::Task<QList<Json>> loadTrendList(int page, int pageSize, std::optional<QString> sortField,
                                           std::optional<bool> asc);
    std::shared_ptr<LatticeColumn> dayColumn(int i, bool added) const;
    void afterFreshLoad();
    void redrawChart();
    QList<QWidget *> buildRowMenu(const std::shared_ptr<LatticeRow> &row);

    FormGridController *m_gridCtrl = nullptr;
    FormGrid *m_grid = nullptr;
    StockTrendChart *m_chart = nullptr;
    QtyEditor *m_daysEditor = nullptr;
    int m_days = TrendProjection::kDefaultDays;
    int m_refLine = 0;
    bool m_onlyOrder = true;
    bool m_reload = true;
    qint64 m_whseId = 0;
    QString m_search;
    QList<StockTrendData> m_kept;
    // The sort the kept records were asked with.
    std::optional<QString> m_keptSortField;
    std::optional<bool> m_keptAsc;
    std::shared_ptr<LatticeRow> m_remembered;
    TrendProjection::Chart m_chartData;
    std::optional<OrderBillRequest> m_lastOrder;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
