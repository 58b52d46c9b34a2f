#pragma once
// The stock of one goods on the desktop: head figures, the distribution by warehouse, the
// warnings against the stock limits, the detail grid (per warehouse, SKU, batch and serial)
// and the movement history. A picked warehouse narrows the detail, the history, the cost
// price and the warnings. Opened as the tab "StockQueryInfoForm".
#include "entity/report/stock_info_entity.h"
#include "model/stock/stock_detail_rows.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QWidget>
#include <nlohmann/json.hpp>
#include <optional>

class FormGridController;
class FormGrid;
class QVBoxLayout;

class StockQueryInfoForm : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr double kDefaultGridWidth = 680;
    static constexpr double kMinPanelWidth = 200;

    explicit StockQueryInfoForm(qint64 goodsId, std::optional<qint64> whseId = std::nullopt, QWidget *parent = nullptr);
    ~StockQueryInfoForm() override;

    // Opens the form as a tab (title none: the module's name).
    static void open(qint64 goodsId, std::optional<qint64> whseId = std::nullopt,
                     const std::optional<QString> &title = std::nullopt);
    // The same titled with the goods' name ("<name> 库存详情"), as the stock lists open it.
    static void openGoods(qint64 goodsId, std::optional<qint64> whseId, const QString &goodsName);

    qint64 goodsId() const { return m_goodsId; }
    const StockInfoData &info() const { return m_info; }
    const StockWhseSelection &selection() const { return m_selection; }
    Decimal costPrice() const { return m_costPrice; }
    double gridWidth() const { return m_gridWidth; }
    const Json &historySums() const { return m_historySums; }
    FormGridController *stockController() const { return m_stockCtrl; }
    FormGridController *billController() const { return m_billCtrl; }

    // The divider moved by dx: at least 200, then at most the available width − 200.
    void dragDivider(double dx);
    // A tap on the chip at i (picks it, or drops the pick when it is picked) and a tap beside
    // the chips (drops a pick); both grids reload.
    QCoro::Task<void> tapChip(int index);
    QCoro::Task<void> tapDistribution();
    // A double-click on a detail cell; only the cost price cell reacts.
    QCoro::Task<void> openStockCell(Json row, QString field);
    // A double-click on a history row: its bill with every row of the grid to step through.
    void openHistoryRow(const Json &row);
    // The bills of the history grid, in order.
    Json historyBills() const;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QCoro::Task<void> loadStockInfo();
    QCoro::Task<void> reloadBoth();
    void rebuildTop();
    QWidget *buildHead();
    QWidget *buildDistribution();
    QWidget *buildWarning();
    FormGrid *buildStockGrid();
    FormGrid *buildBillGrid();
    void applyGridWidth();
    QList<Json> specMaps() const;

    ScreenWork m_work;

    ScreenWork &work() { return m_work; }
    qint64 m_goodsId = 0;
    StockInfoData m_info;
    StockWhseSelection m_selection;
    Decimal m_costPrice;
    double m_gridWidth = kDefaultGridWidth;
    Json m_historySums = Json::object();
    StockDetailTable m_table;
    FormGridController *m_stockCtrl = nullptr;
    FormGridController *m_billCtrl = nullptr;
    QWidget *m_top = nullptr;
    QVBoxLayout *m_topLayout = nullptr;
    QWidget *m_leftPanel = nullptr;
    QWidget *m_gridRow = nullptr;
};
