// Decodes generated goods-list answers ("base/goods/list") into GoodsListEntity and sets the
// figures beside simdjson's own DOM parse of the same bytes (see decode_bench.h):
//   taskset -c 0 build/release/bin/bench_goods_list_decode
#include "decode_bench.h"
#include "entity/base/goods_list_entity.h"

namespace {

std::string makeAnswer(int rows, bool dataFirst) {
    Json data = Json::array();
    for (int i = 0; i < rows; ++i) {
        Json r = Json::object();
        r["class_id"] = 10 + i % 7;
        r["unit_name"] = "个";
        r["code"] = "G" + std::to_string(100000 + i);
        r["def_price"] = 12.5 + i % 10;
        r["id"] = 1000 + i;
        r["name"] = "矿泉水" + std::to_string(i);
        r["on_shelves"] = i % 2;
        r["status"] = 1;
        r["stock_qty"] = double(i % 50) + 0.5;
        r["unit_rate"] = 1.0;
        r["type"] = 0;
        r["price"] = Json::array({Json{{"price", "10.0"}, {"price_id", 2}, {"price_name", "批发价"}}});
        r["whse_list"] = Json::array({Json{{"qty", i % 50}, {"whse_id", 1}, {"whse_name", "总仓"}}});
        data.push_back(std::move(r));
    }
    Json answer = Json::object();
    if (dataFirst)
        answer["data"] = std::move(data);
    answer["retCode"] = 0;
    answer["msg"] = "成功";
    if (!dataFirst)
        answer["data"] = std::move(data);
    return jsonDump(answer);
}

} // namespace

int main(int argc, char **argv) {
    const decodebench::Bench<GoodsListEntity> bench{"goods list answers into GoodsListEntity", makeAnswer,
                                                    [](const GoodsListEntity &e) { return e.data.size(); }};
    return bench.run(argc, argv);
}
