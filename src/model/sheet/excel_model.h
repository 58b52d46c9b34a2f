#pragma once
// Spreadsheet files: the one place that writes an xlsx workbook. A grid, a statement or a
// report hands over its rows; the workbook is offered to the user through the save dialog.
//
//     co_await ExcelModel::exportExcelFile(QStringLiteral("grid_") + uuid, rows);
#include "entity/bill/bill_type.h"
#include "model/sheet/xlsx_reader.h"
#include "util/dialog_hooks.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

// What a long write reports and how it is stopped: onProgress (on the caller's thread) gets the
// rows written and the rows in all now and then; setting `cancelled` (when given) stops the
// write; onFinished is told when the write has ended, before its outcome is shown, and no
// figure comes after it.
// A default-made control owns nothing (g++ 12 destroys a coroutine's default arguments twice).
struct ExcelWriteControl {
    std::function<void(qint64 done, qint64 total)> onProgress;
    std::function<void()> onFinished;
    std::shared_ptr<std::atomic_bool> cancelled;
    static ExcelWriteControl stoppable() {
        ExcelWriteControl c;
        c.cancelled = std::make_shared<std::atomic_bool>(false);
        return c;
    }
};

enum class ExcelWriteResult { written, failed, cancelled };

// Rows handed to the writer a block at a time, on the caller's thread, as the writer asks for
// them, so a big sheet is never held whole: next(most) gives up to `most` rows, an empty block
// once all are given, and none when the rows are no longer there (the write ends as cancelled).
// `total` is the rows in all, for the progress figures.
struct ExcelRowFeed {
    qint64 total = 0;
    std::function<std::optional<QList<QVariantList>>(qsizetype most)> next;
};
struct ExcelWriteOutcome {
    ExcelWriteResult result = ExcelWriteResult::failed;
    QString error; // what failed
};

// The look of the cells of one spreadsheet row.
struct ExcelCellStyle {
    bool bold = false;
    std::optional<double> fontSize;
    std::optional<QString> fontColor; // ARGB hex, "FF1094E2"
};

// How the service answered an import upload: the rows it could not take (code), its message
// and, when rows failed, the workbook listing them (base64).
struct ExcelImportAnswer {
    qint64 code = 0;
    QString message;
    QString data;
};

class BM;
class CartGoods;
class GoodsSku;
class GoodsBatch;
struct PickedFile;

// A row the bill-line import could not take: why (translated), and its cells from A to T as
// the sheet held them, numbers as numbers, which the error list writes back.
struct BillImportFailure {
    QString title;
    QList<XlsxCell> row;
};

// What the upload button of the bill-line import decided: a sheet to import (the dialog
// closes with true), or a message shown and whether the dialog closes (with false).
struct BillSheetUpload {
    std::optional<XlsxSheet> sheet;
    bool closeDialog = false;
    QString tips; // shown to the user
};

class ExcelModel {
public:
    // One spreadsheet row: texts, integers, reals; an invalid QVariant leaves its cell empty.
    using Row = QVariantList;

    static constexpr const char *kXlsxMime = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

    // Asks for the file in the save dialog (name + ".xlsx") first, then writes the rows into
    // one sheet off the UI thread (writeXlsxFile). A cancelled dialog writes nothing; a
    // failed or cancelled write says so in a toast and leaves no file under the user's name.
    static QCoro::Task<ExcelWriteResult> exportExcelFile(QString name, QList<Row> rows,
                                                         QHash<int, ExcelCellStyle> rowStyle = {},
                                                         ExcelWriteControl control = {});
    // The two halves of exportExcelFile, for a caller that builds its rows only once the file
    // is known: the save dialog (none when cancelled or unavailable), then the write with its
    // toasts and the outcome shown.
    static QCoro::Task<std::optional<QString>> askSavePath(QString name);
    static QCoro::Task<ExcelWriteResult> writeChosenFile(QString path, QList<Row> rows,
                                                         QHash<int, ExcelCellStyle> rowStyle = {},
                                                         ExcelWriteControl control = {});
    static QCoro::Task<ExcelWriteResult> writeChosenFile(QString path, ExcelRowFeed feed,
                                                         QHash<int, ExcelCellStyle> rowStyle = {},
                                                         ExcelWriteControl control = {});
    // Writes the workbook on a worker thread in the writer's constant-memory mode, into a
    // temporary file beside `path` that takes the name only once complete: a failed or
    // cancelled write leaves the earlier file (or none) as it was.
    static QCoro::Task<ExcelWriteOutcome> writeXlsxFile(QString path, QList<Row> rows,
                                                        QHash<int, ExcelCellStyle> rowStyle = {},
                                                        ExcelWriteControl control = {});
    // The same from a feed: each block is written on the worker while the next waits to be
    // asked for; the bytes are those of the rows written at once.
    static QCoro::Task<ExcelWriteOutcome> writeXlsxFile(QString path, ExcelRowFeed feed,
                                                        QHash<int, ExcelCellStyle> rowStyle = {},
                                                        ExcelWriteControl control = {});
    // The rows the feed asks for in one block.
    static constexpr qsizetype kFeedBlockRows = 2048;
    // A feed of rows already built.
    static ExcelRowFeed feedOf(QList<Row> rows);
    // The same work on the calling thread, straight into `path` (the caller owns the file);
    // every write's result is checked. `keepGoing` is asked with the rows written so far.
    static ExcelWriteOutcome writeXlsx(const QString &path, const QList<Row> &rows,
                                       const QHash<int, ExcelCellStyle> &rowStyle = {},
                                       const std::function<bool(qint64 done)> &keepGoing = {});
    // Report records as typed, rounded rows under a heading block, with a total row.
    static QCoro::Task<void> exportReportExcel(QList<nlohmann::ordered_json> records, QString period,
                                               QStringList fields, QStringList columns, bool loadedAll, QString title);
    // Sample prices of the goods import template, one per price level of the firm.
    static QList<qint64> getPriceCols(double base);

    // ---- goods and partner imports ----
    // Upload limits of the goods import, in bytes: the largest file, and the size from which
    // the user is told how long it takes (one minute per 80,000 to 120,000 bytes).
    static constexpr qint64 kMaxGoodsUploadBytes = 1000000;
    static constexpr qint64 kAskGoodsUploadBytes = 80000;
    // The goods template: notes, header and samples, and the styles of its first ten rows.
    static QList<Row> goodsTemplateRows();
    static QHash<int, ExcelCellStyle> goodsTemplateStyles();
    static QCoro::Task<void> downloadExcelGoods();
    // The upload of a filled goods template: right, file, size gates, upload, price levels.
    // The answer of an upload the service took (the caller shows it), else none.
    static QCoro::Task<std::optional<ExcelImportAnswer>> uploadExcelGoods();
    // The partner template of a kind ("客户", else suppliers) and its upload.
    static QList<Row> tpTemplateRows(const QString &title);
    static QHash<int, ExcelCellStyle> tpTemplateStyles();
    static QCoro::Task<void> shareExcelTp(QString title);
    static QCoro::Task<std::optional<ExcelImportAnswer>> uploadExcelTp(QString title);
    static bool isCustomerKind(const QString &title) { return title == QStringLiteral("客户"); }
    static QString tpUploadPath(const QString &title);
    // Offers the workbook of the rows not imported under name + six random digits; a text
    // that is not strict base64 of an xlsx archive writes nothing and says so.
    static QCoro::Task<bool> saveNotImported(QString base64, QString name);

    // The firm's colour and size type names, as the templates title them.
    static QString colorTypeName();
    static QString sizeTypeName();
    // The user's "excel_import" right; refused with a toast.
    static bool mayImport();
    // The spreadsheet the user picked for an import, or none (cancelled, no picker).
    static QCoro::Task<std::optional<PickedFile>> pickSpreadsheet();

    // ---- bill-line import ----
    static constexpr int kBillSheetColumns = 20;
    static constexpr qint64 kMaxBillSheetRows = 500; // the header row included
    // The twenty titles of the bill-line sheet for the bill type (type 19 has its own I, R-T).
    static Row billSheetHeader(BillType billType);
    static QList<Row> billTemplateRows(BillType billType);
    static QList<Row> billErrorRows(BillType billType, const QList<BillImportFailure> &failures);
    static QCoro::Task<void> downloadBillExcelGoods(BillType billType);
    static QCoro::Task<void> downloadErrorBillImportGoods(BillType billType, QList<BillImportFailure> failures);
    // The gates of a read sheet: header width and titles, row count.
    static BillSheetUpload checkBillSheet(XlsxResult read);
    // The instructions dialog's upload button: pick, read within the import's bounds, gates;
    // messages are shown here. `progress` is told how the read goes and may stop it;
    // `readEnded` runs once the read is over, before any message.
    static QCoro::Task<BillSheetUpload> uploadBillSheet(XlsxProgressFn progress = {}, std::function<void()> readEnded = {});
    // Called once per imported line, after it joined the bill and its totals were refreshed.
    using BillLineAdded = std::function<void(CartGoods *line, GoodsSku *sku, GoodsBatch *batch)>;
    // The goods-bill form's import button: the instructions dialog (billImportDialog), then the
    // rows of the accepted sheet into the bill's lines of that side and the summary (shown
    // while `screen` lives, not awaited). True once a sheet was accepted.
    static QCoro::Task<bool> importExcelBill(BM *bill, QPointer<QObject> screen, bool side, BillLineAdded onLine);
    // The instructions dialog, installed by the UI: the sheet its upload button accepted, or
    // none when it was closed without one. Without it nothing is imported.
    static inline std::function<QCoro::Task<std::optional<XlsxSheet>>(BM *bill, QPointer<QObject> screen)>
        billImportDialog;
    // The summary with the failures and "下载未导入明细" (when any) and "查看单据".
    static QCoro::Task<void> showBillImportSummary(ChoiceRequest request, BillType billType,
                                                   QList<BillImportFailure> failures);

    // The workbook bytes of the rows (empty when the writer fails). Rows with no values at
    // all are skipped; a row of one empty text is an empty spreadsheet row.
    static QByteArray encodeXlsx(const QList<Row> &rows, const QHash<int, ExcelCellStyle> &rowStyle = {});
    // A file name made from a title or a bill number: path separators, reserved and control
    // characters become "_", trailing blanks and dots go; never empty.
    static QString safeFileName(const QString &name);
};
