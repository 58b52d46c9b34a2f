#pragma once
// What the goods table's builder, its grouped styles and its totals share: readers of the
// key map, the column kinds, and the state of one table build.
#include "model/print/print_model.h"
#include "util/num_util.h"

#include <memory>
#include <vector>

namespace printtable {
using Json = nlohmann::ordered_json;

// What the key map holds for an amount the user may not see.
inline const char *const kMask = "**";

inline const Json &nullJson() {
    static const Json null;
    return null;
}

// The entry of a map; null for a missing key or for something that is no map.
inline const Json &entry(const Json &map, const QString &key) {
    if (!map.is_object())
        return nullJson();
    const auto it = map.find(key.toStdString());
    return it == map.end() ? nullJson() : *it;
}

inline std::string s(const QString &text) { return text.toStdString(); }

// The value as printed without a format kind.
inline QString rawText(const Json &v) { return PrintModel::formatPrint(v, QString()); }

inline bool isMasked(const Json &v) { return v.is_string() && v.get_ref<const std::string &>() == kMask; }

// A SKU id or count; anything absent or not a whole number counts as 0.
inline qint64 intOf(const Json &v) {
    if (v.is_number_integer())
        return v.get<qint64>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (d == double(qint64(d)))
            return qint64(d);
    }
    return 0;
}

inline const QString kHorz = QStringLiteral("横排展示");
inline const QString kPackage = QStringLiteral("组合展示");
inline const QString kLevel1 = QStringLiteral("一级明细");
inline const QString kLevel2 = QStringLiteral("二级明细");
inline const QString kRowNo = QStringLiteral("row_no");
inline const QString kPhoto = QStringLiteral("photo");
inline const QStringList kAccumulated = {QStringLiteral("qty"),   QStringLiteral("total"), QStringLiteral("cart_total"),
                                         QStringLiteral("round"), QStringLiteral("price"), QStringLiteral("discount")};

using Field = PrtTemplateDataRowField;

inline QString styleOf(const Field &f) { return f.style.value_or(QString()); }
inline QString subOf(const Field &f) { return f.subEntity.value_or(QString()); }

inline PrintCellPtr cellOf(const QString &text, const Field &f) { return std::make_shared<PrintCell>(text, f); }
inline PrintCellPtr cellOf(const QString &text, std::shared_ptr<const Field> f) {
    return std::make_shared<PrintCell>(text, std::move(f));
}

inline QString valueText(const Json &map, const Field &c) {
    const Json &v = entry(map, c.key);
    // A custom figure is kept in the "." form and printed in the firm's notation.
    if (v.is_string() && c.key.startsWith(QLatin1String("custom")))
        return TypedNumber::shownPlain(QString::fromStdString(v.get<std::string>()));
    return PrintModel::formatPrint(v, c.formatType);
}

inline bool hasValue(const Json &map, const QString &key) {
    const Json &v = entry(map, key);
    return !v.is_null() && !rawText(v).isEmpty();
}

// A goods line's SKU list or batch list that is present and holds something.
inline bool nonEmptyEntry(const Json &map, const QString &key) {
    if (key.isEmpty())
        return false;
    const Json &v = entry(map, key);
    if (v.is_null())
        return false;
    if (v.is_array() || v.is_object())
        return !v.empty();
    return !rawText(v).isEmpty();
}

// A row of one cell over the whole table width. It is no data row: totals keep taking their
// columns from the last row of the table's own columns.
inline PrintRowPtr appendWholeLine(PrintModel &m, const PrintCellPtr &cell, const PrintRow &row,
                                   const PrintTableRowArgs &args = {}) {
    const QList<PrintCellPtr> kept = m.fieldRowCells;
    auto built = m.addTableRow({cell}, row, args);
    m.tableRowList << built;
    m.fieldRowCells = kept;
    return built;
}
inline PrintRowPtr appendWholeLine(PrintModel &m, const QString &text, const Field &column, const PrintRow &row,
                                   const PrintTableRowArgs &args = {}) {
    return appendWholeLine(m, cellOf(text, column), row, args);
}
} // namespace printtable

struct PrintModel::TableBuild {
    PrintRowPtr row;
    TableStyle style = TableStyle::TOTAL;
    qint64 showRepeat = 0;
    QString P, V, K;
    int n = 1;
    int N = 0;
    PrintGroupStore G;
    QList<int> fieldPos; // each column of tableFieldList at its place in the template row
    // One copy of each column's field for all its cells: a long bill has thousands of cells of
    // a few columns, and a copy each made the build's memory grow faster than its rows. A
    // column whose field changes (its value in the detail style) is copied again.
    std::vector<std::shared_ptr<const printtable::Field>> columns;

    const std::shared_ptr<const printtable::Field> &column(const PrintModel &m, int j) {
        if (columns.size() != size_t(m.tableFieldList.size()))
            columns.assign(size_t(m.tableFieldList.size()), nullptr);
        auto &f = columns[size_t(j)];
        if (!f)
            f = PrintCell::share(m.tableFieldList[j]);
        return f;
    }
    // The column's value, in the build's columns and in the template row's field.
    void setColumnValue(PrintModel &m, int j, const QString &text) {
        if (m.tableFieldList[j].value != text) {
            m.tableFieldList[j].value = text;
            if (size_t(j) < columns.size())
                columns[size_t(j)].reset();
        }
        row->templateRow->field[fieldPos[j]].value = text;
    }
    PrintCellPtr cell(const PrintModel &m, const QString &text, int j) {
        return printtable::cellOf(text, column(m, j));
    }
};
