// Reads and writes one saved bill of 2,000 goods lines with 3 SKU details each (one batch per
// detail, two money lines): ms for each direction, best of several runs. Goal: the read from text
// within 3 x simdjson's best DOM parse of the same bytes, measured in the same run; exits 1 past
// it or when a step fails. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_bill_records
//   build/release/bin/bench_bill_records
#include "decode_bench.h"
#include "bench_verdict.h"
#include "entity/bill/bill_info_entity.h"

namespace {
constexpr int kLines = 2000;
constexpr int kSkus = 3;

Json makeDetail(int line, int sku) {
    Json batch = Json::object();
    batch["code"] = "B" + std::to_string(line);
    batch["id"] = line * 10 + sku;
    batch["qty"] = 1.0;
    batch["diff_qty"] = nullptr;
    batch["prod_date"] = "2026-01-01";
    batch["stock_batch_id"] = 400 + line;
    batch["bill_cost_price"] = 20.0;

    Json d = Json::object();
    d["batchs"] = Json::array({batch});
    d["bill_id"] = 101;
    d["cart_total"] = 45.0;
    d["color_id"] = sku + 1;
    d["color_name"] = "红";
    d["dual_qty"] = nullptr;
    d["dual_name"] = nullptr;
    d["diff_qty"] = nullptr;
    d["end_qty"] = nullptr;
    d["discount"] = 0.9;
    d["firm_id"] = 7;
    d["goods_id"] = 5000 + line;
    d["id"] = line * kSkus + sku;
    d["price"] = 50.0;
    d["cart_price"] = 50.0;
    d["bill_cost_price"] = 20.0;
    d["qty"] = 1.0;
    d["round"] = 0.0;
    d["row_id"] = line;
    d["size_id"] = 0;
    d["size_name"] = nullptr;
    d["sn_list"] = nullptr;
    d["spec_id"] = 8;
    d["spec_name"] = "件";
    d["total"] = 45.0;
    d["unit_rate"] = 1.0;
    d["cart_state"] = 0;
    d["custom1"] = "";
    d["custom2"] = "";
    d["custom3"] = "";
    return d;
}

Json makeRow(int line) {
    Json details = Json::array();
    for (int s = 0; s < kSkus; ++s)
        details.push_back(makeDetail(line, s));
    Json r = Json::object();
    r["barcode"] = "690" + std::to_string(100000 + line);
    r["batch_state"] = true;
    r["bill_id"] = 101;
    r["cart_total"] = 135.0;
    r["color_count"] = kSkus;
    r["comment"] = "";
    r["details"] = std::move(details);
    r["discount"] = 0.9;
    r["exp_days"] = nullptr;
    r["warn_days"] = nullptr;
    r["exp_state"] = false;
    r["expand"] = false;
    r["firm_id"] = 7;
    r["goods_code"] = "G" + std::to_string(5000 + line);
    r["goods_id"] = 5000 + line;
    r["goods_name"] = "T恤" + std::to_string(line);
    r["dual_name"] = nullptr;
    r["goods_photo"] = nullptr;
    r["goods_unit_id"] = 1;
    r["goods_unit_name"] = "件";
    r["goods_unit_type"] = 0;
    r["id"] = line;
    r["qty"] = double(kSkus);
    r["round"] = 0.0;
    r["dual_qty"] = nullptr;
    r["size_count"] = 0;
    r["sn_state"] = false;
    r["spec_count"] = 1;
    r["total"] = 150.0;
    r["whse_ex_id"] = nullptr;
    r["whse_id"] = 1;
    r["whse_name"] = "总仓";
    r["whse_ex_name"] = nullptr;
    r["level_id"] = nullptr;
    r["promote_limit_id"] = nullptr;
    r["promote_reach_id"] = nullptr;
    r["promote_special_id"] = nullptr;
    r["default_spec_id"] = 8;
    r["default_spec_name"] = "件";
    r["type"] = 0;
    r["goods_comment"] = nullptr;
    r["goods_description"] = nullptr;
    return r;
}

std::string makeAnswer() {
    Json rows = Json::array();
    for (int i = 0; i < kLines; ++i)
        rows.push_back(makeRow(i));
    Json cash = Json::object({{"id", 1}, {"money", 50.0}, {"code", "1001"}, {"name", "现金"}, {"link_id", nullptr}, {"type", 0}, {"comment", ""}});
    Json cut = Json::object({{"id", 2}, {"money", 5.0}, {"code", "640300"}, {"name", "优惠"}, {"link_id", nullptr}, {"type", 0}, {"comment", ""}});
    Json head = Json::object();
    head["code"] = "XS-001";
    head["date"] = "2026-12-01 00:00:00";
    head["discount"] = 1.0;
    head["id"] = 101;
    head["rows"] = std::move(rows);
    head["subject"] = Json::array({cash, cut});
    head["type_id"] = 4;
    head["write_off"] = Json::array();
    Json answer = Json::object();
    answer["data"] = std::move(head);
    answer["msg"] = "成功";
    answer["retCode"] = 0;
    return jsonDump(answer);
}

using decodebench::bestMs;

void report(const char *what, double ms, double mb) { std::printf("%-36s %9.2f ms %9.1f MB/s\n", what, ms, mb / (ms / 1000.0)); }
} // namespace

int main() {
    QLoggingCategory::setFilterRules(QStringLiteral("erp.json.debug=false"));
    // The answer in the writer's own form (every key, table order), so write-back can be compared.
    const auto canonical = BillInfoEntityFromJson(parseJson(std::string_view(makeAnswer())));
    if (!canonical) {
        std::printf("generated answer does not read\n");
        return 1;
    }
    const std::string text = jsonDump(*BillInfoEntityToJson(*canonical));
    const double mb = double(text.size()) / (1024.0 * 1024.0);
    std::printf("bill: %d goods lines x %d SKUs, %.2f MB\n", kLines, kSkus, mb);

    // The records are let go after the clock stopped, as the anchor's tree is never freed in its
    // runs: neither side counts the freeing of what it made.
    qsizetype lines = 0;
    std::optional<BaseEntity<BillInfoEntity>> decoded;
    const double decodeMs = decodebench::bestTiming(
                                7,
                                [&] {
                                    decoded.emplace(BaseEntity<BillInfoEntity>::decode(
                                        QByteArrayView(text.data(), qsizetype(text.size()))));
                                },
                                [&] {
                                    const auto &e = *decoded;
                                    lines = (e.data && e.data->data && e.data->data->rows) ? e.data->data->rows->size() : -1;
                                    decoded.reset();
                                })
                                .wall;
    if (lines != kLines) {
        std::printf("read failed (%lld lines)\n", qlonglong(lines));
        return 1;
    }
    const Json parsed = parseJson(std::string_view(text));
    const double readMs = bestMs(7, [&] { (void)BillInfoEntityFromJson(parsed); });

    const BillInfoEntity bill = *BillInfoEntityFromJson(parsed);
    std::string written;
    const double writeMs = bestMs(7, [&] { (void)BillInfoEntityToJson(bill); });
    const double writeTextMs = bestMs(7, [&] { written = jsonDump(*BillInfoEntityToJson(bill)); });
    if (written != text) {
        std::printf("write-back differs from the answer\n");
        return 1;
    }
    report("read: text to records", decodeMs, mb);
    report("  of which records from parsed JSON", readMs, mb);
    report("write: records to text", writeTextMs, mb);
    report("  of which records to JSON", writeMs, mb);
    BenchVerdict verdict;
#ifdef ERP_HAVE_SIMDJSON
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    bool parsedAll = true;
    const double anchorMs = bestMs(7, [&] {
        simdjson::dom::element root;
        parsedAll = parsedAll && !parser.parse(padded).get(root);
    });
    verdict.step("simdjson parses the answer", parsedAll);
    const double ratio = BenchVerdict::ratio(decodeMs, anchorMs);
    std::printf("simdjson DOM parse (anchor)          %9.2f ms; read against it %.2f x (goal <= 3)\n", anchorMs, ratio);
    verdict.within("read against simdjson's parse", ratio, 3);
#else
    verdict.step("built with simdjson for the anchor", false);
#endif
    return verdict.exitCode();
}
