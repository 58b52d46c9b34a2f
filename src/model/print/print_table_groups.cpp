// The grouped table styles: sizes side by side in the detail style and the cascade style,
// with the values accumulated over a group of SKU lines.
#include "model/print/print_model.h"
#include "model/print/print_table_util.h"

#include "util/decimal.h"
#include "util/num_util.h"
#include "util/pub_function.h"

#include <algorithm>
#include <cmath>

using namespace printtable;

namespace {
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
        // A record's value; one sent as text is in the service's "." form.
        const NumValue n(v);
        const double plain = n.isText() ? NumUtil::plainReal(n.text()) : strToDouble(n);
        const double x = std::isfinite(plain) ? plain : 0.0;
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

QCoro::Task<void> PrintModel::buildSideBySideLine(TableBuild &b, Json &g) {
    Json &lines = g[b.K.toStdString()];
    const Json &horz = entry(g, QStringLiteral("horzList"));
    // Every goods line starts its own groups: nothing is carried over from the line before.
    b.G.clear();

    QList<PrintCellPtr> head;
    for (int j = 0; j < tableFieldList.size(); ++j) {
        const Field &c = tableFieldList[j];
        if (styleOf(c) == kHorz) {
            for (int k = 0; k < b.n; ++k) {
                const bool shown = horz.is_array() && k < int(horz.size());
                head << b.cell(*this, shown ? rawText(horz[k]["value"]) : QString(), j);
            }
        } else if (!nonEmptyEntry(g, subOf(c))) {
            if (styleOf(c) == kPackage)
                head << b.cell(*this, _packageFieldStr(c, g, b.G[0].values), j);
            else if (c.key == kPhoto)
                head << b.cell(*this, QString(), j); // the photo prints on the group rows
            else
                head << b.cell(*this, valueText(g, c), j);
        } else {
            head << b.cell(*this, c.title.value_or(QString()), j);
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
        for (int j = 0; j < tableFieldList.size(); ++j) {
            const Field &c = tableFieldList[j];
            const QString style = styleOf(c);
            if (c.key == kPhoto) {
                auto photo = b.cell(*this, QString(), j);
                co_await photo->initImageInfo(rawText(entry(g, kPhoto)));
                cells << photo;
            } else if (style == kHorz) {
                for (const QString &t : std::as_const(q))
                    cells << b.cell(*this, t, j);
            } else if (gv.values.contains(c.key.toStdString())) {
                cells << b.cell(*this, formatPrint(entry(gv.values, c.key), c.formatType), j);
            } else if (style == kLevel1) {
                cells << b.cell(*this, nonEmptyEntry(g, subOf(c)) ? valueText(g, c) : QString(), j);
            } else if (style == kLevel2) {
                cells << b.cell(*this, last ? valueText(*last, c) : QString(), j);
            } else if (style == kPackage && nonEmptyEntry(g, subOf(c))) {
                cells << b.cell(*this, _packageFieldStr(c, g, gv.values), j);
            } else {
                cells << b.cell(*this, QString(), j);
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
    for (int j = 0; j < tableFieldList.size(); ++j) {
        const Field &c = tableFieldList[j];
        if (c.key == kRowNo) {
            head << b.cell(*this, QString::number(++b.N), j);
        } else if (c.key == kPhoto) {
            auto photo = b.cell(*this, QString(), j);
            const QString url = rawText(entry(g, kPhoto));
            if (!url.isEmpty())
                co_await photo->initImageInfo(url);
            head << photo;
        } else if (styleOf(c) == kPackage) {
            head << b.cell(*this, _packageFieldStr(c, g, Json::object()), j);
            combinedKeys << c.key.split(u',');
        } else {
            head << b.cell(*this, valueText(g, c), j);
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
        cells << b.cell(*this, groupName, nameIdx);
        const PrintGroupValues &values = valueStore[id];
        for (int j = 0; j < tableFieldList.size(); ++j) {
            if (j == nameIdx)
                continue;
            const Field &c = tableFieldList[j];
            if (c.key == kRowNo)
                cells << b.cell(*this, QString::number(++b.N), j);
            else if (styleOf(c) == kPackage)
                cells << b.cell(*this, _packageFieldStr(c, g, combinedStore[id].values), j);
            else if (subOf(c).isEmpty())
                cells << b.cell(*this, QString(), j);
            else
                cells << b.cell(*this, formatPrint(entry(values.values, c.key), c.formatType), j);
        }
        appendTableRow(cells, *b.row);
        if (!detail.isEmpty()) {
            PrintTableRowArgs args;
            args.levelDetailRow = true;
            appendWholeLine(*this, b.cell(*this, detail, nameIdx), *b.row, args);
        }
    }
}
