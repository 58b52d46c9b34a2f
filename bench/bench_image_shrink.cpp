// Shrinks a 4000 x 3000 photo-like JPEG (over 1 MiB) the way pictures are shrunk before upload:
// shorter side 1440, JPEG quality 50. Prints the time per shrink (median of the runs), the
// sizes before and after, and the peak resident memory of the process (VmHWM) above the
// level before the first shrink. Anchor, in the same run: the plain way (decode the whole photo,
// scale it smoothly, save at quality 50), median of the same runs. Target: the shrink no slower
// than the plain way (ratio <= 1) and its peak memory below a full RGBA decode (45.8 MiB); exits 1
// past either or when a shrink fails.
#include "bench_verdict.h"
#include "util/image_utils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>

namespace {
// Peak resident set size in KiB (Linux), 0 when unknown.
long peakKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Lowers the peak to the present resident size (Linux): the photo made above had raised it past
// anything the shrink would reach, which hid the shrink's own peak.
bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// Gradients with noise: compresses about like a photo.
QByteArray photo(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    auto *rng = QRandomGenerator::global();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(rng->bounded(40));
            line[x] = qRgb((x * 255 / w + n) & 255, (y * 255 / h + n) & 255, ((x + y) * 255 / (w + h) + n) & 255);
        }
    }
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG", 92);
    return out;
}

// The plain shrink: the whole photo decoded, then scaled to shorter side 1440.
QByteArray plainShrink(const QByteArray &input) {
    const QImage full = QImage::fromData(input, "JPEG");
    if (full.isNull())
        return {};
    const QImage small = full.width() > full.height() ? full.scaledToHeight(1440, Qt::SmoothTransformation)
                                                      : full.scaledToWidth(1440, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    small.save(&b, "JPEG", 50);
    return out;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    constexpr int kRuns = 10;
    BenchVerdict verdict;
    const QByteArray input = photo(4000, 3000);
    verdict.step("the peak memory mark resets", resetPeak());
    const long before = peakKiB();
    QList<double> ms;
    QByteArray out;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const auto jpeg = ImageUtils::resizeImageToJpgNow(input);
        ms << t.nsecsElapsed() / 1e6;
        if (!verdict.step("the shrink works", bool(jpeg)))
            return verdict.exitCode();
        out = *jpeg;
    }
    std::sort(ms.begin(), ms.end());
    QBuffer b;
    b.setData(out);
    b.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&b).size();
    std::printf("shrink 4000x3000 (%lld bytes) -> %dx%d JPEG (%lld bytes)\n", (long long)input.size(), size.width(),
                size.height(), (long long)out.size());
    std::printf("time per shrink: median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n", ms[kRuns / 2], ms.first(),
                ms.last(), kRuns);
    std::printf("peak memory: %.1f MiB above the %.1f MiB before the first shrink (a full 4000x3000 RGBA decode is "
                "45.8 MiB)\n",
                (peakKiB() - before) / 1024.0, before / 1024.0);
    const double peakMiB = (peakKiB() - before) / 1024.0;

    // The anchor after the peak is read, so its full decode does not count in the shrink's memory.
    QList<double> plain;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const QByteArray jpeg = plainShrink(input);
        plain << t.nsecsElapsed() / 1e6;
        if (!verdict.step("the plain shrink (anchor) works", !jpeg.isEmpty()))
            return verdict.exitCode();
    }
    std::sort(plain.begin(), plain.end());
    const double ratio = BenchVerdict::ratio(ms[kRuns / 2], plain[kRuns / 2]);
    std::printf("plain decode, scale and save (anchor): median %.1f ms; shrink against it %.2f (target <= 1)\n",
                plain[kRuns / 2], ratio);
    verdict.within("shrink time against the plain way", ratio, 1);
    verdict.below("shrink peak MiB against a full RGBA decode", peakMiB, 45.8);
    return verdict.exitCode();
}
