#pragma once
// Spreadsheet files: the one place that writes an xlsx workbook. A grid, a statement or a
// report hands over its rows; the workbook is offered to the user through the save dialog.
//
//     co_await ExcelModel::exportExcelFile(QStringLiteral("grid_") + uuid, rows);
#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <nlohmann/json.hpp>
#include <optional>

// The look of the cells of one spreadsheet row.
struct ExcelCellStyle {
    bool bold = false;
    std::optional<double> fontSize;
    std::optional<QString> fontColor; // ARGB hex, "FF1094E2"
};

class ExcelModel {
public:
    // One spreadsheet row: texts, integers, reals; an invalid QVariant leaves its cell empty.
    using Row = QVariantList;

    static constexpr const char *kXlsxMime = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

    // Writes the rows into one sheet and offers the workbook in the save dialog as name +
    // ".xlsx". A cancelled dialog writes nothing; a failed write says so in a toast.
    static QCoro::Task<void> exportExcelFile(QString name, QList<Row> rows, QHash<int, ExcelCellStyle> rowStyle = {});
    // Report records as typed, rounded rows under a heading block, with a total row.
    static QCoro::Task<void> exportReportExcel(QList<nlohmann::ordered_json> records, QString period,
                                               QStringList fields, QStringList columns, bool loadedAll, QString title);
    // Sample prices of the goods import template, one per price level of the firm.
    static QList<qint64> getPriceCols(double base);

    // The workbook bytes of the rows (empty when the writer fails). Rows with no values at
    // all are skipped; a row of one empty text is an empty spreadsheet row.
    static QByteArray encodeXlsx(const QList<Row> &rows, const QHash<int, ExcelCellStyle> &rowStyle = {});
    // A file name made from a title or a bill number: path separators, reserved and control
    // characters become "_", trailing blanks and dots go; never empty.
    static QString safeFileName(const QString &name);
};
