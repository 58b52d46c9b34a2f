// The total row under a goods table, the table's horizontal border lines, and the designer's
// rows: one built row per template row, drawn with the fields' titles, and the example table
// of the table row being edited.
#include "model/print/print_model.h"
#include "model/print/print_table_util.h"

#include "util/decimal.h"
#include "util/num_util.h"
#include "util/pub_function.h"

#include <QHash>

#include <algorithm>

using namespace printtable;

namespace {
const QString kTotal = QStringLiteral("total");
const QString kCalcPrefix = QStringLiteral("lattice_column_field_calc_");
const QString kOtherCalcPrefix = QStringLiteral("pluto_column_field_calc_");

QList<int> colsOf(const TmpDataRowTotal &t) {
    QList<int> out;
    for (const QString &part : t.cols.split(u','))
        out << int(strToInt(part));
    return out;
}

bool isTotalRow(const PrintRowPtr &r) {
    if (r->cells.isEmpty())
        return false;
    const std::optional<QString> &type = r->cells.first()->field().type;
    return type && *type == kTotal;
}

// How far ahead a pass over the built rows asks for the next row's memory.
constexpr qsizetype kRowsAhead = 4;

bool isTotalField(const PrtTemplateDataRowField &f) { return f.type && *f.type == kTotal; }
} // namespace

QString PrintModel::formatTotalPrint(const Json &value, const QString &kind) {
    if (value.is_null())
        return QString();
    NumToStrOptions zero;
    zero.emptyZero = true;
    const bool numeric = kind == QLatin1String("qty") || kind == QLatin1String("total") ||
                         kind == QLatin1String("currency") || kind == QLatin1String("price") ||
                         kind == QLatin1String("discount");
    // Unformatted, as a custom cell prints: the shortest text with the firm's decimal mark ("13.75"
    // reads as 1375 where "." groups thousands).
    if (!numeric)
        return TypedNumber::shownPlain(numToStr(NumValue(value), zero));
    // The named kinds print numbers only; anything else prints nothing.
    if (!value.is_number())
        return QString();
    const NumValue n(value);
    if (kind == QLatin1String("qty"))
        return roundToQty(n, zero);
    if (kind == QLatin1String("price"))
        return roundToPrice(n, zero);
    if (kind == QLatin1String("discount"))
        return roundToDiscount(n, zero);
    return roundToTotal(n, zero); // "total" and "currency": no currency symbol in totals
}

void PrintModel::_insertTableTotal(const PrintRow &row, const QString &pivotKey) {
    const PrtTemplateDataRow &tr = *row.templateRow;
    if (!tr.total)
        return;
    const QList<TmpDataRowTotal> &totals = *tr.total;
    QList<QList<int>> cols;
    for (const auto &t : totals)
        cols << colsOf(t);

    QList<PrintCellPtr> cells;
    const TmpDataRowTotal *open = nullptr;
    bool side = false;
    for (int i = 0; i < fieldRowCells.size(); ++i) {
        const PrtTemplateDataRowField &under = fieldRowCells[i]->field();
        int ti = -1;
        for (int k = 0; k < totals.size(); ++k)
            if (cols[k].contains(i)) {
                ti = k;
                break;
            }
        if (ti < 0) {
            if (!pivotKey.isEmpty() && under.pivotKey == pivotKey)
                side = true;
            PrtTemplateDataRowField f;
            f.type = kTotal;
            f.style = side ? QStringLiteral("空文本") : QStringLiteral("添加合计");
            f.value = side ? QString() : QStringLiteral("+");
            f.fieldId = under.fieldId;
            f.title = under.title;
            f.key = under.key;
            f.exKey = under.exKey;
            f.align = 1;
            f.height = 0;
            f.wrap = 0;
            f.width = 0;
            cells << std::make_shared<PrintCell>(QString(), f, QList<int>{i});
            continue;
        }
        const TmpDataRowTotal &t = totals[ti];
        if (!cells.isEmpty() && open == &t &&
            (cells.last()->field().fieldId == t.fieldId || cells.last()->field().exKey == t.exKey))
            continue;

        QList<int> spans;
        for (int c : cols[ti])
            if (c <= tableFieldList.size() - 1)
                spans << c;
        QString kind = t.formatType;
        if (kind.isEmpty() && isCalcColumnKey(t.key))
            kind = QStringLiteral("total");
        // A total without a format of its own is written as the column it sums: the same
        // decimals and group marks its lines show.
        if (kind.isEmpty() && under.key == t.key)
            kind = under.formatType;
        QString value;
        Json summed; // the number printed, for the capital words
        if (t.entity == QLatin1String("goods")) {
            Decimal sum;
            bool masked = false;
            const auto add = [&](const Json &line) {
                const Json &v = entry(line, t.key);
                if (isMasked(v)) {
                    masked = true;
                } else if (v.is_string()) {
                    // A custom figure is kept in the "." form (older bills: the firm's notation) and
                    // read as its cell prints it; read in the firm's notation, "12.5" summed as 125.
                    const Decimal d =
                        TypedNumber::parse(TypedNumber::shownPlain(QString::fromStdString(v.get<std::string>())), true);
                    if (d.isValid())
                        sum += d;
                } else {
                    sum += Decimal::fromDouble(dynamicToDouble(NumValue(v)));
                }
            };
            const Json &goods = entry(moduleData, QStringLiteral("goods"));
            if (!t.key.isEmpty() && goods.is_array()) {
                for (const Json &g : goods) {
                    if (t.subEntity.isEmpty()) {
                        add(g);
                        continue;
                    }
                    const Json &lines = entry(g, t.subEntity);
                    if (lines.is_array())
                        for (const Json &l : lines)
                            add(l);
                }
            }
            // A sum over an amount the user may not see shows the mask, never a partial sum.
            if (!masked)
                summed = Json(sum.toDouble());
            value = masked ? QString::fromLatin1(kMask) : formatTotalPrint(summed, kind);
        } else if (!t.entity.isEmpty()) {
            // A missing entry or a value that is no number prints nothing.
            summed = entry(entry(moduleData, t.entity), t.key);
            value = formatTotalPrint(summed, kind);
        }
        PrtTemplateDataRowField f;
        f.type = kTotal;
        f.style = t.capital == 1 ? QStringLiteral("中文大写") : QStringLiteral("普通文本");
        f.value = t.capital == 1 ? capitalSource(summed, kind, value) : value;
        f.exValue = t.exValue;
        f.title = t.title;
        f.fieldId = t.fieldId;
        f.key = t.key;
        f.exKey = t.exKey;
        f.wrap = t.wrap;
        f.align = under.align;
        f.weight = 0;
        f.height = 0;
        f.width = 0;
        cells << std::make_shared<PrintCell>(t.title, f, spans);
        open = &t;
    }
    for (int i = 0; i < cells.size(); ++i)
        cells[i]->editField().colOrder = i;
    appendTableRow(cells, row);
}

QString PrintModel::_mergeTotalTabChar(QString line, const QList<PrintCellPtr> &head,
                                       const QList<TmpDataRowTotal> &totals) {
    for (const auto &t : totals) {
        const QList<int> cols = colsOf(t);
        if (cols.size() < 2)
            continue;
        for (int i = 0; i + 1 < cols.size(); ++i) {
            int sum = 0;
            for (int k = 0; k <= cols[i] && k < head.size(); ++k)
                sum += head[k]->width + 2;
            const int x = sum / 2;
            if (x >= 0 && x < line.size())
                line[x] = QChar(u'┻');
        }
    }
    return line;
}

bool PrintModel::isCalcColumnKey(const QString &key) {
    return key.startsWith(kCalcPrefix) || key.startsWith(kOtherCalcPrefix);
}

namespace {
// The rows from `from` on that `wrapped` picks between the two rules `rules` makes for them
// (made after first, then before, as the rows have always been made), into a new list.
template <class Wrapped, class Rules>
QList<PrintRowPtr> framedRows(const QList<PrintRowPtr> &rows, qsizetype from, Wrapped wrapped, Rules rules) {
    QList<PrintRowPtr> out;
    out.reserve(rows.size() * 3);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i >= from && wrapped(*rows[i])) {
            auto [before, after] = rules(*rows[i]);
            out << before << rows[i] << after;
        } else {
            out << rows[i];
        }
    }
    return out;
}
} // namespace

void PrintModel::_insertTableBorderChar(const PrintRow &row) {
    const PrtTemplateDataRow &tr = *row.templateRow;
    const qint64 border = tr.rowTableBorder;
    QList<PrintRowPtr> &R = tableRowList;
    if (R.isEmpty() || border == 0 || tableFieldList.isEmpty())
        return;
    tableHeadCells = R.first()->cells;
    const QList<PrintCellPtr> H = tableHeadCells;
    const bool titled = tr.rowTableHideTitle.has_value() && !*tr.rowTableHideTitle;
    const QList<TmpDataRowTotal> totals = tr.total.value_or(QList<TmpDataRowTotal>{});

    // A rule's field, made once for each text: a ruled bill has a rule between every two rows.
    QHash<QString, std::shared_ptr<const PrtTemplateDataRowField>> ruleFields;
    const auto line = [&](const QString &text, bool start = false, bool end = false) {
        PrintTableRowArgs args;
        args.rowIndex = -1;
        args.startTableLine = start;
        args.endTableLine = end;
        std::shared_ptr<const PrtTemplateDataRowField> &field = ruleFields[text];
        if (!field)
            field = tabCharCell(text)->sharedField();
        return addTableRow({std::make_shared<PrintCell>(text, field)}, row, args);
    };
    const auto horz = [](const QList<PrintCellPtr> &cells, const char16_t *l, const char16_t *m, const char16_t *r,
                         const char16_t *j) {
        return getHorzTableChar(
            cells, {QString::fromUtf16(l), QString::fromUtf16(m), QString::fromUtf16(r), QString::fromUtf16(j)});
    };
    // The first total row, found once: the rules put in below are never one. Without a column of
    // the total kind no goods row can be one, so it can only be the total line, the last row:
    // a walk over every row of a long bill touched each row's first cell again.
    const PrintRowPtr total = [&]() -> PrintRowPtr {
        if (std::none_of(tableFieldList.cbegin(), tableFieldList.cend(), isTotalField) &&
            std::none_of(tableSkuFieldList.cbegin(), tableSkuFieldList.cend(), isTotalField))
            return isTotalRow(R.last()) ? R.last() : nullptr;
        for (const auto &r : std::as_const(R))
            if (isTotalRow(r))
                return r;
        return nullptr;
    }();
    const auto totalRow = [&] { return total; };

    if (border == qint64(TableBorderStyle::LINE)) {
        const QString s = QString(u'━').repeated(maxCharLength.value_or(0) / 2);
        if (titled)
            R.insert(1, line(s));
        R.insert(0, line(s));
        R.append(line(s));
        R = framedRows(R, 2, [](const PrintRow &r) { return r.levelHeadRow; }, [&](const PrintRow &) {
            PrintRowPtr after = line(s);
            return std::pair{line(s), after};
        });
        if (tr.total)
            R.insert(R.size() - 2, line(s));
        return;
    }
    if (border == qint64(TableBorderStyle::HEAD)) {
        if (titled)
            R.insert(1, line(horz(H, u"┣", u"━", u"┫", u"╋")));
        R.insert(0, line(horz(H, u"┏", u"━", u"┓", u"┳"), true));
        R = framedRows(R, 2, [](const PrintRow &r) { return r.levelHeadRow || r.horzHeadRow; }, [&](const PrintRow &r) {
            const bool level = r.levelHeadRow;
            PrintRowPtr after = line(horz(H, u"┣", u"━", u"┫", level ? u"┻" : u"╋"));
            return std::pair{line(horz(H, u"┣", u"━", u"┫", level ? u"┳" : u"╋")), after};
        });
        if (const auto t = totalRow(); t && tr.total)
            R.insert(R.size() - 1, line(_mergeTotalTabChar(horz(t->cells, u"┣", u"━", u"┫", u"╋"), H, totals)));
    } else if (border == qint64(TableBorderStyle::FULL)) {
        // A rule between every two rows, built into a new list: inserting each into the list
        // moved every row after it, which grew with the square of the bill's lines.
        // The rule's text depends only on its junction: made once each, shared by the rows.
        QList<PrintRowPtr> ruled;
        ruled.reserve(R.size() * 2);
        std::optional<QString> rules[3];
        const char16_t *const junctions[3] = {u"┻", u"┳", u"╋"};
        for (qsizetype i = 0; i < R.size(); ++i) {
            // The rows of a long bill are far apart in memory and long out of the cache: each is
            // asked for a few rows ahead, so its flag is there when it is read.
            if (i + kRowsAhead < R.size())
                __builtin_prefetch(R[i + kRowsAhead].get());
            if (i > 0) {
                const int k = R[i]->levelDetailRow ? 0 : R[i - 1]->levelDetailRow ? 1 : 2;
                if (!rules[k])
                    rules[k] = horz(H, u"┣", u"━", u"┫", junctions[k]);
                ruled.append(line(*rules[k]));
            }
            ruled.append(R[i]);
        }
        R = std::move(ruled);
        R.insert(0, line(horz(H, u"┏", u"━", u"┓", u"┳"), true));
        if (const auto t = totalRow()) {
            R.removeAt(R.size() - 2);
            R.insert(R.size() - 1, line(_mergeTotalTabChar(horz(t->cells, u"┣", u"━", u"┫", u"╋"), H, totals)));
        }
    } else {
        return;
    }
    const auto t = totalRow();
    const QList<PrintCellPtr> bottom = t ? t->cells : H;
    const char16_t *j = R.last()->levelDetailRow ? u"━" : u"┻";
    R.append(line(horz(bottom, u"┗", u"━", u"┛", j), false, true));
}

// ---- designer rows ----

namespace {
// In the designer a field shows its title, or its value when it has no title.
QString designText(const PrtTemplateDataRowField &f) { return f.title ? *f.title : f.value; }
} // namespace

void PrintModel::buildTemplateRowList() {
    // The designer takes over the shared build state: a bill build meanwhile drops its rows.
    m_layoutTicket = m_work.latest(slot::layout);
    isDesign = true;
    templateRowList.clear();
    for (const auto &tr : std::as_const(templateRows)) {
        QList<PrintCellPtr> cells;
        for (const auto &f : std::as_const(tr->field))
            cells << std::make_shared<PrintCell>(designText(f), f);
        auto row = std::make_shared<PrintRow>(tr);
        row->oldImage = tr->rowImage.value_or(QString());
        templateRowList << _buildPrintRow(cells, row);
    }
}

void PrintModel::insertTemplateRow(const QList<PrintCellPtr> &cells, PrintRowPtr row) {
    templateRowList << _buildPrintRow(cells, row);
    std::stable_sort(templateRowList.begin(), templateRowList.end(), [](const PrintRowPtr &a, const PrintRowPtr &b) {
        return a->templateRow->rowOrder.value_or(0) < b->templateRow->rowOrder.value_or(0);
    });
    Q_EMIT changed();
}

void PrintModel::editTemplateRow(PrintRowPtr row) {
    if (row->cells.isEmpty()) {
        deletePrintRow(row);
    } else {
        // Data cells start again from their fields, so a second fitting adds no second border.
        for (const auto &c : std::as_const(row->cells))
            if (c->field().type == QStringLiteral("field"))
                c->text = designText(c->field());
        _buildPrintRow(row->cells, row);
    }
    Q_EMIT changed();
}

void PrintModel::deletePrintRow(PrintRowPtr row) {
    templateRowList.removeOne(row);
    Q_EMIT changed();
}

QCoro::Task<void> PrintModel::buildExampleTable(PrintRowPtr row, bool refresh) {
    // The example table reuses the table lists a bill build works in: one at a time.
    co_await acquireBuild();
    m_layoutTicket = m_work.latest(slot::layout);
    const std::string key = "example";
    const Json list = moduleData.is_object() && moduleData.contains(key) ? moduleData[key] : Json::array();
    tableRowList = co_await buildTableData(row, list, QString::fromStdString(key));
    releaseBuild();
    if (refresh)
        Q_EMIT changed();
}
