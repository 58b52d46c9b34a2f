// Shrinks a 4000 x 3000 photo-like JPEG (over 1 MiB) the way pictures are shrunk before upload:
// shorter side 1440, JPEG quality 50. Prints the time per shrink (median of the runs), the
// sizes before and after, and the peak resident memory of the process (VmHWM) above the
// level before the first shrink.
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
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    constexpr int kRuns = 10;
    const QByteArray input = photo(4000, 3000);
    const long before = peakKiB();
    QList<double> ms;
    QByteArray out;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const auto jpeg = ImageUtils::resizeImageToJpgNow(input);
        ms << t.nsecsElapsed() / 1e6;
        if (!jpeg) {
            std::fprintf(stderr, "shrink failed\n");
            return 1;
        }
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
    return 0;
}
