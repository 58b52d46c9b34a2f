// A spreadsheet the user picks for an import, read as the bill-line import reads it: the bounded
// reader with the import's limits, the sheet's gates, then every kept row's cells as the import
// takes them. (Goods and partner sheets go to the service whole; the client reads none of them.)
#include "fuzz_support.h"
#include "model/bill/bill_excel_import.h"
#include "model/sheet/excel_model.h"
#include "model/sheet/xlsx_reader.h"

#include <QFile>

ERP_FUZZ_INIT

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QString path = fuzz::scratchPath(QStringLiteral("input.xlsx"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    XlsxLimits limits;
    limits.keepRows = XlsxLimits::kImportKeepRows;
    XlsxResult read = XlsxReader::readNow(path, limits);
    if (const auto *sheet = std::get_if<XlsxSheet>(&read)) {
        for (qint64 r = 1; r <= sheet->rows.size(); ++r) {
            const BillExcelImport::Cells &row = sheet->rows[r - 1];
            if (BillExcelImport::isHeaderRow(row))
                continue;
            for (int c = BillSheetColumn::A; c <= BillSheetColumn::T; ++c) {
                (void)BillExcelImport::cellText(row, c);
                (void)BillExcelImport::cellNumber(row, c);
                (void)BillExcelImport::cellGiven(row, c);
            }
            (void)sheet->width(r);
        }
    }
    (void)ExcelModel::checkBillSheet(std::move(read));
    return 0;
}
