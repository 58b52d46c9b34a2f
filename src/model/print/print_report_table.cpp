#include "model/print/print_report_table.h"

#include "util/language.h"
#include "util/pub_function.h"

namespace {
const QString kPrintTableMask = QStringLiteral("***");

PrintTableCellAlign printTableCellAlign(PrintTableTextAlign a) {
    switch (a) {
    case PrintTableTextAlign::center:
        return PrintTableCellAlign::center;
    case PrintTableTextAlign::right:
    case PrintTableTextAlign::end:
        return PrintTableCellAlign::right;
    default:
        return PrintTableCellAlign::left;
    }
}

QString printTableText(const PrintTableColumn &c, const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return QString();
    // A masked value stays masked whatever the column's type.
    if (value.typeId() == QMetaType::QString && value.toString() == kPrintTableMask)
        return kPrintTableMask;
    return c.formatValue ? c.formatValue(value) : value.toString();
}
} // namespace

PrintTableModel buildPrintTable(const QList<PrintTableColumn> &columns, const QList<PrintTableGroup> &groups,
                                const QList<PrintTableSourceRow> &rows, bool sumFooter) {
    PrintTableModel m;
    for (const PrintTableColumn &c : columns)
        if (c.print && !c.hide && !c.image)
            m.columns << c;
    for (const PrintTableColumn &c : std::as_const(m.columns)) {
        QString header = c.title;
        for (const PrintTableGroup &g : groups)
            if (g.fields.contains(c.field)) {
                header = g.title + c.title;
                break;
            }
        m.headers << header;
        m.widths << c.width;
    }
    for (const PrintTableSourceRow &row : rows) {
        QStringList line;
        for (int i = 0; i < m.columns.size(); ++i) {
            const PrintTableColumn &c = m.columns[i];
            const auto it = row.constFind(c.field);
            line << (it == row.constEnd() ? QString() : printTableText(c, *it));
            m.aligns.insert(i, printTableCellAlign(c.textAlign));
        }
        m.rows << line;
    }
    if (sumFooter) {
        QStringList total;
        for (const PrintTableColumn &c : std::as_const(m.columns)) {
            if (c.masked && c.showTotal)
                total << kPrintTableMask;
            else if (c.formatTotal)
                total << (c.showTotal && c.total != 0 ? c.formatTotal(c.total) : QString());
            else
                total << numToStr(roundTo(c.total, 2), {.emptyZero = true});
        }
        if (!total.isEmpty())
            total[0] = tt(QStringLiteral("合计"));
        m.rows << total;
        m.hasTotalRow = true;
    }
    return m;
}
