#pragma once
// One goods read only: basic card, prices by level, cost, stock, the last 30 days' figures,
// attributes, switches and shop data; the start of editing, copying, labels, the poster and
// the goods' reports. Steps through the opener's list with previous and next. Closes with the
// last edit's row (GoodsListData) or nothing.
#include "entity/base/goods_list_entity.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "entity/report/goods_tp_count_entity.h"
#include "entity/other/report_stock_detail_entity.h"
#include "widgets/state_page/info_page_state.h"

#include <QList>
#include <memory>
#include <optional>

class GoodsInfoModel;
class GoodsTotalModel;
class QLabel;
class QScrollArea;

class GoodsInfoPage : public InfoPageState {
    Q_OBJECT
public:
    GoodsInfoPage(qint64 goodsId, QList<qint64> idList = {}, QWidget *parent = nullptr);
    ~GoodsInfoPage() override;

    qint64 goodsId() const { return m_goodsId; }
    const QList<qint64> &idList() const { return m_idList; }
    GoodsInfoModel *model() const { return m_model.get(); }
    GoodsTotalModel *reportModel() const { return m_report.get(); }
    const std::optional<GoodsJxcListData> &movement() const { return m_jxc; }
    const std::optional<GoodsTpCountData> &customers() const { return m_tp; }
    const QList<ReportStockDetailData> &stockRows() const { return m_stock; }
    // Loads finished (each load counts once it has its record and unit).
    int loadsDone() const { return m_loadsDone; }
    QScrollArea *priceGrid() const { return m_priceScroll; }
    double priceCellWidth() const { return m_cellWidth; }
    // The text of a labelled line of the body ("合计", "状态", ...).
    QString lineText(const QString &label) const;
    QList<QString> priceRowTexts(int row) const;

    QCoro::Task<void> _loadPrevGoods();
    QCoro::Task<void> _loadNextGoods();
    QCoro::Task<void> edit();
    QCoro::Task<void> copyNew();
    QCoro::Task<void> printLabels();
    QCoro::Task<void> openStockDetail();
    void openMovement();
    QCoro::Task<void> openCustomers();
    QCoro::Task<void> sharePoster();
    QCoro::Task<void> costTips();
    QCoro::Task<void> askStockDetail();

    // {"id" or "goodsId", "idList": [ids]}.
    static QWidget *fromRoute(const nlohmann::ordered_json &arguments);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;
    QList<QWidget *> buildHeaderActions() override;
    QCoro::Task<void> loadData() override;
    void onCancelInfo() override;

private:
    // The goods before or after this one in the list it was opened from.
    QCoro::Task<void> stepGoods(bool forward);
    QWidget *buildBasicCard();
    QWidget *buildPriceGrid();
    QWidget *buildBottomBar();
    void rebuildLater();
    QCoro::Task<void> loadStatistics(ScreenWork::Ticket ticket, qint64 goodsId);
    QCoro::Task<void> openFieldConfig();

    qint64 m_goodsId;
    QList<qint64> m_idList;
    std::unique_ptr<GoodsInfoModel> m_model;
    // Its 30-day range is the one the pages opened from the figures show.
    std::shared_ptr<GoodsTotalModel> m_report;
    std::optional<GoodsJxcListData> m_jxc;
    std::optional<GoodsTpCountData> m_tp;
    QList<ReportStockDetailData> m_stock;
    std::optional<GoodsListData> m_editResult;
    std::optional<qint64> m_shownId; // the goods whose record the model holds
    int m_loadsDone = 0;
    double m_cellWidth = 69;
    QScrollArea *m_priceScroll = nullptr;
    QWidget *m_bar = nullptr;
};
