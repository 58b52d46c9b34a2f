// Reads and writes back a bill print template of 20 rows by 40 cells (every cell with all its
// keys, each table row with a total line) 1,000 times, and one of 200 rows 100 times. Prints the
// ms per cycle of each. Target: linear, ratio 200/20 rows <= 12; exits 1 past it or on a failed step.
#include "bench_verdict.h"
#include "entity/other/prt_template_entity.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <algorithm>
#include <malloc.h>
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

// One size's read/write cycles of a template of `rows` rows by 40 cells. The bound is about
// growth with the rows, not the caches: a 20-row template alone stays in the caches where a
// 200-row one cannot, so a smaller template is read from `group` copies in turn and the results
// of the last `group` cycles are kept, each freed `group` cycles after it was made. Every size
// then reads, writes and frees the same amount of memory per round, as one 200-row template does.
class TemplateCycles {
public:
    TemplateCycles(int rows, int cycles) : m_rows(rows), m_cycles(cycles), m_group(std::max(1, kLargeRows / rows)) {
        for (int g = 0; g < m_group; ++g)
            m_sources.push_back(makeTemplate(rows, 40));
        m_text = jsonDump(m_sources.front());
        const auto back = PrtTemplateDataFromJson(m_sources.front());
        m_ok = back && jsonDump(*PrtTemplateDataToJson(*back)) == m_text;
        m_kept.resize(std::size_t(m_group));
    }
    // One loop of `cycles`: false when a read or a write fails.
    bool loop() {
        if (!m_ok)
            return false;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < m_cycles; ++i) {
            Made &slot = m_kept[std::size_t(i % m_group)];
            slot = Made{};
            slot.record = PrtTemplateDataFromJson(m_sources[std::size_t(i % m_group)]);
            if (!slot.record)
                return m_ok = false;
            slot.json = PrtTemplateDataToJson(*slot.record);
            if (!slot.json || slot.json->empty())
                return m_ok = false;
        }
        m_loops.push_back(double(timer.nsecsElapsed()) / 1e6 / m_cycles);
        return true;
    }
    // ms per cycle, the median of the loops run.
    double ms() const {
        std::vector<double> loops = m_loops;
        std::sort(loops.begin(), loops.end());
        return loops.empty() ? 0 : loops[loops.size() / 2];
    }
    void print() const {
        std::printf("template: %d rows x 40 cells, %.1f KB of JSON, %d in turn: %.3f ms per read/write cycle (median of %zu x %d)\n",
                    m_rows, double(m_text.size()) / 1024.0, m_group, ms(), m_loops.size(), m_cycles);
    }

private:
    struct Made {
        decltype(PrtTemplateDataFromJson(std::declval<const Json &>())) record;
        decltype(PrtTemplateDataToJson(std::declval<const PrtTemplateData &>())) json;
    };
    int m_rows, m_cycles, m_group;
    std::vector<Json> m_sources;
    std::string m_text;
    bool m_ok = false;
    std::vector<Made> m_kept;
    std::vector<double> m_loops;
};

} // namespace

int main() {
    QLoggingCategory::setFilterRules(QStringLiteral("erp.json.debug=false"));
    // No fast lists in the heap: freeing a 200-row result leaves ~10 times the small blocks
    // of a 20-row one there, and the allocator merges them all at the next large request, a
    // cost of the heap's history (about a tenth of a large cycle) that hid the code's growth.
    mallopt(M_MXFAST, 0);
    BenchVerdict verdict;
    // The same total work for both sizes, so each loop is well above the timer's resolution;
    // the sizes take turns, so a change of the machine's pace meets both alike.
    TemplateCycles small(20, 1000), large(kLargeRows, 100);
    bool smallOk = true, largeOk = true;
    for (int l = 0; l < 7; ++l) {
        smallOk = smallOk && small.loop();
        largeOk = largeOk && large.loop();
    }
    if (smallOk)
        small.print();
    if (largeOk)
        large.print();
    verdict.step("20-row template reads, writes and round-trips", smallOk);
    verdict.step("200-row template reads, writes and round-trips", largeOk);
    const double ratio = BenchVerdict::ratio(large.ms(), small.ms());
    std::printf("200 rows against 20: %.2f (target: linear, <= 12)\n", ratio);
    verdict.within("template cycle ratio 200/20 rows", ratio, 12);
    return verdict.exitCode();
}
