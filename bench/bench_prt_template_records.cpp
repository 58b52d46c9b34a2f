// Reads and writes back a bill print template of 20 rows by 40 cells (every cell with all its
// keys, each table row with a total line) 1,000 times, and one of 200 rows 100 times. Prints the
// ms per cycle of each. Target: linear, ratio 200/20 rows <= 12; exits 1 past it or on a failed step.
#include "bench_verdict.h"
#include "entity/other/prt_template_entity.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kLargeRows = 200;

Json makeTemplate(int rows, int cells) {
    PrtTemplateData t;
    t.id = 9001;
    t.name = QStringLiteral("销售单");
    t.billTypeId = QStringLiteral("1,2");
    t.pageWidth = 210;
    t.pageType = 4;
    t.printType = 2;
    t.marginLeft = 10.0;
    for (int r = 0; r < rows; ++r) {
        PrtTemplateDataRow row;
        row.id = 100 + r;
        row.rowOrder = r;
        row.firstRowHeight = 0;
        row.rowType = r % 4 == 1 ? QStringLiteral("table") : QStringLiteral("text");
        row.rowTableStyle = 1;
        for (int c = 0; c < cells; ++c) {
            PrtTemplateDataRowField f;
            f.id = r * 1000 + c;
            f.colOrder = c;
            f.align = c % 3;
            f.entity = QStringLiteral("goods");
            f.key = QStringLiteral("key_%1").arg(c);
            f.title = QStringLiteral("列%1").arg(c);
            f.type = QStringLiteral("field");
            f.style = QStringLiteral("一级明细");
            f.value = QStringLiteral("12.50");
            f.formatType = QStringLiteral("price");
            f.x = 1.5;
            row.field.append(f);
        }
        if (row.rowType == QLatin1String("table")) {
            QList<TmpDataRowTotal> totals;
            for (int c = 0; c < 4; ++c) {
                TmpDataRowTotal total;
                total.cols = QString::number(c);
                total.entity = QStringLiteral("goods");
                total.key = QStringLiteral("qty");
                total.title = QStringLiteral("合计数量");
                totals.append(total);
            }
            row.total = totals;
            row.selectField = row.field.first();
        }
        t.row.append(row);
    }
    return *PrtTemplateDataToJson(t);
}

// ms of one read/write cycle of a template of `rows` rows by 40 cells, median of 7 loops of
// `cycles`; false when a read, a write or the round trip fails. The bound is about growth with
// the rows, not the caches: a 20-row template alone stays in the caches where a 200-row one
// cannot, so a smaller template is read from `group` copies in turn and the results of the last
// `group` cycles are kept, each freed `group` cycles after it was made. Every size then reads,
// writes and frees the same amount of memory per round, as one 200-row template does.
bool templateCycleMs(int rows, int cycles, double *ms) {
    const int group = std::max(1, kLargeRows / rows);
    std::vector<Json> sources;
    for (int g = 0; g < group; ++g)
        sources.push_back(makeTemplate(rows, 40));
    const std::string text = jsonDump(sources.front());
    const auto back = PrtTemplateDataFromJson(sources.front());
    if (!back || jsonDump(*PrtTemplateDataToJson(*back)) != text)
        return false;
    struct Made {
        decltype(PrtTemplateDataFromJson(std::declval<const Json &>())) record;
        decltype(PrtTemplateDataToJson(std::declval<const PrtTemplateData &>())) json;
    };
    std::vector<Made> kept(group);
    std::vector<double> loops;
    std::size_t bytes = 0;
    for (int l = 0; l < 7; ++l) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < cycles; ++i) {
            Made &slot = kept[i % group];
            slot = Made{};
            slot.record = PrtTemplateDataFromJson(sources[i % group]);
            if (!slot.record)
                return false;
            slot.json = PrtTemplateDataToJson(*slot.record);
            if (!slot.json)
                return false;
            bytes += slot.json->size();
        }
        loops.push_back(double(timer.nsecsElapsed()) / 1e6 / cycles);
    }
    std::sort(loops.begin(), loops.end());
    *ms = loops[loops.size() / 2];
    std::printf("template: %d rows x 40 cells, %.1f KB of JSON, %d in turn: %.3f ms per read/write cycle (median of 7 x %d)\n",
                rows, double(text.size()) / 1024.0, group, *ms, cycles);
    return bytes > 0;
}

} // namespace

int main() {
    QLoggingCategory::setFilterRules(QStringLiteral("erp.json.debug=false"));
    BenchVerdict verdict;
    double small = 0, large = 0;
    // The same total work for both sizes, so each loop is well above the timer's resolution.
    verdict.step("20-row template reads, writes and round-trips", templateCycleMs(20, 1000, &small));
    verdict.step("200-row template reads, writes and round-trips", templateCycleMs(kLargeRows, 100, &large));
    const double ratio = BenchVerdict::ratio(large, small);
    std::printf("200 rows against 20: %.2f (target: linear, <= 12)\n", ratio);
    verdict.within("template cycle ratio 200/20 rows", ratio, 12);
    return verdict.exitCode();
}
