#pragma once
// The records of the bill-side pickers (batches, SKUs, colour and size, several goods) and
// the two small computations they share: the stock bar's entries and the batch picker's rows.
#include "entity/bill/bill_type.h"
#include "model/bill/cart_model.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class BM;
struct GoodsStockDistributeData;

// One row of the batch picker or of the colour and size matrix.
struct BillGoodsItem {
    SkuIdMap idMap{{SkuKey::spec, 0}, {SkuKey::size, 0}, {SkuKey::colour, 0}};
    SkuNameMap nameMap{{SkuKey::spec, QString()}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}};
    std::optional<double> qty; // none: not entered
    double price = 0;          // in the line's unit
    double costPrice = 0;      // per base unit
    double stockQty = 0;       // in the line's unit
    double unitRate = 1;
    QString batchCode;
    QString prodDate;
    QString expDate;
    bool isExpire = false;
    qint64 whseId = 0;
    QString whseName;
};

// The stock of one SKU in a picker's warehouse.
struct RetStockInfo {
    double qty = 0;
    double dualQty = 0;
    double orderQty = 0;
    double costPrice = 0;
};

// One row of the SKU picker; the choice being built is one too.
struct FormGoodsItem {
    std::optional<qint64> specId;
    QString specName;
    std::optional<qint64> colorId;
    QString colorName;
    std::optional<qint64> sizeId;
    QString sizeName;
    double qty = 0;
    double price = 0;
    double costPrice = 0;
    double stockQty = 0;
    double stockDualQty = 0;
    double stockOrderQty = 0;
    double unitRate = 1;

    struct Entry {
        std::optional<qint64> id;
        QString name;
    };

    // A missing id counts as 0.
    SkuIdMap idMap() const;
    SkuNameMap nameMap() const;
    // This item's ids and names, every number at its default; a given entry replaces its dimension.
    FormGoodsItem clone(const std::optional<Entry> &spec = std::nullopt, const std::optional<Entry> &color = std::nullopt,
                        const std::optional<Entry> &size = std::nullopt) const;
    // Each id that is 0 becomes none.
    void nullId();
    // The id of a dimension (0 spec, 1 size, 2 colour).
    std::optional<qint64> &idOf(int dimension);
    QString &nameOf(int dimension);
};

// One chosen SKU of the multi-select goods form.
struct MultiSku {
    qint64 specId = 0;
    qint64 colorId = 0;
    qint64 sizeId = 0;
    QString specName;
    QString colorName;
    QString sizeName;
    double unitRate = 1;

    // Spec always compared; colour and size only when given.
    bool equalId(qint64 spec, std::optional<qint64> color, std::optional<qint64> size) const;
};

struct MultiGoods {
    qint64 id = 0;
    QList<MultiSku> skuList;
};

// The warehouse a picker starts on: the line's own, else the bill's; none without either.
struct PickerWarehouse {
    std::optional<qint64> id;
    QString name;
};
PickerWarehouse pickerWarehouse(const CartGoods *goods, const BM *bm);

// --- the goods stock bar -------------------------------------------------------------------

struct StockBarEntry {
    qint64 whseId = 0;
    QString whseName;
    double qty = 0; // in the unit of the text
    QString text;   // "主仓：8 件"
};

// The spec the bar asks the stock for: the SKU's spec, the default spec of multi-package goods.
std::optional<qint64> stockBarSpecId(const CartGoods &line, const GoodsSku *sku);
// One entry per stock record, in the service's order: orders add the quantity on order; a
// multi-package SKU divides by its unit rate unless that is 0.
QList<StockBarEntry> stockBarEntries(const CartGoods &line, const GoodsSku *sku, BillType billTypeId,
                                     const QList<GoodsStockDistributeData> &stock);
// "┋code┋ name"; and "（保质期：┋30┋ 天）" for expiry-managed goods, else "".
QString stockBarTitle(const CartGoods &line);
QString stockBarShelfLife(const CartGoods &line);

// --- the batch picker --------------------------------------------------------------------

// One row of the batch picker from a stock batch: price × rate, stock ÷ rate (0 undivided),
// dates read standard first, then `format`, then the firm's, written in `format`.
BillGoodsItem batchPickerItem(const StockGoodsBatchData &batch, const GoodsSku &sku, qint64 expDays,
                              const std::optional<QString> &format, qint64 whseId, const QString &whseName);

// The batches of one SKU in a warehouse, with the current row.
class BatchPickerModel {
public:
    BatchPickerModel(CartGoods *goods, GoodsSku *sku, BM *bm, std::optional<QString> format = std::nullopt);

    // The line's warehouse, else the bill's; then the rows (the first current).
    QCoro::Task<void> initList();
    // Another warehouse reloads the rows; the first new row is current, none when empty.
    QCoro::Task<void> switchWarehouse(qint64 whseId, QString whseName);

    const QList<BillGoodsItem> &rows() const { return m_rows; }
    int currentIndex() const { return m_current; }
    const BillGoodsItem *currentItem() const;
    void setCurrent(int index);
    void moveDown();
    void moveUp();
    std::optional<qint64> whseId() const { return m_whseId; }
    const QString &whseName() const { return m_whseName; }
    bool showBatch() const;
    bool showExpiry() const;
    CartGoods *goods() const { return m_goods; }
    GoodsSku *sku() const;

private:
    QCoro::Task<void> loadRows();
    QPointer<CartGoods> m_goods;
    std::weak_ptr<GoodsSku> m_sku;
    QPointer<BM> m_bm;
    std::optional<QString> m_format;
    std::optional<qint64> m_whseId;
    QString m_whseName;
    QList<BillGoodsItem> m_rows;
    int m_current = -1;
};
