#include "model/stock/stock_detail_rows.h"

#include "entity/bill/bill_type.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <algorithm>
#include <tuple>

namespace {
using StockRowJson = nlohmann::ordered_json;

Decimal stockDec(double value) { return Decimal::fromDouble(value); }
Decimal stockDec(const std::optional<double> &value) { return Decimal::fromDouble(value.value_or(0)); }

const StockInfoDataWhseList *stockWhseEntry(const StockInfoData &info, qint64 whseId) {
    for (const StockInfoDataWhseList &w : info.whseList)
        if (w.whseId.value_or(0) == whseId)
            return &w;
    return nullptr;
}

StockRowJson stockOptText(const std::optional<QString> &text) {
    return text ? StockRowJson(text->toStdString()) : StockRowJson();
}
} // namespace

namespace StockDetailRows {

void settleWarehouse(const StockInfoData &info, StockWhseSelection &sel) {
    if (sel.whseId == 0 && info.whseList.size() == 1) {
        sel.whseName = info.whseList.first().whseName.value_or(QString());
        sel.whseId = info.whseList.first().whseId.value_or(0);
        return;
    }
    if (sel.whseId != 0 && !info.whseList.isEmpty()) {
        sel.chipIndex = -1;
        for (int i = 0; i < info.whseList.size(); ++i)
            if (info.whseList[i].whseId.value_or(0) == sel.whseId) {
                sel.chipIndex = i;
                sel.whseName = info.whseList[i].whseName.value_or(QString());
                sel.whseId = info.whseList[i].whseId.value_or(0);
                break;
            }
    }
}

Decimal costAveragePrice(const StockInfoData &info, qint64 whseId) {
    if (whseId != 0) {
        const StockInfoDataWhseList *w = stockWhseEntry(info, whseId);
        return w ? stockDec(w->price) : stockDec(info.orgPrice);
    }
    const Decimal qty = stockDec(info.sumQty);
    if (qty.isZero())
        return stockDec(info.orgPrice);
    // Rounded far below any shown decimals; the screens round to the firm's price decimals.
    return stockDec(info.sumTotal).divided(qty, 10);
}

StockLimitDiffs limitDiffs(const StockInfoData &info, qint64 whseId) {
    const Decimal upper(info.upperLimit.value_or(0));
    const Decimal lower(info.lowerLimit.value_or(0));
    Decimal theory;
    if (whseId != 0) {
        const StockInfoDataWhseList *w = stockWhseEntry(info, whseId);
        if (!w)
            return {};
        theory = stockDec(w->qty) + stockDec(w->orderQty);
    } else {
        theory = stockDec(info.sumQty) + stockDec(info.sumOrderQty);
    }
    StockLimitDiffs d;
    if (!upper.isZero())
        d.over = upper - theory;
    if (!lower.isZero())
        d.shortage = theory - lower;
    return d;
}

qint64 expDays(const QString &expDate, const QDate &today) {
    if (expDate.isEmpty())
        return 0;
    QDate day = QDate::fromString(expDate.left(10), Qt::ISODate);
    if (!day.isValid())
        day = QDate::fromString(expDate, TimeUtils::dateFormat());
    return day.isValid() ? today.daysTo(day) : 0;
}

QString expStatusText(qint64 days) {
    if (days > 0)
        return ttArgs(QStringLiteral("余%s天"), {QString::number(days)});
    if (days < 0)
        return ttArgs(QStringLiteral("过期%s天"), {QString::number(-days)});
    return tt(QStringLiteral("已到期"));
}

StockDetailTable build(const StockInfoData &info, qint64 whseId, const QDate &today) {
    StockDetailTable t;
    t.packages = info.unitType.value_or(0) == 3;
    // Room for every row at once: a list grown row by row moved its records again and again.
    qsizetype count = 0;
    for (const StockInfoDataWhseList &w : info.whseList)
        if (whseId == 0 || w.whseId.value_or(0) == whseId)
            for (const StockInfoDataWhseListDetail &sku : w.detail)
                count += !sku.batchList.isEmpty() ? sku.batchList.size() : qMax<qsizetype>(1, sku.snList.size());
    t.rows.reserve(count);
    const StockRowJson dualName = stockOptText(info.dualName);
    for (const StockInfoDataWhseList &w : info.whseList) {
        if (whseId != 0 && w.whseId.value_or(0) != whseId)
            continue;
        const StockRowJson whseName = stockOptText(w.whseName);
        for (const StockInfoDataWhseListDetail &sku : w.detail) {
            const Decimal qty = stockDec(sku.qty);
            const Decimal order = stockDec(sku.orderQty);
            const bool color = sku.colorId.value_or(0) != 0;
            const bool size = sku.sizeId.value_or(0) != 0;
            const StockRowJson unitName = stockOptText(sku.unitName);
            const StockRowJson specName = stockOptText(sku.specName);
            const StockRowJson colorName = color ? StockRowJson(sku.colorName.toStdString()) : StockRowJson();
            const StockRowJson sizeName = size ? stockOptText(sku.sizeName) : StockRowJson();
            // One row built whole, its object sized for every field: the SKU's fields in their
            // order, a batch's or serial's figures in the places of the SKU's, and `own` fields
            // of the batch or serial after them (a row grown key by key was copied and moved
            // as it grew, and every key was searched for).
            const auto skuRow = [&](StockRowJson rowQty, StockRowJson rowSumQty, StockRowJson rowPrice, StockRowJson rowTotal,
                                    StockRowJson specQty, StockRowJson unitRate, std::size_t own) {
                StockRowJson row = StockRowJson::object();
                auto &cells = row.get_ref<StockRowJson::object_t &>();
                cells.reserve(16 + (color ? 1 : 0) + (size ? 1 : 0) + own);
                cells.emplace_back("whse_name", whseName);
                cells.emplace_back("unit_name", unitName);
                cells.emplace_back("spec_name", specName);
                cells.emplace_back("spec_id", sku.specId.value_or(0));
                cells.emplace_back("color_id", sku.colorId.value_or(0));
                cells.emplace_back("size_id", sku.sizeId.value_or(0));
                cells.emplace_back("price", std::move(rowPrice));
                cells.emplace_back("qty", std::move(rowQty));
                cells.emplace_back("dual_qty", sku.dualQty.value_or(0));
                cells.emplace_back("order_qty", sku.orderQty);
                cells.emplace_back("sum_qty", std::move(rowSumQty));
                cells.emplace_back("dual_name", dualName);
                cells.emplace_back("spec_qty", std::move(specQty));
                cells.emplace_back("unit_rate", std::move(unitRate));
                cells.emplace_back("total", std::move(rowTotal));
                cells.emplace_back("batch_state", info.batchState);
                if (color)
                    cells.emplace_back("color_name", colorName);
                if (size)
                    cells.emplace_back("size_name", sizeName);
                return row;
            };
            t.color = t.color || color;
            t.size = t.size || size;
            t.qty += qty;
            t.orderQty += order;
            t.sumQty += qty + order;
            t.dualQty += stockDec(sku.dualQty);
            t.total += stockDec(sku.total);
            if (!sku.batchList.isEmpty()) {
                t.batchRows = true;
                t.batch = t.batch || info.batchState;
                t.expiry = t.expiry || info.expState;
                for (const StockInfoDataWhseListDetailBatchList &b : sku.batchList) {
                    StockRowJson row = skuRow(b.qty.value_or(0), b.qty.value_or(0), b.price.value_or(0), b.total.value_or(0),
                                              stockOptText(b.specQtyStr), stockOptText(b.specRateStr), 4);
                    auto &cells = row.get_ref<StockRowJson::object_t &>();
                    cells.emplace_back("batch_code", stockOptText(b.code));
                    cells.emplace_back("prod_date", stockOptText(b.prodDate));
                    cells.emplace_back("exp_date", stockOptText(b.expDate));
                    cells.emplace_back("exp_days", expDays(b.expDate.value_or(QString()), today));
                    t.rows.append(std::move(row));
                }
            } else if (!sku.snList.isEmpty()) {
                t.serial = true;
                const StockRowJson specQty = stockOptText(sku.specQtyStr);
                const StockRowJson unitRate = stockOptText(sku.specRateStr);
                for (const StockInfoDataWhseListDetailSnList &sn : sku.snList) {
                    StockRowJson row = skuRow(1, (qty + order).toDouble(), sku.price, sku.price, specQty, unitRate, 1);
                    row.get_ref<StockRowJson::object_t &>().emplace_back("sn", stockOptText(sn.snCode));
                    t.rows.append(std::move(row));
                }
            } else {
                t.rows.append(skuRow(sku.qty, (qty + order).toDouble(), sku.price, sku.total, stockOptText(sku.specQtyStr),
                                     stockOptText(sku.specRateStr), 0));
            }
        }
    }
    return t;
}

QList<StockInfoDataWhseListDetail> compactRows(const StockInfoData &info, qint64 whseId, bool *found) {
    if (found)
        *found = true;
    if (whseId != 0) {
        const StockInfoDataWhseList *w = stockWhseEntry(info, whseId);
        if (!w) {
            if (found)
                *found = false;
            return {};
        }
        return w->detail;
    }
    QList<nlohmann::ordered_json> units;
    for (const StockSpecData &spec : info.specList)
        units.append(StockRowJson{{"id", spec.id.value_or(0)}, {"name", spec.name.toStdString()}, {"unit_rate", spec.unitRate}});
    const bool separate = info.batchState || info.expState;
    QList<StockInfoDataWhseListDetail> rows;
    QList<Decimal> firstPrice;
    for (const StockInfoDataWhseList &w : info.whseList)
        for (const StockInfoDataWhseListDetail &entry : w.detail) {
            qsizetype at = -1;
            if (!separate)
                for (qsizetype i = 0; i < rows.size(); ++i)
                    if (rows[i].specId.value_or(0) == entry.specId.value_or(0) &&
                        rows[i].colorId.value_or(0) == entry.colorId.value_or(0) &&
                        rows[i].sizeId.value_or(0) == entry.sizeId.value_or(0)) {
                        at = i;
                        break;
                    }
            if (at < 0) {
                rows.append(entry);
                firstPrice.append(stockDec(entry.price));
                continue;
            }
            StockInfoDataWhseListDetail &row = rows[at];
            const Decimal qty = stockDec(row.qty) + stockDec(entry.qty);
            const Decimal total = stockDec(row.total) + stockDec(entry.total);
            row.qty = qty.toDouble();
            row.total = total.toDouble();
            row.dualQty = (stockDec(row.dualQty) + stockDec(entry.dualQty)).toDouble();
            row.orderQty = (stockDec(row.orderQty) + stockDec(entry.orderQty)).toDouble();
            row.price = qty.isZero() ? firstPrice[at].toDouble() : total.divided(qty, 10).toDouble();
            if (!units.isEmpty())
                row.specQtyStr = getMultiRateStr(units, row.qty);
            row.batchList.append(entry.batchList);
        }
    std::stable_sort(rows.begin(), rows.end(), [](const StockInfoDataWhseListDetail &a, const StockInfoDataWhseListDetail &b) {
        const auto key = [](const StockInfoDataWhseListDetail &d) {
            return std::make_tuple(d.specId.value_or(0), d.colorId.value_or(0), d.sizeId.value_or(0));
        };
        return key(a) < key(b);
    });
    return rows;
}

QList<StockRunMark> runMarks(const QList<qint64> &ids) {
    QList<StockRunMark> marks;
    for (qsizetype i = 0; i < ids.size(); ++i)
        marks.append({i == 0 || ids[i] != ids[i - 1], i + 1 == ids.size() || ids[i] != ids[i + 1]});
    return marks;
}

std::optional<qint64> compactDaysLeft(const StockInfoData &info, const StockInfoDataWhseListDetailBatchList &batch,
                                      const QDate &today) {
    if (!info.expState || !info.expDays)
        return qint64(0);
    const QString prod = batch.prodDate.value_or(QString());
    QDate day = QDate::fromString(prod.left(10), Qt::ISODate);
    if (!day.isValid())
        day = QDate::fromString(prod, TimeUtils::dateFormat());
    if (!day.isValid())
        return std::nullopt;
    return today.daysTo(day.addDays(*info.expDays));
}

StockDaysTone daysTone(qint64 daysLeft, qint64 warnDays) {
    if (daysLeft <= 0)
        return StockDaysTone::purple;
    return daysLeft <= warnDays ? StockDaysTone::amber : StockDaysTone::plain;
}

StockCompactColumns compactColumns(const StockInfoData &info) {
    StockCompactColumns c;
    // A missing unit type counts as not 0.
    c.spec = info.specCount > 1 || !info.unitType || *info.unitType != 0;
    c.color = info.colorCount > 0;
    c.size = info.sizeCount > 0;
    c.batch = info.batchState;
    c.expiry = info.expState;
    c.packages = info.unitType.value_or(0) == 3;
    c.serial = info.snState;
    c.dual = info.unitType.value_or(0) == 1 && !info.batchState && !info.expState;
    return c;
}

StockLedgerTexts ledgerTexts(const StockHistoryData &row, bool canViewCost) {
    StockLedgerTexts t;
    const double qty = row.qty.value_or(0);
    const BillType type = row.typeId.value_or(BillType::Opening);
    const bool orderMove = isOrderBill(type);
    t.qty = roundToQty(qty, {.sign = true});
    t.qtyTone = orderMove ? StockLedgerTone::lightBlue : qty > 0 ? StockLedgerTone::orange : StockLedgerTone::primary;
    if (!orderMove) {
        const double total = row.total.value_or(0);
        // Every amount of the ledger is a cost figure: hidden for all types without the right.
        t.amount = canViewCost ? roundToTotal(total, {.def = QStringLiteral("0"), .emptyZero = true, .sign = true})
                               : QStringLiteral("***");
        t.amountTone = canViewCost && total > 0 ? StockLedgerTone::orange : StockLedgerTone::primary;
    }
    const QString summary = row.summary.value_or(QString());
    const QString comment = row.comment.value_or(QString());
    if (!summary.isEmpty() || !comment.isEmpty())
        t.note = summary + QLatin1Char(' ') + comment;
    return t;
}

} // namespace StockDetailRows
