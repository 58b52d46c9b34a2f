// The request road: signing and serialising a large bill body, and sequential requests
// against the stand-in firm service on loopback. Prints its figures.
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_request_road
//   build/release/bin/bench_request_road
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
#include <cstdio>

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
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);

    // 1. Sign and serialise a bill of 2,000 lines.
    const Json body = billBody(2000);
    const int runs = 20;
    qsizetype size = 0;
    QElapsedTimer t;
    qint64 signNs = 0;
    qint64 writeNs = 0;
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
        if (sign.size() != 32)
            return 1;
    }
    std::printf("2000-line bill (%.2f MB): sign %.2f ms, serialise %.2f ms, both %.2f ms\n", double(size) / 1e6,
                signNs / 1e6 / runs, writeNs / 1e6 / runs, (signNs + writeNs) / 1e6 / runs);

    // 2. 1,000 sequential requests against the stand-in.
    standin::Server server;
    if (!server.start(0))
        return 1;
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
    return ok == n ? 0 : 1;
}
