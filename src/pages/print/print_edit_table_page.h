#pragma once
// The table row editor: a live example table of one table row, the column tools, the three
// table styles and the printable fields as chips (a tap adds or removes a column). The totals
// row's placeholders open the totals picker. It edits the row in place; the width factor of
// narrow characters is 1.0 while it is open and restored however it closes.
#include "entity/other/prt_field_entity.h"
#include "model/print/print_row.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

class ExIconButton;
class QVBoxLayout;
namespace printui {
class FieldChip;
}

// The table's current columns: the main columns, then the SKU columns.
class SelectFieldListProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    QList<PrtTemplateDataRowField> list;
    void setFieldList(const QList<PrtTemplateDataRowField> &skuColumns, const QList<PrtTemplateDataRowField> &mainColumns,
                      bool refresh = false);
Q_SIGNALS:
    void changed();
};

class PrintEditTablePage : public QWidget {
    Q_OBJECT
public:
    PrintEditTablePage(QList<PrtFieldData> groups, PrintRowPtr row, qint64 rowOrder, QWidget *parent = nullptr);
    ~PrintEditTablePage() override;

    const PrintRowPtr &row() const { return m_row; }
    SelectFieldListProvider *columns() const { return m_columns; }
    const PrintCellPtr &selectedCell() const { return m_selectedCell; }
    double keptCharScale() const { return m_keptScale; }
    const QList<PrtFieldData> &groups() const { return m_groups; }
    // What is shown now.
    QList<ExIconButton *> tools() const;
    ExIconButton *tool(const QString &tooltip) const;
    QList<printui::FieldChip *> chips() const;
    QWidget *exampleTable() const { return m_table; }

    // A template field stands for a printable field: same id and extra key.
    static bool matches(const PrtTemplateDataRowField &column, const PrtFieldDataFieldList &field);

    // The user's actions.
    void tapCell(const PrintCellPtr &cell);
    void setTableStyle(qint64 style);
    QCoro::Task<void> tapChip(PrtFieldDataFieldList field);
    QCoro::Task<void> deleteColumn();
    QCoro::Task<void> toggleTotals();
    QCoro::Task<void> renameColumn();
    QCoro::Task<void> updateTableTitleName(PrtFieldDataFieldList field);
    void toggleCapital();
    void setAlign(qint64 align);
    void setTextWrap(qint64 wrap);
    QCoro::Task<void> totalTextTap(PrtTemplateDataRowField placeholder);
    QCoro::Task<void> save();
    // Rebuilds the example table (notifying when asked) and the column list after it.
    QCoro::Task<void> rebuildTable(bool notify, bool refreshColumns);
    void rebuild();

private:
    QWidget *buildStyles();
    QWidget *buildTable();
    QWidget *buildTools();
    QWidget *buildChips();
    const PrtTemplateDataRowField *selectedColumn() const;
    QString selectedCols() const;
    // A value for the selected column: its total cell's when a total is selected.
    void setColumnValue(qint64 value, void (PrintRow::*ofTotal)(qint64, const PrintCell *),
                        void (PrintRow::*ofField)(qint64));

    QList<PrtFieldData> m_groups;
    PrintRowPtr m_row;
    bool m_isNew;
    double m_keptScale;
    SelectFieldListProvider *m_columns;
    PrintCellPtr m_selectedCell;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_table;

public:
    // The work it starts: its continuations end with it.
    ScreenWork &work() { return m_work; }

private:
    ScreenWork m_work;
};
