// Decodes a generated stock report answer of 20,000 rows (two warehouses and one packing unit
// each) into StockListEntity: ms and MB/s, best of several runs. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_stock_report_decode
//   build/release/bin/bench_stock_report_decode
#include "entity/report/stock_list_entity.h"
#include "network/base_entity.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <cstdio>
#include <functional>

namespace {
constexpr int kRows = 20000;

std::string makeAnswer() {
    Json data = Json::array();
    for (int i = 0; i < kRows; ++i) {
        Json r = Json::object();
        r["barcode"] = "690" + std::to_string(100000 + i);
        r["code"] = "G" + std::to_string(100000 + i);
        r["color_name"] = "红";
        r["def_price"] = 12.5 + i % 10;
        r["dual_name"] = "";
        r["id"] = 1000 + i;
        r["name"] = "矿泉水" + std::to_string(i);
        r["order_qty"] = double(i % 5);
        r["photo"] = "goods/" + std::to_string(i) + ".png";
        r["size_name"] = "";
        r["spec_name"] = "瓶";
        r["stock_dual_qty"] = 0.0;
        r["stock_price"] = 8.25;
        r["stock_qty"] = double(i % 50) + 0.5;
        r["stock_total"] = 8.25 * (double(i % 50) + 0.5);
        r["sum_qty"] = double(i % 50) + 0.5 + double(i % 5);
        r["unit_name"] = "个";
        r["unit_type"] = 2;
        r["update_time"] = "2026-12-01 10:00:00";
        r["whse_list"] = Json::array({Json{{"whse_id", 1}, {"whse_name", "总仓"}, {"whse_qty", double(i % 30)}},
                                      Json{{"whse_id", 2}, {"whse_name", "门店"}, {"whse_qty", double(i % 20) + 0.5}}});
        r["sn_code"] = "";
        r["batch_code"] = "";
        r["prod_date"] = "";
        r["spec_list"] = Json::array({Json{{"id", 7}, {"name", "箱"}, {"unit_rate", 24.0}}});
        data.push_back(std::move(r));
    }
    Json answer = Json::object();
    answer["data"] = std::move(data);
    answer["msg"] = "成功";
    answer["retCode"] = 0;
    return jsonDump(answer);
}

double bestMs(int runs, const std::function<void()> &fn) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

void report(const char *what, double ms, double mb) { std::printf("%-36s %9.2f ms %9.1f MB/s\n", what, ms, mb / (ms / 1000.0)); }
} // namespace

int main() {
    QLoggingCategory::setFilterRules(QStringLiteral("erp.json.debug=false"));
    const std::string text = makeAnswer();
    const double mb = double(text.size()) / (1024.0 * 1024.0);
    std::printf("stock report: %d rows, %.2f MB\n", kRows, mb);

    qsizetype rows = 0;
    const double decodeMs = bestMs(7, [&] {
        const auto e = BaseEntity<StockListEntity>::decode(QByteArrayView(text.data(), qsizetype(text.size())));
        rows = e.data ? e.data->data.size() : -1;
    });
    if (rows != kRows) {
        std::printf("decode failed (%lld rows)\n", qlonglong(rows));
        return 1;
    }
    const double parseMs = bestMs(7, [&] { (void)parseJson(std::string_view(text)); });
    const Json parsed = parseJson(std::string_view(text));
    const double readMs = bestMs(7, [&] { (void)StockListEntityFromJson(parsed); });
    report("decode (parse + envelope + records)", decodeMs, mb);
    report("  of which JSON parse", parseMs, mb);
    report("  records from parsed JSON", readMs, mb);
    return 0;
}
