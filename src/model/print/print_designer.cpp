#include "model/print/print_designer.h"

#include "model/print/print_model.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace printdesign {

namespace {
const QString kDesignerCapital = QStringLiteral("中文大写");
const QString kDesignerPlain = QStringLiteral("普通文本");

QString designerJsonText(const Json &map, const char *key) {
    if (!map.is_object())
        return QString();
    const auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return QString();
    return QString::fromStdString(it->get<std::string>());
}

QList<int> designerColsOf(const QString &cols) {
    QList<int> out;
    for (const QString &part : cols.split(u','))
        out << part.trimmed().toInt(); // a part that is no number reads as 0
    return out;
}

QString designerJoinCols(QList<int> cols) {
    std::sort(cols.begin(), cols.end());
    QStringList parts;
    for (int c : cols)
        parts << QString::number(c);
    return parts.join(u',');
}

// The selected item after setSelectField, none when nothing can be selected.
std::optional<int> designerSelected(PrintRow &row) {
    if (!row.setSelectField())
        return std::nullopt;
    return row.selectedIndex();
}

double designerClampZoom(double s) {
    // Rounded to the step so repeated presses keep clean factors (0.94, not 0.9400000001).
    const double r = std::round(s * 1000.0) / 1000.0;
    return std::clamp(r, kMinImageZoom, kMaxImageZoom);
}
} // namespace

FieldGroupSplit splitFieldGroups(const QList<PrtFieldData> &groups, const QList<Json> &calcFieldList) {
    FieldGroupSplit out;
    for (PrtFieldData group : groups) {
        if (!group.tabField.value_or(false)) {
            out.text << group;
            continue;
        }
        if (!calcFieldList.isEmpty() && !group.fieldList.isEmpty()) {
            const PrtFieldDataFieldList &first = group.fieldList.first();
            if (first.entity.value_or(QString()) == QLatin1String("goods") &&
                first.style.value_or(QString()) != QStringLiteral("组合展示")) {
                for (const Json &calc : calcFieldList) {
                    PrtFieldDataFieldList f;
                    f.entity = QStringLiteral("goods");
                    f.id = kCalcFieldId;
                    f.exKey = designerJsonText(calc, "field");
                    f.style = QStringLiteral("二级明细");
                    f.subEntity = QStringLiteral("item_list");
                    f.tabField = true;
                    f.title = designerJsonText(calc, "title");
                    group.fieldList << f;
                }
            }
        }
        out.table << group;
    }
    return out;
}

qint64 newRowOrder(const QList<PrintRowPtr> &rows) {
    if (rows.isEmpty())
        return 0;
    return rows.last()->templateRow->rowOrder.value_or(0) + 1;
}

void shiftRowsForInsert(const QList<PrintRowPtr> &rows, qint64 order) {
    for (const PrintRowPtr &r : rows) {
        auto &o = r->templateRow->rowOrder;
        if (o && *o >= order)
            *o += 1;
    }
}

std::optional<QStringList> saveConfirmArgs(qint64 billTypeId, const QList<qint64> &chosen,
                                           const std::function<QString(qint64)> &typeName) {
    if (chosen.isEmpty() || chosen.contains(billTypeId))
        return std::nullopt;
    const auto name = [&typeName](qint64 id) { return typeName ? typeName(id) : QString(); };
    return QStringList{name(billTypeId), name(chosen.first())};
}

QString saveConfirmText(const QStringList &args) {
    return ttArgs(QStringLiteral("打印模板没有包含当前单据类型【%s】，确认继续吗？\n如果保存后，请到%s中去查看打印模板"), args);
}

SaveClose saveCloseOf(std::optional<qint64> code) {
    if (!code)
        return SaveClose::WithoutResult;
    return *code >= 0 ? SaveClose::WithCode : SaveClose::StayOpen;
}

QList<qint64> billTypeIdsOf(const QString &text) {
    QList<qint64> out;
    if (text.isEmpty())
        return out;
    for (const QString &part : text.split(u','))
        out << strToInt(part);
    return out;
}

LinePainter::Lines LinePainter::geometry(QSizeF size) const {
    const double w = size.width(), h = size.height();
    Lines l;
    if (axis == Qt::Horizontal) {
        const double half = length.value_or(w) / 2;
        const double x0 = std::max(insets.left(), w / 2 - half);
        const double x1 = std::min(w / 2 + half, w - insets.right());
        l.main = QLineF(x0, h / 2, x1, h / 2);
        l.startTick = QLineF(x0, insets.top(), x0, h - insets.bottom());
        l.endTick = QLineF(x1, insets.top(), x1, h - insets.bottom());
    } else {
        const double half = length.value_or(h) / 2;
        const double y0 = std::max(insets.top(), h / 2 - half);
        const double y1 = std::min(h - insets.bottom(), h / 2 + half);
        l.main = QLineF(w / 2, y0, w / 2, y1);
        l.startTick = QLineF(insets.left(), y0, w - insets.right(), y0);
        l.endTick = QLineF(insets.left(), y1, w - insets.right(), y1);
    }
    return l;
}

void LinePainter::paint(QPainter &painter, QSizeF size) const {
    const Lines l = geometry(size);
    painter.save();
    QPen pen(QColor::fromRgba(color));
    pen.setWidthF(1);
    painter.setPen(pen);
    painter.drawLine(l.main);
    painter.drawLine(l.startTick);
    painter.drawLine(l.endTick);
    painter.restore();
}

QPointF clampFloatingDrop(QPointF pos, double h, QSizeF area) {
    double x = pos.x(), y = pos.y();
    if (x < -0.8 * h)
        x = -0.8 * h;
    if (x > area.width() - 0.2 * h)
        x = area.width() - 0.2 * h;
    if (y < -0.8 * h)
        y = -0.8 * h;
    if (y > 0.8 * area.height())
        y = 0.8 * area.height();
    return {x, y};
}

std::optional<qint64> floatingHeightStep(qint64 height, bool wider) {
    const qint64 next = wider ? height + 4 : height - 4;
    if (!wider && next < kMinFloatingHeight)
        return std::nullopt;
    return next;
}

bool editSelectedField(PrintRow &row, const std::function<void(PrtTemplateDataRowField &)> &change) {
    const auto i = designerSelected(row);
    if (!i)
        return false;
    change(row.templateRow->field[*i]);
    if (*i < row.cells.size())
        change(row.cells[*i]->editField());
    row.selectFieldAt(*i);
    row.edited = true;
    return true;
}

bool toggleCapital(PrintRow &row) {
    return editSelectedField(row, [](PrtTemplateDataRowField &f) {
        const QString title = f.title.value_or(QString());
        if (f.style == kDesignerCapital) {
            f.style = kDesignerPlain;
            f.exValue = title;
        } else {
            f.style = kDesignerCapital;
            f.exValue = title + tt(QStringLiteral("大写："));
        }
    });
}

bool resetTextSize(PrintRow &row) {
    return editSelectedField(row, [](PrtTemplateDataRowField &f) {
        f.widthScale = 1;
        f.heightScale = 1;
        f.flexValue = 1;
        f.height = 0;
        f.width = 0;
    });
}

QString repeatLineText(const QString &ch, int maxCharLength) { return ch.repeated(std::max(0, 2 * maxCharLength)); }

QList<TotalPickEntry> totalPickEntries(const PrtTemplateDataRowField &column) {
    QList<TotalPickEntry> out;
    const auto colon = [](const QString &title) { return title + QStringLiteral("："); };
    {
        TotalPickEntry e;
        e.button = ttArgs(QStringLiteral("当前列(%s)"), {column.title.value_or(QString())});
        e.tooltip = tt(QStringLiteral("对所在列的数值进行合并显示"));
        e.total.fieldId = column.fieldId;
        e.total.key = column.key;
        e.total.title = column.title.value_or(QString());
        e.total.exKey = column.exKey;
        if (PrintModel::isCalcColumnKey(column.key)) {
            e.total.entity = QStringLiteral("goods");
            e.total.subEntity = QStringLiteral("item_list");
        } else {
            e.total.entity = column.entity.value_or(QString());
        }
        e.columnSum = true;
        out << e;
    }
    struct BillTotal {
        const char *button, *tooltip;
        qint64 id;
        const char *key, *title;
    };
    static const BillTotal kBillTotals[] = {
        {"合计款数", "单据有多少款不同的货品", 30, "count", "合计款数"},
        {"合计数量", "原单数量*换算比的合计", 6, "sum_qty", "合计数量"},
        {"合计规格数量", "原单数量合计", 102, "sum_spec_qty", "规格数量"},
        {"合计折前金额", "原单折扣优惠前的金额合计", 7, "sum_total", "折前金额"},
        {"合计优惠", "原单折扣+优惠合计", 11, "discount_total", "合计优惠"},
        {"合计金额", "原单成交金额合计", 12, "sum_final_total", "合计金额"},
        {"自定义一", "单据自定义列一", 105, "sum_custom1", "自定义一"},
        {"自定义二", "单据自定义列二", 106, "sum_custom2", "自定义二"},
        {"自定义三", "单据自定义列三", 107, "sum_custom3", "自定义三"},
    };
    for (const BillTotal &b : kBillTotals) {
        TotalPickEntry e;
        e.button = tt(QString::fromUtf8(b.button));
        e.tooltip = tt(QString::fromUtf8(b.tooltip));
        e.total.fieldId = b.id;
        e.total.key = QString::fromUtf8(b.key);
        e.total.entity = QStringLiteral("bill");
        e.total.title = tt(QString::fromUtf8(b.title));
        e.total.exValue = colon(*e.total.title);
        out << e;
    }
    TotalPickEntry text;
    text.button = tt(QStringLiteral("纯文本"));
    text.tooltip = tt(QStringLiteral("添加自定义文本"));
    text.total.fieldId = 108;
    text.total.title = QString();
    text.plainText = true;
    out << text;
    for (TotalPickEntry &e : out)
        e.total.rowOrder = column.rowOrder;
    return out;
}

bool totalColumnIsNumeric(const QString &key) {
    static const QStringList numeric{QStringLiteral("qty"), QStringLiteral("total"), QStringLiteral("cart_total"),
                                     QStringLiteral("round")};
    return numeric.contains(key) || PrintModel::isCalcColumnKey(key) ||
           key.startsWith(QLatin1String("custom"));
}

TotalApply applyTotal(PrintRow &row, TmpDataRowTotal t, const PrtTemplateDataRowField &column) {
    int c = -1;
    for (int i = 0; i < row.cells.size(); ++i) {
        const PrtTemplateDataRowField &f = row.cells[i]->field();
        if (f.fieldId == column.fieldId && f.exKey == column.exKey) {
            c = i;
            break;
        }
    }
    if (c < 0) {
        Toast::show(tt(QStringLiteral("无法添加合计列，请删除后再添加")));
        return TotalApply::NoColumn;
    }
    t.align = row.cells[c]->field().align.value_or(0);
    if (c > 0)
        t.exValue = QString();
    t.cols = QString::number(c);
    auto &totals = row.templateRow->total;
    if (!totals || totals->isEmpty()) {
        totals = QList<TmpDataRowTotal>{t};
        return TotalApply::Added;
    }
    for (TmpDataRowTotal &e : *totals) {
        QList<int> cols = designerColsOf(e.cols);
        if (cols.contains(c))
            return TotalApply::Dropped;
        const bool next = !cols.isEmpty() && (std::abs(cols.first() - c) == 1 || std::abs(cols.last() - c) == 1);
        if (next && t.fieldId == e.fieldId && t.exKey == e.exKey) {
            cols << c;
            e.cols = designerJoinCols(cols);
            return TotalApply::Merged;
        }
    }
    totals->append(t);
    return TotalApply::Added;
}

QList<bool> tableToolsShown(qint64 style, qint64 border, const PrtTemplateDataRowField *sel) {
    const bool total = sel && sel->type == QLatin1String("total");
    const bool photo = sel && sel->key == QLatin1String("photo");
    const bool level = style == 2, detail = style == 1;
    const bool noSub = !sel || sel->subEntity.value_or(QString()).isEmpty();
    const bool pivotKey = sel && (sel->key == QLatin1String("spec_name") || sel->key == QLatin1String("color_name") ||
                                  sel->key == QLatin1String("size_name"));
    QList<bool> s(kTableToolCount, true);
    s[5] = !level;                        // 6 column heads
    s[6] = detail;                        // 7 repeat
    s[11] = s[12] = s[13] = s[14] = !total; // 12..15 move and width
    s[15] = s[16] = s[17] = photo;        // 16..18 photo modes
    s[18] = s[19] = !photo;               // 19, 20 text wrap
    s[20] = !photo && noSub && !total;    // 21 above the goods
    s[21] = !level && border == 0;        // 22 below the goods
    s[22] = detail && pivotKey;           // 23 pivot
    s[23] = level;                        // 24 first row height
    s[25] = total;                        // 26 capitals
    return s;
}

bool tableToolMarked(int tool, const PrtTemplateDataRowField *sel) {
    if (!sel)
        return false;
    switch (tool) {
    case 16:
    case 19:
        return sel->wrap == 1;
    case 17:
    case 20:
        return sel->wrap == 0;
    case 18:
    case 21:
        return sel->wrap == 2;
    case 23:
    case 24:
        return true;
    default:
        return false;
    }
}

double imageZoomIn(const PrtTemplateDataRowField *sel) { return designerClampZoom((sel ? sel->heightScale : 1.0) + 0.02); }

double imageZoomOut(const PrtTemplateDataRowField *sel) { return designerClampZoom((sel ? sel->widthScale : 1.0) - 0.02); }

bool resetImageItem(PrintRow &row) {
    const auto i = row.selectedIndex();
    if (!i)
        return false;
    const auto reset = [](PrtTemplateDataRowField &f) {
        f.widthScale = 1;
        f.heightScale = 1;
        f.weight = 16;
        f.flexValue = 1;
    };
    reset(row.templateRow->field[*i]);
    if (*i < row.cells.size())
        reset(row.cells[*i]->editField());
    row.selectFieldAt(*i);
    row.edited = true;
    return true;
}

QString rowHeightText(const PrintRow &row) {
    const qint64 h = row.templateRow->field.isEmpty() ? 0 : row.templateRow->field.first().height;
    return toIntStr(h == 0 ? 200 : h);
}

void setRowHeight(PrintRow &row, const QString &typed) {
    const qint64 h = strToInt(typed);
    const auto selected = row.selectedIndex();
    for (auto &f : row.templateRow->field)
        f.height = h;
    for (auto &c : row.cells)
        c->editField().height = h;
    row.selectFieldAt(selected);
    row.edited = true;
}

QString sysThumbName(qint64 id, const QString &languageCode) {
    return QStringLiteral("other/temp") + QString::number(id) +
           (languageCode.startsWith(QLatin1String("zh")) ? QString() : QStringLiteral("e"));
}

QString sysCaption(const QString &name, qint64 pageWidth, qint64 printType) {
    return name + QString::number(pageWidth) + QStringLiteral("mm") +
           tt(printType == 0 ? QStringLiteral("连续") : QStringLiteral("分页"));
}

} // namespace printdesign
