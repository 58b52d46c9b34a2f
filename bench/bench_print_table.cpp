// The goods table build alone (no key map, no PDF). Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_print_table
//   build/release/bin/bench_print_table
// 500 goods lines × 5 SKU lines in the cascade style with full borders and totals: ms, and the
// ratio to 50 lines, which must stay at or below 12 (the build grows with the bill, no faster).
// Exits 1 when the ratio is above its limit.
#include "model/print/print_model.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>

#include <cstdio>

namespace {
using Json = nlohmann::ordered_json;

PrtTemplateDataRowField col(const char *key, const char *title, const char *format, bool sku, const char *pivot = "") {
    PrtTemplateDataRowField f;
    f.type = QStringLiteral("field");
    f.key = QString::fromUtf8(key);
    f.title = QString::fromUtf8(title);
    f.style = sku ? QStringLiteral("二级明细") : QStringLiteral("一级明细");
    f.entity = QStringLiteral("goods");
    if (sku)
        f.subEntity = QStringLiteral("item_list");
    f.formatType = QString::fromUtf8(format);
    f.pivotKey = QString::fromUtf8(pivot);
    return f;
}

PrintRowPtr cascadeRow() {
    auto tr = PrintRow::freshTemplateRow();
    tr->rowType = QStringLiteral("table");
    tr->rowTableStyle = 2;
    tr->rowTableBorder = 3;
    tr->rowTableHideTitle = false;
    tr->firstRowHeight = 1;
    tr->field = {col("row_no", "序号", "", false),
                 col("name", "货品", "", false),
                 col("color_name", "颜色", "", true, "color_id"),
                 col("size_name", "尺码", "", true, "size_id"),
                 col("qty", "数量", "qty", true),
                 col("price", "单价", "price", true),
                 col("cart_total", "金额", "total", true)};
    TmpDataRowTotal qty;
    qty.cols = QStringLiteral("2");
    qty.entity = QStringLiteral("goods");
    qty.key = QStringLiteral("qty");
    qty.formatType = QStringLiteral("qty");
    TmpDataRowTotal amount = qty;
    amount.cols = QStringLiteral("3,4");
    amount.key = QStringLiteral("cart_total");
    amount.formatType = QStringLiteral("total");
    amount.capital = 1;
    tr->total = QList<TmpDataRowTotal>{qty, amount};
    return std::make_shared<PrintRow>(tr);
}

Json goods(int lines) {
    Json list = Json::array();
    for (int l = 0; l < lines; ++l) {
        Json items = Json::array();
        for (int s = 0; s < 5; ++s)
            items.push_back(Json{{"color_id", s % 2 + 1},
                                 {"size_id", s + 1},
                                 {"spec_id", 0},
                                 {"color_name", s % 2 ? "白色" : "红色"},
                                 {"size_name", std::to_string(36 + s)},
                                 {"qty", 1 + s},
                                 {"price", 10.5 + s},
                                 {"cart_price", 9.5 + s},
                                 {"total", (1 + s) * (10.5 + s)},
                                 {"cart_total", (1 + s) * (9.5 + s)}});
        list.push_back(Json{{"name", "货品" + std::to_string(l)},
                            {"qty", 15},
                            {"spec_count", 1},
                            {"size_count", 5},
                            {"color_count", 2},
                            {"item_list", items}});
    }
    return list;
}

double buildMs(int lines) {
    PrintModel &m = PrintModel::instance();
    m.maxCharLength = 96;
    const Json data = goods(lines);
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        m.moduleData = Json{{"goods", data}};
        auto row = cascadeRow();
        QElapsedTimer t;
        t.start();
        QCoro::waitFor(m.buildTableData(row, data, QStringLiteral("goods")));
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const double small = buildMs(50);
    const double large = buildMs(500);
    const double ratio = small > 0 ? large / small : 0;
    std::printf("cascade, full borders, totals: 50 lines %.2f ms, 500 lines × 5 SKUs %.2f ms, ratio %.2f (limit 12)\n",
                small, large, ratio);
    return ratio > 12 ? 1 : 0;
}
