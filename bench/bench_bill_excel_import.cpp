// Filling a bill from a spreadsheet of 500 rows (the import's limit, header included) against
// the stand-in on loopback: read within the import's bound, one match request, every row's
// steps, the line-added callback. Prints ms in all and per row. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_bill_excel_import
//   build/release/bin/bench_bill_excel_import
// Also 50 rows, for the growth. Target: linear, ratio 500/50 rows <= 12. Exits 1 past it, when a
// row is lost or more than one match request is sent.
#include "bench_verdict.h"
#include "model/bill/bill_excel_import.h"
#include "model/bill/bill_model.h"
#include "model/sheet/excel_model.h"
#include "model/config/firm.h"
#include "model/sheet/xlsx_reader.h"
#include "standin_bill_goods_routes.h"
#include "standin_bench.h"
#include "standin_server.h"
#include "util/firm_format.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
using BenchJson = nlohmann::ordered_json;
constexpr int kGoods = 100;

void excelBenchGoods(standin::Server &server) {
    QList<BenchJson> rows;
    for (int g = 1; g <= kGoods; ++g) {
        BenchJson specs = BenchJson::array();
        for (int s = 0; s < 3; ++s)
            specs.push_back({{"id", g * 10 + s}, {"name", "S" + std::to_string(s)}, {"unit_rate", 1.0}});
        rows << BenchJson{{"id", g},          {"code", "G" + std::to_string(g)}, {"name", "货品" + std::to_string(g)},
                          {"unit_id", g},     {"unit_name", "个"},              {"unit_type", 2},
                          {"default_spec_id", g * 10}, {"default_spec_name", "S0"}, {"spec", specs}};
    }
    server.store().seed(QStringLiteral("bill_goods"), rows);
}

// `dataRows` rows over the goods and their specs, with quantities and prices. Both sizes draw on
// all the goods evenly, so a row of the small file costs the stand-in's match what one of the
// large file does (the first 49 goods alone would be found sooner).
QString excelBenchFile(const QTemporaryDir &dir, int dataRows) {
    QList<ExcelModel::Row> rows{ExcelModel::billSheetHeader(BillType::Transfer)};
    for (int r = 0; r < dataRows; ++r) {
        const int g = (r * std::max(1, kGoods / dataRows)) % kGoods + 1;
        ExcelModel::Row row{QStringLiteral("G%1").arg(g), QStringLiteral("货品%1").arg(g), QStringLiteral("个"),
                            QStringLiteral("S%1").arg(r % 3), 1, QString(), QString(), double(r % 7 + 1), 9.5};
        while (row.size() < ExcelModel::kBillSheetColumns)
            row << QString();
        rows << row;
    }
    const QString path = dir.filePath(QStringLiteral("bill_%1.xlsx").arg(dataRows + 1));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(ExcelModel::encodeXlsx(rows)) <= 0)
        std::abort();
    return path;
}

double excelBenchRun(standin::Server &server, const QString &path, int *lines, int *matches) {
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Transfer;
    bill->warehouse.id = 1;
    server.clearRequests();
    *lines = 0;
    QElapsedTimer t;
    t.start();
    XlsxLimits limits;
    limits.keepRows = XlsxLimits::kImportKeepRows;
    XlsxResult read = QCoro::waitFor(XlsxReader::read(path, limits));
    const BillSheetUpload upload = ExcelModel::checkBillSheet(std::move(read));
    if (!upload.sheet)
        std::abort();
    BillExcelImport run(bill.get(), false);
    QCoro::waitFor(run.run(*upload.sheet, [lines](CartGoods *, GoodsSku *, GoodsBatch *) { ++*lines; }));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *matches = int(server.requestsTo(QStringLiteral("bill/goods/excel_import")).size());
    return ms;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    standin::Server server;
    if (!startStandinBenchSession(server, dir))
        return 1;
    standin::installBillGoodsRoutes(server);
    FirmData firm;
    firm.firmId = 1001;
    firm.admin = true;
    firm.excelImport = true;
    Firm::signIn(firm);
    firmFormat().decimalQty = 2;
    firmFormat().decimalPrice = 2;
    firmFormat().decimalTotal = 2;

    excelBenchGoods(server);
    BenchVerdict verdict;
    // Median of 5 runs for each size after one warm-up of each.
    auto measure = [&](int dataRows) {
        const QString path = excelBenchFile(dir, dataRows);
        int lines = 0, matches = 0;
        excelBenchRun(server, path, &lines, &matches);
        std::vector<double> ms;
        bool whole = true;
        for (int r = 0; r < 5; ++r) {
            ms.push_back(excelBenchRun(server, path, &lines, &matches));
            whole = whole && lines == dataRows && matches == 1;
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        std::printf("bill-line import of %d rows: %.1f ms, %.3f ms per row (%d lines, %d match requests)\n",
                    dataRows + 1, median, median / dataRows, lines, matches);
        verdict.step(qPrintable(QStringLiteral("every one of %1 rows added with one match request").arg(dataRows)), whole);
        return median;
    };
    const double small = measure(49);
    const double large = measure(499);
    const double ratio = BenchVerdict::ratio(large, small);
    std::printf("500 rows against 50: %.2f (target: linear, <= 12)\n", ratio);
    verdict.within("import ratio 500/50 rows", ratio, 12);
    return verdict.exitCode();
}
