#pragma once
// The seam of the xlsx export: libxlsxwriter lives in the module "xlsx_writer"
// (model/xlsx_writer.cpp), loaded with the first export (see util/loaded_module.h).
#include "model/sheet/excel_model.h"

namespace XlsxWriter {
inline constexpr const char *kModule = "xlsx_writer";
inline constexpr const char *kWrite = "erpWriteXlsx";
// ExcelModel::writeXlsx's work: the rows into the workbook at `path`.
using Write = ExcelWriteOutcome (*)(const QString &path, const QList<ExcelModel::Row> &rows,
                                    const QHash<int, ExcelCellStyle> &rowStyle,
                                    const std::function<bool(qint64)> &keepGoing);
} // namespace XlsxWriter
