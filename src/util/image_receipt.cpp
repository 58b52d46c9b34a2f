// Pictures for thermal printers and joined share pictures.
#include "util/image_utils.h"

#include "util/png_bytes.h"
#include "util/widgets_to_image.h"
#include "util/worker.h"

#include <QCoroTimer>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

// Pixels of a shared picture drawn in one turn of the window (a few tens of ms).
constexpr qint64 kShareStripPixels = qint64(2) * 1024 * 1024;

// Bilinear resize on straight (not premultiplied) colours: pixel centres of the target are
// mapped onto the source and the four neighbours weighted by distance.
QImage receiptResize(const QImage &src, int width, int height) {
    QImage out(width, height, QImage::Format_ARGB32);
    const double fx = double(src.width()) / width, fy = double(src.height()) / height;
    const int maxX = src.width() - 1, maxY = src.height() - 1;
    for (int y = 0; y < height; ++y) {
        const double sy = qBound(0.0, (y + 0.5) * fy - 0.5, double(maxY));
        const int y0 = int(sy), y1 = qMin(y0 + 1, maxY);
        const double wy = sy - y0;
        const auto *r0 = reinterpret_cast<const QRgb *>(src.constScanLine(y0));
        const auto *r1 = reinterpret_cast<const QRgb *>(src.constScanLine(y1));
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double sx = qBound(0.0, (x + 0.5) * fx - 0.5, double(maxX));
            const int x0 = int(sx), x1 = qMin(x0 + 1, maxX);
            const double wx = sx - x0;
            const auto mix = [&](int (*channel)(QRgb)) {
                const double top = channel(r0[x0]) * (1 - wx) + channel(r0[x1]) * wx;
                const double bottom = channel(r1[x0]) * (1 - wx) + channel(r1[x1]) * wx;
                return qBound(0, int(std::lround(top * (1 - wy) + bottom * wy)), 255);
            };
            dst[x] = qRgba(mix(qRed), mix(qGreen), mix(qBlue), mix(qAlpha));
        }
    }
    return out;
}

QImage receiptDecode(const QByteArray &bytes) {
    QImage img;
    if (!img.loadFromData(bytes) || img.isNull())
        throw std::runtime_error("the picture cannot be decoded");
    return img;
}

// Every pixel black (luminance up to t) or white, opaque.
void receiptThreshold(QImage &out, int t) {
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            const int l = int((0.299 * qRed(c) + 0.587 * qGreen(c)) + 0.114 * qBlue(c));
            line[x] = l > t ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255);
        }
    }
}

// Where joined pictures go: `border` pixels round, `gap` between, the narrower at the left.
struct ReceiptJoinLayout {
    QSize canvas;
    QList<QPoint> at;
};

ReceiptJoinLayout receiptJoinLayout(const QList<QSize> &sizes, int border, int gap) {
    ReceiptJoinLayout out;
    int width = 0, y = border;
    for (const QSize &s : sizes) {
        out.at << QPoint(border, y);
        width = qMax(width, s.width());
        y += s.height() + gap;
    }
    out.canvas = QSize(width + 2 * border, y - gap + border);
    return out;
}

} // namespace

QImage ImageUtils::optimizeForReceiptPrint(const QByteArray &bytes, int width, std::optional<int> threshold) {
    const QImage src = receiptDecode(bytes).convertToFormat(QImage::Format_ARGB32);
    if (width <= 0)
        throw std::runtime_error("the target width must be positive");
    const int height = qMax(1, int(double(width) * src.height() / src.width()));
    QImage out = receiptResize(src, width, height);
    if (threshold)
        receiptThreshold(out, *threshold);
    return out;
}

QByteArray ImageUtils::mergeImagesVertically(const QList<QByteArray> &images) {
    if (images.isEmpty())
        throw std::invalid_argument("Image bytes list cannot be empty");
    QList<QImage> decoded;
    QList<QSize> sizes;
    for (const auto &bytes : images) {
        decoded << receiptDecode(bytes);
        sizes << decoded.last().size();
    }
    const ReceiptJoinLayout layout = receiptJoinLayout(sizes, 20, 40);
    QImage canvas(layout.canvas, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        for (qsizetype i = 0; i < decoded.size(); ++i)
            p.drawImage(layout.at[i], decoded[i]);
    }
    return pngBytes(canvas).value_or(QByteArray());
}

QCoro::Task<ImageUtils::SharePicture>
ImageUtils::paintRegionsVertically(QList<std::shared_ptr<WidgetsToImageController>> regions, double pixelRatio,
                                   bool framed) {
    // Let the turn that changed the regions finish first, so they show their latest state.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    QList<std::shared_ptr<WidgetsToImageController>> shown;
    for (const auto &r : std::as_const(regions))
        if (r && r->attached() && !r->logicalSize().isEmpty())
            shown << r;
    if (shown.isEmpty() || !(pixelRatio > 0))
        co_return SharePicture{};
    const int border = framed ? 20 : 0, gap = framed ? 40 : 0;
    const auto layoutAt = [&](double ratio) {
        QList<QSize> sizes;
        for (const auto &r : std::as_const(shown))
            sizes << r->pixelSizeAt(ratio);
        return receiptJoinLayout(sizes, border, gap);
    };
    // A long bill or many of them: fewer pixels per unit rather than a picture nobody can open.
    double ratio = pixelRatio;
    ReceiptJoinLayout layout = layoutAt(ratio);
    for (int tries = 0; qint64(layout.canvas.width()) * layout.canvas.height() > kSharePixels; ++tries) {
        const double area = double(layout.canvas.width()) * layout.canvas.height();
        ratio *= std::min(0.99, std::sqrt(double(kSharePixels) / area));
        if (tries > 100 || ratio < 0.05)
            co_return SharePicture{std::nullopt, QStringLiteral("the picture is too large")};
        layout = layoutAt(ratio);
    }
    // A full-size picture is tens of MB of fresh memory, slow to touch the first time (more so
    // on a busy machine): it is made and whitened on a worker, so the window only draws strips.
    const auto made = std::make_shared<QImage>();
    QCoro::Task<WorkOutcome<void>> making = runOnWorker([made, size = layout.canvas] {
        QImage image(size, QImage::Format_ARGB32);
        if (!image.isNull())
            image.fill(Qt::white);
        *made = std::move(image);
    });
    co_await std::move(making);
    QImage canvas = std::move(*made); // the only copy, so painting never detaches it
    if (canvas.isNull())
        co_return SharePicture{std::nullopt, QStringLiteral("the picture is too large")};
    // A strip of the picture at a time, each its own turn of the window: a long bill drawn
    // whole would hold the window for as long as the bill is long.
    const int bandRows = qMax(64, int(kShareStripPixels / qMax(1, canvas.width())));
    for (int top = 0; top < canvas.height(); top += bandRows) {
        if (top > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        const QRect band(0, top, canvas.width(), qMin(bandRows, canvas.height() - top));
        QPainter p(&canvas);
        p.setClipRect(band);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QSize pixels = shown[i]->pixelSizeAt(ratio);
            if (!QRect(layout.at[i], pixels).intersects(band))
                continue;
            p.save();
            p.translate(layout.at[i]);
            shown[i]->paintInto(p, ratio); // a region gone meanwhile stays white
            p.restore();
        }
    }
    QCoro::Task<WorkOutcome<std::optional<QByteArray>>> encoding = runOnWorker([canvas] { return pngBytes(canvas); });
    WorkOutcome<std::optional<QByteArray>> encoded = co_await std::move(encoding);
    std::optional<QByteArray> png;
    if (encoded)
        png = std::move(*encoded);
    if (!png)
        co_return SharePicture{std::nullopt, QStringLiteral("the picture cannot be encoded")};
    co_return SharePicture{png, QString()};
}
