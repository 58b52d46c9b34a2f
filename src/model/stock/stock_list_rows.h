#pragma once
// The stock list as the stock query screens show it: a row's per-warehouse cells and its
// multi-package text, where the warehouse block goes among the columns, the compact sort
// choice and its flip, the average and totals texts, and the level stack of the stock totals
// by class.
#include "entity/report/stock_list_entity.h"
#include "util/decimal.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace StockListRows {
using Json = nlohmann::ordered_json;

// The JSON map of a row with, when asked, one key per known warehouse found in its
// "whse_list" (the id as text, value "whse_qty") and "multi_rate_str" for a row with
// package units. A warehouse missing from "whse_list" leaves its cell empty. None when the
// writer refuses the row (a late field left unset).
std::optional<Json> enrich(const StockListData &row, const QList<qint64> &warehouseIds, bool whseColumns, bool packages);
// The grid column index the warehouse block is inserted at.
inline int whseColumnIndex(bool skuRows) { return skuRows ? 8 : 5; }
// The key of a warehouse's column.
inline QString whseColumnKey(qint64 whseId) { return QString::number(whseId); }

// "stock_total" / "stock_qty" in Decimal; none when the quantity is 0.
std::optional<Decimal> averagePrice(double stockTotal, double stockQty);

// ---- the compact page's sort ----
struct SortChoice {
    const char *title;
    const char *field;
};
// 创建时间 id, 货号 code, 货品名称 name, 库存数量 stock_qty, 库存金额 total, 成本价 price.
const QList<SortChoice> &sortChoices();
struct StockListSort {
    int index = 0;
    bool asc = false;
    // The current choice again reverses the direction; another starts descending.
    void pick(int choice);
    QString field() const;
    Json toJson() const;
    // Index 0, descending for a missing or unreadable record.
    static StockListSort fromJson(const Json &stored);
};
inline const QString kSortPrefKey = QStringLiteral("stockListQuery");
StockListSort storedSort();
void storeSort(const StockListSort &sort);
} // namespace StockListRows

// The way down the goods class tree of the stock totals by class: the parent shown now and
// the classes entered.
class StockClassLevels {
public:
    struct Entry {
        qint64 parId = 0;
        qint64 classId = 0;
    };
    qint64 parentId() const { return m_parentId; }
    const QList<Entry> &stack() const { return m_stack; }
    // Enters a class row: its id becomes the parent shown.
    void enter(qint64 classId, qint64 parId);
    // One level up: the class that was left (to put the cursor on), none at the top.
    std::optional<qint64> back();

private:
    qint64 m_parentId = 0;
    QList<Entry> m_stack;
};
