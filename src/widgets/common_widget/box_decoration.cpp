#include "widgets/common_widget/box_decoration.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

QMargins EdgeInsets::margins() const {
    return QMargins(qRound(left), qRound(top), qRound(right), qRound(bottom));
}

EdgeInsets Border::widths() const {
    return {left ? left->width : 0, top ? top->width : 0, right ? right->width : 0, bottom ? bottom->width : 0};
}

bool Border::uniform() const {
    return top && right && bottom && left && *top == *right && *top == *bottom && *top == *left;
}

QPainterPath roundedRectPath(const QRectF &r, const BorderRadius &radius) {
    QPainterPath path;
    if (radius.isZero()) {
        path.addRect(r);
        return path;
    }
    double tl = std::max(0.0, radius.topLeft), tr = std::max(0.0, radius.topRight);
    double br = std::max(0.0, radius.bottomRight), bl = std::max(0.0, radius.bottomLeft);
    // Radii that do not fit are scaled down together, as rounded rectangles always are.
    double scale = 1.0;
    auto fit = [&](double sum, double side) {
        if (sum > side && sum > 0)
            scale = std::min(scale, side / sum);
    };
    fit(tl + tr, r.width());
    fit(bl + br, r.width());
    fit(tl + bl, r.height());
    fit(tr + br, r.height());
    tl *= scale, tr *= scale, br *= scale, bl *= scale;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

namespace {
// One box pass along rows (or columns) of a w x h plane; samples beyond an edge repeat the edge.
void boxBlurPass(const float *src, float *dst, int w, int h, int r, bool horizontal) {
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const size_t step = horizontal ? 1 : size_t(w);
    const size_t lineStep = horizontal ? size_t(w) : 1;
    const float norm = 1.0f / float(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        const float *in = src + size_t(line) * lineStep;
        float *out = dst + size_t(line) * lineStep;
        const float first = in[0], last = in[size_t(len - 1) * step];
        auto sample = [&](int i) { return i < 0 ? first : i >= len ? last : in[size_t(i) * step]; };
        float acc = 0;
        for (int i = -r; i <= r; ++i)
            acc += sample(i);
        for (int i = 0; i < len; ++i) {
            out[size_t(i) * step] = acc * norm;
            acc += sample(i + r + 1) - sample(i - r);
        }
    }
}

int boxRadiusOf(double sigma) {
    // Three box passes approximate a Gaussian of this sigma.
    return std::max(1, int(std::lround((std::sqrt(4.0 * sigma * sigma + 1.0) - 1.0) / 2.0)));
}

// Blurs one plane in place (three box passes each way); `spare` is scratch of the same size.
void blurPlane(std::vector<float> &plane, std::vector<float> &spare, int w, int h, int r) {
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(plane.data(), spare.data(), w, h, r, true);
        boxBlurPass(spare.data(), plane.data(), w, h, r, false);
    }
}
} // namespace

void blurImage(QImage &img, double sigma) {
    if (sigma <= 0 || img.isNull())
        return;
    img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    const int r = boxRadiusOf(sigma);
    std::vector<float> a(size_t(w) * h), b(size_t(w) * h);
    for (int ch = 0; ch < 4; ++ch) {
        for (int y = 0; y < h; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                a[size_t(y) * w + x] = float((line[x] >> (ch * 8)) & 0xFF);
        }
        blurPlane(a, b, w, h, r);
        for (int y = 0; y < h; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const uint v = uint(std::clamp(int(a[size_t(y) * w + x] + 0.5f), 0, 255));
                line[x] = (line[x] & ~(0xFFu << (ch * 8))) | (v << (ch * 8));
            }
        }
    }
}

namespace {
// The blurred shadow of a one-colour shape: only the coverage is blurred (the premultiplied
// colour channels are the coverage times a constant), then tinted.
QImage blurredShadowOf(const QPainterPath &shape, const QSize &pixels, qreal dpr, const QColor &color, double sigma) {
    QImage mask(pixels.expandedTo(QSize(1, 1)), QImage::Format_Alpha8);
    mask.setDevicePixelRatio(dpr);
    mask.fill(Qt::transparent);
    {
        QPainter ip(&mask);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.fillPath(shape, Qt::black);
    }
    const int w = mask.width(), h = mask.height();
    std::vector<float> a(size_t(w) * h), b(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar *line = mask.constScanLine(y);
        for (int x = 0; x < w; ++x)
            a[size_t(y) * w + x] = float(line[x]);
    }
    if (sigma > 0)
        blurPlane(a, b, w, h, boxRadiusOf(sigma));
    const QRgb tint = qPremultiply(color.rgba());
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uint cover = uint(std::clamp(int(a[size_t(y) * w + x] + 0.5f), 0, 255));
            uint px = 0;
            for (int ch = 0; ch < 4; ++ch) {
                const uint c = (tint >> (ch * 8)) & 0xFF;
                px |= ((c * cover + 127) / 255) << (ch * 8);
            }
            line[x] = px;
        }
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

// A rounded box's shadow is the same all along its straight sides: only a box cut down to its
// corners and one middle column and row is blurred, and that column and row are repeated to
// the box's size. A card's first paint blurs a few thousand pixels, not its whole area.
QImage boxShadowOf(const QRectF &box, const BorderRadius &radius, const QSize &pixels, qreal dpr, const QColor &color,
                   double sigma) {
    // How far (device pixels) the three box passes carry one column, with a pixel to spare.
    const int reach = sigma > 0 ? 3 * boxRadiusOf(sigma) + 2 : 1;
    // The first and last pixel whose blur sees only the straight side; the pixels between are cut.
    const auto middle = [&](double from, double cornerFrom, double to, double cornerTo) {
        const int first = int(std::ceil((from + std::max(0.0, cornerFrom)) * dpr)) + reach;
        const int last = int(std::floor((to - std::max(0.0, cornerTo)) * dpr)) - reach - 1;
        return last - first >= 16 ? std::pair{first, last - first} : std::pair{0, 0};
    };
    const auto [x0, nx] = middle(box.left(), std::max(radius.topLeft, radius.bottomLeft), box.right(),
                                 std::max(radius.topRight, radius.bottomRight));
    const auto [y0, ny] = middle(box.top(), std::max(radius.topLeft, radius.topRight), box.bottom(),
                                 std::max(radius.bottomLeft, radius.bottomRight));
    if (nx == 0 && ny == 0)
        return blurredShadowOf(roundedRectPath(box, radius), pixels, dpr, color, sigma);
    const QRectF cutBox(box.topLeft(), QSizeF(box.width() - nx / dpr, box.height() - ny / dpr));
    const QImage part = blurredShadowOf(roundedRectPath(cutBox, radius), pixels - QSize(nx, ny), dpr, color, sigma);
    const int w = part.width();
    QImage out(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        const int from = y <= y0 ? y : y <= y0 + ny ? y0 : y - ny;
        const QRgb *src = reinterpret_cast<const QRgb *>(part.constScanLine(std::min(from, part.height() - 1)));
        QRgb *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        if (nx == 0) {
            std::copy(src, src + std::min(w, out.width()), dst);
            continue;
        }
        std::copy(src, src + x0 + 1, dst);
        std::fill(dst + x0 + 1, dst + x0 + nx + 1, src[x0]);
        std::copy(src + x0 + 1, src + w, dst + x0 + nx + 1);
    }
    out.setDevicePixelRatio(dpr);
    return out;
}

// Box shadows are repainted with every frame of the card under them: the blurred picture
// of one size, corners, colour and blur is made once and kept.
struct ShadowCache {
    QCache<QString, QImage> images{32 * 1024 * 1024};
};
ShadowCache &shadowCache() {
    static ShadowCache cache;
    return cache;
}
} // namespace

namespace {
void paintShadow(QPainter &p, const QRectF &rect, const BorderRadius &radius, const BoxShadow &s) {
    const QRectF box =
        rect.adjusted(-s.spreadRadius, -s.spreadRadius, s.spreadRadius, s.spreadRadius).translated(s.offset);
    const double sigma = blurSigma(s.blurRadius);
    if (sigma <= 0) {
        p.fillPath(roundedRectPath(box, radius), s.color);
        return;
    }
    const int pad = int(std::ceil(sigma * 3));
    const QRectF area = box.adjusted(-pad, -pad, pad, pad);
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                            .arg(box.width())
                            .arg(box.height())
                            .arg(radius.topLeft)
                            .arg(radius.topRight)
                            .arg(radius.bottomRight)
                            .arg(radius.bottomLeft)
                            .arg(sigma)
                            .arg(dpr)
                            .arg(s.color.rgba());
    auto &cache = shadowCache().images;
    if (const QImage *kept = cache.object(key)) {
        p.drawImage(area.topLeft(), *kept);
        return;
    }
    const QSize pixels = (area.size() * dpr).toSize();
    auto *img = new QImage(boxShadowOf(box.translated(-area.topLeft()), radius, pixels, dpr, s.color, sigma * dpr));
    p.drawImage(area.topLeft(), *img);
    cache.insert(key, img, int(std::min<qsizetype>(img->sizeInBytes(), qsizetype(INT_MAX))));
}
} // namespace

void paintDecoration(QPainter &p, const QRectF &rect, const BoxDecoration &d) {
    if (rect.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const BorderRadius radius = d.borderRadius.value_or(BorderRadius{});
    for (const auto &s : d.boxShadow)
        paintShadow(p, rect, radius, s);
    const QPainterPath path = roundedRectPath(rect, radius);
    if (d.color && d.color->alpha() > 0)
        p.fillPath(path, *d.color);
    if (d.border) {
        const Border &b = *d.border;
        if (b.uniform() && b.top->width > 0) {
            const double w = b.top->width;
            QPen pen(b.top->color, w);
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            BorderRadius inner = radius;
            for (double *c : {&inner.topLeft, &inner.topRight, &inner.bottomRight, &inner.bottomLeft})
                *c = std::max(0.0, *c - w / 2);
            p.drawPath(roundedRectPath(rect.adjusted(w / 2, w / 2, -w / 2, -w / 2), inner));
        } else {
            // Single sides are straight lines along the box edges.
            auto side = [&](const std::optional<BorderSide> &s, QRectF r) {
                if (s && s->width > 0)
                    p.fillRect(r, s->color);
            };
            const EdgeInsets w = b.widths();
            side(b.top, QRectF(rect.left(), rect.top(), rect.width(), w.top));
            side(b.bottom, QRectF(rect.left(), rect.bottom() - w.bottom, rect.width(), w.bottom));
            side(b.left, QRectF(rect.left(), rect.top(), w.left, rect.height()));
            side(b.right, QRectF(rect.right() - w.right, rect.top(), w.right, rect.height()));
        }
    }
    p.restore();
}

void paintPathShadow(QPainter &p, const QPainterPath &path, const QColor &color, double blurRadius, QPointF offset) {
    const double sigma = blurSigma(blurRadius);
    const int pad = int(std::ceil(sigma * 3)) + 1;
    const QRectF area = path.boundingRect().translated(offset).adjusted(-pad, -pad, pad, pad);
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    p.drawImage(area.topLeft(), blurredShadowOf(path.translated(offset - area.topLeft()), (area.size() * dpr).toSize(),
                                                dpr, color, sigma * dpr));
}

void paintBox(QWidget *w, const QRectF &rect, const BoxDecoration &d) {
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    paintDecoration(p, rect, d);
}
