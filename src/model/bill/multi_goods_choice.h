#pragma once
// What the multi-select goods form has chosen: SKUs per goods (ticks of the goods grid) and
// kits with their numbers (the kits grid). It lives apart from the grid rows, which reload on
// every search, filter, class and page and take their ticks and numbers back from here.
#include "entity/bill/bill_type.h"
#include "entity/base/goods_combo_entity.h"
#include "model/bill/bill_picker_items.h"

#include <QList>
#include <nlohmann/json.hpp>

class MultiGoodsChoice {
public:
    using Json = nlohmann::ordered_json;

    static constexpr int kMaxGoods = 100;
    static constexpr int kMaxKits = 10;

    explicit MultiGoodsChoice(BillType billTypeId = BillType::Opening) : m_billTypeId(billTypeId) {}

    // A goods-grid row ticked: false (and a toast) when a stocktake refuses a package spec.
    bool addMultiGoods(const Json &row);
    void removeMultiGoods(const Json &row);
    bool isChosen(const Json &row) const;
    // The header tick over the loaded rows; the answer is which rows end up ticked.
    QList<bool> tickAll(const QList<Json> &rows, bool on);

    // "加" / "减" on a kit row: never below 0; the row's "input_qty" follows. False when unchanged.
    bool stepKit(Json &row, int delta);
    // A number typed into a kit row (none counts as 0).
    void typeKitQty(Json &row, std::optional<double> qty);
    // The chosen number of a kit, 0 when not chosen.
    double kitQty(qint64 kitId) const;
    // Loaded kit rows take their chosen numbers.
    void restoreKitRows(QList<Json> &rows) const;
    // An edited kit written into its row: every key of the editor's record but the number,
    // which stays the chosen one.
    void applyKitEdit(Json &row, const Json &edited) const;

    void clearGoods() { m_goods.clear(); }
    void clearKits() { m_kits.clear(); }

    // SKUs chosen plus the non-zero numbers of the loaded kit rows, cut to a whole number.
    qint64 count(const QList<Json> &loadedKitRows) const;

    enum class SaveCheck { ok, tooManyGoods, tooManyKits };
    SaveCheck checkSave() const;

    const QList<MultiGoods> &goodsList() const { return m_goods; }
    const QList<GoodsComboData> &comboList() const { return m_kits; }
    qint64 skuCount() const;

    // The spec cell of a goods-grid row: the rate after the name when it is not 1.
    static QString specText(const Json &row);

private:
    BillType m_billTypeId;
    QList<MultiGoods> m_goods;
    QList<GoodsComboData> m_kits;
};
