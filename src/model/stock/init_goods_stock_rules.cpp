#include "model/stock/init_goods_stock_rules.h"

#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/grid_editor_controller.h"
#include "util/decimal.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/state_notify.h"

#include <QHash>

namespace InitGoodsStock {

namespace {
int initStockSelectedSpecs(const UnitData &unit) {
    int n = 0;
    for (const UnitDataSpecList &s : unit.specList)
        n += s.select ? 1 : 0;
    return n;
}

qint64 initStockFirstId(const QList<SkuGroupDataSkuList> &list) {
    return list.isEmpty() ? 0 : list.first().id.value_or(0);
}

// The one spec the goods carries: the chosen one, else the unit's default, else the first.
qint64 initStockSingleSpec(const UnitData &unit) {
    for (const UnitDataSpecList &s : unit.specList)
        if (s.select)
            return s.id.value_or(0);
    for (const UnitDataSpecList &s : unit.specList)
        if (unit.defaultSpecId && s.id == unit.defaultSpecId)
            return s.id.value_or(0);
    return unit.specList.first().id.value_or(0);
}
// A new entry of the opening stock (id 0: not saved yet).
GoodsInfoDataIniStock newIniStockEntry(std::optional<qint64> goodsId, qint64 whse, qint64 spec, qint64 color,
                                       qint64 size, double qty) {
    GoodsInfoDataIniStock e;
    e.id = 0;
    e.goodsId = goodsId;
    e.whseId = whse;
    e.specId = spec;
    e.colorId = color;
    e.sizeId = size;
    e.qty = qty;
    return e;
}

// The row's cells other than 0, each with the rate of the row's spec (1 for a key that names
// none).
QList<std::pair<double, double>> initStockRowCells(const QHash<qint64, double> &rates, const QString &rowKey,
                                                   const GridCells &cells) {
    QList<std::pair<double, double>> out;
    double rate = 1;
    const qsizetype comma = rowKey.indexOf(QLatin1Char(','));
    if (comma > 0) {
        bool ok = false;
        const qint64 specId = QStringView(rowKey).left(comma).toLongLong(&ok);
        if (ok)
            rate = rates.value(specId, 1.0);
    }
    for (const auto &[column, v] : cells)
        if (v != 0)
            out.append({rate, v});
    return out;
}
} // namespace

void publishUpdate(const GoodsInfoModel &model) {
    StateNotify::inst().publish(QString::fromLatin1(updateEvent), QVariant::fromValue(quintptr(&model)));
}

bool concerns(const QVariant &value, const GoodsInfoModel &model) {
    return value.canConvert<quintptr>() && value.value<quintptr>() == quintptr(&model);
}

bool singleMode(const GoodsInfoModel &model) {
    return Firm::warehouseList.size() <= 1 && initStockSelectedSpecs(model.selectUnit) <= 1 &&
           model.skuMap.value(SkuType::color).size() <= 1 && model.skuMap.value(SkuType::size).size() <= 1;
}

double total(const GoodsInfoModel &model, const GridEditorController &controller) {
    StockTotal count;
    count.recount(model, controller);
    return count.value();
}

void StockTotal::recount(const GoodsInfoModel &model, const GridEditorController &controller) {
    // The specs' rates by id, once: a scan of the spec list per row made a keystroke grow with
    // rows times specs.
    m_rates.clear();
    m_rates.reserve(model.selectUnit.specList.size());
    for (const UnitDataSpecList &s : model.selectUnit.specList)
        if (s.id && !m_rates.contains(*s.id))
            m_rates.insert(*s.id, s.unitRate); // the first of a doubled id, as the scan took
    m_rows.clear();
    m_sum = Decimal();
    m_unreadable = 0;
    // Exact: a column of 0.1s must not show 0.30000000000000004. The cells are counted by spec
    // rate and quantity first and each exact product made once: a grid of thousands of rows
    // holds few distinct quantities.
    QHash<Cell, qint64> counts;
    for (const auto &[rowKey, cells] : controller.data) {
        QList<Cell> row = initStockRowCells(m_rates, rowKey, cells);
        if (row.isEmpty())
            continue;
        for (const Cell &c : std::as_const(row))
            ++counts[c];
        m_rows.insert(rowKey, std::move(row));
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        add(it.key(), int(it.value()));
}

void StockTotal::rowChanged(const GridEditorController &controller, const QString &rowKey) {
    for (const Cell &c : m_rows.take(rowKey))
        add(c, -1);
    const GridCells *cells = controller.data.find(rowKey);
    QList<Cell> row = cells ? initStockRowCells(m_rates, rowKey, *cells) : QList<Cell>{};
    for (const Cell &c : std::as_const(row))
        add(c, 1);
    if (!row.isEmpty())
        m_rows.insert(rowKey, std::move(row));
}

double StockTotal::value() const { return m_unreadable == 0 && m_sum.isValid() ? m_sum.toDouble() : 0.0; }

void StockTotal::add(const Cell &cell, int times) {
    const Decimal product = Decimal::fromDouble(cell.first) * Decimal::fromDouble(cell.second);
    if (!product.isValid())
        m_unreadable += times;
    else
        m_sum += product * Decimal(times);
}

QString singleText(const GoodsInfoModel &model) {
    // In the firm's notation, which the field's validator and reader take.
    return model.iniStockList.isEmpty() ? QString() : TypedNumber::editText(model.iniStockList.first().qty, -1);
}

void singleChanged(GoodsInfoModel &model, GridEditorController &controller, const QString &text) {
    if (Firm::warehouseList.isEmpty() || model.selectUnit.specList.isEmpty())
        return;
    const qint64 whse = Firm::warehouseList.first().id.value_or(0);
    const qint64 spec = initStockSingleSpec(model.selectUnit);
    const qint64 color = initStockFirstId(model.skuMap.value(SkuType::color));
    const qint64 size = initStockFirstId(model.skuMap.value(SkuType::size));
    // A text that is no number yet (a lone decimal mark) keeps the quantity as it was.
    const std::optional<double> typed = TypedNumber::read(text, false);
    if (!typed)
        return;
    const double qty = *typed;
    if (!model.iniStockList.isEmpty()) {
        GoodsInfoDataIniStock &e = model.iniStockList.first();
        e.qty = qty;
        e.specId = spec; // the unit may have changed since it was recorded
    } else {
        model.iniStockList.append(newIniStockEntry(std::nullopt, whse, spec, color, size, qty));
    }
    const QString key = QStringLiteral("%1,%2,%3").arg(spec).arg(color).arg(size);
    GridCells cells;
    cells.insert(QString::number(whse), qty);
    controller.data.insert(key, cells);
    controller.changed = true;
}

bool gridChanged(GoodsInfoModel &model, GridEditorController &controller, const QString &columnKey,
                 const QString &rowKey, const QString &text) {
    const qint64 whse = strToInt(columnKey);
    const QStringList parts = rowKey.split(QLatin1Char(','));
    const std::optional<double> typed = TypedNumber::read(text, false);
    if (parts.size() != 3 || whse == 0 || !typed)
        return false;
    const double qty = *typed;
    const qint64 spec = strToInt(parts[0]);
    const qint64 color = strToInt(parts[1]);
    const qint64 size = strToInt(parts[2]);
    qsizetype found = -1;
    for (qsizetype i = 0; i < model.iniStockList.size(); ++i) {
        const GoodsInfoDataIniStock &e = model.iniStockList[i];
        if (e.whseId.value_or(0) == whse && e.specId.value_or(0) == spec && e.colorId.value_or(0) == color &&
            e.sizeId.value_or(0) == size) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        model.iniStockList.append(newIniStockEntry(model.goodsInfo.id, whse, spec, color, size, qty));
    } else if (qty != 0) {
        model.iniStockList[found].qty = qty;
    } else {
        model.iniStockList.removeAt(found);
    }
    controller.changed = true;
    return true;
}

void skuChanged(const GoodsInfoModel &model, GridEditorController &controller) {
    controller.buildStockData(model);
    controller.changed = true;
}

} // namespace InitGoodsStock
