#pragma once
// The stock of every goods on the desktop: one row per goods (or per SKU, batch and serial),
// optionally one column per warehouse and the multi-package text; a class tree, a warehouse
// menu, a search and the goods filter narrow it; the footer holds the service's totals.
#include "model/goods/goods_list_drawer_data.h"
#include "forms/report/report_toolbar_form.h"

#include <QCoroTask>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

struct FormGridParams;
class LatticeColumn;

class StockQueryForm : public ReportToolbarForm {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    explicit StockQueryForm(QWidget *parent = nullptr);
    ~StockQueryForm() override;

    bool showZero() const { return m_showZero; }
    bool skuRows() const { return m_skuRows; }
    bool whseColumns() const { return m_whseColumns; }
    bool packages() const { return m_packages; }
    const Json &totals() const { return m_totals; }
    const std::vector<std::shared_ptr<LatticeColumn>> &warehouseColumns() const { return m_whseCols; }
    std::shared_ptr<GoodsListDrawerData> filter() const { return m_filter; }

    void setShowZero(bool on);
    void setSkuRows(bool on);
    void setWhseColumns(bool on);
    void setPackages(bool on);
    void setWarehouse(qint64 whseId);
    void setClass(qint64 classId);
    void setSearch(const QString &text);
    QCoro::Task<void> openFilter();
    // Opens the stock detail of a row's goods for the current warehouse.
    void openRow(const Json &row);

private:
    FormGridParams gridParams();
    void reload();

    qint64 m_whseId = 0;
    bool m_showZero = false;
    bool m_skuRows = false;
    bool m_whseColumns = false;
    bool m_packages = false;
    QString m_search;
    std::optional<qint64> m_classId;
    std::shared_ptr<GoodsListDrawerData> m_filter;
    std::vector<std::shared_ptr<LatticeColumn>> m_whseCols;
    QList<qint64> m_whseIds;
    Json m_totals = Json::object();
    double m_classWidth = 200;
};
