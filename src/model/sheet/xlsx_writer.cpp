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

// One workbook being written: where the next row goes and the formats made so far.
struct XlsxBook {
    lxw_workbook *wb = nullptr;
    lxw_worksheet *sheet = nullptr;
    QHash<int, lxw_format *> formats;
    lxw_row_t target = 0; // the next spreadsheet row
    qint64 next = 0;      // the place of the next row handed over (empty ones included)
    bool closed = false;
};

ExcelWriteOutcome closeBook(XlsxBook *book) {
    if (book->closed)
        return {ExcelWriteResult::failed, QStringLiteral("xlsx")};
    book->closed = true;
    if (const lxw_error e = workbook_close(book->wb); e != LXW_NO_ERROR)
        return {ExcelWriteResult::failed, QString::fromUtf8(lxw_strerror(e))};
    return {ExcelWriteResult::written, {}};
}

} // namespace

extern "C" Q_DECL_EXPORT void *erpXlsxOpen(const QString &path, ExcelWriteOutcome &error) {
    // Rows go out one after the other, so the writer keeps one row in memory, not the sheet.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!wb) {
        error = {ExcelWriteResult::failed, QStringLiteral("xlsx")};
        return nullptr;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(wb, nullptr);
    if (!sheet)
        sheet = workbook_add_worksheet(wb, "tmp");
    if (!sheet) {
        workbook_close(wb);
        error = {ExcelWriteResult::failed, QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED))};
        return nullptr;
    }
    auto *book = new XlsxBook;
    book->wb = wb;
    book->sheet = sheet;
    return book;
}

extern "C" Q_DECL_EXPORT ExcelWriteOutcome erpXlsxAppend(void *handle, const QList<ExcelModel::Row> &rows,
                                                        const QHash<int, ExcelCellStyle> &rowStyle,
                                                        const std::function<bool(qint64)> &keepGoing) {
    auto *book = static_cast<XlsxBook *>(handle);
    if (book->closed)
        return {ExcelWriteResult::failed, QStringLiteral("xlsx")};
    const auto fail = [book](lxw_error e) {
        closeBook(book);
        return ExcelWriteOutcome{ExcelWriteResult::failed, QString::fromUtf8(lxw_strerror(e))};
    };
    for (int i = 0; i < rows.size(); ++i) {
        const qint64 k = book->next + i;
        if (keepGoing && (k % 256) == 0 && !keepGoing(k)) {
            closeBook(book);
            return {ExcelWriteResult::cancelled, {}};
        }
        const ExcelModel::Row &row = rows[i];
        if (row.isEmpty())
            continue;
        lxw_format *format = nullptr;
        if (auto it = rowStyle.constFind(int(k)); it != rowStyle.constEnd()) {
            format = book->formats.value(int(k));
            if (!format)
                book->formats.insert(int(k), format = makeFormat(book->wb, *it));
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
                    e = worksheet_write_number(book->sheet, book->target, col, d, format);
                    written = true;
                }
            }
            if (!written) {
                const QByteArray text = v.toString().left(kMaxCellText).toUtf8();
                e = worksheet_write_string(book->sheet, book->target, col, text.constData(), format);
            }
            if (e != LXW_NO_ERROR)
                return fail(e);
        }
        ++book->target;
    }
    book->next += rows.size();
    return {ExcelWriteResult::written, {}};
}

extern "C" Q_DECL_EXPORT ExcelWriteOutcome erpXlsxClose(void *handle, bool keep) {
    auto *book = static_cast<XlsxBook *>(handle);
    ExcelWriteOutcome out{ExcelWriteResult::cancelled, {}};
    if (keep)
        out = closeBook(book);
    else if (!book->closed)
        closeBook(book);
    delete book;
    return out;
}

extern "C" Q_DECL_EXPORT ExcelWriteOutcome erpWriteXlsx(const QString &path, const QList<ExcelModel::Row> &rows,
                                                       const QHash<int, ExcelCellStyle> &rowStyle,
                                                       const std::function<bool(qint64)> &keepGoing) {
    ExcelWriteOutcome out;
    void *book = erpXlsxOpen(path, out);
    if (!book)
        return out;
    out = erpXlsxAppend(book, rows, rowStyle, keepGoing);
    if (out.result != ExcelWriteResult::written) {
        erpXlsxClose(book, false);
        return out;
    }
    if (keepGoing && !keepGoing(rows.size())) {
        erpXlsxClose(book, false);
        return {ExcelWriteResult::cancelled, {}};
    }
    return erpXlsxClose(book, true);
}
