#pragma once
// The purchase-sale-stock history of one goods in the compact layout, on the opener's model:
// five blocks of the period's figures (the closing one computed), then the bills that moved
// the goods, 30 a page. A period chosen here is the opener's period too.
#include "entity/bill/bill_list_item.h"
#include "entity/report/goods_jxc_info_entity.h"
#include "entity/report/goods_jxc_list_entity.h"
#include "widgets/state_page/list_page_state.h"

#include <memory>

class DateScopeCombo;
class GoodsTotalModel;
class QVBoxLayout;

class GoodsJxcInfoPage : public ListPageState<GoodsJxcInfoData> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;
    GoodsJxcInfoPage(GoodsJxcListData goods, std::shared_ptr<GoodsTotalModel> model, QWidget *parent = nullptr);

    const std::shared_ptr<GoodsTotalModel> &model() const { return m_model; }
    const GoodsJxcListData &header() const { return m_header; }
    DateScopeCombo *dateCombo() const { return m_dates; }
    // The five blocks as shown: label, quantity and amount.
    QStringList blockTexts() const;
    QList<BillListItem> loadedBills() const;
    // What a tap does: the bill page stepping through every loaded movement.
    QList<BillListItem> openBill(const GoodsJxcInfoData &row);

    // The goods record page's entry: on the desktop the record page closes and the history
    // opens as a tab, in the compact layout as this page. Returns what was opened.
    static QWidget *openFromRecord(QWidget *recordPage, const GoodsJxcListData &goods,
                                   std::shared_ptr<GoodsTotalModel> model);

    // Stores the period (1900 / now for missing ends), reloads the history, then the blocks.
    QCoro::Task<void> setRange(std::optional<QDateTime> start, std::optional<QDateTime> end);

protected:
    QWidget *title() override;
    QCoro::Task<std::optional<QList<GoodsJxcInfoData>>> loadPageData(int page) override;
    QWidget *buildListHead() override;
    QWidget *buildListItem(int index, const GoodsJxcInfoData &row) override;
    void onPressedItem(const GoodsJxcInfoData &row) override { openBill(row); }

private:
    void rebuildBlocks();

    GoodsJxcListData m_goods;
    GoodsJxcListData m_header;
    std::shared_ptr<GoodsTotalModel> m_model;
    DateScopeCombo *m_dates = nullptr;
    QWidget *m_blocks = nullptr;
};
