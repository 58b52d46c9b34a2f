#pragma once
// The stock of one goods as the stock detail screens lay it out: which warehouse is settled
// on, the cost average price, the differences to the stock limits, and the detail rows per
// warehouse and SKU (one per batch or serial where the SKU has them). Figures in Decimal.
#include "entity/report/stock_history_entity.h"
#include "entity/report/stock_info_entity.h"
#include "util/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// The warehouse picked in the distribution: id 0 is every warehouse.
struct StockWhseSelection {
    qint64 whseId = 0;
    QString whseName; // "全部仓库" when none
    std::optional<int> chipIndex; // -1: the picked warehouse is not in the record
};

struct StockLimitDiffs {
    Decimal over;     // upper limit - theoretical stock; below 0 is excess
    Decimal shortage; // theoretical stock - lower limit; below 0 is shortage
};

struct StockDetailTable {
    QList<nlohmann::ordered_json> rows;
    // Columns the rows call for; a screen shows them and never hides them again.
    bool color = false;
    bool size = false;
    bool serial = false;
    bool batch = false;  // the goods' batch management, when a SKU has batches
    bool expiry = false; // the goods' expiry management, when a SKU has batches
    bool batchRows = false;
    bool packages = false; // unit type 3
    // Footer of the quantities counted once per SKU (batch and serial rows repeat them).
    Decimal qty;
    Decimal orderQty;
    Decimal sumQty;
    Decimal dualQty;
    Decimal total;
};

namespace StockDetailRows {
// Settles the selection after a load: a single warehouse is taken when none is picked; a
// picked one gets its chip index (-1 when the record lacks it) and its name.
void settleWarehouse(const StockInfoData &info, StockWhseSelection &selection);
Decimal costAveragePrice(const StockInfoData &info, qint64 whseId);
StockLimitDiffs limitDiffs(const StockInfoData &info, qint64 whseId);
// The desktop detail rows of the selected warehouse (0: all), days counted from today.
StockDetailTable build(const StockInfoData &info, qint64 whseId, const QDate &today);
// Whole days from today to the expiry date (toward zero); 0 without a readable date.
qint64 expDays(const QString &expDate, const QDate &today);
// "余5天", "过期3天" or "已到期".
QString expStatusText(qint64 days);

// ---- the compact page ----
// The SKU entries a compact grid shows: one warehouse's entries (found false when the record
// lacks it), or for all warehouses the entries merged per SKU (not with batch or expiry
// tracking), sorted by spec, colour and size. A merged row sums "qty", "total", "dual_qty"
// and "order_qty"; its price is total ÷ qty (the first entry's when qty is 0).
QList<StockInfoDataWhseListDetail> compactRows(const StockInfoData &info, qint64 whseId, bool *found = nullptr);
// Per row: whether the cell shows its text (first of a run of equal ids) and whether it
// draws its bottom border (last of the run).
struct StockRunMark {
    bool text = true;
    bool bottom = true;
};
QList<StockRunMark> runMarks(const QList<qint64> &ids);
// Days left of a batch: production date + shelf life − today; 0 without expiry tracking,
// none (no days shown) for a production date that does not read.
std::optional<qint64> compactDaysLeft(const StockInfoData &info, const StockInfoDataWhseListDetailBatchList &batch, const QDate &today);
enum class StockDaysTone { plain, amber, purple };
// Purple at or below 0, amber up to and including the warning days, plain beyond.
StockDaysTone daysTone(qint64 daysLeft, qint64 warnDays);

// The columns of the compact detail table.
struct StockCompactColumns {
    bool spec = false;
    bool color = false;
    bool size = false;
    bool batch = false;
    bool expiry = false; // production and expiry date
    bool packages = false; // packages and rate
    bool serial = false;   // serials, their count and the unit price in the last three
    bool dual = false;
};
StockCompactColumns compactColumns(const StockInfoData &info);
// One row of cells up to 6 warehouses, two from 7.
inline int distributionRowCount(qsizetype warehouses) { return warehouses >= 7 ? 2 : 1; }

// A ledger row's figures: the quantity (signed), its tone, the amount (none for order
// movements, types 3 and 6; "***" for every amount without the cost right) and the note.
enum class StockLedgerTone { primary, orange, lightBlue };
struct StockLedgerTexts {
    QString qty;
    StockLedgerTone qtyTone = StockLedgerTone::primary;
    std::optional<QString> amount;
    StockLedgerTone amountTone = StockLedgerTone::primary;
    QString note; // empty: no line
};
StockLedgerTexts ledgerTexts(const StockHistoryData &row, bool canViewCost);
} // namespace StockDetailRows
