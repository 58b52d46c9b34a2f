#pragma once
// One run of the bill-line import: the rows of an accepted sheet become goods lines of the
// open bill, one line per row, with one SKU and at most one batch. Rows that cannot be taken
// are collected with their reason. Every question to the user and the progress go through
// DialogHooks; every step that asks or calls the service is awaited before the next.
//
//     BillExcelImport run(bill, side);
//     co_await run.run(sheet, onLine);
//     run.summary();
#include "entity/bill/bill_import_entity.h"
#include "model/sheet/excel_model.h"
#include "model/sheet/xlsx_reader.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

class BM;
class CartGoods;
class GoodsSku;
class GoodsBatch;

// Columns of the bill-line sheet, 1-based.
namespace BillSheetColumn {
enum : int { A = 1, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T };
}

class BillExcelImport {
public:
    using Cells = QList<XlsxCell>;

    BillExcelImport(BM *bill, bool side);

    BM *bill = nullptr;
    ScreenWork::Ticket held; // the bill's work: its answers count while the bill is open
    bool side = false; // the bill's second grid: lines use the second warehouse
    QList<BillImportGoodsData> matched;
    QList<BillImportFailure> failures;
    qint64 counted = 0; // data rows seen, header rows not counted
    bool stopped = false; // an error ended the import before its last row

    // Both passes over the sheet: the match request, then every row in order. An error on
    // the way is shown as tips; the lines added so far stay.
    QCoro::Task<void> run(XlsxSheet sheet, ExcelModel::BillLineAdded onLine);
    // "导入完成，一共 … 行，导入 ┋…┋ 行，" and the failures or "全部成功！".
    QString summary() const;

    // The row steps. A step that rejects the row adds one failure and gives none (false).
    // The line is the bill's child but not in its list; the caller deletes a rejected one.
    CartGoods *addCartGoods(const QString &code, const QString &name, const Cells &row);
    QCoro::Task<GoodsSku *> addGoodsSku(QPointer<CartGoods> line, Cells row, qint64 rowNo);
    GoodsBatch *addSkuBatch(CartGoods *line, GoodsSku *sku, const Cells &row, qint64 rowNo);
    bool addSnList(CartGoods *line, GoodsSku *sku, const Cells &row, qint64 rowNo);
    QCoro::Task<void> addWarehouse(QPointer<CartGoods> line, Cells row, qint64 rowNo);

    static QString cellText(const Cells &row, int column);
    // A header row again: A and B hold the template's titles.
    static bool isHeaderRow(const Cells &row);
    // A numeric cell's own value; a text cell read with the firm's number format; none when
    // the text is no number (an empty text is 0).
    static std::optional<double> cellNumber(const Cells &row, int column);
    // The cell holds a text, or a formula without its value.
    static bool cellGiven(const Cells &row, int column);

private:
    QCoro::Task<void> importRow(Cells row, qint64 rowNo, ExcelModel::BillLineAdded onLine);
    void reject(const QString &title, const Cells &row);
};
