// The goods list loader's own work per page: a page of 100 goods rows (10 level prices, 10
// attribute types, 20 warehouses each) appended to the loaded rows and turned into row maps
// with "lvl_", "attr_" and "stk_" keys, until 20,000 rows are loaded. Prints the ms of each
// page (its fastest of five rounds) and the ratio page 200 / page 1 (and of the means of the
// last and first five pages).
// Target: ratio <= 1.5, a page costs the same however many rows are loaded.
#include "bench_verdict.h"
#include "model/goods/goods_list_columns.h"
#include "model/goods/goods_list_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

namespace {
constexpr int kBenchLevels = 10;
constexpr int kBenchAttrTypes = 10;
constexpr int kBenchWhses = 20;
constexpr int kBenchPage = 100;
constexpr int kBenchPages = 200;
constexpr int kBenchRounds = 5;

double benchMsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

QList<GoodsListData> benchPage(int page) {
    QList<GoodsListData> rows;
    rows.reserve(kBenchPage);
    for (int i = 0; i < kBenchPage; ++i) {
        const qint64 id = qint64(page) * kBenchPage + i + 1;
        GoodsListData g;
        g.id = id;
        g.name = QStringLiteral("货品%1").arg(id);
        g.code = QStringLiteral("G%1").arg(id);
        g.status = 1;
        g.createTime = QStringLiteral("2026-01-01 09:00:00");
        QList<GoodsListDataPrice> prices;
        for (int l = 1; l <= kBenchLevels; ++l)
            prices.append({double(l) * 1.5, l, QStringLiteral("价%1").arg(l)});
        g.price = prices;
        QList<GoodsListDataAttrList> attrs;
        for (int a = 1; a <= kBenchAttrTypes; ++a)
            attrs.append({a * 10, QStringLiteral("值%1").arg(a), a});
        g.attrList = attrs;
        QList<GoodsListDataWhseList> whses;
        for (int w = 1; w <= kBenchWhses; ++w)
            whses.append({double(w), w, QStringLiteral("仓%1").arg(w)});
        g.whseList = whses;
        rows.append(g);
    }
    return rows;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QList<goodslistcols::Level> levels;
    for (int l = 1; l <= kBenchLevels; ++l)
        levels.append({l, QStringLiteral("价%1").arg(l), QStringLiteral("S")});
    QList<goodslistcols::AttrType> types;
    for (int a = 1; a <= kBenchAttrTypes; ++a)
        types.append({a, QStringLiteral("属性%1").arg(a)});
    QList<goodslistcols::Whse> whses;
    for (int w = 1; w <= kBenchWhses; ++w)
        whses.append({w, QStringLiteral("仓%1").arg(w)});

    std::vector<QList<GoodsListData>> pages;
    pages.reserve(kBenchPages);
    for (int p = 0; p < kBenchPages; ++p)
        pages.push_back(benchPage(p));

    // The whole load is run kBenchRounds times, each into a fresh model, and each page keeps its
    // fastest time: a page another process took the core from in one round does not count as
    // work, while a cost that comes with the rows loaded comes at the same page in every round.
    // It also leaves page 1 without the first round's cold heap.
    std::vector<double> ms(size_t(kBenchPages), std::numeric_limits<double>::infinity());
    size_t keys = 0;
    qsizetype loaded = 0;
    for (int round = 0; round < kBenchRounds; ++round) {
        GoodsListModel model;
        keys = 0;
        for (int p = 0; p < kBenchPages; ++p) {
            const auto t0 = std::chrono::steady_clock::now();
            model.goodsList.append(pages[size_t(p)]);
            QList<nlohmann::ordered_json> maps;
            maps.reserve(kBenchPage);
            for (const GoodsListData &g : pages[size_t(p)])
                maps << goodslistcols::rowMap(g, levels, types, whses);
            ms[size_t(p)] = std::min(ms[size_t(p)], benchMsSince(t0));
            keys += maps.isEmpty() ? 0 : maps.first().size();
        }
        loaded = model.goodsList.size();
    }
    for (int p = 0; p < kBenchPages; ++p)
        std::printf("page %3d: %.3f ms\n", p + 1, ms[size_t(p)]);
    double first = 0, last = 0;
    for (int i = 0; i < 5; ++i) {
        first += ms[size_t(i)];
        last += ms[size_t(kBenchPages - 1 - i)];
    }
    std::printf("rows loaded %lld, keys per row %zu\n", static_cast<long long>(loaded),
                keys / size_t(kBenchPages));
    std::printf("ratio page 200 / page 1: %.2f; last five / first five: %.2f (target <= 1.5)\n",
                ms.back() / std::max(ms.front(), 1e-6), last / std::max(first, 1e-6));
    BenchVerdict verdict;
    // Judged on the means of five pages: one page of 100 rows is too short a time to judge alone.
    verdict.within("last five / first five pages", BenchVerdict::ratio(last, first), 1.5);
    verdict.step("every page loaded", loaded == qsizetype(kBenchPages) * kBenchPage);
    return verdict.exitCode();
}
