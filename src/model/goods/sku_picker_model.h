#pragma once
// The SKU picker of a goods line: one dimension per step (colour, size, spec), the stock of
// each choice in a warehouse that can be switched, and at the last step the quantity of each
// SKU, written into the line at once.
#include "entity/report/goods_stock_detail_entity.h"
#include "model/bill/bill_picker_items.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

class BM;
class CartGoods;

class SkuPickerModel {
public:
    using Json = nlohmann::ordered_json;

    // `row` is the grid row of the line (its spec, colour and size cells give the start);
    // `selectType` chooses that one dimension only.
    SkuPickerModel(CartGoods *goods, BM *bm, Json row = Json::object(), std::optional<int> selectType = std::nullopt,
                   std::function<void(const FormGoodsItem &)> onSelected = {});

    // What a confirmation or a step back did.
    enum class Step { none, moved, closedTrue, closedFalse };

    // The line's goods record again, then the stock and the rows.
    QCoro::Task<void> loadData();
    QCoro::Task<void> refreshStock();
    QCoro::Task<void> switchWarehouse(qint64 whseId, QString whseName);
    void buildSkuList();

    RetStockInfo getSkuStock(std::optional<qint64> specId, std::optional<qint64> colorId,
                             std::optional<qint64> sizeId) const;
    // On the row of that index (the highlighted one by default); silent refusals.
    void addItemQty(int index, double delta);
    // The quantity typed for a row: the difference is added.
    void setItemQty(int index, double qty);
    Step saveData(bool confirm = false, bool skip = false);
    Step returnPrevSelectType();

    // Rows that fit the list of a window of that height: floor((h × 0.8 − 220) / 30).
    static int visibleRows(double windowHeight);
    // ↓ / ↑ with the list's scroll state: the highlight moves; the answer is the scroll step
    // (+30, −30 or 0).
    int keyDown(double windowHeight, bool scrolledToEnd);
    int keyUp(double windowHeight, bool scrolledBelowTop);

    const QList<FormGoodsItem> &itemList() const { return m_items; }
    int selectIndex() const { return m_select; }
    void setSelectIndex(int index);
    const FormGoodsItem &confirmItem() const { return m_confirm; }
    const QList<int> &selectTypeList() const { return m_steps; }
    int selectType() const { return m_selectType; }
    bool isFirstStep() const { return m_steps.isEmpty() || m_selectType == m_steps.first(); }
    bool isLastStep() const { return m_steps.isEmpty() || m_selectType == m_steps.last(); }
    bool showQty() const { return m_showQty; }
    bool singleDimension() const { return m_single.has_value(); }
    // "跳过不选" is offered on the colour and size steps of a full choice.
    bool canSkip() const { return !m_single && m_selectType != SkuKey::spec; }
    bool loaded() const { return m_loaded; }
    std::optional<qint64> whseId() const { return m_whseId; }
    const QString &whseName() const { return m_whseName; }
    const QList<GoodsStockDetailData> &stockList() const { return m_stock; }
    CartGoods *goods() const { return m_goods; }
    BM *bill() const;
    // The shown name of a row in the current step (multi-package specs with their rate).
    QString rowName(const FormGoodsItem &item) const;
    // The price is hidden from users without the cost right on cost-view bill types.
    bool priceMasked() const;

private:
    void addQtyTo(FormGoodsItem &item, double delta);
    QPointer<CartGoods> m_goods;
    QPointer<BM> m_bm;
    std::optional<int> m_single;
    std::function<void(const FormGoodsItem &)> m_onSelected;
    std::optional<qint64> m_whseId;
    QString m_whseName;
    QList<int> m_steps;
    int m_selectType = 0;
    FormGoodsItem m_confirm;
    QList<FormGoodsItem> m_items;
    int m_select = -1;
    QList<GoodsStockDetailData> m_stock;
    bool m_showQty = false;
    bool m_loaded = false;
    ScreenWork m_work;
};
