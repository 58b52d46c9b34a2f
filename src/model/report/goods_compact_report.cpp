#include "model/report/goods_compact_report.h"

#include "model/report/goods_total_model.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <algorithm>

namespace goodscompact {

namespace {
NumToStrOptions compactMask(bool masked) {
    NumToStrOptions o;
    o.mask = masked;
    return o;
}

// A figure rounded to the firm's decimals as a spreadsheet number.
double compactRounded(double value, std::optional<int> decimals) {
    const Decimal d = Decimal::fromDouble(value);
    return d.isValid() ? d.rounded(decimals.value_or(10)).toDouble() : 0.0;
}

double compactValue(const GoodsRow &row, const QString &key) {
    if (key == QLatin1String("qty"))
        return row.qty;
    if (key == QLatin1String("count"))
        return double(row.count);
    if (key == QLatin1String("total"))
        return row.total;
    if (key == QLatin1String("profit"))
        return row.profit;
    if (key == QLatin1String("price"))
        return row.price;
    return 0;
}

QString compactBack(const Summary &s) {
    if (s.backCount <= 0)
        return QString();
    return tt(QStringLiteral("退")) + QStringLiteral(" ‡") + numToStr(s.backCount) + QStringLiteral("‡ ") +
           tt(QStringLiteral("单"));
}
} // namespace

QList<DayEntry> sevenDays(const QDate &today) {
    QList<DayEntry> out;
    for (int n = 6; n >= 0; --n) {
        const QDate day = today.addDays(-n);
        DayEntry e;
        e.title = n == 0 ? tt(QStringLiteral("今日")) : QString::number(day.day()) + tt(QStringLiteral("号"));
        e.start = QDateTime(day, QTime(0, 0, 0));
        e.end = QDateTime(day, QTime(23, 59, 59));
        out.append(e);
    }
    return out;
}

namespace {
// The fields a purchase line and a sale line share.
template <class Line> GoodsRow compactRow(const Line &r) {
    GoodsRow g;
    g.id = r.id.value_or(0);
    g.code = r.code.value_or(QString());
    g.name = r.name.value_or(QString());
    g.unitName = r.unitName.value_or(QString());
    g.photo = r.photo.value_or(QString());
    g.count = r.count.value_or(0);
    g.qty = r.qty.value_or(0);
    g.price = r.price.value_or(0);
    g.total = r.total.value_or(0);
    return g;
}
} // namespace

GoodsRow rowOf(const GoodsPurListDataLs &r) {
    GoodsRow g = compactRow(r);
    g.record = GoodsPurListDataLsToJson(r).value_or(Json::object());
    return g;
}

GoodsRow rowOf(const GoodsSaleListDataL &r) {
    GoodsRow g = compactRow(r);
    g.profit = r.profit.value_or(0);
    g.record = GoodsSaleListDataLToJson(r).value_or(Json::object());
    return g;
}

QString sortValueText(bool sale, const QString &key, const GoodsRow &row, bool canViewCost) {
    if (key.isEmpty())
        return QString();
    const bool masked = !canViewCost && (sale ? key == QLatin1String("profit") : key == QLatin1String("total"));
    if (masked)
        return QString::fromLatin1("***");
    if (key == QLatin1String("profit")) {
        NumToStrOptions o;
        o.sign = true;
        return roundToTotal(row.profit, o);
    }
    return numToStr(compactValue(row, key));
}

QList<Figure> cardFigures(bool sale, const QList<GoodsSortOption> &sorts, int current, const GoodsRow &row,
                          bool canViewCost) {
    QList<Figure> out;
    for (int i = 0; i < sorts.size(); ++i) {
        const QString &key = sorts[i].key;
        if (i == current || key.isEmpty() || (sale && key == QLatin1String("count")))
            continue;
        QString value;
        if (key == QLatin1String("count"))
            value = numToStr(double(row.count));
        else if (!sale && key == QLatin1String("qty"))
            value = roundToQty(row.qty);
        else if (sale)
            value = roundToTotal(compactValue(row, key), compactMask(!canViewCost && key == QLatin1String("profit")));
        else
            value = roundToTotal(compactValue(row, key), compactMask(!canViewCost && key == QLatin1String("total")));
        out.append(Figure{sorts[i].title, value});
    }
    return out;
}

QList<Figure> totalsCard(bool sale, double qty, double total, double profit, bool canViewCost) {
    if (!sale)
        return {Figure{tt(QStringLiteral("进货数量")), roundToQty(qty)},
                Figure{tt(QStringLiteral("进货总额")), roundToCurrency(total, compactMask(!canViewCost))}};
    return {Figure{tt(QStringLiteral("销售数量")), roundToQty(qty)},
            Figure{tt(QStringLiteral("销售总额")), roundToCurrency(total)},
            Figure{tt(QStringLiteral("销售毛利")), roundToCurrency(profit, compactMask(!canViewCost))}};
}

QString periodText(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end) {
    if (!start && !end)
        return QStringLiteral("(") + tt(QStringLiteral("全部时间")) + QStringLiteral(")");
    const QString fmt = TimeUtils::dateFormat();
    const auto day = [&](const std::optional<QDateTime> &t) { return t ? formatDate(*t, fmt) : QString(); };
    return QStringLiteral("(") + day(start) + QLatin1Char(' ') + tt(QStringLiteral("至")) + QLatin1Char(' ') + day(end) +
           QStringLiteral(")");
}

QList<QVariantList> purchaseSheet(const QList<GoodsRow> &rows, const std::optional<GoodsPurListData> &latest,
                                  const QString &period, bool canViewCost) {
    const FirmFormat &fmt = firmFormat();
    const QVariant hidden = QString::fromLatin1("***");
    QList<QVariantList> out;
    out << QVariantList{tt(QStringLiteral("货品进货统计")), period};
    out << QVariantList{QString()};
    out << QVariantList{tt(QStringLiteral("编号")), tt(QStringLiteral("品名")), tt(QStringLiteral("笔数")),
                        tt(QStringLiteral("数量")), tt(QStringLiteral("均价")), tt(QStringLiteral("金额"))};
    for (const GoodsRow &r : rows) {
        QVariantList line{r.code, r.name, r.count, r.qty};
        line << (canViewCost ? QVariant(compactRounded(r.price, fmt.decimalPrice)) : hidden);
        line << (canViewCost ? QVariant(r.total) : hidden);
        out << line;
    }
    out << QVariantList{QString()};
    const qint64 count = latest ? latest->count.value_or(0) : 0;
    const double qty = latest ? latest->qty.value_or(0) : 0;
    const double total = latest ? latest->total.value_or(0) : 0;
    // Exact: the average of a total of cents over a quantity is rounded once.
    double average = 0;
    const Decimal q = Decimal::fromDouble(qty);
    if (q.isValid() && !q.isZero()) {
        const Decimal avg = Decimal::fromDouble(total).divided(q, fmt.decimalPrice.value_or(10));
        average = avg.isValid() ? avg.toDouble() : 0.0;
    }
    QVariantList sum{tt(QStringLiteral("合计")), QString(), count, qty};
    sum << (canViewCost ? QVariant(average) : hidden);
    sum << (canViewCost ? QVariant(total) : hidden);
    out << sum;
    return out;
}

SaleExport saleExport(const QList<GoodsRow> &rows, const QString &period, bool loadedAll, bool canViewCost) {
    SaleExport e;
    for (const GoodsRow &r : rows) {
        Json record = r.record;
        if (!canViewCost)
            for (const char *key : {"profit", "cost_price", "cost_total"})
                record[key] = 0;
        e.records.append(record);
    }
    e.period = period;
    e.fields = {QStringLiteral("code"), QStringLiteral("name"),  QStringLiteral("unit_name"), QStringLiteral("count"),
                QStringLiteral("qty"),  QStringLiteral("price"), QStringLiteral("total"),     QStringLiteral("profit")};
    e.columns = {tt(QStringLiteral("货号")),
                 tt(QStringLiteral("品名")),
                 tt(QStringLiteral("单位")),
                 tt(QStringLiteral("笔数")) + QStringLiteral(",q"),
                 tt(QStringLiteral("数量")) + QStringLiteral(",q"),
                 tt(QStringLiteral("均价")) + QStringLiteral(",p"),
                 tt(QStringLiteral("金额")) + QStringLiteral(",t"),
                 tt(QStringLiteral("毛利")) + QStringLiteral(",t")};
    e.loadedAll = loadedAll;
    e.title = tt(QStringLiteral("货品销售统计"));
    return e;
}

QPoint clampFloat(const QPoint &p, const QSize &page) {
    return QPoint(std::clamp(p.x(), -30, std::max(-30, page.width() - 30)),
                  std::clamp(p.y(), -30, std::max(-30, page.height() - 30)));
}

QPoint floatDrop(const QPoint &drop, const QRect &page) {
    const QPoint raw(page.width() - drop.x() - kFloatButtonSize + page.left(),
                     page.height() - drop.y() - kFloatButtonSize + page.top());
    return clampFloat(raw, page.size());
}

namespace {
template <class D> QList<DetailLine> compactDetail(const QList<D> &in) {
    QList<DetailLine> out;
    for (const D &d : in)
        out.append(DetailLine{d.specName, d.colorName, d.sizeName, d.qty, d.price, d.total});
    return out;
}
} // namespace

Summary summaryOf(const GoodsPurInfoData &i) {
    Summary s;
    s.qty = i.purQty;
    s.price = i.price;
    s.total = i.purTotal;
    s.backQty = i.backQty;
    s.backTotal = i.backTotal;
    s.count = i.purCount;
    s.backCount = i.backCount;
    s.tpCount = i.tpCount;
    s.tpFirst = i.tpFirst.value_or(QString());
    s.detail = compactDetail(i.detail.value_or(QList<GoodsPurInfoDataDetail>()));
    return s;
}

Summary summaryOf(const GoodsSaleInfoData &i) {
    Summary s;
    s.qty = i.saleQty;
    s.price = i.price;
    s.total = i.saleTotal;
    s.backQty = i.backQty;
    s.backTotal = i.backTotal;
    s.profit = i.profit;
    s.count = i.saleCount;
    s.backCount = i.backCount;
    s.tpCount = i.tpCount.value_or(0);
    s.tpFirst = i.tpFirst.value_or(QString());
    QList<GoodsSaleInfoDataDetail> lines;
    for (const auto &d : i.detail.value_or(QList<std::optional<GoodsSaleInfoDataDetail>>()))
        if (d)
            lines.append(*d);
    s.detail = compactDetail(lines);
    return s;
}

HistoryLine lineOf(const GoodsPurHistoryData &r) {
    HistoryLine l;
    l.date = r.date;
    l.id = r.id;
    l.typeId = r.typeId.value_or(BillType::Opening);
    l.tpName = r.tpName.value_or(QString());
    l.qty = r.qty.value_or(0);
    l.total = r.total.value_or(0);
    return l;
}

HistoryLine lineOf(const GoodsSaleHistoryData &r) {
    HistoryLine l;
    l.date = r.date;
    l.id = r.id;
    l.typeId = r.typeId.value_or(BillType::Opening);
    l.tpName = r.tpName;
    l.qty = r.qty;
    l.total = r.total.value_or(0);
    l.profit = r.profit.value_or(0);
    l.summary = r.summary.value_or(QString());
    return l;
}

QList<Figure> summaryFigures(bool sale, const Summary &s, bool canViewCost) {
    const NumToStrOptions costMask = compactMask(!canViewCost);
    if (!sale)
        return {Figure{tt(QStringLiteral("进货数量")), roundToQty(s.qty)},
                Figure{tt(QStringLiteral("进货均价")), roundToCurrency(s.price, costMask)},
                Figure{tt(QStringLiteral("进货总额")), roundToCurrency(s.total, costMask)},
                Figure{tt(QStringLiteral("退货数量")), roundToQty(s.backQty)},
                Figure{tt(QStringLiteral("退货金额")), roundToCurrency(s.backTotal, costMask)},
                Figure{QString(), QString()}};
    return {Figure{tt(QStringLiteral("销售数量")), roundToQty(s.qty)},
            Figure{tt(QStringLiteral("销售均价")), roundToCurrency(s.price)},
            Figure{tt(QStringLiteral("销售总额")), roundToCurrency(s.total)},
            Figure{tt(QStringLiteral("退货数量")), roundToQty(s.backQty)},
            Figure{tt(QStringLiteral("退货金额")), roundToCurrency(s.backTotal)},
            Figure{tt(QStringLiteral("销售毛利")), roundToCurrency(s.profit, costMask)}};
}

std::optional<QString> partnerText(bool sale, const Summary &s) {
    if (s.tpCount < 1)
        return std::nullopt;
    const QStringList args = {s.tpFirst, s.tpCount >= 2 ? tt(QStringLiteral("等")) : QString(),
                              QString::number(s.tpCount)};
    return ttArgs(sale ? QStringLiteral("销售给了【%s】%s ┋%s┋ 家客户") : QStringLiteral("从【%s】%s ┋%s┋ 家供应商进货"),
                  args);
}

QString countText(bool sale, const Summary &s) {
    if (sale)
        return ttArgs(QStringLiteral("销售 ┋%s┋ 笔 %s"), {numToStr(s.count), compactBack(s)});
    return tt(QStringLiteral("进货")) + QStringLiteral(" ┋") + numToStr(s.count) + QStringLiteral("┋ ") +
           tt(QStringLiteral("笔")) + compactBack(s);
}

QString specText(const DetailLine &line) {
    QString out = line.specName;
    if (!line.colorName.isEmpty())
        out += QLatin1Char('/') + line.colorName;
    if (!line.sizeName.isEmpty())
        out += QLatin1Char('/') + line.sizeName;
    return out;
}

QString detailQtyPrice(bool sale, const DetailLine &line, bool canViewCost) {
    const QString price = !sale && !canViewCost ? QString::fromLatin1("***") : roundToPrice(line.price);
    return roundToQty(line.qty) + QStringLiteral(" x ") + price;
}

QString detailTotal(bool sale, const DetailLine &line, bool canViewCost) {
    return roundToCurrency(line.total, compactMask(!sale && !canViewCost));
}

void sortDetail(QList<DetailLine> &lines, bool ascending) {
    std::stable_sort(lines.begin(), lines.end(), [ascending](const DetailLine &a, const DetailLine &b) {
        return ascending ? a.qty < b.qty : b.qty < a.qty;
    });
}

QString historyQty(const HistoryLine &row) {
    return tt(QStringLiteral("数量")) + QStringLiteral("：┋") + roundToQty(std::abs(row.qty)) + QStringLiteral("┋");
}

QString historyTotal(bool sale, const HistoryLine &row, bool canViewCost) {
    return tt(QStringLiteral("金额")) + QStringLiteral("：┋") +
           roundToCurrency(std::abs(row.total), compactMask(!sale && !canViewCost)) + QStringLiteral("┋");
}

QString historyProfit(const HistoryLine &row, bool canViewCost) {
    NumToStrOptions o = compactMask(!canViewCost);
    o.sign = true;
    return tt(QStringLiteral("利润")) + QStringLiteral("：┋") + roundToCurrency(row.profit, o) + QStringLiteral("┋");
}

} // namespace goodscompact
