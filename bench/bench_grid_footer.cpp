// Moving the cursor over a grid with a sum footer: 100 and 100,000 rows of ten real columns,
// all totalled; each step moves the current cell one row down (or back up at the end) and lets
// the footer follow the state. Prints the time per step of both and their ratio.
// Target: ratio <= 1.5 (a cursor move sums nothing again), of the medians of five paired runs.
// Exits 1 past it.
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kColumns = 10;
const int kSteps = qEnvironmentVariableIntValue("BENCH_STEPS") > 0 ? qEnvironmentVariableIntValue("BENCH_STEPS") : 2000;

// Microseconds per cursor step on a grid of `count` rows.
double stepUs(int count) {
    LatticeGridSetup setup;
    setup.configuration.showSumFooter = true;
    QStringList fields;
    for (int c = 0; c < kColumns; ++c) {
        setup.columns.push_back(LatticeColumn::create(QStringLiteral("v%1").arg(c), QStringLiteral("V%1").arg(c),
                                                      LatticeColumnType::doubleType({.decimalPoint = 2}),
                                                      {.width = 90, .showTotal = true}));
        fields << setup.columns.back()->field;
    }
    const auto index = LatticeFieldIndex::forFields(fields);
    for (int r = 0; r < count; ++r) {
        auto row = std::make_shared<LatticeRow>(index);
        for (int c = 0; c < kColumns; ++c)
            row->setCell(fields[c], double((r * 37 + c * 101) % 100000) / 100.0);
        setup.rows.push_back(std::move(row));
    }
    LatticeGridStateManager state(std::move(setup));
    LatticeSumFooter footer(state);
    footer.updateState();
    const QString field = fields[3];
    const int span = std::min(count, 50);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i) {
        const int r = i % span;
        state.setCurrentCell(state.refRows()[r]->cell(field), r);
        footer.updateState();
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / kSteps;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Paired runs, so that a burst of other work on the machine falls on both sizes alike.
    std::vector<double> smalls, larges;
    for (int i = 0; i < 5; ++i) {
        smalls.push_back(stepUs(100));
        larges.push_back(stepUs(100000));
    }
    std::sort(smalls.begin(), smalls.end());
    std::sort(larges.begin(), larges.end());
    const double small = smalls[2], large = larges[2];
    const double ratio = large / small;
    std::printf("cursor step with footer: 100 rows %.2f us, 100,000 rows %.2f us, ratio %.2f (target <= 1.5)\n", small,
                large, ratio);
    if (ratio > 1.5) {
        std::printf("FAILED: the ratio is past its bound\n");
        return 1;
    }
    return 0;
}
