// The grid state with 100,000 rows x 60 columns: load, sort a number column, filter
// "contains" over 20 text columns, append a 2,000-row page. Prints ms for each and the memory
// per row and per cell. Then the same sort and filter from 25,000 to 400,000 rows, as ms per
// 1,000 rows. Targets: sort < 300 ms, filter < 200 ms, append < 50 ms, <= 40 bytes a cell,
// cost per 1,000 rows flat over the sizes (sort may grow by its log factor).
// BENCH_ROWS sets the first size; BENCH_SCALE=0 skips the sizes.
#include "bench_verdict.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "widgets/grid/lattice_grid/helper/filter_helper.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QRandomGenerator>
#include <chrono>
#include <cstdio>

namespace {

const int kRows = qEnvironmentVariableIntValue("BENCH_ROWS") > 0 ? qEnvironmentVariableIntValue("BENCH_ROWS") : 100000;
constexpr int kText = 30, kDouble = 15, kInt = 10, kDate = 5; // 60 columns
constexpr int kFilterColumns = 20;

double ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

long rssKb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

std::vector<LatticeColumnPtr> makeColumns() {
    std::vector<LatticeColumnPtr> cols;
    for (int i = 0; i < kText; ++i)
        cols.push_back(LatticeColumn::create(QStringLiteral("t%1").arg(i), QStringLiteral("Text %1").arg(i),
                                             LatticeColumnType::text(), {.enableFilterMenuItem = i < kFilterColumns}));
    for (int i = 0; i < kDouble; ++i)
        cols.push_back(LatticeColumn::create(QStringLiteral("d%1").arg(i), QStringLiteral("Real %1").arg(i),
                                             LatticeColumnType::doubleType({.decimalPoint = 2}),
                                             {.enableFilterMenuItem = false}));
    for (int i = 0; i < kInt; ++i)
        cols.push_back(LatticeColumn::create(QStringLiteral("i%1").arg(i), QStringLiteral("Int %1").arg(i),
                                             LatticeColumnType::intType(), {.enableFilterMenuItem = false}));
    for (int i = 0; i < kDate; ++i)
        cols.push_back(LatticeColumn::create(QStringLiteral("a%1").arg(i), QStringLiteral("Date %1").arg(i),
                                             LatticeColumnType::date(), {.enableFilterMenuItem = false}));
    return cols;
}

std::vector<LatticeRowPtr> makeRows(int count, int from, const LatticeFieldIndexPtr &index) {
    // The caller's part: one row of 60 cells per record, the grid's field index shared.
    static QStringList t, d, i, a;
    if (t.isEmpty()) {
        for (int k = 0; k < kText; ++k) t << QStringLiteral("t%1").arg(k);
        for (int k = 0; k < kDouble; ++k) d << QStringLiteral("d%1").arg(k);
        for (int k = 0; k < kInt; ++k) i << QStringLiteral("i%1").arg(k);
        for (int k = 0; k < kDate; ++k) a << QStringLiteral("a%1").arg(k);
    }
    static const char *words[] = {"红色", "shirt", "blue", "帽子", "green", "cotton", "长袖", "wool", "夏季", "sale"};
    auto *rng = QRandomGenerator::global();
    std::vector<LatticeRowPtr> rows;
    rows.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        auto row = std::make_shared<LatticeRow>(index);
        const int n = from + r;
        for (int k = 0; k < kText; ++k)
            row->setCell(t[k],
                         QStringLiteral("%1 %2 %3").arg(words[(n + k) % 10]).arg(words[(n * 7 + k) % 10]).arg(n % 997));
        for (int k = 0; k < kDouble; ++k)
            row->setCell(d[k], double(rng->bounded(1000000)) / 100.0);
        for (int k = 0; k < kInt; ++k)
            row->setCell(i[k], qint64(rng->bounded(100000)));
        for (int k = 0; k < kDate; ++k)
            row->setCell(a[k], QDate(2024, 1, 1).addDays((n + k * 31) % 700).toString(Qt::ISODate));
        rows.push_back(std::move(row));
    }
    return rows;
}

struct BenchGridStateTimes {
    double sort = 0, filter = 0;
};

// Sort and filter of a fresh grid of `count` rows.
BenchGridStateTimes timesAt(int count, const std::vector<LatticeColumnPtr> &columns, const LatticeFieldIndexPtr &index) {
    LatticeGridSetup setup;
    setup.columns = columns;
    setup.rows = makeRows(count, 0, index);
    LatticeGridStateManager grid(std::move(setup));
    BenchGridStateTimes out;
    LatticeColumn &price = *columns[kText];
    auto t = std::chrono::steady_clock::now();
    grid.sortAscending(price);
    out.sort = ms(t);
    grid.sortBySortIdx(price);
    t = std::chrono::steady_clock::now();
    grid.setFilterWithFilterRows({FilterHelper::createFilterRow(FilterHelper::kAllColumns, {}, QStringLiteral("Wool 13"))});
    out.filter = ms(t);
    return out;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    firmFormat().currencyStyle = 1;
    firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
    Currency::init();

    const auto columns = makeColumns();
    QStringList fields;
    for (const auto &c : columns)
        fields << c->field;
    const auto index = LatticeFieldIndex::forFields(fields);

    const long rss0 = rssKb();
    auto t = std::chrono::steady_clock::now();
    auto rows = makeRows(kRows, 0, index);
    const double build = ms(t);

    t = std::chrono::steady_clock::now();
    LatticeGridSetup setup;
    setup.columns = columns;
    setup.rows = std::move(rows);
    LatticeGridStateManager grid(std::move(setup));
    const double load = ms(t);
    const long rss1 = rssKb();

    size_t bytes = 0;
    for (const auto &r : grid.refRows().original())
        bytes += r->memoryUsage();

    LatticeColumn &price = *columns[kText];
    t = std::chrono::steady_clock::now();
    grid.sortAscending(price);
    const double sortFirst = ms(t);
    t = std::chrono::steady_clock::now();
    grid.sortDescending(price);
    const double sortAgain = ms(t);
    grid.sortBySortIdx(price);

    t = std::chrono::steady_clock::now();
    grid.setFilterWithFilterRows({FilterHelper::createFilterRow(FilterHelper::kAllColumns, {}, QStringLiteral("Wool 13"))});
    const double filter = ms(t);
    const int shown = grid.refRows().length();
    grid.setFilterWithFilterRows({});

    auto page = makeRows(2000, kRows, index);
    t = std::chrono::steady_clock::now();
    grid.appendRows(std::move(page));
    const double append = ms(t);

    std::printf("rows %d x columns %zu\n", kRows, columns.size());
    std::printf("build rows (caller)        %8.1f ms\n", build);
    std::printf("load (initialise, format)  %8.1f ms\n", load);
    std::printf("sort number column, first  %8.1f ms   (target < 300)\n", sortFirst);
    std::printf("sort number column, again  %8.1f ms\n", sortAgain);
    std::printf("filter contains, 20 cols   %8.1f ms   (target < 200; %d rows shown)\n", filter, shown);
    std::printf("append 2,000-row page      %8.1f ms   (target < 50)\n", append);
    std::printf("memory per row             %8.0f B (rows and cells), %8.0f B (process)\n", double(bytes) / kRows,
                double(rss1 - rss0) * 1024.0 / kRows);
    const double cells = double(kRows) * double(columns.size());
    std::printf("memory per cell            %8.1f B (rows and cells), %8.1f B (process)   (target <= 40)\n",
                double(bytes) / cells, double(rss1 - rss0) * 1024.0 / cells);
    BenchVerdict verdict;
    verdict.below("sort of a number column, ms", sortFirst, 300);
    verdict.below("filter contains over 20 columns, ms", filter, 200);
    verdict.below("append of a 2,000-row page, ms", append, 50);
    verdict.within("bytes a cell (rows and cells)", double(bytes) / cells, 40);
    verdict.step("the filter found rows", shown > 0);
    if (qEnvironmentVariableIsSet("BENCH_SCALE") && qEnvironmentVariableIntValue("BENCH_SCALE") == 0)
        return verdict.exitCode();

    grid.clearAllRows(false); // the sizes below build their own grids
    std::printf("\nrows      sort ms  per 1,000   filter ms  per 1,000\n");
    double sortBase = 0, filterBase = 0;
    for (const int n : {25000, 50000, 100000, 200000, 400000}) {
        const BenchGridStateTimes r = timesAt(n, columns, index);
        const double sortPer = r.sort * 1000.0 / n, filterPer = r.filter * 1000.0 / n;
        if (sortBase == 0) {
            sortBase = sortPer;
            filterBase = filterPer;
        }
        std::printf("%7d %9.1f %9.3f (x%.2f) %9.1f %9.3f (x%.2f)\n", n, r.sort, sortPer, sortPer / sortBase, r.filter,
                    filterPer, filterPer / filterBase);
        // Flat: at most half again the smallest size's cost a row; the sort also by its log factor.
        verdict.within("filter cost a row against 25,000 rows", filterPer / filterBase, 1.5);
        verdict.within("sort cost a row against 25,000 rows, over its log factor",
                       sortPer / sortBase / (std::log2(double(n)) / std::log2(25000.0)), 1.5);
    }
    return verdict.exitCode();
}
