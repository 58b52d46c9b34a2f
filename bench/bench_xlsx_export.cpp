// Writing a long sheet: 100,000 rows of 20 cells (texts, integers and reals) through
// ExcelModel::writeXlsx, beside libxlsxwriter writing the same cells raw in its constant-memory
// mode. Prints the time and the peak memory each adds, and the time ratio.
// Targets: time ratio <= 1.2; memory bounded (no sheet-sized growth).
#include "bench_verdict.h"
#include "model/sheet/excel_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <xlsxwriter.h>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 20;

// A figure of /proc/self/status in kB: "VmHWM:" the resident peak since the last reset,
// "VmRSS:" the resident size now.
long statusKb(const std::string &key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}
long peakKb() { return statusKb("VmHWM:"); }
long currentKb() { return statusKb("VmRSS:"); }
// Resets the peak to the current size (Linux: "5" into clear_refs).
void resetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

QVariant cell(int r, int c) {
    switch (c % 4) {
    case 0: return QStringLiteral("货品 %1-%2").arg(r).arg(c);
    case 1: return qint64(r * 7 + c);
    case 2: return double(r % 1000) / 8.0 + c;
    default: return QStringLiteral("SKU%1").arg(r % 997);
    }
}

double writeRaw(const QString &path, const QList<ExcelModel::Row> &rows) {
    const auto t0 = std::chrono::steady_clock::now();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(wb, nullptr);
    for (int r = 0; r < rows.size(); ++r) {
        const ExcelModel::Row &row = rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const QVariant &v = row[c];
            if (v.typeId() == QMetaType::QString) {
                const QByteArray text = v.toString().toUtf8();
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(), nullptr);
            } else {
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
            }
        }
    }
    workbook_close(wb);
    return msSince(t0);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QList<ExcelModel::Row> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        ExcelModel::Row row;
        row.reserve(kColumns);
        for (int c = 0; c < kColumns; ++c)
            row << cell(r, c);
        rows << row;
    }
    QTemporaryDir dir;
    const long base = currentKb();

    resetPeak();
    const double raw = writeRaw(dir.filePath(QStringLiteral("raw.xlsx")), rows);
    const long rawPeak = peakKb() - base;

    resetPeak();
    const auto t0 = std::chrono::steady_clock::now();
    const ExcelWriteOutcome out = ExcelModel::writeXlsx(dir.filePath(QStringLiteral("model.xlsx")), rows, {},
                                                        [](qint64) { return true; });
    const double ours = msSince(t0);
    const long oursPeak = peakKb() - base;

    std::printf("%d x %d cells\n", kRows, kColumns);
    std::printf("libxlsxwriter raw      %8.1f ms, peak +%6ld kB\n", raw, rawPeak);
    std::printf("ExcelModel::writeXlsx  %8.1f ms, peak +%6ld kB (%s)\n", ours, oursPeak,
                out.result == ExcelWriteResult::written ? "written" : "FAILED");
    std::printf("time ratio %.2f (target <= 1.2)\n", ours / raw);
    BenchVerdict verdict;
    verdict.step("the workbook was written", out.result == ExcelWriteResult::written);
    verdict.within("time ratio", BenchVerdict::ratio(ours, raw), 1.2);
    return verdict.exitCode();
}
