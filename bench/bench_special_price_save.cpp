// The special-price editor's goods (run by hand): a promotion of 100 and of 999 goods with 3
// specifications each, every page of 20 decoded from its answer and taken into the entries,
// then the checks and the save body built. Prints the median ms of both and their ratio.
// Target: 999 / 100 goods <= 12.
#include "bench_verdict.h"
#include "model/mall/mall_promote_edit.h"
#include "util/firm_format.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using SpJson = nlohmann::ordered_json;

// The answers of "mall/special/raw_goods_list", one per page of 20 goods.
QList<SpJson> specialBenchAnswers(int goods) {
    QList<SpJson> pages;
    for (int from = 0; from < goods; from += 20) {
        SpJson page = SpJson::array();
        for (int g = from; g < std::min(goods, from + 20); ++g) {
            SpJson prices = SpJson::array();
            for (int s = 1; s <= 3; ++s)
                prices.push_back(SpJson{{"price", 20.0}, {"spec_id", s}, {"spec_name", "规格" + std::to_string(s)},
                                        {"special_price", 10.0 + g % 7 + s / 10.0}});
            page.push_back(SpJson{{"code", "T" + std::to_string(g + 1)}, {"def_price", 20.0}, {"id", g + 1},
                                  {"name", "特价货品" + std::to_string(g + 1)}, {"photo", ""}, {"price_list", prices}});
        }
        pages << page;
    }
    return pages;
}

template <class F> double specialBenchMedianMs(F &&run) {
    std::vector<double> t;
    for (int r = 0; r < 15; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    firmFormat().decimalPrice = 2;
    size_t sink = 0;
    const auto run = [&sink](int goods) {
        const QList<SpJson> answers = specialBenchAnswers(goods);
        QList<qint64> ids;
        for (int g = 1; g <= goods; ++g)
            ids << g;
        return specialBenchMedianMs([&] {
            SpecialEdit edit;
            edit.rec.id = 7;
            edit.rec.name = QStringLiteral("特价");
            edit.rec.goodsIdList = ids;
            for (qsizetype p = 0; p < answers.size(); ++p) {
                QList<SpecialGoodsData> rows;
                for (const SpJson &row : answers[p])
                    rows << SpecialGoodsDataFromJson(row).value_or(SpecialGoodsData());
                edit.takeGoods(ids.mid(p * 20, 20), rows);
            }
            if (edit.complete())
                std::printf("refused\n");
            sink += edit.body().dump().size();
        });
    };
    run(100); // warm-up
    const double hundred = run(100);
    const double most = run(999);
    std::printf("special prices, every page loaded and the save body: 100 goods x 3 specs %.3f ms, "
                "999 goods x 3 specs %.3f ms, ratio %.2f (target <= 12)\n",
                hundred, most, hundred > 0 ? most / hundred : 0.0);
    BenchVerdict verdict;
    verdict.within("special prices ratio", BenchVerdict::ratio(most, hundred), 12);
    verdict.step("a save body was built", sink > 0);
    return verdict.exitCode();
}
