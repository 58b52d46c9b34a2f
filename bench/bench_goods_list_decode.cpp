// Decodes a generated goods-list answer of 20,000 rows into GoodsListData and compares the time
// with simdjson's raw parse of the same bytes. Prints ms, MB/s and the ratio (target <= 10).
// Runs with the heap limits the application sets at start (jsonTuneHeap).
#include "entity/base/goods_list_entity.h"
#include "network/base_entity.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <cstdio>
#include <functional>
#ifdef ERP_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace {

std::string makeAnswer(int rows) {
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
    answer["retCode"] = 0;
    answer["msg"] = "成功";
    answer["data"] = std::move(data);
    return jsonDump(answer);
}

// Best of several runs, in milliseconds.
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

void report(const char *what, double ms, double mb) { std::printf("%-34s %9.2f ms %9.1f MB/s\n", what, ms, mb / (ms / 1000.0)); }

} // namespace

int main() {
    QLoggingCategory::setFilterRules(QStringLiteral("erp.json.debug=false"));
    jsonTuneHeap(); // as the application does at start
    const std::string text = makeAnswer(20000);
    const double mb = double(text.size()) / (1024.0 * 1024.0);
    std::printf("answer: 20000 rows, %.2f MB\n", mb);

    qsizetype rows = 0;
    const double decodeMs = bestMs(7, [&] {
        const auto e = BaseEntity<GoodsListEntity>::decode(QByteArrayView(text.data(), qsizetype(text.size())));
        rows = e.data ? e.data->data.size() : -1;
    });
    if (rows != 20000) {
        std::printf("decode failed (%lld rows)\n", qlonglong(rows));
        return 1;
    }
    const double parseMs = bestMs(7, [&] {
        Json tree = parseJson(std::string_view(text));
        jsonRelease(tree);
    });
    const Json parsed = parseJson(std::string_view(text));
    const double readMs = bestMs(7, [&] { (void)GoodsListEntityFromJson(parsed); });
    report("decode (parse + envelope + records)", decodeMs, mb);
    report("  of which JSON parse and free", parseMs, mb);
    report("  records from parsed JSON", readMs, mb);
#ifdef ERP_HAVE_SIMDJSON
    simdjson::dom::parser parser;
    simdjson::padded_string padded(text);
    const double simdMs = bestMs(7, [&] {
        auto doc = parser.parse(padded);
        if (doc.error())
            std::abort();
    });
    report("simdjson raw parse (DOM)", simdMs, mb);
    std::printf("ratio decode / simdjson: %.1f (target <= 10)\n", decodeMs / simdMs);
    // The share of the record engine alone, and of the JSON tree that the envelope keeps.
    std::printf("ratio records-from-tree / simdjson: %.1f, parse / simdjson: %.1f\n", readMs / simdMs, parseMs / simdMs);
#else
    std::printf("simdjson not found: no ratio\n");
#endif
    return 0;
}
