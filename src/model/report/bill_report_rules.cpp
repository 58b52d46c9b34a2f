#include "model/report/bill_report_rules.h"

#include "entity/bill/bill_type.h"
#include "json/json_value.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "model/report/report_figures.h"
#include "util/decimal.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <QSet>
#include <iterator>
#include <tuple>

namespace billreport {

namespace {
QString brText(const char *s) { return tt(QString::fromUtf8(s)); }

ColSpec brCol(const char *key, const QString &title, ColKind kind, double width, bool shown, bool sum,
              ColSort sort = ColSort::server) {
    ColSpec c;
    c.key = QString::fromLatin1(key);
    c.title = title;
    c.kind = kind;
    c.width = width;
    c.shown = shown;
    c.sum = sum;
    c.sort = sort;
    return c;
}

// A number of the row; missing, null or no number counts as 0.
Decimal brNumber(const Json &row, const char *key) { return ReportFigures::sumValue(row, key); }

// part ÷ whole as a share; null when the whole is 0 or missing.
Json brShare(const Json &row, const Json &sums, const char *key) {
    const Decimal whole = ReportFigures::sumValue(sums, key);
    if (whole.isZero() || !whole.isValid())
        return Json();
    return brNumber(row, key).divided(whole, 6).toDouble();
}

// amount ÷ qty; 0 when the quantity is missing or 0.
double brAverage(const Json &row, const char *amount, const char *qty) {
    const Decimal q = brNumber(row, qty);
    if (q.isZero() || !q.isValid())
        return 0;
    return brNumber(row, amount).divided(q, 8).toDouble();
}

QString brRowText(const Json &row, const char *key) {
    const auto it = row.find(key);
    if (it == row.end() || it->is_null())
        return QString();
    return it->is_string() ? jsonString(row, key) : jsonText(*it);
}

void brNarrowDay(BillListDrawerData &f, const Json &row) {
    const QString text = brRowText(row, "date");
    const std::optional<QDateTime> day = text.isEmpty() ? std::nullopt : TimeUtils::checkToDate(text);
    if (!day)
        return;
    f.startTime = QDateTime(day->date(), QTime(0, 0, 0));
    f.endTime = QDateTime(day->date(), QTime(23, 59, 59));
}
// A record of a row's id and name, as a narrowing of the bill list holds it.
template <class T> T brIdName(const Json &row, const char *idKey, const char *nameKey) {
    T r;
    r.id = jsonInt(row, idKey);
    r.name = brRowText(row, nameKey);
    return r;
}
void brNarrowWhse(BillListDrawerData &f, const Json &row) {
    f.warehouse = brIdName<WhseData>(row, "whse_id", "whse_name");
}
void brNarrowTp(BillListDrawerData &f, const Json &row) { f.tpList = {brIdName<TpData>(row, "tp_id", "tp_name")}; }
void brNarrowGoods(BillListDrawerData &f, const Json &row) {
    f.goodsList = {brIdName<GoodsListData>(row, "goods_id", "goods_name")};
}
void brNarrowShop(BillListDrawerData &f, const Json &row) {
    f.shop = brIdName<ShopListData>(row, "shop_id", "shop_name");
}
// A row without a staff id narrows no staff.
void brNarrowOwner(BillListDrawerData &f, const Json &row) {
    if (jsonInt(row, "owner_id"))
        f.owner = brIdName<OwnerData>(row, "owner_id", "owner_name");
}
void brNarrowClass(BillListDrawerData &f, const Json &row) {
    f.goodsClass = brIdName<GoodsClassData>(row, "class_id", "class_name");
}
void brNarrowSpec(BillListDrawerData &f, const Json &row) { f.specId = jsonInt(row, "spec_id"); }

using BrNarrow = void (*)(BillListDrawerData &, const Json &);

// One grouping choice: its flag and how a row of it narrows the bill list (none: it does not).
template <class G> struct BrGroup {
    bool G::*flag;
    BrNarrow narrow = nullptr;
};
// A grouping's choices, in the order of their indexes in the grouping dialog.
using OrderGroups = BillTotalModel::OrderGroups;
const BrGroup<OrderGroups> brOrderGroups[] = {{&OrderGroups::date, brNarrowDay},
                                              {&OrderGroups::shop, brNarrowShop},
                                              {&OrderGroups::whse, brNarrowWhse},
                                              {&OrderGroups::tp, brNarrowTp},
                                              {&OrderGroups::owner, brNarrowOwner},
                                              {&OrderGroups::goodsClass, brNarrowClass},
                                              {&OrderGroups::bill},
                                              {&OrderGroups::goods, brNarrowGoods},
                                              {&OrderGroups::sku}};
using OverallGroups = BillTotalModel::OverallGroups;
const BrGroup<OverallGroups> brOverallGroups[] = {
    {&OverallGroups::date, brNarrowDay},   {&OverallGroups::shop, brNarrowShop},   {&OverallGroups::whse, brNarrowWhse},
    {&OverallGroups::tp, brNarrowTp},      {&OverallGroups::owner, brNarrowOwner}, {&OverallGroups::goodsClass},
    {&OverallGroups::goods, brNarrowGoods}};
// The bill totals' grouping indexes 0-7 (8, the bill, opens the bill itself).
const BrNarrow brBillGroupNarrows[] = {brNarrowDay,   brNarrowShop,  brNarrowWhse, brNarrowTp,
                                       brNarrowOwner, brNarrowGoods, brNarrowSpec, brNarrowClass};

template <class G, std::size_t N> G brGroupsOf(const QList<int> &indexes, const BrGroup<G> (&table)[N]) {
    G g;
    for (std::size_t i = 0; i < N; ++i)
        g.*table[i].flag = indexes.contains(int(i));
    return g;
}

template <class G, std::size_t N> QList<BrNarrow> brNarrowsOf(const G &g, const BrGroup<G> (&table)[N]) {
    QList<BrNarrow> out;
    for (const BrGroup<G> &e : table)
        if (e.narrow && g.*e.flag)
            out << e.narrow;
    return out;
}

// The bill list of a row: the report's filter over every status, narrowed by the row.
BillListDrawerData brNarrowed(const ReportDrawerData &filter, const Json &row, const QList<BrNarrow> &narrows) {
    BillListDrawerData f = filter.clone();
    f.status = 3;
    for (BrNarrow narrow : narrows)
        narrow(f, row);
    return f;
}

DrillTarget brBillTarget(BillType typeId, const Json &row) {
    DrillTarget t;
    t.openBill = true;
    t.typeId = typeId;
    t.billId = jsonInt(row, "bill_id");
    return t;
}

// The goods field columns of a grid, in the firm's order.
void brGoodsColumns(QList<ColSpec> &out, const FirmView &firm, const char *photoKey, bool photoShown,
                    const QString &nameTitle, bool shown) {
    for (const QString &field : firm.goodsFields) {
        if (field == QStringLiteral("主图")) {
            ColSpec c = brCol(photoKey, brText("图"), ColKind::image, 35, photoShown, false, ColSort::none);
            c.print = false;
            out << c;
        } else if (field == QStringLiteral("货号")) {
            out << brCol("goods_code", brText("货号"), ColKind::text, 80, shown, false);
        } else if (field == QStringLiteral("品名")) {
            out << brCol("goods_name", nameTitle, ColKind::text, 180, shown, false);
        }
    }
}

QString brPartnerTitle(BillType typeId) { return isSalesSide(typeId) ? brText("客户") : brText("供应商"); }
} // namespace

FirmView FirmView::current() {
    FirmView v;
    for (const BaseFieldConfigData &f : BaseField::goodsFieldList())
        if (f.state == 1 && (f.fieldKey == QStringLiteral("主图") || f.fieldKey == QStringLiteral("货号") ||
                             f.fieldKey == QStringLiteral("品名")))
            v.goodsFields << f.fieldKey;
    for (const AttrTypeData &a : Firm::attrTypeList)
        v.attrTypes.append({a.id.value_or(0), a.name.value_or(QString())});
    if (Firm::config) {
        v.dualUnit = Firm::config->dualUnit;
        v.colorOpen = Firm::config->colorTypeOpen;
        v.sizeOpen = Firm::config->sizeTypeOpen;
        v.specName = Firm::config->specTypeName.value_or(QString());
        v.colorName = Firm::config->colorTypeName.value_or(QString());
        v.sizeName = Firm::config->sizeTypeName.value_or(QString());
    }
    v.viewCost = ReportFigures::canViewCost();
    return v;
}

// ---- bill totals ----

QList<ColSpec> billTotalColumns(BillType typeId, const FirmView &firm) {
    QList<ColSpec> c;
    c << brCol("date", brText("业务日期"), ColKind::date, 100, true, false)
      << brCol("class_name", brText("分类"), ColKind::text, 100, false, false)
      << brCol("shop_name", brText("机构"), ColKind::text, 80, false, false)
      << brCol("whse_name", brText("仓库"), ColKind::text, 80, false, false, ColSort::local)
      << brCol("whse_ex_name", brText("入货仓库"), ColKind::text, 80, false, false, ColSort::local)
      << brCol("tp_name", brPartnerTitle(typeId), ColKind::text, 100, false, false)
      << brCol("owner_name", brText("业务员"), ColKind::text, 100, false, false)
      << brCol("type_id", brText("单据"), ColKind::billType, 95, false, false)
      << brCol("bill_code", brText("单据号"), ColKind::text, 120, false, false);
    brGoodsColumns(c, firm, "photo", false, brText("品名"), false);
    c << brCol("spec_name", brText("规格"), ColKind::text, 120, false, false)
      << brCol("unit_name", brText("单位"), ColKind::text, 80, false, false);
    for (const auto &[id, name] : firm.attrTypes)
        c << brCol(("attr_type_" + std::to_string(id)).c_str(), name, ColKind::text, 120, true, false, ColSort::local);
    c << brCol("qty", brText("数量"), ColKind::qty, 80, true, true)
      << brCol("qty_pct", brText("占比"), ColKind::percent, 55, true, false);
    ColSpec dual = brCol("dual_qty", brText("副单位"), ColKind::qty, 80, firm.dualUnit, true);
    dual.print = firm.dualUnit;
    c << dual << brCol("price", brText("均价"), ColKind::price, 80, true, false, ColSort::local);
    if (billTypeIn(typeId, {BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}))
        c << brCol("sum_round", brText("优惠"), ColKind::amount, 80, true, true);
    c << brCol("cart_total", brText("金额"), ColKind::amount, 80, true, true)
      << brCol("total_pct", brText("占比"), ColKind::percent, 55, true, false);
    if (billTypeIn(typeId, {BillType::Sale, BillType::SaleReturn})) {
        for (const auto &[key, title, kind] : {std::tuple{"cost_price", "成本均价", ColKind::price},
                                               std::tuple{"cost_total", "成本总额", ColKind::amount},
                                               std::tuple{"profit", "毛利", ColKind::amount},
                                               std::tuple{"profit_rate", "毛利率", ColKind::percent}}) {
            ColSpec cost = brCol(key, brText(title), kind, 80, true, true);
            cost.cost = true;
            c << cost;
        }
        // The profit's share is a profit figure: the cost rule holds for it as for "毛利".
        ColSpec profitShare = brCol("profit_pct", brText("占比"), ColKind::percent, 55, true, true);
        profitShare.cost = true;
        c << profitShare << brCol("back_total", brText("退货金额"), ColKind::amount, 80, true, true)
          << brCol("back_rate", brText("退货率"), ColKind::percent, 55, true, true);
    }
    c << brCol("comment", brText("备注"), ColKind::text, 100, true, false);
    return c;
}

QStringList billTotalGroupLabels(BillType typeId, const FirmView &firm) {
    QStringList l;
    for (const char *s : {"日期", "机构", "仓库"})
        l << brText(s);
    l << (isPurchaseSide(typeId) ? brText("供应商") : brText("客户"));
    for (const char *s : {"业务员", "货品", "规格", "分类", "单据"})
        l << brText(s);
    for (const auto &a : firm.attrTypes)
        l << a.second;
    return l;
}

Visibility billTotalVisibility(const QList<int> &g, BillType typeId, const FirmView &firm) {
    Visibility v;
    const auto add = [&v](const char *key, bool on) { v.append({QString::fromLatin1(key), on}); };
    add("date", g.contains(0));
    add("shop_name", g.contains(1));
    add("whse_name", g.contains(2));
    add("whse_ex_name", g.contains(2) && billTypeIn(typeId, {BillType::Transfer, BillType::Production}));
    add("tp_name", g.contains(3) && billTypeIn(typeId, {BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}));
    for (const char *key : {"goods_code", "goods_name", "photo", "unit_name"})
        add(key, g.contains(5));
    add("owner_name", g.contains(4));
    add("spec_name", g.contains(6));
    add("class_name", g.contains(7));
    add("bill_code", g.contains(8));
    add("type_id", g.contains(8));
    add("comment", g.contains(8) && g.contains(5));
    for (qsizetype i = 0; i < firm.attrTypes.size(); ++i)
        add(("attr_type_" + std::to_string(firm.attrTypes[i].first)).c_str(), g.contains(int(9 + i)));
    return v;
}

Json billTotalRow(Json row, const Json &sums, bool viewCost) {
    if (!row.is_object())
        row = Json::object();
    row["price"] = brAverage(row, "cart_total", "qty");
    row["qty_pct"] = brShare(row, sums, "qty");
    row["total_pct"] = brShare(row, sums, "cart_total");
    row["profit_pct"] = brShare(row, sums, "profit");
    if (!viewCost)
        for (const char *key : {"profit", "profit_rate", "profit_pct", "cost_price", "cost_total"})
            row[key] = 0;
    return row;
}

QString groupPrefKey(BillType typeId) { return QStringLiteral("billTotalGroup_") + QString::number(billTypeNumber(typeId)); }

QString groupText(const QList<int> &groups) {
    QStringList parts;
    for (int g : groups)
        parts << QString::number(g);
    return parts.join(QLatin1Char(','));
}

QList<int> parseGroupText(const QString &text) {
    QList<int> out;
    if (text.isEmpty())
        return out;
    for (const QString &part : text.split(QLatin1Char(',')))
        out << int(strToInt(part));
    return out;
}

// ---- order totals ----

QList<ColSpec> orderTotalColumns(BillType typeId, const FirmView &firm) {
    const bool pur = typeId == BillType::PurchaseOrder;
    QList<ColSpec> c;
    c << brCol("date", brText("交货日期"), ColKind::text, 100, true, false)
      << brCol("class_name", brText("分类"), ColKind::text, 100, false, false)
      << brCol("shop_name", brText("机构"), ColKind::text, 80, false, false)
      << brCol("whse_name", brText("仓库"), ColKind::text, 80, false, false, ColSort::local)
      << brCol("tp_name", brPartnerTitle(typeId), ColKind::text, 100, false, false)
      << brCol("owner_name", brText("业务员"), ColKind::text, 100, false, false)
      << brCol("type_id", brText("类型"), ColKind::billType, 100, false, false)
      << brCol("bill_code", brText("单据号"), ColKind::text, 120, false, false);
    brGoodsColumns(c, firm, "goods_photo", true, brText("货品名称"), false);
    c << brCol("unit_name", brText("单位"), ColKind::text, 65, false, false, ColSort::none)
      << brCol("spec_name", brText("规格"), ColKind::text, 70, false, false, ColSort::none);
    if (firm.colorOpen)
        c << brCol("color_name", firm.colorName, ColKind::text, 70, false, false, ColSort::none);
    if (firm.sizeOpen)
        c << brCol("size_name", firm.sizeName, ColKind::text, 70, false, false, ColSort::none);
    c << brCol("qty", brText("订货数"), ColKind::qty, 80, true, true);
    ColSpec dual = brCol("dual_qty", brText("副单位"), ColKind::qty, 80, firm.dualUnit, true);
    dual.print = firm.dualUnit;
    c << dual << brCol("arrive_total", pur ? brText("到货数") : brText("发货数"), ColKind::qty, 120, true, true)
      << brCol("end_qty", brText("强制完成数"), ColKind::qty, 120, true, true);
    ColSpec lack = brCol("lack_qty", pur ? brText("未到货") : brText("未发货"), ColKind::qty, 120, true, true);
    lack.tooltip = brText("未到货=订货-到货-强制完成");
    c << lack << brCol("price", brText("订货价"), ColKind::price, 80, true, true)
      << brCol("cart_total", brText("金额"), ColKind::amount, 80, true, true);
    return c;
}

QStringList orderTotalGroupLabels(BillType typeId) {
    QStringList l;
    for (const char *s : {"交货日期", "机构", "仓库"})
        l << brText(s);
    l << (isPurchaseSide(typeId) ? brText("供应商") : brText("客户"));
    for (const char *s : {"业务员", "分类", "单据", "货品"})
        l << brText(s);
    l << QStringLiteral("SKU");
    return l;
}

BillTotalModel::OrderGroups initialOrderGroups() {
    BillTotalModel::OrderGroups g;
    g.date = true;
    return g;
}

BillTotalModel::OrderGroups orderGroups(const QList<int> &i) { return brGroupsOf(i, brOrderGroups); }

Visibility orderTotalVisibility(const BillTotalModel::OrderGroups &g, BillType typeId) {
    Visibility v;
    const auto add = [&v](const char *key, bool on) { v.append({QString::fromLatin1(key), on}); };
    add("date", g.date);
    add("shop_name", g.shop);
    add("tp_name", g.tp && billTypeIn(typeId, {BillType::Sale, BillType::SaleReturn, BillType::SaleOrder, BillType::Purchase, BillType::PurchaseReturn, BillType::PurchaseOrder}));
    add("whse_name", g.whse);
    for (const char *key : {"goods_code", "goods_name", "goods_photo", "unit_name"})
        add(key, g.goods);
    add("owner_name", g.owner);
    add("class_name", g.goodsClass);
    add("bill_code", g.bill);
    add("type_id", g.bill);
    for (const char *key : {"spec_name", "color_name", "size_name"})
        add(key, g.sku);
    return v;
}

// ---- overall totals ----

namespace {
using OverallTargets = BillTotalModel::OverallTargets;
// The targets in the order of their indexes in the grouping dialog.
struct BrTarget {
    const char *label;
    bool OverallTargets::*flag;
    QStringList columns;
};
const QList<BrTarget> &brTargets() {
    static const QList<BrTarget> t = {
        {"进货业务",
         &OverallTargets::pur,
         {"pur_qty", "pur_total", "pur_price", "pur_back_qty", "pur_back_total", "pur_back_price", "pur_round_total"}},
        {"销售业务",
         &OverallTargets::sale,
         {"sale_qty", "sale_total", "sale_price", "sale_back_qty", "sale_back_total", "sale_back_price",
          "sale_round_total", "sale_profit"}},
        {"盘点盈亏", &OverallTargets::adjust, {"stock_adjust_qty", "stock_adjust_total"}},
        {"调拨出入", &OverallTargets::trans, {"stock_trans_qty", "stock_trans_total"}},
        {"生产组装", &OverallTargets::package, {"stock_package_qty", "stock_package_total"}},
        {"收款付款", &OverallTargets::cash, {"receipt_total", "pay_total"}}};
    return t;
}
} // namespace

QList<ColSpec> overallColumns(const FirmView &firm) {
    QList<ColSpec> c;
    c << brCol("date", brText("业务日期"), ColKind::date, 100, true, false)
      << brCol("shop_name", brText("机构"), ColKind::text, 80, false, false)
      << brCol("whse_name", brText("仓库"), ColKind::text, 80, false, false)
      << brCol("owner_name", brText("业务员"), ColKind::text, 100, false, false)
      << brCol("tp_name", brText("往来单位"), ColKind::text, 160, false, false)
      << brCol("class_name", brText("货品分类"), ColKind::text, 80, false, false)
      << brCol("type_id", brText("单据类型"), ColKind::billType, 100, false, false)
      << brCol("attr_name", brText("属性"), ColKind::text, 80, false, false);
    brGoodsColumns(c, firm, "photo", false, brText("货品名称"), false);
    c << brCol("unit_name", brText("货品单位"), ColKind::text, 70, false, false);
    struct N {
        const char *key, *title;
        ColKind kind;
        bool shown;
    };
    const N numbers[] = {{"pur_qty", "数量", ColKind::qty, false},          {"pur_total", "金额", ColKind::amount, false},
                         {"pur_price", "均价", ColKind::price, false},      {"pur_back_qty", "数量", ColKind::qty, false},
                         {"pur_back_total", "金额", ColKind::amount, false}, {"pur_back_price", "均价", ColKind::price, false},
                         {"pur_round_total", "进货优惠", ColKind::amount, false},
                         {"sale_qty", "数量", ColKind::qty, true},          {"sale_total", "金额", ColKind::amount, true},
                         {"sale_price", "均价", ColKind::price, true},      {"sale_back_qty", "数量", ColKind::qty, true},
                         {"sale_back_total", "金额", ColKind::amount, true}, {"sale_back_price", "均价", ColKind::price, true},
                         {"sale_round_total", "销售优惠", ColKind::amount, true},
                         {"sale_profit", "销售利润", ColKind::amount, true},
                         {"stock_adjust_qty", "数量", ColKind::qty, false}, {"stock_adjust_total", "金额", ColKind::amount, false},
                         {"stock_trans_qty", "数量", ColKind::qty, false},  {"stock_trans_total", "金额", ColKind::amount, false},
                         {"stock_package_qty", "数量", ColKind::qty, false}, {"stock_package_total", "金额", ColKind::amount, false},
                         {"receipt_total", "收入金额", ColKind::amount, false}, {"pay_total", "支出金额", ColKind::amount, false}};
    for (const N &n : numbers) {
        ColSpec col = brCol(n.key, brText(n.title), n.kind, 80, n.shown, true);
        // A profit follows the cost rule like every other profit.
        col.cost = QLatin1String(n.key) == QLatin1String("sale_profit");
        c << col;
    }
    for (ColSpec &col : c)
        if (col.kind == ColKind::image)
            col.sort = ColSort::none;
    return c;
}

QList<std::pair<QString, QStringList>> overallColumnGroups() {
    return {{brText("进货"), {"pur_qty", "pur_total", "pur_price"}},
            {brText("进货退货"), {"pur_back_qty", "pur_back_total", "pur_back_price"}},
            {brText("销售"), {"sale_qty", "sale_total", "sale_price"}},
            {brText("销售退货"), {"sale_back_qty", "sale_back_total", "sale_back_price"}},
            {brText("盘点报损报溢"), {"stock_adjust_qty", "stock_adjust_total"}},
            {brText("调拨"), {"stock_trans_qty", "stock_trans_total"}},
            {brText("生产组装"), {"stock_package_qty", "stock_package_total"}}};
}

QStringList overallDimensionLabels() {
    QStringList l;
    for (const char *s : {"日期", "机构", "仓库", "客户", "业务员", "分类", "货品"})
        l << brText(s);
    return l;
}

QStringList overallTargetLabels() {
    QStringList l;
    for (const BrTarget &t : brTargets())
        l << brText(t.label);
    return l;
}

BillTotalModel::OverallGroups overallGroups(const QList<int> &i) { return brGroupsOf(i, brOverallGroups); }

BillTotalModel::OverallTargets overallTargets(const QList<int> &i) {
    BillTotalModel::OverallTargets t;
    for (qsizetype n = 0; n < brTargets().size(); ++n)
        t.*brTargets()[n].flag = i.contains(int(n));
    return t;
}

Visibility overallDimensionVisibility(const BillTotalModel::OverallGroups &g) {
    Visibility v;
    const auto add = [&v](const char *key, bool on) { v.append({QString::fromLatin1(key), on}); };
    add("date", g.date);
    add("shop_name", g.shop);
    add("tp_name", g.tp);
    add("whse_name", g.whse);
    for (const char *key : {"goods_code", "goods_name", "photo", "unit_name"})
        add(key, g.goods);
    add("owner_name", g.owner);
    add("class_name", g.goodsClass);
    return v;
}

Visibility overallTargetVisibility(const BillTotalModel::OverallTargets &t) {
    Visibility v;
    for (const BrTarget &target : brTargets())
        for (const QString &key : target.columns)
            v.append({key, t.*target.flag});
    return v;
}

Json overallRow(const ReportOverallTotalData &r) {
    Json row = ReportOverallTotalDataToJson(r).value_or(Json::object());
    if (!r.stockAdjustTotal)
        row["stock_adjust_total"] = r.stockTotal ? Json(*r.stockTotal) : Json();
    row["pur_price"] = brAverage(row, "pur_total", "pur_qty");
    row["pur_back_price"] = brAverage(row, "pur_back_total", "pur_back_qty");
    row["sale_price"] = brAverage(row, "sale_total", "sale_qty");
    row["sale_back_price"] = brAverage(row, "sale_back_total", "sale_back_qty");
    return row;
}

std::optional<QList<qint64>> overallBillTypes(const QString &key) {
    static const QList<std::pair<QString, QList<qint64>>> prefixes = {
        {QStringLiteral("pur_back"), {2}},          {QStringLiteral("pur"), {1}},
        {QStringLiteral("sale_back"), {5}},         {QStringLiteral("sale"), {4}},
        {QStringLiteral("stock_trans"), {7}},       {QStringLiteral("stock_adjust"), {8, 9, 10, 19}},
        {QStringLiteral("stock_package"), {11}},    {QStringLiteral("receipt"), {14, 4, 2, 16, 6}},
        {QStringLiteral("pay"), {13, 1, 5, 15, 3}}};
    for (const auto &[prefix, types] : prefixes)
        if (key.startsWith(prefix))
            return types;
    return std::nullopt;
}

// ---- drill-down ----

Json DrillTarget::arguments() const {
    Json stored = filter.toJson();
    // The record writers leave out a record built from a row's id and name alone: the id and
    // name still narrow the list.
    const auto idName = [](std::optional<qint64> id, const QString &name) {
        return id ? Json{{"id", *id}, {"name", name.toStdString()}} : Json();
    };
    const auto patchOne = [&stored](const char *key, const Json &brief) {
        if (auto it = stored.find(key); it != stored.end() && it->is_null() && !brief.is_null())
            *it = brief;
    };
    if (filter.warehouse)
        patchOne("warehouse", idName(filter.warehouse->id, filter.warehouse->name));
    if (filter.shop)
        patchOne("shop_data", idName(filter.shop->id, filter.shop->name));
    if (filter.owner)
        patchOne("owner", idName(filter.owner->id, filter.owner->name.value_or(QString())));
    if (filter.goodsClass)
        patchOne("goods_class", idName(filter.goodsClass->id, filter.goodsClass->name));
    if (filter.specId)
        stored["spec_id"] = *filter.specId;
    Json types = Json();
    if (typeList) {
        types = Json::array();
        for (qint64 t : *typeList)
            types.push_back(t);
    }
    return Json{{"typeList", types}, {"filter", stored}};
}

DrillTarget billTotalDrill(const ReportDrawerData &filter, const QList<int> &g, BillType typeId, const Json &row) {
    if (g.contains(8))
        return brBillTarget(jsonBillType(row, "type_id").value_or(typeId), row);
    QList<BrNarrow> narrows;
    for (int i = 0; i < int(std::size(brBillGroupNarrows)); ++i)
        if (g.contains(i))
            narrows << brBillGroupNarrows[i];
    DrillTarget t;
    t.filter = brNarrowed(filter, row, narrows);
    t.typeId = typeId;
    // A sale's or purchase's figures take in their returns: the bill list shows both types.
    const BillType type = typeId;
    if (type == BillType::Sale)
        t.typeList = QList<qint64>{billTypeNumber(BillType::Sale), billTypeNumber(BillType::SaleReturn)};
    else if (type == BillType::Purchase)
        t.typeList = QList<qint64>{billTypeNumber(BillType::Purchase), billTypeNumber(BillType::PurchaseReturn)};
    else
        t.typeList = QList<qint64>{billTypeNumber(typeId)};
    return t;
}

DrillTarget orderTotalDrill(const ReportDrawerData &filter, const BillTotalModel::OrderGroups &g, BillType typeId,
                            const Json &row) {
    if (g.bill)
        return brBillTarget(typeId, row);
    DrillTarget t;
    t.filter = brNarrowed(filter, row, brNarrowsOf(g, brOrderGroups));
    t.typeId = typeId;
    t.typeList = QList<qint64>{billTypeNumber(typeId)};
    return t;
}

DrillTarget overallDrill(const ReportDrawerData &filter, const BillTotalModel::OverallGroups &g,
                         const QString &columnKey, const Json &row) {
    DrillTarget t;
    t.typeList = overallBillTypes(columnKey);
    t.filter = brNarrowed(filter, row, brNarrowsOf(g, brOverallGroups));
    return t;
}

// ---- detail lines and account lines ----

QList<ColSpec> jxcDetailColumns(const FirmView &firm) {
    QList<ColSpec> c;
    c << brCol("type_id", brText("单据"), ColKind::billType, 95, true, false);
    ColSpec status = brCol("status", brText("业务状态"), ColKind::jxcStatus, 70, true, false);
    status.bold = true;
    c << status << brCol("bill_code", brText("单据号"), ColKind::text, 120, true, false)
      << brCol("date", brText("业务日期"), ColKind::date, 100, true, false)
      << brCol("shop_name", brText("机构"), ColKind::text, 80, false, false);
    ColSpec tp = brCol("tp_name", brText("往来单位"), ColKind::text, 120, false, false);
    tp.tooltip = brText("客户/供应商");
    c << tp << brCol("whse_name", brText("仓库"), ColKind::text, 80, true, false)
      << brCol("whse_ex_name", brText("扩展仓库"), ColKind::text, 80, false, false)
      << brCol("owner_name", brText("业务员"), ColKind::text, 80, false, false)
      << brCol("create_time", brText("创建时间"), ColKind::dateTime, 130, false, false)
      << brCol("account_time", brText("下单时间"), ColKind::dateTime, 130, false, false)
      << brCol("send_time", brText("发货时间"), ColKind::dateTime, 130, false, false)
      << brCol("cart_state", brText("业务"), ColKind::cartState, 60, true, false)
      << brCol("goods_type", brText("性质"), ColKind::goodsType, 60, true, false);
    brGoodsColumns(c, firm, "photo", false, brText("品名"), true);
    c << brCol("unit_name", brText("单位"), ColKind::text, 80, true, false)
      << brCol("spec_name", firm.specName, ColKind::text, 80, true, false)
      << brCol("color_name", firm.colorName, ColKind::text, 80, false, false)
      << brCol("size_name", firm.sizeName, ColKind::text, 80, true, false)
      << brCol("batch_code", brText("批号"), ColKind::text, 80, true, false)
      << brCol("prod_date", brText("生产日期"), ColKind::text, 100, true, false)
      << brCol("sn_code", brText("序列号"), ColKind::text, 100, true, false)
      << brCol("qty", brText("数量"), ColKind::qty, 80, true, true)
      << brCol("dual_qty", brText("副单位数"), ColKind::qty, 80, false, true)
      << brCol("unit_rate", brText("换算比"), ColKind::qty, 60, false, false)
      << brCol("cart_price", brText("单价"), ColKind::price, 80, true, false)
      << brCol("discount", brText("折扣"), ColKind::discount, 60, true, false)
      << brCol("round", brText("优惠"), ColKind::amount, 60, true, true)
      << brCol("cart_total", brText("成交金额"), ColKind::amount, 80, true, true)
      << brCol("price", brText("原价"), ColKind::price, 80, false, false)
      << brCol("total", brText("原金额"), ColKind::amount, 80, false, true);
    for (const auto &[key, title, kind] : {std::tuple{"bill_cost_price", "成本价", ColKind::price},
                                           std::tuple{"profit", "毛利", ColKind::amount}}) {
        ColSpec cost = brCol(key, brText(title), kind, 80, false, true);
        cost.cost = true;
        c << cost;
    }
    for (const auto &[key, title] : {std::pair{"custom1", "自定义一"}, std::pair{"custom2", "自定义二"},
                                     std::pair{"custom3", "自定义三"}, std::pair{"goods_comment", "货品备注"},
                                     std::pair{"goods_description", "货品说明"}})
        c << brCol(key, brText(title), ColKind::text, 100, false, false);
    return c;
}

QList<ColSpec> accountDetailColumns() {
    QList<ColSpec> c;
    c << brCol("bill_type_id", brText("单据"), ColKind::billType, 100, true, false)
      << brCol("status", brText("状态"), ColKind::accountStatus, 80, true, false)
      << brCol("bill_code", brText("单据号"), ColKind::text, 120, true, false)
      << brCol("bill_date", brText("业务日期"), ColKind::date, 100, true, false)
      << brCol("create_time", brText("下单时间"), ColKind::dateTime, 100, false, false)
      << brCol("shop_name", brText("机构"), ColKind::text, 100, true, false);
    ColSpec tp = brCol("tp_name", brText("往来单位"), ColKind::text, 140, true, false);
    tp.tooltip = brText("客户/供应商");
    c << tp << brCol("owner_name", brText("业务员"), ColKind::text, 80, false, false);
    ColSpec code = brCol("code", brText("科目号"), ColKind::text, 80, true, false);
    code.bold = true;
    ColSpec name = brCol("name", brText("科目名称"), ColKind::text, 120, true, false);
    name.bold = true;
    c << code << name << brCol("total", brText("金额"), ColKind::signedTotal, 100, true, true)
      << brCol("comment", brText("备注"), ColKind::text, 200, true, false)
      << brCol("init", brText("期初"), ColKind::initMark, 60, true, false);
    return c;
}

QStringList cartStateLabels() {
    QStringList l;
    for (const char *s : {"普通", "赠送", "退换", "全部"})
        l << brText(s);
    return l;
}

QStringList goodsTypeLabels() {
    QStringList l;
    for (const char *s : {"货品", "服务", "套件", "调入", "全部"})
        l << brText(s);
    return l;
}

BillTotalModel::DetailSearch detailSearch(int cartChoice, int goodsChoice, const DetailTexts &t) {
    BillTotalModel::DetailSearch s;
    if (cartChoice >= 0 && cartChoice < 3)
        s.cartState = cartChoice;
    if (goodsChoice >= 0 && goodsChoice < 4)
        s.goodsType = goodsChoice;
    s.bill = t.bill;
    s.goods = t.goods;
    s.sku = t.sku;
    s.batch = t.batch;
    s.sn = t.sn;
    return s;
}

bool quickFilterChanges(int current, int tapped) { return tapped >= 0 && tapped != current; }

QList<BillListItem> browseList(const QList<Json> &rows, const char *typeKey) {
    QList<BillListItem> out;
    QSet<qint64> seen;
    for (const Json &row : rows) {
        const auto id = jsonInt(row, "bill_id");
        if (!id || seen.contains(*id))
            continue;
        seen.insert(*id);
        out.append(BillListItem{Json(*id), jsonBillType(row, typeKey).value_or(BillType::Opening)});
    }
    return out;
}

Json browseListJson(const QList<BillListItem> &items) {
    Json list = Json::array();
    for (const BillListItem &i : items)
        list.push_back(Json{{"id", i.id}, {"typeId", billTypeNumber(i.typeId)}});
    return list;
}

// ---- cell texts ----

QString cartStateText(qint64 state) {
    return state == 1 ? brText("赠送") : state == 2 ? brText("退换") : brText("普通");
}
std::optional<QColor> cartStateColor(qint64 state) {
    if (state == 1)
        return QColor::fromRgba(0xFF59B21E);
    if (state == 2)
        return QColor::fromRgba(0xFFF13D92);
    return std::nullopt;
}
QString goodsTypeText(qint64 type) {
    return type == 1 ? brText("服务") : type == 2 ? brText("套件") : type == 3 ? brText("调入") : brText("货品");
}
std::optional<QColor> goodsTypeColor(qint64 type) {
    switch (type) {
    case 1:
        return QColor::fromRgba(0xFF2C9CFE);
    case 2:
        return QColor::fromRgba(0xFFEEA300);
    case 3:
        return QColor::fromRgba(0xFF2EBDBD);
    default:
        return std::nullopt;
    }
}
QString initText(const Json &value) {
    const bool one = (value.is_number_integer() && value.get<qint64>() == 1) ||
                     (value.is_number_float() && value.get<double>() == 1.0) || (value.is_string() && value == "1");
    return one ? QStringLiteral("√") : QString();
}
QString percentCell(const Json &value) {
    if (!value.is_number())
        return QString();
    return ReportFigures::percentText(Decimal::fromDouble(value.get<double>()), Decimal(1));
}

} // namespace billreport
