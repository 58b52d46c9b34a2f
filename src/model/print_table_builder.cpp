// The body of a goods table: the head row and the rows of each goods line in the summary,
// detail (with or without sizes side by side) and cascade styles, then totals and borders.
#include "model/print_model.h"
#include "model/print_table_util.h"

#include "util/decimal.h"
#include "util/language.h"
#include "util/pub_function.h"

#include <algorithm>

using namespace printtable;

struct PrintModel::TableBuild {
    PrintRowPtr row;
    TableStyle style = TableStyle::TOTAL;
    qint64 showRepeat = 0;
    QString P, V, K;
    int n = 1;
    int N = 0;
    PrintGroupStore G;
    QList<int> fieldPos; // each column of tableFieldList at its place in the template row
};

namespace {
const QString kHorz = QStringLiteral("横排展示");
const QString kPackage = QStringLiteral("组合展示");
const QString kLevel1 = QStringLiteral("一级明细");
const QString kLevel2 = QStringLiteral("二级明细");
const QString kRowNo = QStringLiteral("row_no");
const QString kPhoto = QStringLiteral("photo");
const QStringList kAccumulated = {QStringLiteral("qty"),   QStringLiteral("total"), QStringLiteral("cart_total"),
                                  QStringLiteral("round"), QStringLiteral("price"), QStringLiteral("discount")};

using Field = PrtTemplateDataRowField;

QString styleOf(const Field &f) { return f.style.value_or(QString()); }
QString subOf(const Field &f) { return f.subEntity.value_or(QString()); }

PrintCellPtr cellOf(const QString &text, const Field &f) { return std::make_shared<PrintCell>(text, f); }

QString valueText(const Json &map, const Field &c) { return PrintModel::formatPrint(entry(map, c.key), c.formatType); }

bool hasValue(const Json &map, const QString &key) {
    const Json &v = entry(map, key);
    return !v.is_null() && !rawText(v).isEmpty();
}

// A goods line's SKU list or batch list that is present and holds something.
bool nonEmptyEntry(const Json &map, const QString &key) {
    if (key.isEmpty())
        return false;
    const Json &v = entry(map, key);
    if (v.is_null())
        return false;
    if (v.is_array() || v.is_object())
        return !v.empty();
    return !rawText(v).isEmpty();
}

// qty × price of a batch copy; a masked price stays masked.
Json product(const Json &qty, const Json &price) {
    if (isMasked(qty) || isMasked(price))
        return Json(kMask);
    const Decimal d = Decimal::fromDouble(dynamicToDouble(NumValue(qty))) *
                      Decimal::fromDouble(dynamicToDouble(NumValue(price)));
    return Json(d.toDouble());
}

// A SKU line with several batches becomes one copy per batch, in its place.
void expandBatches(Json &lines) {
    Json out = Json::array();
    for (const Json &l : lines) {
        const Json &batchs = entry(l, QStringLiteral("batchs"));
        if (!batchs.is_array() || batchs.size() <= 1) {
            out.push_back(l);
            continue;
        }
        for (const Json &b : batchs) {
            Json copy = l;
            const auto textOr = [&](const char *key, const char *alt = nullptr) {
                const Json &v = entry(b, QString::fromLatin1(key));
                if (!v.is_null())
                    return v;
                if (alt && !entry(b, QString::fromLatin1(alt)).is_null())
                    return entry(b, QString::fromLatin1(alt));
                return Json("");
            };
            copy["batch_code"] = textOr("code");
            // The key map writes the production date as "prod_date".
            copy["batch_date"] = textOr("batch_date", "prod_date");
            copy["exp_date"] = textOr("exp_date");
            const Json &q = entry(b, QStringLiteral("qty"));
            const Json qty = q.is_null() ? Json(0) : q;
            copy["qty"] = qty;
            copy["batch_qty"] = qty;
            copy["total"] = product(qty, entry(l, QStringLiteral("price")));
            copy["cart_total"] = product(qty, entry(l, QStringLiteral("cart_price")));
            out.push_back(std::move(copy));
        }
    }
    lines = std::move(out);
}

// SKU order: state, then spec, colour and size. Keys are compared from both lines (absent as
// 0) so the order is strict and weak.
bool skuBefore(const Json &a, const Json &b) {
    for (const char *k : {"cart_state", "spec_id", "color_id", "size_id"}) {
        const qint64 x = intOf(entry(a, QString::fromLatin1(k)));
        const qint64 y = intOf(entry(b, QString::fromLatin1(k)));
        if (x != y)
            return x < y;
    }
    return false;
}

struct GroupIds {
    qint64 state = 0, color = 0, size = 0, spec = 0;
    static GroupIds of(const Json &l) {
        return {intOf(entry(l, QStringLiteral("cart_state"))), intOf(entry(l, QStringLiteral("color_id"))),
                intOf(entry(l, QStringLiteral("size_id"))), intOf(entry(l, QStringLiteral("spec_id")))};
    }
    bool sameGroup(const GroupIds &o, const QString &pivot) const {
        if (state != o.state)
            return false;
        if (pivot == QLatin1String("size_id"))
            return color == o.color && spec == o.spec;
        if (pivot == QLatin1String("color_id"))
            return size == o.size && spec == o.spec;
        if (pivot == QLatin1String("spec_id"))
            return color == o.color && size == o.size;
        return true;
    }
};
} // namespace

PrintRowPtr PrintModel::appendTableRow(const QList<PrintCellPtr> &cells, const PrintRow &row,
                                       const PrintTableRowArgs &args) {
    auto built = addTableRow(cells, row, args);
    tableRowList << built;
    return built;
}

namespace {
// A row of one cell over the whole table width. It is no data row: totals keep taking their
// columns from the last row of the table's own columns.
PrintRowPtr appendWholeLine(PrintModel &m, const QString &text, const Field &column, const PrintRow &row,
                            const PrintTableRowArgs &args = {}) {
    const QList<PrintCellPtr> kept = m.fieldRowCells;
    auto built = m.addTableRow({cellOf(text, column)}, row, args);
    m.tableRowList << built;
    m.fieldRowCells = kept;
    return built;
}
} // namespace

void PrintModel::_attachStateStr(const QList<PrintCellPtr> &cells, const Json &line) const {
    const qint64 state = intOf(entry(line, QStringLiteral("cart_state")));
    for (const auto &c : cells) {
        if (c->field.key == kRowNo)
            continue;
        if (state == 1)
            c->text += tt(QStringLiteral("（赠）"));
        else if (state == 2)
            c->text += tt(QStringLiteral("（退）"));
        return;
    }
}

QString PrintModel::_packageFieldStr(const PrtTemplateDataRowField &c, const Json &goods, const Json &map) {
    const QStringList keys = c.key.split(u',');
    QString out = c.pivotKey;
    const bool fromGoods = subOf(c).isEmpty() || !map.is_object() || map.empty();
    const Json &source = fromGoods ? goods : map;
    for (int i = 0; i < keys.size(); ++i)
        out.replace(u'{' + QString::number(i) + u'}', formatPrint(entry(source, keys[i]), c.formatType));
    return out;
}

void PrintModel::_groupByData(PrintGroupStore &store, const std::optional<qint64> &groupId, const Json &line,
                              const QString &key) const {
    PrintGroupValues &g = store[groupId];
    const std::string k = key.toStdString();
    const Json &v = entry(line, key);
    const bool held = g.values.contains(k);
    const bool sum = key == QLatin1String("qty") || key == QLatin1String("total") ||
                     key == QLatin1String("cart_total") || key == QLatin1String("round");
    const bool range = key == QLatin1String("price") || key == QLatin1String("discount");
    // A masked amount is never computed on: the group shows the mask.
    if ((sum || range) && (isMasked(v) || (held && isMasked(g.values[k])))) {
        g.values[k] = kMask;
        g.sums.remove(key);
        g.ranges.remove(key);
        return;
    }
    if (sum) {
        const Decimal d = Decimal::fromDouble(dynamicToDouble(NumValue(v)));
        if (!held) {
            g.values[k] = v;
            g.sums[key] = d.toString();
            return;
        }
        const Decimal total = Decimal::parse(g.sums.value(key, QStringLiteral("0"))) + d;
        g.sums[key] = total.toString();
        g.values[k] = total.toDouble();
        return;
    }
    if (range) {
        QString format;
        for (const auto &f : tableFieldList)
            if (f.key == key) {
                format = f.formatType;
                break;
            }
        const double x = strToDouble(NumValue(v));
        if (!held || !g.ranges.contains(key)) {
            g.ranges[key] = {x, x};
            g.values[k] = s(formatPrint(v, format));
            return;
        }
        auto &[lo, hi] = g.ranges[key];
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        const QString low = formatPrint(Json(lo), format);
        g.values[k] = s(lo == hi ? low : low + u'~' + formatPrint(Json(hi), format));
        return;
    }
    g.values[k] = v;
}

QCoro::Task<QList<PrintRowPtr>> PrintModel::buildTableData(PrintRowPtr row, Json list, QString entity) {
    tableRowList.clear();
    extraLineList.clear();
    tableFieldList = {};
    tableSkuFieldList = {};
    // Totals take their columns from this table's rows, never from a row built before it.
    fieldRowCells.clear();
    PrtTemplateDataRow &tr = *row->templateRow;
    if (tr.field.isEmpty())
        co_return QList<PrintRowPtr>{};
    if (!list.is_array())
        list = Json::array();

    TableBuild b;
    b.row = row;
    const qint64 styleIndex = tr.rowTableStyle.value_or(0);
    b.style = styleIndex == 1 ? TableStyle::DETAIL : styleIndex == 2 ? TableStyle::LEVEL : TableStyle::TOTAL;
    b.showRepeat = tr.rowTableShowRepeat;

    for (int i = 0; i < tr.field.size(); ++i) {
        Field &col = tr.field[i];
        if (!subOf(col).isEmpty())
            b.K = subOf(col);
        if (styleOf(col) == kHorz) {
            b.P = col.pivotKey;
            b.V = col.key;
        }
        if (!col.exKey.isEmpty())
            col.key = col.exKey;
        if (b.style == TableStyle::LEVEL &&
            (col.key == QLatin1String("spec_name") || col.key == QLatin1String("color_name") ||
             col.key == QLatin1String("size_name"))) {
            tableSkuFieldList << col;
        } else {
            tableFieldList << col;
            b.fieldPos << i;
        }
        if (!tableFieldList.isEmpty() && !tableFieldList.last().exValue.isEmpty()) {
            tableFieldList.last().title = tableFieldList.last().exValue;
            tr.field[b.fieldPos.last()].title = tableFieldList.last().exValue;
        }
    }

    // Sizes side by side: every goods line gets its sorted SKU list and its side-by-side heads.
    if (b.style == TableStyle::DETAIL && !b.P.isEmpty()) {
        const std::string k = b.K.toStdString();
        for (Json &g : list) {
            if (!g.is_object())
                continue;
            Json entries = Json::array();
            if (g.contains(k) && g[k].is_array()) {
                Json &skus = g[k];
                std::stable_sort(skus.begin(), skus.end(), skuBefore);
                for (const Json &l : skus) {
                    const Json &key = entry(l, b.P);
                    const bool seen = std::any_of(entries.begin(), entries.end(),
                                                  [&](const Json &e) { return e["key"] == key; });
                    if (!seen)
                        entries.push_back(Json{{"key", key}, {"value", entry(l, b.V)}});
                }
            }
            Json kept = Json::array();
            for (const Json &e : entries)
                if (!(e["value"].is_string() && e["value"].get<std::string>().empty()))
                    kept.push_back(e);
            b.n = std::max(b.n, int(kept.size()));
            g["horzList"] = std::move(kept);
        }
    }

    const bool showTitle = tr.rowTableHideTitle.has_value() && !*tr.rowTableHideTitle;
    if (showTitle && (list.empty() || b.style == TableStyle::TOTAL || (b.style == TableStyle::DETAIL && b.P.isEmpty()))) {
        QList<PrintCellPtr> cells;
        for (const Field &c : std::as_const(tableFieldList))
            cells << cellOf(c.wrap == qint64(WrapType::bottom) ? QString() : c.title.value_or(QString()), c);
        appendTableRow(cells, *row);
    }

    b.N = 0;
    for (Json &g : list) {
        if (!g.is_object())
            continue;
        if (b.style == TableStyle::DETAIL) {
            if (!b.P.isEmpty() && nonEmptyEntry(g, b.K))
                co_await buildSideBySideLine(b, g);
            else
                co_await buildDetailLine(b, g);
        } else if (b.style == TableStyle::LEVEL) {
            co_await buildLevelLine(b, g);
        } else {
            co_await buildSummaryLine(b, g);
        }
    }

    for (int j = 0; j < tableFieldList.size(); ++j) {
        const qint64 count = styleOf(tableFieldList[j]) == kHorz ? b.n : 1;
        tableFieldList[j].count = count;
        tr.field[b.fieldPos[j]].count = count;
    }
    if (!entity.isEmpty() && moduleData.is_object() && moduleData.contains(entity.toStdString()))
        moduleData[entity.toStdString()] = list;

    _insertTableTotal(*row, b.P);
    _insertTableBorderChar(*row);

    // Continuation lines of wrapped cells, each right after its own row.
    const QList<ExtraLine> extras = extraLineList;
    for (auto it = extras.crbegin(); it != extras.crend(); ++it) {
        const auto at = std::find_if(tableRowList.cbegin(), tableRowList.cend(),
                                     [&](const PrintRowPtr &r) { return r->rowIndex == it->idx; });
        if (at == tableRowList.cend())
            continue;
        const qsizetype pos = at - tableRowList.cbegin();
        PrintTableRowArgs args;
        args.rowIndex = -1;
        tableRowList.insert(pos + 1, addTableRow(it->cells, *row, args));
    }
    co_return tableRowList;
}

namespace {
void setColumnValue(PrintModel &m, const QList<int> &fieldPos, PrtTemplateDataRow &tr, int j, const QString &text) {
    m.tableFieldList[j].value = text;
    tr.field[fieldPos[j]].value = text;
}
} // namespace

QCoro::Task<void> PrintModel::buildSummaryLine(TableBuild &b, Json &g) {
    PrtTemplateDataRow &tr = *b.row->templateRow;
    QList<PrintCellPtr> cells;
    QList<int> bottoms;
    for (int j = 0; j < tableFieldList.size(); ++j) {
        const Field c = tableFieldList[j];
        const QString style = styleOf(c);
        if (c.key == kRowNo) {
            cells << cellOf(QString::number(++b.N), c);
            continue;
        }
        if (style == kPackage || style == kLevel1) {
            if (style == kLevel1 && c.key == kPhoto) {
                auto photo = cellOf(QString(), c);
                co_await photo->initImageInfo(rawText(entry(g, kPhoto)));
                cells << photo;
                continue;
            }
            if (c.wrap == qint64(WrapType::bottom)) {
                cells << cellOf(QString(), c);
                if (hasValue(g, c.key))
                    bottoms << j;
                continue;
            }
            const QString text = style == kPackage ? _packageFieldStr(c, g, Json::object()) : valueText(g, c);
            const bool expand = c.wrap == qint64(WrapType::expand);
            if (expand && (style == kPackage || hasValue(g, c.key))) {
                const QString whole = style == kPackage ? text : rawText(entry(g, c.key));
                setColumnValue(*this, b.fieldPos, tr, j, whole);
                appendWholeLine(*this, whole, tableFieldList[j], *b.row);
                cells << cellOf(QString(), c);
                continue;
            }
            cells << cellOf(text, c);
            continue;
        }
        if (style == kLevel2 || style == kHorz) {
            QStringList values;
            const QString sub = subOf(c);
            const Json &lines = sub.isEmpty() ? nullJson() : entry(g, sub);
            if (lines.is_array()) {
                for (const Json &l : lines) {
                    if (c.pivotKey == QLatin1String("join")) {
                        const Json &v = entry(l, c.key);
                        if (v.is_array())
                            for (const Json &e : v)
                                values << formatPrint(e, c.formatType);
                    } else {
                        const QString t = valueText(l, c);
                        if (!values.contains(t))
                            values << t;
                    }
                }
            }
            cells << cellOf(values.join(u','), c);
        }
    }
    _attachStateStr(cells, g);
    appendTableRow(cells, *b.row);
    for (int j : std::as_const(bottoms)) {
        const Field &c = tableFieldList[j];
        appendWholeLine(*this, c.title.value_or(QString()) + QStringLiteral("：") + rawText(entry(g, c.key)), c,
                        *b.row);
    }
}

QCoro::Task<void> PrintModel::buildDetailLine(TableBuild &b, Json &g) {
    PrtTemplateDataRow &tr = *b.row->templateRow;
    Json single = Json::array();
    Json *lines = &single;
    if (!b.K.trimmed().isEmpty()) {
        const std::string k = b.K.toStdString();
        // A missing SKU list is an empty one: no rows.
        if (!g.contains(k) || !g[k].is_array())
            co_return;
        lines = &g[k];
    } else {
        single.push_back(g);
    }
    expandBatches(*lines);

    const bool repeat = b.showRepeat != 0;
    QList<int> bottoms;
    int j = 0;
    for (const Json &l : *lines) {
        QList<PrintCellPtr> cells;
        for (int ci = 0; ci < tableFieldList.size(); ++ci) {
            const Field c = tableFieldList[ci];
            const QString style = styleOf(c);
            QString text;
            PrintCellPtr photo;
            if (c.key == kRowNo) {
                if (j == 0 || b.showRepeat == 1)
                    text = QString::number(++b.N);
            } else if (subOf(c).isEmpty() && style == kLevel1) {
                if (c.wrap == qint64(WrapType::bottom)) {
                    if (hasValue(g, c.key) && !bottoms.contains(ci))
                        bottoms << ci;
                } else if (j == 0 || repeat) {
                    if (c.key == kPhoto) {
                        photo = cellOf(QString(), c);
                        co_await photo->initImageInfo(rawText(entry(g, kPhoto)));
                    } else {
                        text = valueText(g, c);
                    }
                }
            } else if (style == kPackage) {
                if (j == 0 || repeat)
                    text = _packageFieldStr(c, g, l);
            } else if (c.pivotKey == QLatin1String("join")) {
                QStringList parts;
                const Json &v = entry(l, c.key);
                if (v.is_array())
                    for (const Json &e : v)
                        parts << formatPrint(e, c.formatType);
                text = parts.join(u',');
            } else {
                text = valueText(l, c);
            }
            if (photo) {
                cells << photo;
                continue;
            }
            if (c.wrap == qint64(WrapType::expand) && !text.isEmpty()) {
                setColumnValue(*this, b.fieldPos, tr, ci, text);
                appendWholeLine(*this, text, tableFieldList[ci], *b.row);
                text.clear();
            }
            setColumnValue(*this, b.fieldPos, tr, ci, text);
            cells << cellOf(text, tableFieldList[ci]);
        }
        _attachStateStr(cells, l);
        appendTableRow(cells, *b.row);
        ++j;
    }
    for (int ci : std::as_const(bottoms)) {
        const Field &c = tableFieldList[ci];
        appendWholeLine(*this, c.title.value_or(QString()) + QStringLiteral("：") + rawText(entry(g, c.key)), c,
                        *b.row);
    }
}

QCoro::Task<void> PrintModel::buildSideBySideLine(TableBuild &b, Json &g) {
    Json &lines = g[b.K.toStdString()];
    const Json &horz = entry(g, QStringLiteral("horzList"));
    // Every goods line starts its own groups: nothing is carried over from the line before.
    b.G.clear();

    QList<PrintCellPtr> head;
    for (const Field &c : std::as_const(tableFieldList)) {
        if (styleOf(c) == kHorz) {
            for (int k = 0; k < b.n; ++k)
                head << cellOf(horz.is_array() && k < int(horz.size()) ? rawText(horz[k]["value"]) : QString(), c);
        } else if (!nonEmptyEntry(g, subOf(c))) {
            if (styleOf(c) == kPackage)
                head << cellOf(_packageFieldStr(c, g, b.G[0].values), c);
            else if (c.key == kPhoto)
                head << cellOf(QString(), c); // the photo prints on the group rows
            else
                head << cellOf(valueText(g, c), c);
        } else {
            head << cellOf(c.title.value_or(QString()), c);
        }
    }
    PrintTableRowArgs headArgs;
    headArgs.horzHeadRow = true;
    appendTableRow(head, *b.row, headArgs);

    QStringList q(b.n, QString());
    GroupIds open = GroupIds::of(lines.empty() ? Json::object() : lines.front());
    const Json *last = nullptr;

    const auto printGroup = [&]() -> QCoro::Task<void> {
        QList<PrintCellPtr> cells;
        const PrintGroupValues &gv = b.G[0];
        for (const Field &c : std::as_const(tableFieldList)) {
            const QString style = styleOf(c);
            if (c.key == kPhoto) {
                auto photo = cellOf(QString(), c);
                co_await photo->initImageInfo(rawText(entry(g, kPhoto)));
                cells << photo;
            } else if (style == kHorz) {
                for (const QString &t : std::as_const(q))
                    cells << cellOf(t, c);
            } else if (gv.values.contains(c.key.toStdString())) {
                cells << cellOf(formatPrint(entry(gv.values, c.key), c.formatType), c);
            } else if (style == kLevel1) {
                cells << cellOf(nonEmptyEntry(g, subOf(c)) ? valueText(g, c) : QString(), c);
            } else if (style == kLevel2) {
                cells << cellOf(last ? valueText(*last, c) : QString(), c);
            } else if (style == kPackage && nonEmptyEntry(g, subOf(c))) {
                cells << cellOf(_packageFieldStr(c, g, gv.values), c);
            } else {
                cells << cellOf(QString(), c);
            }
        }
        appendTableRow(cells, *b.row);
    };

    for (const Json &l : lines) {
        const GroupIds ids = GroupIds::of(l);
        if (!ids.sameGroup(open, b.P)) {
            co_await printGroup();
            q = QStringList(b.n, QString());
            b.G[0] = PrintGroupValues{};
            open = ids;
        }
        const Json &pv = entry(l, b.P);
        if (!pv.is_null() && horz.is_array()) {
            for (int k = 0; k < int(horz.size()) && k < b.n; ++k)
                if (horz[k]["key"] == pv) {
                    q[k] = formatPrint(entry(l, QStringLiteral("qty")), QStringLiteral("qty"));
                    break;
                }
        }
        if (l.is_object() && l.contains("spec_id"))
            for (const QString &key : kAccumulated)
                _groupByData(b.G, 0, l, key);
        last = &l;
    }
    co_await printGroup();
}

QCoro::Task<void> PrintModel::buildLevelLine(TableBuild &b, Json &g) {
    Json single = Json::array();
    Json *linesPtr = &single;
    if (!b.K.isEmpty()) {
        const std::string k = b.K.toStdString();
        if (g.contains(k) && g[k].is_array())
            linesPtr = &g[k];
    } else {
        single.push_back(g);
    }
    const Json &lines = *linesPtr;

    int nameIdx = 0;
    for (int j = 0; j < tableFieldList.size(); ++j)
        if (tableFieldList[j].entity == QStringLiteral("goods") && tableFieldList[j].key == QLatin1String("name")) {
            nameIdx = j;
            break;
        }

    QList<PrintCellPtr> head;
    QStringList combinedKeys;
    for (const Field &c : std::as_const(tableFieldList)) {
        if (c.key == kRowNo) {
            head << cellOf(QString::number(++b.N), c);
        } else if (c.key == kPhoto) {
            auto photo = cellOf(QString(), c);
            const QString url = rawText(entry(g, kPhoto));
            if (!url.isEmpty())
                co_await photo->initImageInfo(url);
            head << photo;
        } else if (styleOf(c) == kPackage) {
            head << cellOf(_packageFieldStr(c, g, Json::object()), c);
            combinedKeys << c.key.split(u',');
        } else {
            head << cellOf(valueText(g, c), c);
        }
    }

    QList<Field> skuColumns;
    const auto countIs = [&](const char *key, qint64 n) {
        const Json &v = entry(g, QString::fromLatin1(key));
        return v.is_number() && intOf(v) == n;
    };
    for (const Field &c : std::as_const(tableSkuFieldList)) {
        if ((c.pivotKey == QLatin1String("spec_id") && countIs("spec_count", 1)) ||
            (c.pivotKey == QLatin1String("size_id") && countIs("size_count", 0)) ||
            (c.pivotKey == QLatin1String("color_id") && countIs("color_count", 0)))
            continue;
        skuColumns << c;
    }

    _attachStateStr(head, g);
    PrintTableRowArgs headArgs;
    headArgs.rowHeight = int(b.row->templateRow->firstRowHeight.value_or(0));
    headArgs.levelHeadRow = !skuColumns.isEmpty();
    appendTableRow(head, *b.row, headArgs);
    if (skuColumns.isEmpty() || tableFieldList.isEmpty())
        co_return;

    const QString groupKey = skuColumns.first().pivotKey;
    const QString nameKey = skuColumns.first().key;
    PrintGroupStore valueStore, combinedStore;
    QList<std::optional<qint64>> order;
    const auto groupOf = [&](const Json &l) -> std::optional<qint64> {
        const Json &v = entry(l, groupKey);
        if (v.is_null())
            return std::nullopt;
        return intOf(v);
    };
    for (const Json &l : lines) {
        const auto id = groupOf(l);
        if (!order.contains(id))
            order << id;
        for (const Field &c : std::as_const(tableFieldList)) {
            if (styleOf(c) == kPackage)
                for (const QString &key : std::as_const(combinedKeys))
                    _groupByData(combinedStore, id, l, key);
            if (!subOf(c).isEmpty())
                _groupByData(valueStore, id, l, c.key);
        }
    }

    for (const auto &id : std::as_const(order)) {
        QString detail;
        QString groupName;
        bool named = false;
        for (const Json &l : lines) {
            if (groupOf(l) != id)
                continue;
            if (!named) {
                groupName = rawText(entry(l, nameKey));
                named = true;
            }
            if (dynamicToDouble(NumValue(entry(l, QStringLiteral("qty")))) == 0)
                continue;
            const QString qty = formatPrint(entry(l, QStringLiteral("qty")), QStringLiteral("qty"));
            if (skuColumns.size() == 2)
                detail += rawText(entry(l, skuColumns[1].key)) + u'x' + qty + QStringLiteral("，");
            else if (skuColumns.size() == 3)
                detail += rawText(entry(l, skuColumns[1].key)) + u'.' + rawText(entry(l, skuColumns[2].key)) + u'x' +
                          qty + QStringLiteral("，");
        }
        QList<PrintCellPtr> cells;
        cells << cellOf(groupName, tableFieldList[nameIdx]);
        const PrintGroupValues &values = valueStore[id];
        for (int j = 0; j < tableFieldList.size(); ++j) {
            if (j == nameIdx)
                continue;
            const Field &c = tableFieldList[j];
            if (c.key == kRowNo)
                cells << cellOf(QString::number(++b.N), c);
            else if (styleOf(c) == kPackage)
                cells << cellOf(_packageFieldStr(c, g, combinedStore[id].values), c);
            else if (subOf(c).isEmpty())
                cells << cellOf(QString(), c);
            else
                cells << cellOf(formatPrint(entry(values.values, c.key), c.formatType), c);
        }
        appendTableRow(cells, *b.row);
        if (!detail.isEmpty()) {
            PrintTableRowArgs args;
            args.levelDetailRow = true;
            appendWholeLine(*this, detail, tableFieldList[nameIdx], *b.row, args);
        }
    }
}
