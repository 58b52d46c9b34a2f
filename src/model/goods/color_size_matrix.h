#pragma once
// The colour-by-size quantity matrix of a clothing-style goods line: one row per colour, one
// size column per size, the stock beside each cell, the row tools (±1, one number for the
// row, copy and paste) and a unit price for what is saved. The line is changed only by save().
#include "entity/report/goods_stock_detail_entity.h"
#include "model/bill/bill_picker_items.h"
#include "util/screen_work.h"

#include "util/decimal.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <nlohmann/json.hpp>
#include <optional>

class BM;
class CartGoods;

class ColorSizeMatrix {
public:
    using Json = nlohmann::ordered_json;

    struct SizeColumn {
        qint64 id = 0;
        QString name;
        QString key; // "size_" + id
    };

    ColorSizeMatrix(CartGoods *goods, BM *bm);

    // The stock of the warehouse, the items from the line and the rows (by colour id).
    QCoro::Task<void> load();
    // Another warehouse rebuilds everything from the line: what was entered is dropped.
    QCoro::Task<void> switchWarehouse(qint64 whseId, QString whseName);
    // The warehouse alone (the caller reloads); false when it is the current one.
    bool setWarehouse(qint64 whseId, const QString &whseName);
    // The index of the row of a colour, or -1.
    int rowOfColor(qint64 colorId) const;

    const QList<SizeColumn> &sizeColumns() const { return m_sizes; }
    // The rows as grid maps ("spec_id", "spec_name", "color_id", "color_name", "hand_qty", the
    // tool keys, "size_" + id per size, "row_qty").
    QList<Json> rows() const;
    Json rowJson(int row) const;
    int rowCount() const { return int(m_rows.size()); }
    const QList<BillGoodsItem> &skuList() const { return m_items; }
    const QList<GoodsStockDetailData> &stockList() const { return m_stock; }
    // The "qty" of the first stock row of the colour and size, whatever its spec; 0 without.
    double stockOf(qint64 colorId, qint64 sizeId) const;
    // A cell's quantity (none: not entered).
    std::optional<double> cellQty(int row, qint64 sizeId) const;
    double rowQty(int row) const;
    double columnTotal(qint64 sizeId) const;
    double total() const;

    // A size cell submitted.
    void updateQty(int row, qint64 sizeId, std::optional<double> value);
    // "手": every size of the row takes the value.
    void setHand(int row, std::optional<double> value);
    // "加" / "减": one more or less in every size (no lower bound).
    void addToRow(int row, double delta);
    void copyRow(int row);
    // Nothing without a copied row.
    void pasteRow(int row);
    std::optional<int> copiedRow() const { return m_copy; }

    const QString &priceText() const { return m_priceText; }
    void setPriceText(const QString &text);
    std::optional<double> price() const { return m_price; }

    // Writes the items into the line (warehouse, SKUs, prices) and recomputes the bill.
    void save();

    std::optional<qint64> whseId() const { return m_whseId; }
    const QString &whseName() const { return m_whseName; }
    CartGoods *goods() const { return m_goods; }
    BM *bill() const;
    bool loaded() const { return m_loaded; }
    bool stocktake() const;

private:
    void initSkuList();
    void addSkuItem(const BillGoodsDataSpec &spec, const BillGoodsDataColor *color, const BillGoodsDataSize *size);
    RetStockInfo skuStock(qint64 specId, qint64 colorId, qint64 sizeId) const;
    void buildRows();
    BillGoodsItem *findItem(qint64 specId, qint64 colorId, qint64 sizeId);
    const GoodsStockDetailData *stockRow(qint64 colorId, qint64 sizeId) const;

    QPointer<CartGoods> m_goods;
    QPointer<BM> m_bm;
    std::optional<qint64> m_whseId;
    QString m_whseName;
    QList<SizeColumn> m_sizes;
    QList<BillGoodsItem> m_items;
    QList<GoodsStockDetailData> m_stock;
    struct MatrixRow {
        qint64 specId = 0;
        QString specName;
        qint64 colorId = 0;
        QString colorName;
        double hand = 0;
        QHash<qint64, std::optional<double>> cells; // by size id
        Decimal rowQty;
    };
    static QString skuKeyOf(qint64 specId, qint64 colorId, qint64 sizeId);
    QList<MatrixRow> m_rows;
    QHash<qint64, int> m_rowOfColor;
    QHash<QString, int> m_itemIndex;
    std::optional<int> m_copy;
    QString m_priceText;
    std::optional<double> m_price;
    bool m_loaded = false;
    ScreenWork m_work;
};
