// The statement's spreadsheet and picture. Export: the rows of 1,000 and 9,999 bills with five
// goods lines each (about 6,000 and 60,000 rows) built and written by the streaming writer;
// median ms, growth of the peak resident memory and the time ratio (target <= 12).
// Picture: 100 bills at the capped capture ratio, with 5 goods lines (fits the pixel budget
// at a lower ratio) and with 99 (drawn at less than a pixel a unit).
#include "bench_verdict.h"
#include "model/config/firm.h"
#include "model/report/statement_model.h"
#include "model/print/statement_picture.h"
#include "util/firm_format.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {
long stmtBenchPeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

StatementSnapshot stmtBenchStatement(int bills, int lines) {
    StatementSnapshot s;
    s.figures.currTotal = 1000;
    for (int i = 0; i < bills; ++i) {
        StatementDetailDataBillList b;
        b.id = i + 1;
        b.typeId = BillType::Purchase;
        b.code = QStringLiteral("XS%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        b.date = QDate(2026, 1, 1).addDays(i % 365).toString(Qt::ISODate);
        b.accountTime = b.date + QStringLiteral(" 10:00:00");
        b.finalTotal = 100 + i;
        b.cashMoney = 40;
        b.debtMoney = 60 + i;
        for (int l = 0; l < lines; ++l) {
            StatementDetailDataBillListDetail d;
            d.code = QStringLiteral("HH%1").arg(l);
            d.name = QStringLiteral("货品%1").arg(l);
            d.unitName = QStringLiteral("件");
            d.qty = 2;
            d.price = 10;
            d.total = 20;
            b.detail << d;
        }
        s.rows << b;
    }
    return s;
}

struct StmtBenchResult {
    double ms;
    long peakGrowthKb;
    qsizetype rows;
};

StmtBenchResult stmtBenchExport(int bills) {
    StatementModel model(1, QStringLiteral("张三"));
    model.showGoods = true;
    const StatementSnapshot s = stmtBenchStatement(bills, 5);
    QTemporaryDir dir;
    std::vector<double> times;
    const long before = stmtBenchPeakKb();
    qsizetype rows = 0;
    for (int r = 0; r < 3; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto list = model._buildRowList(s);
        rows = list.size();
        ExcelModel::writeXlsx(dir.filePath(QStringLiteral("s.xlsx")), list);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], stmtBenchPeakKb() - before, rows};
}

// True when a picture came out.
bool stmtBenchPicture(int lines) {
    StatementPictureData d;
    d.tpName = QStringLiteral("张三");
    d.timeScope = QStringLiteral("全部时间");
    d.rows = stmtBenchStatement(100, lines).rows;
    StatementPicture picture(d, StatementPicture::defaultColumns(false, QStringLiteral("收款")), {});
    const long before = stmtBenchPeakKb();
    const auto t0 = std::chrono::steady_clock::now();
    QString error;
    const QByteArray png = picture.pngBytes(&error);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    const auto ratio = picture.captureRatio();
    std::printf("picture 100 bills x %d lines: %.0f x %.0f units, ratio %s, %.1f ms, peak +%ld kB, %s\n", lines,
                picture.width(), picture.height(), ratio ? qPrintable(QString::number(*ratio)) : "none", ms,
                stmtBenchPeakKb() - before,
                png.isEmpty() ? qPrintable(QStringLiteral("refused: ") + error) : qPrintable(QStringLiteral("%1 bytes").arg(png.size())));
    return !png.isEmpty();
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // runs without a display, as the other benchmarks do
    QApplication app(argc, argv);
    firmFormat().decimalTotal = 2;
    firmFormat().decimalQty = 0;
    const StmtBenchResult small = stmtBenchExport(1000);
    const StmtBenchResult large = stmtBenchExport(9999);
    std::printf("export 1000 bills: %lld rows, %.1f ms, peak +%ld kB\n", qint64(small.rows), small.ms, small.peakGrowthKb);
    std::printf("export 9999 bills: %lld rows, %.1f ms, peak +%ld kB\n", qint64(large.rows), large.ms, large.peakGrowthKb);
    std::printf("ratio 9999/1000: %.2f (target <= 12)\n", large.ms / small.ms);
    BenchVerdict verdict;
    verdict.within("export ratio", BenchVerdict::ratio(large.ms, small.ms), 12);
    verdict.step("the export of 9999 bills has ten times the rows of 1000", small.rows > 0 && large.rows >= 9 * small.rows);
    verdict.step("the picture of 5 lines a bill comes out", stmtBenchPicture(5));
    verdict.step("the picture of 99 lines a bill comes out", stmtBenchPicture(99));
    return verdict.exitCode();
}
