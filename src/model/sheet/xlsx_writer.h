#pragma once
// The seam of the xlsx export: libxlsxwriter lives in the module "xlsx_writer"
// (model/xlsx_writer.cpp), loaded with the first export (see util/loaded_module.h).
#include "model/sheet/excel_model.h"

namespace XlsxWriter {
inline constexpr const char *kModule = "xlsx_writer";
inline constexpr const char *kWrite = "erpWriteXlsx";
inline constexpr const char *kOpen = "erpXlsxOpen";
inline constexpr const char *kAppend = "erpXlsxAppend";
inline constexpr const char *kClose = "erpXlsxClose";
// ExcelModel::writeXlsx's work: the rows into the workbook at `path`.
using Write = ExcelWriteOutcome (*)(const QString &path, const QList<ExcelModel::Row> &rows,
                                    const QHash<int, ExcelCellStyle> &rowStyle,
                                    const std::function<bool(qint64)> &keepGoing);
// The same work a block of rows at a time, so the caller never holds the whole sheet: open
// gives a book (none, with the reason in `error`, when the file cannot be made); append writes
// the next rows (their style keyed by the row's place in the whole sheet, keepGoing asked with
// the rows written so far) and closes the book itself when it fails or is stopped; close ends
// it: `keep` false only frees it. Each call on one thread at a time.
using Open = void *(*)(const QString &path, ExcelWriteOutcome &error);
using Append = ExcelWriteOutcome (*)(void *book, const QList<ExcelModel::Row> &rows,
                                     const QHash<int, ExcelCellStyle> &rowStyle,
                                     const std::function<bool(qint64)> &keepGoing);
using Close = ExcelWriteOutcome (*)(void *book, bool keep);
} // namespace XlsxWriter
