#include "util/qr_renderer.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <memory>
#include <qrencode.h>
#include <vector>

namespace {
struct Symbol {
    int width = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < width && dark[size_t(y * width + x)]; }
};

Symbol encode(const QString &text, QRecLevel level = QR_ECLEVEL_H) {
    Symbol s;
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return s;
    std::unique_ptr<QRcode, void (*)(QRcode *)> code(
        QRcode_encodeString8bit(utf8.constData(), 0, level), QRcode_free);
    if (!code)
        return s;
    s.width = code->width;
    s.dark.resize(size_t(s.width) * size_t(s.width));
    for (int i = 0; i < s.width * s.width; ++i)
        s.dark[size_t(i)] = code->data[i] & 1;
    return s;
}

// One module with a rounded corner wherever both neighbours beside that corner are light.
void addModule(QPainterPath &path, const Symbol &s, int x, int y, const QRectF &r) {
    const double rad = r.width() / 2;
    const bool up = s.at(x, y - 1), down = s.at(x, y + 1), left = s.at(x - 1, y), right = s.at(x + 1, y);
    const double tl = (!up && !left) ? rad : 0, tr = (!up && !right) ? rad : 0;
    const double br = (!down && !right) ? rad : 0, bl = (!down && !left) ? rad : 0;
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    path.addPath(p);
}
} // namespace

int QrRenderer::symbolWidth(const QString &text) { return encode(text).width; }

QImage QrRenderer::render(const QString &text, int size, const QImage &logo, double ratio) {
    const Symbol s = encode(text);
    if (s.width == 0 || size <= 0)
        return QImage();
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int modules = s.width + 2; // one module of quiet zone on each side
    const double m = double(size) / modules;
    const double symbol = m * s.width;
    const double logoSide = symbol * std::clamp(ratio, 0.0, 1.0);
    const QRectF logoRect(m + (symbol - logoSide) / 2, m + (symbol - logoSide) / 2, logoSide, logoSide);
    const bool withLogo = !logo.isNull();

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int y = 0; y < s.width; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (!s.at(x, y))
                continue;
            // Slightly wider than a module so neighbours join without seams.
            const QRectF r(m * (x + 1), m * (y + 1), m, m);
            if (withLogo && logoRect.intersects(r))
                continue;
            addModule(path, s, x, y, r.adjusted(-0.01, -0.01, 0.01, 0.01));
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::black);
    if (withLogo) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(logoRect, logo);
    }
    painter.end();
    return image;
}

QImage QrRenderer::renderPlain(const QString &text, int size) {
    const Symbol s = encode(text, QR_ECLEVEL_L);
    if (s.width == 0 || size <= 0)
        return QImage();
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const double m = double(size) / (s.width + 2); // one module of quiet zone on each side
    QPainter painter(&image);
    for (int y = 0; y < s.width; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.at(x, y))
                painter.fillRect(QRectF(m * (x + 1), m * (y + 1), m, m).adjusted(-0.01, -0.01, 0.01, 0.01), Qt::black);
    painter.end();
    return image;
}
