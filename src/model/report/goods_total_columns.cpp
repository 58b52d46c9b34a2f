#include "model/report/goods_total_columns.h"

#include "model/config/firm.h"
#include "model/report/report_figures.h"
#include "util/language.h"

namespace goodstotal {

ListColumnConfig currentListConfig(bool purchase, bool detail) {
    ListColumnConfig c;
    c.purchase = purchase;
    c.detail = detail;
    c.canViewCost = ReportFigures::canViewCost();
    if (Firm::config) {
        c.dualUnit = Firm::config->dualUnit;
        c.colorOpen = Firm::config->colorTypeOpen;
        c.sizeOpen = Firm::config->sizeTypeOpen;
        c.colorName = Firm::config->colorTypeName.value_or(QString());
        c.sizeName = Firm::config->sizeTypeName.value_or(QString());
    }
    return c;
}

QList<ColumnSpec> listColumns(const ListColumnConfig &c) {
    const auto col = [](const char *field, const QString &title, ColumnKind kind, double width) {
        ColumnSpec s;
        s.field = QString::fromLatin1(field);
        s.title = title;
        s.kind = kind;
        s.width = width;
        s.trueSort = true;
        return s;
    };
    const auto t = [](const char *text) { return tt(QString::fromUtf8(text)); };
    QList<ColumnSpec> out;
    ColumnSpec tp = col("tp_name", t("往来单位"), ColumnKind::text, 240);
    tp.hidden = true;
    out << tp << col("count", t("笔数"), ColumnKind::count, 100) << col("unit_name", t("单位"), ColumnKind::text, 80);
    ColumnSpec qty = col("qty", t("数量"), ColumnKind::qty, 100);
    qty.summed = true;
    out << qty;
    ColumnSpec dual = col("dual_qty", t("副单位"), ColumnKind::dualQty, 100);
    dual.summed = true;
    dual.hidden = !c.dualUnit;
    dual.print = c.dualUnit;
    out << dual;
    const auto sku = [&](ColumnSpec s) {
        s.hidden = !c.detail;
        out << s;
    };
    sku(col("spec_name", t("规格"), ColumnKind::text, 120));
    if (c.colorOpen)
        sku(col("color_name", c.colorName, ColumnKind::text, 70)); // the firm's own name, as it stands
    if (c.sizeOpen)
        sku(col("size_name", c.sizeName, ColumnKind::text, 70));
    sku(col("sn_code", t("序列号"), ColumnKind::text, 120));
    sku(col("batch_code", t("批号"), ColumnKind::text, 120));
    sku(col("prod_date", t("生产日期"), ColumnKind::date, 120));
    // Purchase prices and amounts are costs.
    ColumnSpec price = col("price", t("单价"), ColumnKind::price, 120);
    price.cost = c.purchase && !c.canViewCost;
    out << price;
    ColumnSpec total = col("total", t("金额"), ColumnKind::amount, 120);
    // A seller still reads the sale amounts without the cost right; they are not summed and
    // the export writes "***" for them.
    total.cost = c.purchase && !c.canViewCost;
    total.exportMasked = !c.purchase && !c.canViewCost;
    total.summed = c.canViewCost;
    out << total;
    const auto costCol = [&](const char *field, const char *title, ColumnKind kind, double width) {
        ColumnSpec s = col(field, t(title), kind, width);
        s.cost = !c.canViewCost;
        s.summed = c.canViewCost;
        // Costs and profits have no meaning per SKU line.
        s.hidden = c.detail;
        return s;
    };
    out << costCol("cost_price", "成本均价", ColumnKind::price, 80) << costCol("cost_total", "成本总额", ColumnKind::amount, 80);
    ColumnSpec profit = costCol("profit", "利润", ColumnKind::amount, 120);
    profit.hidden = profit.hidden || c.purchase;
    out << profit;
    const std::pair<const char *, const char *> customs[] = {
        {"custom1", "自定义一"}, {"custom2", "自定义二"}, {"custom3", "自定义三"}};
    for (const auto &[field, title] : customs) {
        ColumnSpec s = col(field, t(title), ColumnKind::text, 100);
        s.hidden = !c.detail;
        out << s;
    }
    return out;
}

const QStringList &detailShownColumns() {
    static const QStringList l = {"spec_name", "color_name", "size_name", "sn_code", "batch_code", "prod_date"};
    return l;
}

const QStringList &detailHiddenColumns() {
    static const QStringList l = {"profit", "cost_price", "cost_total"};
    return l;
}

Decimal listSumCell(const Json &lastAnswer, const QString &field) {
    if (!lastAnswer.is_object())
        return Decimal(0);
    return ReportFigures::sumValue(lastAnswer, field.toUtf8().constData());
}

QList<ColumnSpec> classColumns(bool purchase, bool dualUnit, bool canViewCost) {
    const auto col = [](const char *field, const char *title, ColumnKind kind, double width, bool summed) {
        ColumnSpec s;
        s.field = QString::fromLatin1(field);
        s.title = tt(QString::fromUtf8(title));
        s.kind = kind;
        s.width = width;
        s.summed = summed;
        return s;
    };
    QList<ColumnSpec> out;
    out << col("name", "品名", ColumnKind::text, 300, false) << col("count", "笔数", ColumnKind::count, 100, false)
        << col("qty", "数量", ColumnKind::qty, 100, true);
    ColumnSpec dual = col("dual_qty", "副单位数", ColumnKind::qty, 100, true);
    dual.hidden = !dualUnit;
    dual.print = dualUnit;
    out << dual << col("unit_name", "单位", ColumnKind::text, 120, false);
    ColumnSpec price = col("price", "单价", ColumnKind::price, 120, false);
    price.cost = purchase && !canViewCost;
    ColumnSpec total = col("total", "金额", ColumnKind::amount, 120, true);
    total.cost = purchase && !canViewCost;
    total.summed = !total.cost;
    ColumnSpec profit = col("profit", "利润", ColumnKind::amount, 120, canViewCost);
    profit.cost = !canViewCost;
    profit.hidden = purchase;
    out << price << total << profit;
    return out;
}

Decimal classSum(const QList<Json> &rows, const QString &field) {
    return ReportFigures::footerSum(rows, field.toUtf8().constData());
}

QString classNameCell(const Json &row) {
    const auto text = [&row](const char *key) {
        const auto it = row.find(key);
        return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    const auto cls = row.find("cls");
    if (cls != row.end() && cls->is_boolean() && cls->get<bool>())
        return text("name");
    return text("code") + text("name");
}

QString detailTitle(const QString &goodsName, const QString &typeText) {
    return goodsName + typeText + QLatin1Char(' ') + tt(QStringLiteral("详情"));
}

} // namespace goodstotal
