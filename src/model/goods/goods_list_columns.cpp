#include "model/goods/goods_list_columns.h"

#include "model/base_field.h"
#include "model/config/firm.h"
#include "util/firm_format.h"
#include "util/language.h"

namespace goodslistcols {

namespace {
ColumnSpec glcText(const char *field, const char *title, double width, bool trueSort = true) {
    ColumnSpec c;
    c.field = QString::fromLatin1(field);
    c.title = tt(QString::fromUtf8(title));
    c.width = width;
    c.trueSort = trueSort;
    c.sortable = true;
    return c;
}

ColumnSpec glcNumber(const char *field, const char *title, int decimals, double width, bool trueSort = true) {
    ColumnSpec c = glcText(field, title, width, trueSort);
    c.kind = Kind::number;
    c.decimals = decimals;
    return c;
}

bool glcBatchTrade(const std::optional<qint64> &tradeId) {
    const qint64 t = tradeId.value_or(-1);
    return t == 4 || t == 5 || t == 8 || t == 0;
}

const Json *glcFind(const Json &map, const char *key) {
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}
} // namespace

ListConfig currentConfig(bool mall, bool expandSku) {
    ListConfig c;
    c.mall = mall;
    c.expandSku = expandSku;
    static const QStringList keys = {QStringLiteral("主图"), QStringLiteral("货号"), QStringLiteral("品名"),
                                     QStringLiteral("条码")};
    for (const BaseFieldConfigData &f : BaseField::goodsFieldList())
        if (f.state == 1 && keys.contains(f.fieldKey))
            c.fieldKeys << f.fieldKey;
    if (Firm::config) {
        c.colorOpen = Firm::config->colorTypeOpen;
        c.sizeOpen = Firm::config->sizeTypeOpen;
        c.colorName = Language::trans(Firm::config->colorTypeName.value_or(QString()));
        c.sizeName = Language::trans(Firm::config->sizeTypeName.value_or(QString()));
        c.openBatch = Firm::config->openBatch.value_or(false);
        c.dualUnit = Firm::config->dualUnit;
    }
    c.viewCostPrice = Firm::data.viewCostPrice.value_or(false);
    c.tradeId = Firm::data.tradeId;
    const FirmFormat &f = firmFormat();
    c.decimalQty = f.decimalQty.value_or(2);
    c.decimalPrice = f.decimalPrice.value_or(2);
    for (const PriceLevelData &l : Firm::priceLevelList)
        if (l.id)
            c.levels.append({*l.id, l.name.value_or(QString()), l.type.value_or(QString())});
    for (const AttrTypeData &a : Firm::attrTypeList)
        if (a.id)
            c.attrTypes.append({*a.id, a.name.value_or(QString())});
    for (const WhseData &w : Firm::warehouseList)
        if (w.id)
            c.warehouses.append({*w.id, w.name});
    return c;
}

QList<ColumnSpec> listColumns(const ListConfig &config) {
    QList<ColumnSpec> out;
    for (const QString &key : config.fieldKeys) {
        if (key == QStringLiteral("主图")) {
            ColumnSpec photo = glcText("photo", "图", 35, false);
            photo.kind = Kind::image;
            photo.sortable = false;
            photo.print = false;
            out << photo;
        } else if (key == QStringLiteral("货号")) {
            out << glcText("code", "货号", 110);
        } else if (key == QStringLiteral("条码")) {
            out << glcText("barcode", "条码", 120);
        } else if (key == QStringLiteral("品名")) {
            out << glcText("name", "品名", 220);
        }
    }
    if (config.mall) {
        ColumnSpec shelves = glcText("on_shelves", "上下架", 120);
        shelves.skipSum = true;
        shelves.display = Display::shelves;
        out << shelves;
        ColumnSpec time = glcText("shelves_time", "上架时间", 130);
        time.kind = Kind::dateTime;
        out << time;
        out << glcNumber("moq", "起订量", config.decimalQty, 80);
    }
    out << glcText("class_name", "分类", 100) << glcText("unit_name", "单位", 40) << glcText("spec_name", "规格", 60);
    // The columns of one sku show, and print, only while the list is expanded by sku.
    const auto skuColumn = [&config](ColumnSpec c, std::optional<QString> title = std::nullopt) {
        if (title)
            c.title = *title;
        c.sortable = false;
        c.hidden = !config.expandSku;
        c.print = config.expandSku;
        return c;
    };
    out << skuColumn(glcNumber("unit_rate", "换算比", 0, 60, false));
    if (config.colorOpen)
        out << skuColumn(glcText("color_name", "", 70, false), config.colorName);
    if (config.sizeOpen)
        out << skuColumn(glcText("size_name", "", 70, false), config.sizeName);
    for (const Level &l : config.levels) {
        ColumnSpec c = glcNumber("", "", config.decimalPrice, 70);
        c.field = QStringLiteral("lvl_") + QString::number(l.id);
        c.title = l.name;
        if (!config.viewCostPrice) {
            c.hideCost = true;
            c.maskCells = l.type != QStringLiteral("S") && l.type != QStringLiteral("R");
        }
        out << c;
    }
    ColumnSpec cost = glcNumber("stock_price", "成本价", config.decimalPrice, 60);
    if (!config.viewCostPrice) {
        cost.hideCost = true;
        cost.maskCells = true;
    }
    out << cost;
    out << glcNumber("stock_qty", "合计库存", config.decimalQty, 100);
    ColumnSpec dual = glcNumber("stock_dual_qty", "副单位库存", config.decimalQty, 120, false);
    dual.hidden = !config.dualUnit;
    dual.print = config.dualUnit;
    out << dual;
    ColumnSpec warn = glcText("stock_warn", "库存预警", 100, false);
    warn.print = false;
    warn.skipSum = true;
    warn.display = Display::stockWarn;
    out << warn;
    if (!config.mall)
        out << glcText("comment", "备注", 110) << glcText("description", "说明", 110);
    for (const AttrType &a : config.attrTypes) {
        ColumnSpec c = glcText("", "", 80, false);
        c.field = QStringLiteral("attr_") + QString::number(a.id);
        c.title = a.name;
        c.sortable = false;
        out << c;
    }
    ColumnSpec status = glcText("status", "状态", 70);
    status.print = false;
    status.display = Display::status;
    out << status;
    if (config.openBatch) {
        const bool hidden = !glcBatchTrade(config.tradeId);
        ColumnSpec batch = glcText("batch_state", "启用批次", 80);
        batch.display = Display::check;
        ColumnSpec exp = glcText("exp_state", "保质期", 80);
        exp.display = Display::check;
        ColumnSpec days = glcText("exp_days", "提前预警", 80);
        days.display = Display::days;
        for (ColumnSpec *c : {&batch, &exp, &days}) {
            c->print = false;
            c->hidden = hidden;
            out << *c;
        }
    }
    if (!config.mall) {
        ColumnSpec created = glcText("create_time", "创建时间", 126);
        created.kind = Kind::dateTime;
        out << created;
    }
    return out;
}

QList<ColumnSpec> stockColumns(const ListConfig &config) {
    QList<ColumnSpec> out;
    for (const Whse &w : config.warehouses) {
        if (out.size() == kMaxStockColumns)
            break;
        // Warehouse stock takes the price decimals, unlike the total stock column.
        ColumnSpec c = glcNumber("", "", config.decimalPrice, 80, false);
        c.field = QStringLiteral("stk_") + QString::number(w.id);
        c.title = w.name;
        c.sortable = false;
        out << c;
    }
    return out;
}

int stockColumnPosition(int levelCount, bool expandSku) { return levelCount + (expandSku ? 15 : 11); }

const QStringList &detailFields() {
    static const QStringList fields = {QStringLiteral("unit_rate"), QStringLiteral("color_name"),
                                       QStringLiteral("size_name")};
    return fields;
}

Json updateMap(const GoodsListData &goods, const QList<Level> &levels) {
    return rowMap(goods, levels, {}, std::nullopt);
}

Json rowMap(const GoodsListData &goods, const QList<Level> &levels, const QList<AttrType> &attrTypes,
            const std::optional<QList<Whse>> &warehouses) {
    // A row the service sent without one of the members the writer insists on (an imported
    // goods without its creation time) keeps what it has: its cells and its id for the editor.
    const bool whole = goods.id && goods.status && goods.createTime;
    Json map = whole ? GoodsListDataToJson(goods).value_or(Json::object()) : recordPresentToJson(goods);
    if (goods.price)
        for (const Level &l : levels)
            for (const GoodsListDataPrice &p : *goods.price)
                if (p.priceId == l.id) {
                    map["lvl_" + std::to_string(l.id)] = p.price ? Json(*p.price) : Json(nullptr);
                    break;
                }
    if (goods.attrList)
        for (const AttrType &a : attrTypes) {
            QStringList names;
            for (const GoodsListDataAttrList &v : *goods.attrList)
                if (v.typeId == a.id)
                    names << v.name;
            if (!names.isEmpty())
                map["attr_" + std::to_string(a.id)] = names.join(QLatin1Char(',')).toStdString();
        }
    if (warehouses && goods.whseList)
        for (const Whse &w : *warehouses)
            for (const GoodsListDataWhseList &s : *goods.whseList)
                if (s.whseId == w.id) {
                    map["stk_" + std::to_string(w.id)] = s.qty ? Json(*s.qty) : Json(nullptr);
                    break;
                }
    return map;
}

GoodsPageOptions pageOptions(bool mall, bool expandSku, bool showStock, std::optional<QString> sortField,
                             std::optional<bool> sortAsc) {
    GoodsPageOptions o;
    o.showClass = true;
    o.showAttr = true;
    o.getPrice = true;
    o.showStock = showStock;
    o.expandSku = expandSku;
    o.gridSortField = std::move(sortField);
    o.gridSortAsc = sortAsc;
    // The shop lists service goods too.
    if (!mall)
        o.type = 0;
    return o;
}

GoodsPageOptions servicePageOptions(std::optional<QString> sortField, std::optional<bool> sortAsc) {
    GoodsPageOptions o;
    o.showClass = true;
    o.gridSortField = std::move(sortField);
    o.gridSortAsc = sortAsc;
    o.type = 1;
    return o;
}

QList<ColumnSpec> serviceColumns() {
    QList<ColumnSpec> out;
    out << glcText("code", "编号", 80, false) << glcText("name", "名称", 160, false)
        << glcText("class_name", "分类", 100) << glcText("unit_name", "单位", 40)
        << glcText("comment", "备注", 100, false);
    ColumnSpec status = glcText("status", "状态", 80);
    status.print = false;
    status.display = Display::status;
    out << status;
    ColumnSpec created = glcText("create_time", "创建时间", 130);
    created.kind = Kind::dateTime;
    out << created;
    return out;
}

QString displayText(const ColumnSpec &spec, const Json &row) {
    const Json *v = glcFind(row, spec.field.toStdString().c_str());
    const auto truthy = [](const Json *j) {
        if (!j)
            return false;
        if (j->is_boolean())
            return j->get<bool>();
        if (j->is_number())
            return j->get<double>() != 0;
        return false;
    };
    const auto whole = [](const Json *j) -> std::optional<qint64> {
        if (j && j->is_number_integer())
            return j->get<qint64>();
        if (j && j->is_number())
            return qint64(j->get<double>());
        return std::nullopt;
    };
    switch (spec.display) {
    case Display::plain: return QString();
    case Display::shelves: return truthy(v) ? tt(QStringLiteral("已上架")) : tt(QStringLiteral("未上架"));
    case Display::status: return whole(v) == 1 ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用"));
    case Display::check: return truthy(v) ? QStringLiteral("√") : QString();
    case Display::days: {
        const auto n = whole(v);
        return n ? QString::number(*n) + tt(QStringLiteral("天")) : QString();
    }
    case Display::stockWarn: {
        if (!truthy(v))
            return QString();
        const auto lower = whole(glcFind(row, "lower_limit"));
        const auto upper = whole(glcFind(row, "upper_limit"));
        return (lower ? QString::number(*lower) : QString()) + QStringLiteral("~") +
               (upper ? QString::number(*upper) : QString());
    }
    }
    return QString();
}

} // namespace goodslistcols
