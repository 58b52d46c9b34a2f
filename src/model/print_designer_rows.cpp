// The designer's rows: one built row per template row, drawn with the fields' titles, and the
// example table of the table row being edited.
#include "model/print_model.h"

#include <algorithm>

namespace {
// A field shows its title, or its value when it has no title.
QString designText(const PrtTemplateDataRowField &f) { return f.title ? *f.title : f.value; }
} // namespace

void PrintModel::buildTemplateRowList() {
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
            if (c->field.type == QStringLiteral("field"))
                c->text = designText(c->field);
        _buildPrintRow(row->cells, row);
    }
    Q_EMIT changed();
}

void PrintModel::deletePrintRow(PrintRowPtr row) {
    templateRowList.removeOne(row);
    Q_EMIT changed();
}

QCoro::Task<void> PrintModel::buildExampleTable(PrintRowPtr row, bool refresh) {
    const std::string key = "example";
    const Json list = moduleData.is_object() && moduleData.contains(key) ? moduleData[key] : Json::array();
    tableRowList = co_await buildTableData(row, list, QString::fromStdString(key));
    if (refresh)
        Q_EMIT changed();
}
