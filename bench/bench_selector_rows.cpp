// Rows of the paged search selector: ten pages of 100 rows appended one after the other, then
// one selection toggled on the 1,000-row list, and the same toggle on a 100-row list. Each
// step includes the layout pass it causes. Prints the time of page 1 and page 10 and of the
// toggles, and their ratios. Target: ratios <= 1.5 (the cost stays flat).
#include "bench_verdict.h"
#include "widgets/list/super_selector.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPage = 100;
constexpr int kPages = 10;
const int kRepeats = qEnvironmentVariableIntValue("BENCH_REPEATS") > 0 ? qEnvironmentVariableIntValue("BENCH_REPEATS") : 5;

QList<Json> page(int n) {
    QList<Json> rows;
    for (int i = 0; i < kPage; ++i) {
        const int id = n * kPage + i + 1;
        rows << Json{{"id", id}, {"name", QStringLiteral("客户 %1").arg(id).toStdString()}, {"tel", "13900000000"}};
    }
    return rows;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::unique_ptr<SuperSelector> makeSelector() {
    SuperSelectorParams p;
    p.autoLoad = false;
    p.multiSelect = true;
    p.pageSize = kPage;
    auto s = std::make_unique<SuperSelector>(p);
    s->resize(500, 600);
    s->show();
    QCoreApplication::processEvents();
    return s;
}

// The time of one toggle (tap and the layout pass) on a list of `pages` pages.
double toggleMs(int pages) {
    auto s = makeSelector();
    for (int n = 0; n < pages; ++n)
        s->appendPage(page(n));
    QCoreApplication::processEvents();
    std::vector<double> t;
    for (int r = 0; r < 20; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        s->tapRow(r % 50);
        QCoreApplication::processEvents();
        t.push_back(msSince(t0));
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<double> first, last;
    for (int r = 0; r < kRepeats; ++r) {
        auto s = makeSelector();
        for (int n = 0; n < kPages; ++n) {
            const auto t0 = std::chrono::steady_clock::now();
            s->appendPage(page(n));
            QCoreApplication::processEvents();
            const double ms = msSince(t0);
            if (n == 0)
                first.push_back(ms);
            if (n == kPages - 1)
                last.push_back(ms);
        }
    }
    std::sort(first.begin(), first.end());
    std::sort(last.begin(), last.end());
    const double p1 = first[first.size() / 2], p10 = last[last.size() / 2];
    const double t100 = toggleMs(1), t1000 = toggleMs(kPages);
    std::printf("append page 1: %.2f ms, page 10: %.2f ms, ratio %.2f (target <= 1.5)\n", p1, p10, p10 / p1);
    std::printf("toggle on 100 rows: %.3f ms, on 1000 rows: %.3f ms, ratio %.2f (target <= 1.5)\n", t100, t1000,
                t1000 / t100);
    BenchVerdict verdict;
    verdict.within("append ratio", BenchVerdict::ratio(p10, p1), 1.5);
    verdict.within("toggle ratio", BenchVerdict::ratio(t1000, t100), 1.5);
    return verdict.exitCode();
}
