// Grids write numbers and translate texts per cell: ns per call of numToStr, tt and the
// exact money sum over 1,000,000 values each, the median of 5 passes. Anchor, in the same run:
// Qt's own QString::number(v, 'f', 2) over the same values, its passes taken in turn with the
// money text's. Target: the money text (numToStr with 2 places, separators) within 3 x the
// anchor, the median of the 5 pairs' ratios; exits 1 past it. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_number_text
//   build/release/bin/bench_number_text
#include "bench_verdict.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <QCoreApplication>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {
constexpr int kCalls = 1000000;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ns per call of one pass over the values.
template <class F> double pass(F &&f, size_t &sink) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i)
        sink += f(i);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kCalls;
}

// ns per call, the median of 5 passes over the values.
template <class F> double measure(const char *name, F &&f) {
    std::vector<double> passes;
    size_t sink = 0;
    for (int p = 0; p < 5; ++p)
        passes.push_back(pass(f, sink));
    const double ns = median(passes);
    std::printf("%-40s %8.1f ns/call  (%zu)\n", name, ns, sink % 10);
    return ns;
}

// The goal's ratio: passes of the figure and of its anchor taken in turn, so that a burst of
// load on a shared machine lands on both sides of one pair, not on the anchor's five passes
// alone; the median of the pairs' ratios.
template <class A, class F> double measureAgainst(const char *anchorName, A &&anchor, const char *name, F &&f) {
    std::vector<double> anchorPasses, passes, ratios;
    size_t sink = 0;
    for (int p = 0; p < 5; ++p) {
        anchorPasses.push_back(pass(anchor, sink));
        passes.push_back(pass(f, sink));
        ratios.push_back(BenchVerdict::ratio(passes.back(), anchorPasses.back()));
    }
    std::printf("%-40s %8.1f ns/call  (%zu)\n", anchorName, median(anchorPasses), sink % 10);
    std::printf("%-40s %8.1f ns/call\n", name, median(passes));
    return median(ratios);
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> money(-100000, 1000000);
    std::vector<double> values(kCalls);
    for (double &v : values)
        v = std::round(money(rng) * 100) / 100;

    firmFormat().currencyStyle = 1;
    firmFormat().decimalTotal = 2;
    Currency::init();
    const double ratio = measureAgainst(
        "QString::number 'f' 2 (anchor)", [&](int i) { return size_t(QString::number(values[i], 'f', 2).size()); },
        "numToStr len 2, style 1", [&](int i) { return size_t(numToStr(values[i], {.len = 2}).size()); });
    firmFormat().zeroPadding = true;
    measure("numToStr len 2, style 1, padded", [&](int i) { return size_t(numToStr(values[i], {.len = 2}).size()); });
    measure("numToStr shortest text", [&](int i) { return size_t(numToStr(values[i]).size()); });
    measure("roundToCurrency", [&](int i) { return size_t(roundToCurrency(values[i]).size()); });
    measure("strToNum", [&](int i) { return size_t(strToNum(QStringLiteral("1,234,567.89")) > 0); });

    // A table of 5,000 texts, half of the lookups missing and falling through the chain.
    TransMap en;
    QStringList keys;
    for (int i = 0; i < 10000; ++i)
        keys << QStringLiteral("货品文本%1").arg(i);
    for (int i = 0; i < 10000; i += 2)
        en.insert(keys[i], QStringLiteral("goods text %1").arg(i));
    Language::setFrameTables({{QStringLiteral("zh_CN"), std::make_shared<TransMap>()},
                              {QStringLiteral("en"), std::make_shared<TransMap>(en)}});
    Language::setFrameLocale(FrameLocale{QStringLiteral("en"), {}, {}});
    measure("tt (half found)", [&](int i) { return size_t(tt(keys[i % 10000]).size()); });
    measure("ttArgs one argument", [&](int i) { return size_t(ttArgs(keys[i % 10000] + "%s", {"x"}).size()); });

    Decimal sum;
    measure("Decimal running sum", [&](int i) {
        sum += Decimal::fromDouble(values[i]);
        return size_t(sum.signum() + 1);
    });
    measure("NumUtil::add", [&](int i) { return size_t(NumUtil::add(values[i], 0.1) > 0); });
    QList<QDateTime> days;
    for (int i = 0; i < 1000; ++i)
        days << QDateTime::currentDateTime().addDays(i);
    firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
    measure("timeToDate", [&](int i) { return size_t(timeToDate(days[i % 1000]).size()); });
    std::printf("sum of the column: %s\n", qPrintable(sum.toString()));
    std::printf("money text against QString::number: %.2f (target <= 3; the median of 5 paired passes)\n", ratio);
    BenchVerdict verdict;
    verdict.within("money text against QString::number", ratio, 3);
    return verdict.exitCode();
}
