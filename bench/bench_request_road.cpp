// The request road: signing and serialising a large bill body, and sequential requests
// against the stand-in firm service on loopback. Prints its figures. Target: signing and
// serialising linear in the lines, ratio 2000/200 lines <= 12; exits 1 past it, when a sign is
// malformed or when a request goes unanswered.
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_request_road
//   build/release/bin/bench_request_road
#include "bench_verdict.h"
#include "standin_bench.h"
#include "network/dio_utils.h"
#include "network/json_writer.h"
#include "standin_server.h"
#include "util/app_config.h"
#include "util/server_area.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {
Json billLine(int i) {
    Json l = Json::object();
    l["goods_id"] = 100000 + i;
    l["goods_name"] = "纯棉圆领T恤 白色";
    l["goods_code"] = "SP" + std::to_string(i);
    l["spec_id"] = i % 7;
    l["color_id"] = i % 5;
    l["size_id"] = i % 4;
    l["unit_id"] = 3;
    l["unit_name"] = "件";
    l["unit_rate"] = 1.0;
    l["qty"] = 12.0 + i % 3;
    l["price"] = 39.9;
    l["total"] = 478.8;
    l["discount"] = 100.0;
    l["tax_rate"] = 13.0;
    l["tax_total"] = 62.24;
    l["whse_id"] = 1;
    l["batch_code"] = nullptr;
    l["prod_date"] = nullptr;
    l["sn_list"] = Json::array();
    l["comment"] = "第" + std::to_string(i) + "行备注，含中文与\"引号\"";
    l["cart_state"] = 0;
    l["round"] = 0.0;
    l["custom1"] = "自定义字段一";
    l["custom2"] = "自定义字段二";
    l["cost_price"] = 25.5;
    l["barcode"] = "69" + std::to_string(10000000000LL + i);
    return l;
}

Json billBody(int lines) {
    Json list = Json::array();
    for (int i = 0; i < lines; ++i)
        list.push_back(billLine(i));
    Json b = Json::object();
    b["id"] = nullptr;
    b["type_id"] = 2;
    b["tp_id"] = 7;
    b["whse_id"] = 1;
    b["bill_date"] = "2026-12-15 10:30";
    b["comment"] = "大单";
    b["total"] = 957600.0;
    b["goods_list"] = list;
    return b;
}

// ms per sign plus serialise of a bill of `lines`, the best of 5 loops of `runs` (the first
// loops of a size pay its first touch of memory).
double signAndWriteMs(int lines, int runs, BenchVerdict &verdict) {
    const Json body = billBody(lines);
    qsizetype size = 0;
    bool signed32 = true;
    std::vector<double> loops;
    double signMs = 0, writeMs = 0;
    for (int l = 0; l < 5; ++l) {
        qint64 signNs = 0, writeNs = 0;
        QElapsedTimer t;
        for (int i = 0; i < runs; ++i) {
            Json query = Json::object();
            query["print"] = 1;
            t.start();
            const QString sign = DioUtils::getSign(query, body);
            signNs += t.nsecsElapsed();
            t.start();
            const QByteArray bytes = JsonWriter::bytes(body);
            writeNs += t.nsecsElapsed();
            size = bytes.size();
            signed32 = signed32 && sign.size() == 32;
        }
        loops.push_back((signNs + writeNs) / 1e6 / runs);
        if (loops.size() == 1 || loops.back() <= *std::min_element(loops.begin(), loops.end() - 1)) {
            signMs = signNs / 1e6 / runs;
            writeMs = writeNs / 1e6 / runs;
        }
    }
    verdict.step("every sign is 32 characters", signed32);
    const double best = *std::min_element(loops.begin(), loops.end());
    std::printf("%d-line bill (%.2f MB): sign %.2f ms, serialise %.2f ms, both %.3f ms (best of 5 x %d)\n", lines,
                double(size) / 1e6, signMs, writeMs, best, runs);
    return best;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);

    // 1. Sign and serialise bills of 200 and 2,000 lines.
    BenchVerdict verdict;
    QElapsedTimer t;
    const double small = signAndWriteMs(200, 200, verdict);
    const double large = signAndWriteMs(2000, 20, verdict);
    const double ratio = BenchVerdict::ratio(large, small);
    std::printf("sign and serialise, 2000 lines against 200: %.2f (target: linear, <= 12)\n", ratio);
    verdict.within("sign and serialise ratio 2000/200 lines", ratio, 12);

    // 2. 1,000 sequential requests against the stand-in.
    standin::Server server;
    if (!verdict.step("the stand-in starts", server.start(0)))
        return verdict.exitCode();
    QTemporaryDir dir;
    pointClientAtStandin(server, dir);
    const int n = 1000;
    int ok = 0;
    t.restart();
    for (int i = 0; i < n; ++i) {
        Json query = Json::object();
        query["page"] = i;
        QCoro::waitFor(DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("test/public"), query, std::nullopt,
                                                      [&ok](const Json &, std::optional<qint64>) { ++ok; }));
        server.clearRequests();
    }
    const double secs = double(t.elapsed()) / 1000.0;
    std::printf("%d sequential requests: %d answered, %.0f requests/s\n", n, ok, n / secs);
    verdict.step("every request answered", ok == n);
    return verdict.exitCode();
}
