#pragma once
// Writing a stock answer into a bill: kept out of the bill's header so that the bill
// refresh and its benchmark share it without every user of the bill rebuilding.
#include "entity/bill/bill_goods_stock_price_entity.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <span>
#include <vector>

class BM;

// Stock answer rows by goods and warehouse, and within those by SKU, built once per answer so
// that writing it into many lines stays linear. Flat: a small hash of the goods-and-warehouse
// groups and each group's rows side by side, in answer order and in SKU order. A hash of
// every SKU spread an answer of thousands of rows over memory the lines then walked at random.
class StockAnswerIndex {
    struct Sku {
        qint64 spec, color, size;
        int row;
    };

public:
    explicit StockAnswerIndex(const QList<BillGoodsStockPriceData> &answer);
    const QList<BillGoodsStockPriceData> &rows() const { return m_rows; }

    // The rows of one goods in one warehouse.
    class Group {
    public:
        // Places in rows(), in answer order.
        std::span<const int> rows() const;
        // The first row of the SKU, or none.
        const BillGoodsStockPriceData *find(qint64 specId, qint64 colorId, qint64 sizeId) const;

    private:
        friend class StockAnswerIndex;
        const StockAnswerIndex *m_index = nullptr;
        int m_begin = 0, m_size = 0;
    };
    // Empty when the answer has no row of the goods in the warehouse.
    Group group(qint64 goodsId, qint64 whseId) const;

private:
    struct Range {
        int begin = 0, size = 0;
    };
    static bool skuBefore(const Sku &a, const Sku &b);
    QList<BillGoodsStockPriceData> m_rows;
    QHash<QPair<qint64, qint64>, int> m_groupOf;
    std::vector<Range> m_groups;
    std::vector<int> m_inOrder;
    std::vector<Sku> m_bySku; // a SKU's rows in answer order: its first one counts
};

namespace billstock {
// Writes the answer into every line of the side and the bill's cached records of their goods.
void applyStockAnswer(BM &bill, const QList<BillGoodsStockPriceData> &answer, bool side);
} // namespace billstock
