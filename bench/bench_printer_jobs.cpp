// Receipt and label jobs from composition to printer bytes (run by hand). Prints:
// - a receipt of 200 and of 2,000 text lines: rows to line maps to ESC/POS bytes, median ms
//   and their ratio. Target: 2,000 / 200 <= 12x.
// - a label job of 100 and of 1,000 labels (five fields each): median ms and their ratio.
//   Target: 1,000 / 100 <= 12x.
// - a graphic receipt of one 576 × 30,000-dot picture: decode, raster and bands, median ms.
#include "bench_verdict.h"
#include "model/print/print_job_lines.h"
#include "model/print/print_row.h"
#include "model/print/printer_bytes.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
using Json = nlohmann::ordered_json;

template <class F> double printerJobsMedianMs(F &&run, int runs = 15) {
    std::vector<double> t;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

QList<PrintRowPtr> printerJobsRows(int n) {
    QList<PrintRowPtr> rows;
    for (int i = 0; i < n; ++i) {
        auto r = std::make_shared<PrintRow>();
        for (const QString &text : {QStringLiteral("┃货品%1 规格500ml").arg(i), QStringLiteral("┃ 12 "), QStringLiteral("┃ 36.00┃")}) {
            PrtTemplateDataRowField f;
            f.type = QStringLiteral("field");
            r->cells << std::make_shared<PrintCell>(text, f);
        }
        r->startTableLine = i == 0;
        r->endTableLine = i + 1 == n;
        rows << r;
    }
    return rows;
}

QList<Json> printerJobsMaps(const QList<PrintLineData> &lines) {
    QList<Json> out;
    out.reserve(lines.size());
    for (const auto &l : lines)
        out << l.toJson();
    return out;
}

QList<printjob::LabelJobEntry> printerJobsLabels(int n) {
    QList<printjob::LabelJobEntry> entries;
    for (int i = 0; i < n; ++i) {
        printjob::LabelJobEntry e;
        e.qty = 1;
        const auto field = [](const char *type, const QString &value, qint64 x, qint64 y, double w, double h) {
            LabelTemplateDataFields f;
            f.type = QString::fromLatin1(type);
            f.value = value;
            f.x = x;
            f.y = y;
            f.width = w;
            f.height = h;
            return f;
        };
        auto wrapped = field("field", QStringLiteral("冰镇柠檬红茶饮料清爽夏日限定款%1").arg(i), 0, 2, 1, 1);
        wrapped.wrap = 1;
        e.fields = {field("field", QStringLiteral("可乐 500ml"), 5, 10, 1, 1), wrapped,
                    field("text", QStringLiteral("¥6.00"), 3, 14, 2, 2),
                    field("barcode", QStringLiteral("B2024-%1").arg(i), 2, 18, 30, 6),
                    field("qrcode", QStringLiteral("https://q.example/g/%1").arg(i), 30, 18, 8, 8)};
        entries << e;
    }
    return entries;
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    size_t sink = 0;
    const Json config = {{"iniFeedLines", 2}, {"endFeedLines", 4}, {"openTill", 0}, {"cutPaper", 1}, {"leftMargin", 30}};

    const auto receipt = [&](int n) {
        const QList<PrintRowPtr> rows = printerJobsRows(n);
        return printerJobsMedianMs([&] {
            sink += encodeReceiptJob(config, printerJobsMaps(printjob::receiptCommandJob({rows}))).bytes.size();
        });
    };
    const double r200 = receipt(200), r2000 = receipt(2000);
    std::printf("receipt 200 lines: %.2f ms, 2000 lines: %.2f ms, ratio %.1f (target <= 12)\n", r200, r2000, r2000 / r200);

    LabelTemplateData tmpl;
    tmpl.width = 40;
    tmpl.height = 30;
    tmpl.gap = 2;
    const auto label = [&](int n) {
        const auto entries = printerJobsLabels(n);
        return printerJobsMedianMs([&] {
            const auto job = printjob::labelCommandJob(tmpl, entries, 203, true);
            sink += encodeLabelJob(printjob::labelConfig(tmpl), printerJobsMaps(job.lines), QStringLiteral("TSS24.BF2")).bytes.size();
        });
    };
    const double l100 = label(100), l1000 = label(1000);
    std::printf("labels 100: %.2f ms, 1000: %.2f ms, ratio %.1f (target <= 12)\n", l100, l1000, l1000 / l100);

    QImage tall(576, 30000, QImage::Format_RGB32);
    tall.fill(Qt::white);
    for (int y = 0; y < tall.height(); y += 3)
        for (int x = y % 7; x < 576; x += 5)
            tall.setPixel(x, y, qRgb(0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    tall.save(&buffer, "PNG");
    const QList<Json> graphic = printerJobsMaps(printjob::receiptGraphicJob({png}));
    const double g = printerJobsMedianMs([&] { sink += encodeReceiptJob(config, graphic).bytes.size(); }, 5);
    std::printf("graphic receipt 576 x 30000 dots: %.2f ms\n", g);
    BenchVerdict verdict;
    verdict.within("receipt ratio", BenchVerdict::ratio(r2000, r200), 12);
    verdict.within("label ratio", BenchVerdict::ratio(l1000, l100), 12);
    verdict.step("printer bytes were written", sink > 0);
    return verdict.exitCode();
}
