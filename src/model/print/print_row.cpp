#include "model/print/print_table_util.h"
#include "model/print/print_row.h"

#include "entity/other/prt_field_entity.h"
#include "util/language.h"
#include "util/toast.h"

#include <QStringList>

namespace {
using printtable::kHorz;
using printtable::kLevel2;

Json fieldJson(const PrtTemplateDataRowField &f) { return PrtTemplateDataRowFieldToJson(f).value_or(Json()); }

QString joinCols(const QList<int> &cols) {
    QStringList parts;
    for (int c : cols)
        parts << QString::number(c);
    return parts.join(u',');
}
} // namespace

PrintRow::PrintRow() : templateRow(freshTemplateRow()) {}

PrintRow::PrintRow(std::shared_ptr<PrtTemplateDataRow> row) : templateRow(row ? std::move(row) : freshTemplateRow()) {}

std::shared_ptr<PrtTemplateDataRow> PrintRow::freshTemplateRow() {
    auto row = std::make_shared<PrtTemplateDataRow>();
    row->rowType = QStringLiteral("text");
    row->rowTableStyle = 1;
    row->firstRowHeight = 0;
    row->rowTableHideTitle = false;
    row->rowTableBorder = 0;
    row->rowTableShowRepeat = 0;
    return row;
}

double PrintRow::getRowImageHeight(double width) const {
    if (cells.isEmpty())
        return 200;
    const PrtTemplateDataRowField &f = cells.first()->field();
    const double w = f.width == 0 ? 800.0 : double(f.width);
    // Margins wider than the paper, or a negative size in the template, leave no width: the
    // row keeps its two points, never a negative height that would pull the page's rows up.
    return qMax(0.0, width * double(f.height) / w) + 2;
}

qint64 PrintRow::getAvgFlexValue(const QList<PrintCellPtr> &list) {
    if (list.isEmpty())
        return 1;
    qint64 sum = 0;
    for (const auto &c : list)
        sum += c->field().flexValue;
    const qint64 mean = sum / list.size();
    return mean < 1 ? 1 : mean;
}

std::optional<int> PrintRow::selectedIndex() const {
    if (!templateRow->selectField)
        return std::nullopt;
    const Json wanted = fieldJson(*templateRow->selectField);
    for (int i = 0; i < templateRow->field.size(); ++i)
        if (fieldJson(templateRow->field[i]) == wanted)
            return i;
    return std::nullopt;
}

void PrintRow::selectFieldAt(std::optional<int> index) {
    if (index && *index >= 0 && *index < templateRow->field.size())
        templateRow->selectField = templateRow->field[*index];
    else
        templateRow->selectField.reset();
}

void PrintRow::renumber() {
    for (int i = 0; i < templateRow->field.size(); ++i) {
        templateRow->field[i].colOrder = i;
        if (i < cells.size())
            cells[i]->editField().colOrder = i;
    }
}

void PrintRow::addField(const QString &type, const PrintFieldArgs &args) {
    PrtTemplateDataRowField f;
    if (args.field) {
        f.fieldId = args.field->id;
        f.entity = args.field->entity.value_or(QString());
        f.subEntity = args.field->subEntity.value_or(QString());
        f.key = args.field->key;
        f.pivotKey = args.field->pivotKey;
        f.exKey = args.field->exKey;
        f.title = args.field->title.value_or(QString());
    }
    f.style = args.style ? args.style : (args.field ? args.field->style : std::nullopt);
    f.type = type;
    f.align = args.align;
    f.height = args.height;
    f.width = args.width;
    f.value = args.value.value_or(QString());
    f.exValue = args.exValue.value_or(QString());
    f.weight = 0;
    f.flexValue = args.flexValue ? *args.flexValue : getAvgFlexValue(cells);

    auto cell = std::make_shared<PrintCell>(args.value.value_or(QString()), f);
    cell->imageBytes = args.bytes;
    cell->fileKey = args.fileKey.value_or(QString());

    const auto selected = selectedIndex();
    const int at = selected ? *selected + 1 : int(templateRow->field.size());
    templateRow->field.insert(at, f);
    cells.insert(qMin<qsizetype>(at, cells.size()), cell);
    renumber();
    selectFieldAt(at);
    edited = true;
}

bool PrintRow::setSelectField() {
    if (selectedIndex())
        return true;
    if (templateRow->field.size() == 1) {
        selectFieldAt(0);
        return true;
    }
    Toast::show(tt(QStringLiteral("请在上面先点选择列")), 4000, ToastPosition::TopCenter);
    return false;
}

template <class F> bool PrintRow::editSelected(F change) {
    if (!setSelectField())
        return false;
    const int i = *selectedIndex();
    change(templateRow->field[i]);
    if (i < cells.size())
        change(cells[i]->editField());
    selectFieldAt(i);
    return true;
}

void PrintRow::setSelectFieldHeightScale(double scale) {
    if (editSelected([scale](PrtTemplateDataRowField &f) { f.heightScale = scale; }))
        edited = true;
}

void PrintRow::setSelectFieldWidthScale(double scale) {
    if (editSelected([scale](PrtTemplateDataRowField &f) { f.widthScale = scale; }))
        edited = true;
}

void PrintRow::setSelectFieldWrap(qint64 wrap) {
    editSelected([wrap](PrtTemplateDataRowField &f) { f.wrap = wrap; });
}

void PrintRow::setSelectFiledWide(bool wider) {
    if (!setSelectField())
        return;
    const qint64 flex = templateRow->field[*selectedIndex()].flexValue;
    if (wider && flex + 1 > kMaxFlexValue) {
        Toast::show(tt(QStringLiteral("本列已经超过最大宽度比，请通过减少其他列的宽度来调节")), 8000);
        return;
    }
    const qint64 next = wider ? flex + 1 : qMax<qint64>(1, flex - 1);
    editSelected([next](PrtTemplateDataRowField &f) { f.flexValue = next; });
    edited = true;
}

void PrintRow::moveSelectField(bool toStart) {
    if (!setSelectField())
        return;
    const int i = *selectedIndex();
    const int j = toStart ? i - 1 : i + 1;
    if (j >= 0 && j < templateRow->field.size()) {
        auto &fields = templateRow->field;
        std::swap(fields[i].colOrder, fields[j].colOrder);
        fields.swapItemsAt(i, j);
        if (i < cells.size() && j < cells.size()) {
            std::swap(cells[i]->editField().colOrder, cells[j]->editField().colOrder);
            cells.swapItemsAt(i, j);
        }
        selectFieldAt(j);
    }
    edited = true;
}

void PrintRow::removeField(const PrtTemplateDataRowField &field) {
    const Json wanted = fieldJson(field);
    for (int i = 0; i < templateRow->field.size(); ++i)
        if (fieldJson(templateRow->field[i]) == wanted) {
            removeFieldAt(i);
            return;
        }
}

void PrintRow::removeFieldAt(int index) {
    auto &fields = templateRow->field;
    if (index < 0 || index >= fields.size())
        return;
    const auto selected = selectedIndex();
    fields.removeAt(index);
    if (index < cells.size())
        cells.removeAt(index);
    if (selected && *selected == index)
        selectFieldAt(fields.isEmpty() ? std::nullopt : std::optional<int>(int(fields.size()) - 1));
    else
        selectFieldAt(selected && *selected > index ? *selected - 1 : selected);
    if (templateRow->total) {
        // A total stays under its own columns: indexes right of the removed one move down.
        QList<TmpDataRowTotal> kept;
        for (TmpDataRowTotal t : *templateRow->total) {
            QList<int> cols;
            for (const QString &part : t.cols.split(u',', Qt::SkipEmptyParts)) {
                bool ok = false;
                const int c = part.trimmed().toInt(&ok);
                if (!ok || c == index)
                    continue;
                const int moved = c > index ? c - 1 : c;
                if (moved >= 0 && moved < fields.size())
                    cols << moved;
            }
            if (cols.isEmpty())
                continue;
            t.cols = joinCols(cols);
            kept << t;
        }
        templateRow->total = kept;
    }
    edited = true;
}

void PrintRow::setSelectFieldAlign(qint64 align) {
    if (editSelected([align](PrtTemplateDataRowField &f) { f.align = align; }))
        edited = true;
}

void PrintRow::toggleSelectFieldDoubleWidth() {
    editSelected([](PrtTemplateDataRowField &f) { f.width = f.width > 0 ? f.width - 1 : f.width + 1; });
}

void PrintRow::toggleSelectFieldDoubleHeight() {
    bool doubled = false;
    if (editSelected([&doubled](PrtTemplateDataRowField &f) {
            doubled = f.height <= 0;
            f.height = doubled ? f.height + 1 : f.height - 1;
        }))
        rowHeight = doubled ? 1 : 0;
}

void PrintRow::toggleFirstRowHeight() { templateRow->firstRowHeight = templateRow->firstRowHeight == 0 ? 1 : 0; }

void PrintRow::toggleSelectFiledPivot() {
    const auto selected = selectedIndex();
    for (int i = 0; i < templateRow->field.size(); ++i) {
        if (selected && *selected == i)
            continue;
        if (templateRow->field[i].style == kHorz) {
            templateRow->field[i].style = kLevel2;
            if (i < cells.size())
                cells[i]->editField().style = kLevel2;
        }
    }
    if (!selected) {
        selectFieldAt(std::nullopt);
        return;
    }
    const QString next = templateRow->field[*selected].style == kHorz ? kLevel2 : kHorz;
    templateRow->field[*selected].style = next;
    if (*selected < cells.size())
        cells[*selected]->editField().style = next;
    selectFieldAt(selected);
}

TmpDataRowTotal *PrintRow::totalOfCell(const PrintCell *cell) {
    if (!cell || !templateRow->total)
        return nullptr;
    const QString cols = joinCols(cell->tCols);
    for (TmpDataRowTotal &t : *templateRow->total)
        if (t.cols == cols)
            return &t;
    return nullptr;
}

void PrintRow::setSelectTotalFieldWrap(qint64 wrap, const PrintCell *cell) {
    if (auto *t = totalOfCell(cell))
        t->wrap = wrap;
}

void PrintRow::setSelectTotalFieldAlign(qint64 align, const PrintCell *cell) {
    if (auto *t = totalOfCell(cell))
        t->align = align;
}

void PrintRow::toggleRowTableShowRepeat() { templateRow->rowTableShowRepeat = templateRow->rowTableShowRepeat == 0 ? 1 : 0; }

void PrintRow::setTableBorder(qint64 border) { templateRow->rowTableBorder = border; }
