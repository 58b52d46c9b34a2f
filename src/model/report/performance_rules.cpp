#include "model/report/performance_rules.h"

#include "json/json_value.h"
#include "model/config/owner_model.h"
#include "model/report/report_model.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <cmath>

namespace perfreport {

QList<SortOption> sortOptions() {
    const auto option = [](const char *title, const char *tips, const char *key) {
        return SortOption{tt(QString::fromUtf8(title)), tt(QString::fromUtf8(tips)), QString::fromLatin1(key)};
    };
    return {option("销售金额", "按销售总金额进行排序", "sale_total"),
            option("销售数量", "按销售总数量进行排序", "sale_qty"),
            option("销售毛利", "按销售总毛利进行排序", "profit"),
            option("销售笔数", "按照共销售了多少单进行排序", "sale_bill_count"),
            option("退货金额", "按照合计退货金额进行排序", "back_total")};
}

void SortChoice::pick(int option) {
    if (option < 0 || option >= sortOptions().size())
        return;
    index = option;
    asc = !asc;
}

QString SortChoice::key() const { return sortOptions().value(index).key; }
QString SortChoice::title() const { return sortOptions().value(index).title; }

namespace {
Decimal perfDecimal(const std::optional<double> &v) {
    if (!v || !std::isfinite(*v))
        return Decimal();
    return Decimal::fromDouble(*v);
}
int perfTotalDigits() { return firmFormat().decimalTotal.value_or(2); }
} // namespace

Decimal measure(const PerformanceData &row, const QString &key) {
    if (key == QLatin1String("sale_total"))
        return perfDecimal(row.saleTotal);
    if (key == QLatin1String("sale_qty"))
        return perfDecimal(row.saleQty);
    if (key == QLatin1String("profit"))
        return perfDecimal(row.profit);
    if (key == QLatin1String("sale_bill_count"))
        return Decimal(row.saleBillCount.value_or(0));
    if (key == QLatin1String("back_total"))
        return perfDecimal(row.backTotal);
    if (key == QLatin1String("back_qty"))
        return perfDecimal(row.backQty);
    return Decimal();
}

Decimal measureSum(const QList<PerformanceData> &rows, const QString &key) {
    Decimal sum;
    for (const PerformanceData &r : rows)
        sum += measure(r, key);
    return sum;
}

bool measureMasked(const QString &key, bool canViewCost) { return key == QLatin1String("profit") && !canViewCost; }

QString shareText(const Decimal &value, const Decimal &sum) {
    if (sum.isZero() || !sum.isValid())
        return QStringLiteral("0%");
    const Decimal share = (value * Decimal(100)).divided(sum, perfTotalDigits());
    return roundToTotal(share.toDouble()) + QLatin1Char('%');
}

Summary summarize(const QList<PerformanceData> &rows, const QString &key, bool canViewCost) {
    Summary s;
    s.count = int(rows.size());
    const bool masked = measureMasked(key, canViewCost);
    s.sum = masked ? Decimal() : measureSum(rows, key);
    s.sumText = masked ? QString::fromLatin1(kMask) : roundToCurrency(s.sum.toDouble());
    const bool equal = masked || s.sum.isZero();
    for (const PerformanceData &r : rows) {
        const Decimal v = measure(r, key);
        s.ring << (equal ? 1.0 : v.divided(s.sum, 16).toDouble());
        s.shares << (masked ? QString::fromLatin1(kMask) : shareText(v, s.sum));
    }
    return s;
}

QString cardValueText(const PerformanceData &row, const QString &key, bool canViewCost) {
    if (measureMasked(key, canViewCost))
        return QString::fromLatin1(kMask);
    const double v = measure(row, key).toDouble();
    if (key == QLatin1String("profit")) {
        NumToStrOptions o;
        o.def = QStringLiteral("0");
        o.sign = true;
        return roundToTotal(v, o);
    }
    return roundToTotal(v);
}

QString profitMoneyText(const std::optional<double> &profit, bool canViewCost) {
    if (!canViewCost || !profit)
        return QString::fromLatin1(kMask);
    return roundToCurrency(*profit);
}

Json gridRow(const PerformanceData &row, bool canViewCost) {
    // By hand: the record's writer refuses a row that lacks one of its keys.
    Json map = Json::object();
    map["back_total"] = jsonOrNull(row.backTotal);
    map["back_qty"] = jsonOrNull(row.backQty);
    map["id"] = jsonOrNull(row.id);
    map["name"] = jsonOrNull(row.name);
    map["profit"] = canViewCost && row.profit ? Json(*row.profit) : Json(kMask);
    map["return_money"] = jsonOrNull(row.returnMoney);
    map["sale_bill_count"] = jsonOrNull(row.saleBillCount);
    map["sale_qty"] = jsonOrNull(row.saleQty);
    map["sale_total"] = jsonOrNull(row.saleTotal);
    return map;
}

PerformanceData rowRecord(const Json &map) {
    // Only the values a record can take: a masked profit and the grid's empty cells stay unset.
    Json clean = Json::object();
    if (map.is_object())
        for (auto it = map.begin(); it != map.end(); ++it)
            if (!it->is_null() && !(it.key() == "profit" && it->is_string()))
                clean[it.key()] = *it;
    return PerformanceDataFromJson(clean).value_or(PerformanceData());
}

// ---- detail page ----

Json detailQuery(int page, const std::optional<QDateTime> &start, const std::optional<QDateTime> &end,
                 std::optional<qint64> ownerId) {
    const auto time = [](const std::optional<QDateTime> &t) {
        return t && t->isValid() ? Json(ReportModel::queryDateTime(*t).toStdString()) : Json(nullptr);
    };
    Json q = Json::object();
    q["page"] = page;
    q["page_size"] = kDetailPageSize;
    q["start_time"] = time(start);
    q["end_time"] = time(end);
    q["owner_id"] = jsonOrNull(ownerId);
    return q;
}

QString rangeText(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end) {
    return timeToDate(start) + QStringLiteral(" ~ ") + timeToDate(end);
}

QString billQtyText(const PerformanceInfoDataBillList &bill) { return roundToQty(std::fabs(bill.qty.value_or(0))); }

QString billTotalText(const PerformanceInfoDataBillList &bill) {
    return roundToTotal(std::fabs(bill.total.value_or(0)));
}

QString billProfitText(const PerformanceInfoDataBillList &bill, bool canViewCost) {
    if (!canViewCost || !bill.profit)
        return QString::fromLatin1(kMask);
    NumToStrOptions o;
    o.sign = true;
    return roundToTotal(*bill.profit, o);
}

QRgb billProfitColour(const PerformanceInfoDataBillList &bill) {
    return bill.profit.value_or(0) < 0 ? kProfitLoss : kProfitGain;
}

QList<double> topRing(const QList<std::optional<double>> &totals, const std::optional<double> &saleTotal) {
    const Decimal whole = perfDecimal(saleTotal);
    QList<double> out;
    for (const std::optional<double> &t : totals)
        out << (whole.isZero() ? 1.0 : perfDecimal(t).divided(whole, 16).toDouble());
    return out;
}

// ---- list state ----

QCoro::Task<bool> PerformanceListState::load() {
    // A later choice that asks again makes this answer stale: its answer stands.
    const ScreenWork::Ticket self = m_work.latest(slot::load);
    const QString field = key();
    PerformanceQuery options;
    options.sortASC = sort.asc;
    std::optional<QList<PerformanceData>> answer = co_await self(OwnerModel::performanceList(start, end, field, options));
    if (!answer)
        co_return false;
    rows = std::move(*answer);
    sum = measureSum(rows, field);
    Q_EMIT changed();
    co_return true;
}

} // namespace perfreport

#include "moc_performance_rules.cpp"
