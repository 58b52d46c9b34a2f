// Grids write numbers and translate texts per cell: ns per call of numToStr, tt and the
// exact money sum over 1,000,000 values each. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_number_text
//   build/release/bin/bench_number_text
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <random>

namespace {
constexpr int kCalls = 1000000;

template <class F> void measure(const char *name, F &&f) {
    const auto start = std::chrono::steady_clock::now();
    size_t sink = 0;
    for (int i = 0; i < kCalls; ++i)
        sink += f(i);
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-40s %8.1f ns/call  (%zu)\n", name, ns / kCalls, sink % 10);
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
    measure("numToStr len 2, style 1", [&](int i) { return size_t(numToStr(values[i], {.len = 2}).size()); });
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
    return 0;
}
