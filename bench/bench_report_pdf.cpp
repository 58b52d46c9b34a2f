// The report print form's PDF (run by hand): 1,000 and 10,000 rows of 20 columns on A4, laid
// out and written by the report layout with the built-in print font. Each size runs in a child
// process of its own, so its peak memory is its own. Prints ms and peak resident memory for
// each size and the time ratio. Target: 10,000 / 1,000 rows <= 12x; the PDF has as many pages
// as the window shows for the same report. Exits 1 on any miss.
// Then the window itself over a grid of the same sizes, opened twice in one process: ms to its
// first page shown, to every page laid out (on the worker) and to the preview drawn, the page
// images the preview holds and the peak memory. Targets: the laid-out time grows at most 12x
// from 1,000 to 10,000 rows, a later opening takes no more CPU than the first (10% slack), and the
// preview holds the pages near the one shown only.
#include "model/print/print_cell.h"
#include "model/print/print_report_pdf.h"
#include "report_window_bench.h"
#include "widgets/print/print_font_wiring.h"

#include <QApplication>
#include <chrono>
#include <functional>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The same report as the window's grid below (report_window_bench.h): texts in every column,
// no total row, so the two page counts can be compared.
PrintReportInput reportBenchInput(int rows) {
    QList<PrintTableColumn> columns;
    for (int c = 0; c < 20; ++c) {
        PrintTableColumn col;
        col.field = QStringLiteral("f%1").arg(c);
        col.title = QStringLiteral("列%1").arg(c);
        col.width = 60 + (c % 4) * 20;
        columns << col;
    }
    QList<PrintTableSourceRow> source;
    source.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        PrintTableSourceRow row;
        for (int c = 0; c < 20; ++c)
            row.insert(QStringLiteral("f%1").arg(c), QStringLiteral("货品%1-%2").arg(r).arg(c));
        source << row;
    }
    PrintReportInput in;
    in.title = QStringLiteral("经营综合统计");
    in.table = buildPrintTable(columns, {}, source, false);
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

// In the child: the window opened twice over a grid of `rows` rows; ms of each stage of both
// openings, the held images of the later one, its pages and the peak memory.
constexpr int kWindowFigures = 12;
int reportWindowChild(int argc, char **argv, int rows, int out) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installPrintFontSource();
    PrintSettings::printFontSize = 10;
    FormGrid *grid = reportWindowBenchGrid(rows, 20);
    FormGridController *controller = grid->controller();
    const PrintReportRequest r = reportWindowBenchRequest(grid);
    const ReportWindowTimes first = reportWindowBenchOpen(r);
    const ReportWindowTimes later = reportWindowBenchOpen(r);
    delete grid;
    delete controller;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const bool ok = first.finished && later.finished;
    const double result[kWindowFigures] = {first.firstPageMs, first.laidOutMs, first.drawnMs,
                                           later.firstPageMs, later.laidOutMs, later.drawnMs,
                                           double(later.heldImages), ok ? double(later.pages) : -1,
                                           usage.ru_maxrss / 1024.0, first.cpuMs, later.cpuMs, first.closeMs};
    return write(out, result, sizeof result) == sizeof result ? 0 : 1;
}

// Runs `child` in a process of its own; true when it wrote its `count` figures.
bool reportBenchFork(const std::function<int(int)> &child, double *result, int count) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        _exit(child(fds[1]));
    }
    close(fds[1]);
    const bool ok = read(fds[0], result, count * sizeof(double)) == ssize_t(count * sizeof(double));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ok;
}

bool reportBenchRun(int argc, char **argv, int rows, double *result) {
    return reportBenchFork([&](int out) { return reportBenchChild(argc, argv, rows, out); }, result, 3) &&
           result[2] > 0;
}

bool reportWindowRun(int argc, char **argv, int rows, double *result) {
    return reportBenchFork([&](int out) { return reportWindowChild(argc, argv, rows, out); }, result,
                           kWindowFigures) &&
           result[7] > 0;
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
    const double pdfRatio = small[0] > 0 ? large[0] / small[0] : 0.0;
    std::printf("ratio 10,000 / 1,000 rows: %.2f (target <= 12)\n", pdfRatio);

    bool ok = pdfRatio <= 12;
    double window[2][kWindowFigures] = {};
    const int sizes[2] = {1000, 10000};
    for (int i = 0; i < 2; ++i) {
        if (!reportWindowRun(argc, argv, sizes[i], window[i])) {
            std::printf("report window, %d rows: did not finish\n", sizes[i]);
            return 1;
        }
        const double *w = window[i];
        std::printf("report window, %6d rows, first opening: first page %.1f ms, laid out %.1f ms, drawn %.1f ms\n",
                    sizes[i], w[0], w[1], w[2]);
        std::printf("report window, %6d rows, later opening: first page %.1f ms, laid out %.1f ms, drawn %.1f ms; "
                    "%.0f pages, %.0f page images held; peak %.1f MiB\n",
                    sizes[i], w[3], w[4], w[5], w[7], w[6], w[8]);
        // Judged on the CPU the process spent (every thread): the wall times also count the other
        // programs' turns, which on a shared machine differ between two openings by more than 10%.
        const bool later = w[10] <= w[9] * 1.1;
        const bool held = w[6] <= 2 * PdfPreviewRaster::kKeptAround + 1;
        std::printf("  CPU until drawn: first opening %.1f ms, later %.1f ms (ratio %.2f); closing %.1f ms\n", w[9],
                    w[10], w[9] > 0 ? w[10] / w[9] : 0.0, w[11]);
        std::printf("  later opening not slower: %s; page images bounded: %s\n", later ? "yes" : "NO",
                    held ? "yes" : "NO");
        ok = ok && later && held;
    }
    // One report, one count: the PDF's pages and the window's.
    for (int i = 0; i < 2; ++i) {
        const double pdfPages = i == 0 ? small[2] : large[2];
        const bool same = pdfPages == window[i][7];
        std::printf("pages of %d rows: PDF %.0f, window %.0f: %s\n", sizes[i], pdfPages, window[i][7],
                    same ? "the same" : "DIFFER");
        ok = ok && same;
    }
    const double windowRatio = window[0][1] > 0 ? window[1][1] / window[0][1] : 0.0;
    std::printf("report window laid out, ratio 10,000 / 1,000 rows: %.2f (target <= 12)\n", windowRatio);
    ok = ok && windowRatio <= 12;
    return ok ? 0 : 1;
}
