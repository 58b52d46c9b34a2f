#pragma once
// The report print window over a grid of `rows` rows and `columns` text columns, as the
// benchmarks open it: the grid loaded and shown, the window opened on it and the loop turned
// until its preview has drawn the whole document.
#include "pages/print/print_report_form.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/print/pdf_preview_custom.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>

// The grid, loaded; the caller deletes it, then its controller.
inline FormGrid *reportWindowBenchGrid(int rows, int columns) {
    auto *controller = new FormGridController;
    FormGridParams p;
    p.controller = controller;
    p.pageSize = 0;
    for (int c = 0; c < columns; ++c)
        p.columns.push_back(LatticeColumn::create(QStringLiteral("f%1").arg(c), QStringLiteral("列%1").arg(c),
                                                  LatticeColumnType::text(), {.width = double(60 + (c % 4) * 20)}));
    p.loadGridData = [rows, columns](int, int, std::optional<QString>,
                                     std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        QList<nlohmann::ordered_json> out;
        out.reserve(rows);
        for (int r = 0; r < rows; ++r) {
            nlohmann::ordered_json row = nlohmann::ordered_json::object();
            for (int c = 0; c < columns; ++c)
                row["f" + std::to_string(c)] = "货品" + std::to_string(r) + "-" + std::to_string(c);
            out << row;
        }
        co_return out;
    };
    auto *grid = new FormGrid(std::move(p));
    grid->resize(800, 400);
    grid->show();
    QElapsedTimer wait;
    wait.start();
    while (controller->rows().size() < size_t(rows) && wait.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return grid;
}

inline PrintReportRequest reportWindowBenchRequest(FormGrid *grid) {
    PrintReportRequest r;
    r.controller = grid->controller();
    r.title = QStringLiteral("经营综合统计");
    return r;
}

// What an opening took, in ms from the press: the first page shown, every page laid out, the
// preview's PDF whole and drawn; the page images the preview holds then.
struct ReportWindowTimes {
    double firstPageMs = -1, laidOutMs = -1, drawnMs = -1;
    // CPU ms of the whole process (every thread) from the press until drawn: unlike the wall
    // times it does not count other programs' turns on a shared machine.
    double cpuMs = -1;
    // ms the window took to close and free its document (on the window's thread).
    double closeMs = -1;
    int pages = 0, heldImages = 0;
    bool finished = false;
};

inline double reportWindowBenchCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Opens the window (started from the loop by `start`, so a probe can watch) and turns the loop
// until its preview has drawn the whole document or `timeoutMs` have passed.
inline ReportWindowTimes reportWindowBenchOpen(const PrintReportRequest &r,
                                               const std::function<void()> &beforeStart = {},
                                               int timeoutMs = 300000) {
    ReportWindowTimes t;
    std::unique_ptr<PrintReportForm> form;
    QElapsedTimer clock;
    double cpu0 = 0;
    QTimer::singleShot(0, [&] {
        if (beforeStart)
            beforeStart();
        clock.start();
        cpu0 = reportWindowBenchCpuMs();
        form = std::make_unique<PrintReportForm>(r);
        form->resize(1300, 900);
        form->show();
    });
    const auto drawn = [&] {
        return form && form->layoutFinished() && form->pdfPages() == form->laidOutPages() && form->preview() &&
               !form->preview()->state().rastering() &&
               form->preview()->state().pages().size() == form->laidOutPages();
    };
    QElapsedTimer limit;
    limit.start();
    while (!drawn() && limit.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!form)
            continue;
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if (t.firstPageMs < 0 && form->pdfPages() > 0)
            t.firstPageMs = now;
        if (t.laidOutMs < 0 && form->layoutFinished())
            t.laidOutMs = now;
    }
    t.finished = drawn();
    if (t.finished) {
        t.drawnMs = double(clock.nsecsElapsed()) / 1e6;
        t.cpuMs = reportWindowBenchCpuMs() - cpu0;
        t.pages = form->laidOutPages();
        for (const QImage &page : form->preview()->state().pages())
            t.heldImages += page.isNull() ? 0 : 1;
    }
    QElapsedTimer closing;
    closing.start();
    form.reset();
    t.closeMs = double(closing.nsecsElapsed()) / 1e6;
    return t;
}
