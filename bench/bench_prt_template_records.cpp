// Reads and writes back a bill print template of 20 rows by 40 cells (every cell with all its
// keys, each table row with a total line) 1,000 times. Prints the ms of the whole loop and per
// cycle.
#include "entity/other/prt_template_entity.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <cstdio>

namespace {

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

} // namespace

int main() {
    QLoggingCategory::setFilterRules(QStringLiteral("erp.json.debug=false"));
    const Json source = makeTemplate(20, 40);
    const std::string text = jsonDump(source);
    std::printf("template: 20 rows x 40 cells, %.1f KB of JSON\n", double(text.size()) / 1024.0);

    const int cycles = 1000;
    std::size_t bytes = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < cycles; ++i) {
        const auto t = PrtTemplateDataFromJson(source);
        if (!t) {
            std::printf("read failed\n");
            return 1;
        }
        const auto out = PrtTemplateDataToJson(*t);
        if (!out) {
            std::printf("write failed\n");
            return 1;
        }
        bytes += out->size();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%d read/write cycles: %.1f ms (%.3f ms per cycle)\n", cycles, ms, ms / cycles);
    if (jsonDump(*PrtTemplateDataToJson(*PrtTemplateDataFromJson(source))) != text) {
        std::printf("round trip differs\n");
        return 1;
    }
    return bytes ? 0 : 1;
}
