// The report print form's PDF (run by hand): 1,000 and 10,000 rows of 20 columns on A4, laid
// out and written by the report layout with the built-in print font. Each size runs in a child
// process of its own, so its peak memory is its own. Prints ms and peak resident memory for
// each size and the time ratio. Target: 10,000 / 1,000 rows <= 12x.
#include "model/print_cell.h"
#include "model/print_report_pdf.h"
#include "widgets/print/print_font_wiring.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
PrintReportInput reportBenchInput(int rows) {
    QList<PrintTableColumn> columns;
    for (int c = 0; c < 20; ++c) {
        PrintTableColumn col;
        col.field = QStringLiteral("f%1").arg(c);
        col.title = QStringLiteral("列%1").arg(c);
        col.width = 60 + (c % 4) * 20;
        col.textAlign = c % 3 == 0 ? PrintTableTextAlign::right : PrintTableTextAlign::left;
        columns << col;
    }
    QList<PrintTableSourceRow> source;
    source.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        PrintTableSourceRow row;
        for (int c = 0; c < 20; ++c)
            row.insert(QStringLiteral("f%1").arg(c), c % 3 == 0 ? QVariant(r * 1.25 + c)
                                                               : QVariant(QStringLiteral("货品%1-%2").arg(r).arg(c)));
        source << row;
    }
    PrintReportInput in;
    in.title = QStringLiteral("经营综合统计");
    in.table = buildPrintTable(columns, {}, source, true);
    in.userName = QStringLiteral("bench");
    return in;
}

// In the child: one document of `rows` rows; its ms and the process's peak memory in MiB.
int reportBenchChild(int argc, char **argv, int rows, int out) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installPrintFontSource();
    PrintSettings::printFontSize = 10;
    const PrintReportInput in = reportBenchInput(rows);
    const auto t0 = std::chrono::steady_clock::now();
    const auto doc = PrintReportPdf::buildDocument(in, PAGE_TYPES()[4]);
    const auto bytes = doc ? doc->toPdf() : std::nullopt;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double result[3] = {ms, usage.ru_maxrss / 1024.0, bytes ? double(doc->pageCount()) : -1};
    return write(out, result, sizeof result) == sizeof result ? 0 : 1;
}

bool reportBenchRun(int argc, char **argv, int rows, double *result) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        _exit(reportBenchChild(argc, argv, rows, fds[1]));
    }
    close(fds[1]);
    const bool ok = read(fds[0], result, 3 * sizeof(double)) == ssize_t(3 * sizeof(double));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ok && result[2] > 0;
}
} // namespace

int main(int argc, char **argv) {
    double small[3] = {};
    double large[3] = {};
    if (!reportBenchRun(argc, argv, 1000, small) || !reportBenchRun(argc, argv, 10000, large)) {
        std::printf("report pdf: no document (is the built-in print font installed?)\n");
        return 1;
    }
    std::printf("report pdf, A4, 20 columns:  1,000 rows %.1f ms, %.0f pages, peak %.1f MiB\n", small[0], small[2],
                small[1]);
    std::printf("report pdf, A4, 20 columns: 10,000 rows %.1f ms, %.0f pages, peak %.1f MiB\n", large[0], large[2],
                large[1]);
    std::printf("ratio 10,000 / 1,000 rows: %.2f (target <= 12)\n", small[0] > 0 ? large[0] / small[0] : 0.0);
    return 0;
}
