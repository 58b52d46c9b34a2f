// Goods label cards. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_label_cards
//   QT_QPA_PLATFORM=offscreen build/release/bin/bench_label_cards
// Fill a 40 × 30 mm template (name, price, barcode with its text, QR code of two keys) for 50 and
// for 500 entries, build the preview cards at 203 dpi and paint every card into an image, as the
// first screen and as all cards: ms each and the ratio 500 / 50 (limit 12). Exits 1 above it.
#include "model/print/label_painter.h"
#include "model/print/print_label_model.h"
#include "util/widgets_to_image.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

LabelTemplateDataFields benchField(const char *type, const char *entity, qint64 x, qint64 y, double w, double h) {
    LabelTemplateDataFields f;
    f.type = QString::fromLatin1(type);
    f.entity = QString::fromLatin1(entity);
    f.title = QStringLiteral("品名：");
    f.x = x;
    f.y = y;
    f.width = w;
    f.height = h;
    return f;
}

LabelTemplateData benchTemplate() {
    LabelTemplateData t;
    t.width = 40;
    t.height = 30;
    t.gap = 2;
    LabelTemplateDataFields bar = benchField("barcode", "barcode", 2, 8, 0, 10);
    bar.bold = 1;
    t.fields = {benchField("field", "name", 2, 2, 1, 1), benchField("field", "price", 2, 22, 1, 1), bar,
                benchField("qrcode", "code,name", 30, 20, 8, 8)};
    return t;
}

QList<LabelGoods> benchEntries(int n) {
    QList<LabelGoods> out;
    for (int i = 0; i < n; ++i) {
        LabelGoods g;
        g.id = i + 1;
        g.name = QStringLiteral("货品%1 纯棉长袖衬衫").arg(i + 1);
        g.code = QStringLiteral("G%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        g.barcode = QStringLiteral("69012345%1").arg(i % 10000, 4, 10, QLatin1Char('0'));
        g.price = 12.5 + i;
        g.qty = 1;
        out << g;
    }
    return out;
}

double benchRun(int n) {
    const LabelTemplateData tmpl = benchTemplate();
    QList<LabelGoods> entries = benchEntries(n);
    QElapsedTimer t;
    t.start();
    // No picture field: the fill completes without waiting for the network.
    auto fill = PrintLabelModel::buildPrintData(&entries, tmpl);
    (void)fill;
    const LabelPreview preview = PrintLabelModel::buildLabelPreviewList(tmpl, entries, true, 203 / 25.4);
    qint64 ink = 0;
    for (const LabelPrintKey &key : preview.keys) {
        const QImage img = key.controller->captureImage(1);
        ink += img.width();
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("  %d cards: %.1f ms (%lld px)\n", n, ms, static_cast<long long>(ink));
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // runs without a display, as the other benchmarks do
    QGuiApplication app(argc, argv);
    benchRun(5); // warm the fonts and the encoders
    const double small = benchRun(50);
    const double large = benchRun(500);
    const double ratio = small > 0 ? large / small : 0;
    std::printf("label cards 500 / 50: %.2f (limit 12)\n", ratio);
    return ratio > 12 ? 1 : 0;
}
