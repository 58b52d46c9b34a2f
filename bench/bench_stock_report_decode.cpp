// Decodes generated stock report answers (two warehouses and one packing unit per row) into
// StockListEntity and sets the figures beside simdjson's own DOM parse of the same bytes (see
// decode_bench.h). Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_stock_report_decode
//   taskset -c 0 build/release/bin/bench_stock_report_decode
#include "decode_bench.h"
#include "entity/report/stock_list_entity.h"

namespace {

std::string makeAnswer(int rows, bool dataFirst) {
    Json data = Json::array();
    for (int i = 0; i < rows; ++i) {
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
    if (dataFirst)
        answer["data"] = std::move(data);
    answer["msg"] = "成功";
    answer["retCode"] = 0;
    if (!dataFirst)
        answer["data"] = std::move(data);
    return jsonDump(answer);
}

} // namespace

int main(int argc, char **argv) {
    const decodebench::Bench<StockListEntity> bench{
        "stock report answers into StockListEntity", makeAnswer,
        [](const StockListEntity &e) { return e.data.size(); }};
    return bench.run(argc, argv);
}
