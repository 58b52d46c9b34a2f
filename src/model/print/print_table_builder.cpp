// The body of a goods table: the head row and the rows of each goods line in the summary and
// detail styles, then totals, borders and continuation lines. The grouped styles are in
// print_table_groups.cpp.
#include "model/print/print_model.h"
#include "model/print/print_table_util.h"

#include "util/decimal.h"
#include "util/language.h"
#include "util/pub_function.h"

#include <algorithm>

using namespace printtable;

namespace {
// qty × price of a batch copy; a masked price stays masked.
Json product(const Json &qty, const Json &price) {
    if (isMasked(qty) || isMasked(price))
        return Json(kMask);
    const Decimal d =
        Decimal::fromDouble(dynamicToDouble(NumValue(qty))) * Decimal::fromDouble(dynamicToDouble(NumValue(price)));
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

} // namespace

PrintRowPtr PrintModel::appendTableRow(const QList<PrintCellPtr> &cells, const PrintRow &row,
                                       const PrintTableRowArgs &args) {
    auto built = addTableRow(cells, row, args);
    tableRowList << built;
    return built;
}

void PrintModel::_attachStateStr(const QList<PrintCellPtr> &cells, const Json &line) const {
    const qint64 state = intOf(entry(line, QStringLiteral("cart_state")));
    for (const auto &c : cells) {
        if (c->field().key == kRowNo)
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
                    const bool seen =
                        std::any_of(entries.begin(), entries.end(), [&](const Json &e) { return e["key"] == key; });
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
    if (showTitle &&
        (list.empty() || b.style == TableStyle::TOTAL || (b.style == TableStyle::DETAIL && b.P.isEmpty()))) {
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
        moduleData[entity.toStdString()] = std::move(list); // no longer read here: no copy of the whole list

    _insertTableTotal(*row, b.P);
    const QList<PrintCellPtr> headCells = tableRowList.isEmpty() ? QList<PrintCellPtr>{} : tableRowList.first()->cells;
    _insertTableBorderChar(*row);

    // Continuation lines of wrapped cells, in their order right after the first row of their
    // index, in one pass: finding and inserting each in turn grew with rows times wrapped cells.
    // (A copy: building a continuation line may note lines of its own.)
    const QList<ExtraLine> extras = extraLineList;
    if (!extras.isEmpty()) {
        QHash<int, QList<const ExtraLine *>> extrasOf;
        for (const ExtraLine &e : extras)
            extrasOf[e.idx].append(&e);
        QList<PrintRowPtr> withExtras;
        withExtras.reserve(tableRowList.size() + extras.size());
        for (const PrintRowPtr &r : std::as_const(tableRowList)) {
            withExtras.append(r);
            const QList<const ExtraLine *> mine = extrasOf.take(r->rowIndex);
            for (const ExtraLine *e : mine) {
                PrintTableRowArgs args;
                args.rowIndex = -1;
                withExtras.append(addTableRow(e->cells, *row, args));
            }
        }
        tableRowList = std::move(withExtras);
    }
    // (Each row asked for a few ahead: the rows of a long bill are long out of the cache.)
    constexpr qsizetype kAhead = 4;
    for (qsizetype i = 0; i < tableRowList.size(); ++i) {
        if (i + kAhead < tableRowList.size())
            __builtin_prefetch(tableRowList[i + kAhead].get());
        tableRowList[i]->tableHeadCells = headCells;
    }
    co_return tableRowList;
}

QCoro::Task<void> PrintModel::buildSummaryLine(TableBuild &b, Json &g) {
    QList<PrintCellPtr> cells;
    QList<int> bottoms;
    for (int j = 0; j < tableFieldList.size(); ++j) {
        const Field c = tableFieldList[j];
        const QString style = styleOf(c);
        if (c.key == kRowNo) {
            cells << b.cell(*this, QString::number(++b.N), j);
            continue;
        }
        if (style == kPackage || style == kLevel1) {
            if (style == kLevel1 && c.key == kPhoto) {
                auto photo = b.cell(*this, QString(), j);
                co_await photo->initImageInfo(rawText(entry(g, kPhoto)));
                cells << photo;
                continue;
            }
            if (c.wrap == qint64(WrapType::bottom)) {
                cells << b.cell(*this, QString(), j);
                if (hasValue(g, c.key))
                    bottoms << j;
                continue;
            }
            const QString text = style == kPackage ? _packageFieldStr(c, g, Json::object()) : valueText(g, c);
            const bool expand = c.wrap == qint64(WrapType::expand);
            if (expand && (style == kPackage || hasValue(g, c.key))) {
                const QString whole = style == kPackage ? text : rawText(entry(g, c.key));
                b.setColumnValue(*this, j, whole);
                appendWholeLine(*this, whole, tableFieldList[j], *b.row);
                cells << cellOf(QString(), c);
                continue;
            }
            cells << b.cell(*this, text, j);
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
            cells << b.cell(*this, values.join(u','), j);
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
                        photo = b.cell(*this, QString(), ci);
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
                b.setColumnValue(*this, ci, text);
                appendWholeLine(*this, text, tableFieldList[ci], *b.row);
                text.clear();
            }
            b.setColumnValue(*this, ci, text);
            cells << b.cell(*this, text, ci);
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
