#include "model/stock/stock_list_rows.h"

#include "util/pub_function.h"
#include "util/sp_util.h"

namespace StockListRows {

std::optional<Json> enrich(const StockListData &row, const QList<qint64> &warehouseIds, bool whseColumns, bool packages) {
    std::optional<Json> written = StockListDataToJson(row);
    if (!written || !written->is_object())
        return std::nullopt;
    Json &map = *written;
    if (whseColumns)
        for (const qint64 id : warehouseIds)
            for (const StockListDataWhseList &w : row.whseList)
                if (w.whseId && *w.whseId == id) {
                    map[whseColumnKey(id).toStdString()] = w.whseQty;
                    break;
                }
    if (packages && !row.specList.isEmpty()) {
        QList<Json> units;
        for (const StockListDataSpecList &s : row.specList)
            units.append(Json{{"id", s.id.value_or(0)}, {"name", s.name.toStdString()}, {"unit_rate", s.unitRate}});
        map["multi_rate_str"] = getMultiRateStr(units, row.stockQty).toStdString();
    }
    return written;
}

std::optional<Decimal> averagePrice(double stockTotal, double stockQty) {
    const Decimal qty = Decimal::fromDouble(stockQty);
    if (qty == Decimal())
        return std::nullopt;
    return Decimal::fromDouble(stockTotal).divided(qty, 10);
}

const QList<SortChoice> &sortChoices() {
    static const QList<SortChoice> choices = {{"创建时间", "id"},     {"货号", "code"},   {"货品名称", "name"},
                                              {"库存数量", "stock_qty"}, {"库存金额", "total"}, {"成本价", "price"}};
    return choices;
}

void StockListSort::pick(int choice) {
    if (choice < 0 || choice >= sortChoices().size())
        return;
    if (choice == index) {
        asc = !asc;
        return;
    }
    index = choice;
    asc = false;
}

QString StockListSort::field() const {
    const auto &c = sortChoices();
    return QString::fromLatin1(c.value(index, c.first()).field);
}

Json StockListSort::toJson() const { return Json{{"sort_index", index}, {"sort_asc", asc}}; }

StockListSort StockListSort::fromJson(const Json &stored) {
    StockListSort s;
    if (!stored.is_object())
        return s;
    const auto i = stored.find("sort_index");
    if (i != stored.end() && i->is_number_integer() && i->get<qint64>() >= 0 && i->get<qint64>() < sortChoices().size())
        s.index = int(i->get<qint64>());
    const auto a = stored.find("sort_asc");
    if (a != stored.end() && a->is_boolean())
        s.asc = a->get<bool>();
    return s;
}

StockListSort storedSort() { return StockListSort::fromJson(SpUtil::getObject(kSortPrefKey).value_or(Json())); }

void storeSort(const StockListSort &sort) { SpUtil::putObject(kSortPrefKey, sort.toJson()); }

} // namespace StockListRows

void StockClassLevels::enter(qint64 classId, qint64 parId) {
    m_stack.append(Entry{parId, classId});
    m_parentId = classId;
}

std::optional<qint64> StockClassLevels::back() {
    if (m_stack.isEmpty())
        return std::nullopt;
    const Entry last = m_stack.takeLast();
    m_parentId = last.parId;
    return last.classId;
}
