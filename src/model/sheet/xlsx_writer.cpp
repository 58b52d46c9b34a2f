// The spreadsheet writer's module: libxlsxwriter (and the libcrypto it pulls in) is loaded with
// the first export, not at each start (see model/xlsx_writer.h).
#include "model/sheet/xlsx_writer.h"

#include <QFile>
#include <cmath>
#include <xlsxwriter.h>

namespace {

// Excel keeps at most this many characters in a cell; longer texts are cut rather than lost.
constexpr int kMaxCellText = 32767;

bool isNumber(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool holdsValue(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return false;
    if (isNumber(v))
        return true;
    return !v.toString().isEmpty();
}

lxw_format *makeFormat(lxw_workbook *wb, const ExcelCellStyle &style) {
    lxw_format *f = workbook_add_format(wb);
    if (style.bold)
        format_set_bold(f);
    if (style.fontSize)
        format_set_font_size(f, *style.fontSize);
    if (style.fontColor) {
        bool ok = false;
        const uint argb = style.fontColor->toUInt(&ok, 16);
        if (ok)
            format_set_font_color(f, lxw_color_t(argb & 0xFFFFFFu));
    }
    return f;
}

} // namespace

extern "C" Q_DECL_EXPORT ExcelWriteOutcome erpWriteXlsx(const QString &path, const QList<ExcelModel::Row> &rows,
                                                       const QHash<int, ExcelCellStyle> &rowStyle,
                                                       const std::function<bool(qint64)> &keepGoing) {
    // Rows go out one after the other, so the writer keeps one row in memory, not the sheet.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!wb)
        return {ExcelWriteResult::failed, QStringLiteral("xlsx")};
    lxw_worksheet *sheet = workbook_add_worksheet(wb, nullptr);
    if (!sheet)
        sheet = workbook_add_worksheet(wb, "tmp");
    const auto fail = [wb](lxw_error e) {
        workbook_close(wb);
        return ExcelWriteOutcome{ExcelWriteResult::failed, QString::fromUtf8(lxw_strerror(e))};
    };
    if (!sheet)
        return fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    QHash<int, lxw_format *> formats;
    lxw_row_t target = 0;
    for (int k = 0; k < rows.size(); ++k) {
        if (keepGoing && (k % 256) == 0 && !keepGoing(k)) {
            workbook_close(wb);
            return {ExcelWriteResult::cancelled, {}};
        }
        const ExcelModel::Row &row = rows[k];
        if (row.isEmpty())
            continue;
        lxw_format *format = nullptr;
        if (auto it = rowStyle.constFind(k); it != rowStyle.constEnd()) {
            format = formats.value(k);
            if (!format)
                formats.insert(k, format = makeFormat(wb, *it));
        }
        for (int j = 0; j < row.size(); ++j) {
            const QVariant &v = row[j];
            if (!holdsValue(v))
                continue;
            const auto col = lxw_col_t(j);
            lxw_error e = LXW_NO_ERROR;
            bool written = false;
            if (isNumber(v)) {
                const double d = v.toDouble();
                if (std::isfinite(d)) {
                    e = worksheet_write_number(sheet, target, col, d, format);
                    written = true;
                }
            }
            if (!written) {
                const QByteArray text = v.toString().left(kMaxCellText).toUtf8();
                e = worksheet_write_string(sheet, target, col, text.constData(), format);
            }
            if (e != LXW_NO_ERROR)
                return fail(e);
        }
        ++target;
    }
    if (keepGoing && !keepGoing(rows.size())) {
        workbook_close(wb);
        return {ExcelWriteResult::cancelled, {}};
    }
    if (const lxw_error e = workbook_close(wb); e != LXW_NO_ERROR)
        return {ExcelWriteResult::failed, QString::fromUtf8(lxw_strerror(e))};
    return {ExcelWriteResult::written, {}};
}
