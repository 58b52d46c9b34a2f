#pragma once
// One row of a template as built for printing or edited in the designer. The row's template
// row is the template's own row (shared, never copied) and its cells are shared with the
// model's lists. The selected field is kept in the template row's "selectField" as a copy of
// one of its fields; the row finds it by position and keeps the copy in step with every edit.
#include "model/print/print_cell.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

struct PrtFieldDataFieldList;

struct PrintFieldArgs {
    qint64 align = 0;
    std::optional<QByteArray> bytes;
    std::optional<QString> exValue;
    const PrtFieldDataFieldList *field = nullptr;
    std::optional<QString> fileKey;
    std::optional<qint64> flexValue;
    qint64 height = 0;
    std::optional<QString> style;
    std::optional<QString> value;
    qint64 width = 0;
};

class PrintRow {
public:
    // An empty row with a fresh "text" template row.
    PrintRow();
    explicit PrintRow(std::shared_ptr<PrtTemplateDataRow> templateRow);

    static std::shared_ptr<PrtTemplateDataRow> freshTemplateRow();

    int rowIndex = 0;
    bool levelDetailRow = false;
    bool levelHeadRow = false;
    bool horzHeadRow = false;
    bool startTableLine = false;
    bool endTableLine = false;
    int lineCount = 1;
    QList<PrintCellPtr> cells;
    // A table's rows: the cells of the table's first row, whose columns page subtotals and
    // filler rows take (whatever the border; never another table's).
    QList<PrintCellPtr> tableHeadCells;
    std::shared_ptr<PrtTemplateDataRow> templateRow;
    int rowHeight = 0;
    QString imageKey;
    QString oldImage;
    bool edited = false;
    std::optional<QByteArray> rowImageBytes;

    double getRowImageHeight(double width) const;

    void addField(const QString &type, const PrintFieldArgs &args = {});
    static qint64 getAvgFlexValue(const QList<PrintCellPtr> &cells);

    // Position of the selected field, none without one.
    std::optional<int> selectedIndex() const;
    void selectFieldAt(std::optional<int> index);

    bool setSelectField();
    void setSelectFieldHeightScale(double scale);
    void setSelectFieldWidthScale(double scale);
    void setSelectFieldWrap(qint64 wrap);
    void setSelectFiledWide(bool wider);
    void moveSelectField(bool toStart);
    void removeField(const PrtTemplateDataRowField &field);
    void removeFieldAt(int index);
    void setSelectFieldAlign(qint64 align);
    void toggleSelectFieldDoubleWidth();
    void toggleSelectFieldDoubleHeight();
    void toggleFirstRowHeight();
    void toggleSelectFiledPivot();
    void setSelectTotalFieldWrap(qint64 wrap, const PrintCell *cell);
    void setSelectTotalFieldAlign(qint64 align, const PrintCell *cell);
    void toggleRowTableShowRepeat();
    void setTableBorder(qint64 border);

    static constexpr qint64 kMaxFlexValue = 127;

private:
    // Applies the change to the selected field, its cell and the kept copy; false (after the
    // toast of setSelectField) without a selection.
    template <class F> bool editSelected(F change);
    TmpDataRowTotal *totalOfCell(const PrintCell *cell);
    void renumber();
};

using PrintRowPtr = std::shared_ptr<PrintRow>;
