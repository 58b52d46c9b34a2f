#include "model/report/goods_report_rules.h"

#include "model/report/report_figures.h"
#include "model/report/sale_info_figures.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

namespace goodsreport {

namespace {
Decimal goodsReportDec(double v) { return Decimal::fromDouble(v); }

Decimal goodsReportFiveParts(const Json &sums, const char *up, const char *pur, const char *sale, const char *trans,
                             const char *adj) {
    return ReportFigures::sumValue(sums, up) + ReportFigures::sumValue(sums, pur) +
           ReportFigures::sumValue(sums, sale) + ReportFigures::sumValue(sums, trans) +
           ReportFigures::sumValue(sums, adj);
}

QString goodsReportMasked(bool canViewCost, const QString &shown) {
    return canViewCost ? shown : QString::fromLatin1(ReportFigures::kHiddenCost);
}
} // namespace

Decimal endQty(const GoodsJxcListData &d) {
    return goodsReportDec(d.upQty) + goodsReportDec(d.purQty) + goodsReportDec(d.saleQty) +
           goodsReportDec(d.transQty) + goodsReportDec(d.adjQty);
}

Decimal endTotal(const GoodsJxcListData &d) {
    return goodsReportDec(d.upTotal) + goodsReportDec(d.purTotal) + goodsReportDec(d.saleTotal) +
           goodsReportDec(d.transTotal) + goodsReportDec(d.adjTotal);
}

Decimal sumEndQty(const Json &sums) {
    return goodsReportFiveParts(sums, "up_qty", "pur_qty", "sale_qty", "trans_qty", "adj_qty");
}

Decimal sumEndTotal(const Json &sums) {
    return goodsReportFiveParts(sums, "up_total", "pur_total", "sale_total", "trans_total", "adj_total");
}

Decimal jxcSumCell(const Json &sums, const QString &field) {
    if (field == QLatin1String("final_qty"))
        return sumEndQty(sums);
    if (field == QLatin1String("final_total"))
        return sumEndTotal(sums);
    return ReportFigures::sumValue(sums, field.toUtf8().constData());
}

GoodsJxcListData headerFromSums(const Json &sums) {
    return GoodsJxcListDataFromJson(sums.is_object() ? sums : Json::object()).value_or(GoodsJxcListData());
}

QString rateText(double value) {
    const QString text = ReportFigures::percentText(Decimal::fromDouble(value), Decimal(1));
    return text.isEmpty() ? QStringLiteral("0%") : text;
}

QString groupsText(const QList<int> &groups) {
    QStringList parts;
    for (int g : groups)
        parts << QString::number(g);
    return parts.join(QLatin1Char(','));
}

QList<int> groupsFromText(const QString &text) {
    QList<int> out;
    if (text.isEmpty())
        return out;
    for (const QString &part : text.split(QLatin1Char(',')))
        out.append(part.trimmed().toInt()); // a part that is no number reads 0
    return out;
}

QString figureText(const Figure &f) { return QStringLiteral("┋") + f.value + QStringLiteral("┋\n") + f.label; }

QList<Figure> jxcHeadFigures(const GoodsJxcListData &d) {
    const auto q = [](const char *label, double v) { return Figure{tt(QString::fromUtf8(label)), roundToQty(v)}; };
    const auto t = [](const char *label, double v) { return Figure{tt(QString::fromUtf8(label)), roundToTotal(v)}; };
    return {q("上期数量", d.upQty),
            t("上期金额", d.upTotal),
            q("本期进货", d.purQty),
            t("进货金额", d.purTotal),
            q("本期销售", d.saleQty),
            t("销售金额", d.saleTotal),
            q("本期调拨", d.transQty),
            t("调拨金额", d.transTotal),
            q("本期调整", d.adjQty),
            t("调整金额", d.adjTotal),
            q("期末数量", endQty(d).toDouble()),
            t("期末金额", endTotal(d).toDouble())};
}

QList<JxcBlock> jxcCompactBlocks(const GoodsJxcListData &d) {
    const QString unit = d.unitName.value_or(QString());
    const auto block = [&unit](const char *label, double qty, double total, bool sign) {
        NumToStrOptions o;
        o.sign = sign;
        return JxcBlock{tt(QString::fromUtf8(label)), roundToQty(qty, o) + unit, roundToCurrency(total, o)};
    };
    return {block("上期库存", d.upQty, d.upTotal, false),
            block("本期进货", d.purQty, d.purTotal, true),
            block("本期销售", d.saleQty, d.saleTotal, true),
            block("库存调整", d.adjQty, d.adjTotal, true),
            block("期末库存", endQty(d).toDouble(), endTotal(d).toDouble(), false)};
}

QString jxcItemQtyText(const GoodsJxcInfoData &row) {
    NumToStrOptions o;
    o.sign = true;
    return tt(QStringLiteral("数量")) + QStringLiteral("：") + roundToQty(row.qty.value_or(0), o);
}

QString jxcItemTotalText(const GoodsJxcInfoData &row) {
    NumToStrOptions o;
    o.sign = true;
    return tt(QStringLiteral("金额")) + QStringLiteral("：") + roundToTotal(row.total.value_or(0), o);
}

QList<Figure> purInfoFigures(const std::optional<GoodsPurInfoData> &info, bool dualUnit, bool canViewCost) {
    const GoodsPurInfoData d = info.value_or(GoodsPurInfoData());
    QList<Figure> out;
    out.append({tt(QStringLiteral("进货数量")), roundToQty(d.purQty)});
    if (dualUnit)
        out.append({tt(QStringLiteral("副单位数")), roundToQty(d.purDualQty)});
    out.append({tt(QStringLiteral("进货均价")), goodsReportMasked(canViewCost, roundToPrice(d.price))});
    out.append({tt(QStringLiteral("进货总额")), goodsReportMasked(canViewCost, roundToTotal(d.purTotal))});
    out.append({tt(QStringLiteral("退货数量")), roundToQty(d.backQty)});
    out.append({tt(QStringLiteral("退货金额")), goodsReportMasked(canViewCost, roundToTotal(d.backTotal))});
    return out;
}

QList<Figure> saleInfoFigures(const std::optional<GoodsSaleInfoData> &info, bool dualUnit, bool canViewCost) {
    return saleinfo::headerFigures<Figure>(info.value_or(GoodsSaleInfoData()), dualUnit, canViewCost);
}

Decimal purInfoSum(const std::optional<GoodsPurInfoData> &info, const QString &field) {
    if (!info)
        return Decimal();
    if (field == QLatin1String("qty"))
        return goodsReportDec(info->purQty) - goodsReportDec(info->backQty);
    if (field == QLatin1String("dual_qty"))
        return goodsReportDec(info->purDualQty) - goodsReportDec(info->backDualQty);
    if (field == QLatin1String("total"))
        return goodsReportDec(info->purTotal) - goodsReportDec(info->backTotal);
    return Decimal();
}

Decimal saleInfoSum(const std::optional<GoodsSaleInfoData> &info, const QString &field) {
    return info ? saleinfo::netSum(*info, field) : Decimal();
}

} // namespace goodsreport
