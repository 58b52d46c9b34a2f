// Draws the pictures of assets/images/ that are made rather than drawn by hand (built and run
// by scripts/make-images): under other/ a business licence and the two sides of an identity
// card, as generic shapes without text, for the merchant application's empty picture slots;
// under flag/ the small flags of the language lists, simplified; the about page's logo and the
// dashboard's guide, device and feature pictures, as plain shapes; under home/, mall/ and other/
// the shop dashboard's order, customer, new-goods, share and corner pictures, and the shop's
// empty picture place and page dots, and the shop settings' three order-style previews.
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>

namespace {

QPainterPath star(QPointF c, double outer) {
    QPainterPath path;
    const double inner = outer * 0.4;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

// A line of text drawn as a rounded bar.
void bar(QPainter &p, double x, double y, double w, double h, QColor c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(x, y, w, h), h / 2, h / 2);
}

void emblem(QPainter &p, QPointF c, double r) {
    p.setPen(QPen(QColor(0xE8, 0xB9, 0x3C), r * 0.12));
    p.setBrush(QColor(0xC8, 0x32, 0x2B));
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF6, 0xD0, 0x4D));
    p.drawPath(star(c - QPointF(0, r * 0.08), r * 0.55));
}

QImage licence() {
    QImage img(200, 220, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(0xB5, 0x48, 0x3A);
    p.setPen(QPen(red, 4));
    p.setBrush(QColor(0xFB, 0xF7, 0xEE));
    p.drawRect(QRectF(4, 4, 192, 212));
    p.setPen(QPen(red, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(12, 12, 176, 196));
    emblem(p, QPointF(100, 36), 14);
    bar(p, 55, 58, 90, 11, QColor(0x8A, 0x2E, 0x25));
    const QColor ink(0x9A, 0x9A, 0x9A);
    const double widths[] = {120, 104, 128, 96, 116, 84};
    for (int i = 0; i < 6; ++i) {
        bar(p, 58, 86 + i * 14, 34, 6, QColor(0x6E, 0x6E, 0x6E));
        bar(p, 98, 86 + i * 14, widths[i] * 0.65, 6, ink);
    }
    // A code square in the lower left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    const char *cells[] = {"1110111", "1010100", "1110101", "0001010", "1101011", "0110101", "1011101"};
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (cells[y][x] == '1')
                p.drawRect(QRectF(22 + x * 5, 86 + y * 5, 5, 5));
    // The seal in the lower right.
    QColor seal(0xD0, 0x2F, 0x2F, 200);
    p.setPen(QPen(seal, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(148, 176), 24, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(seal);
    p.drawPath(star(QPointF(148, 176), 10));
    bar(p, 30, 172, 70, 6, ink);
    bar(p, 30, 186, 54, 6, ink);
    return img;
}

QImage cardBase() {
    QImage img(320, 200, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 320, 200);
    g.setColorAt(0, QColor(0xEC, 0xF3, 0xFB));
    g.setColorAt(1, QColor(0xD3, 0xE4, 0xF4));
    p.setPen(QPen(QColor(0xB7, 0xCB, 0xDF), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 316, 196), 16, 16);
    // A soft guilloche band across the card.
    p.setPen(QPen(QColor(0xC4, 0xD8, 0xEC), 1.5));
    for (int k = 0; k < 3; ++k) {
        QPainterPath wave;
        wave.moveTo(10, 130 + k * 10);
        for (int x = 10; x <= 310; x += 4)
            wave.lineTo(x, 130 + k * 10 + 8 * std::sin(x / 22.0 + k));
        p.drawPath(wave);
    }
    return img;
}

QImage cardPortrait() {
    QImage img = cardBase();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor label(0x7D, 0x93, 0xAA), value(0x4A, 0x55, 0x60);
    const double widths[] = {56, 90, 110, 130};
    for (int i = 0; i < 4; ++i) {
        bar(p, 22, 28 + i * 26, 26, 8, label);
        bar(p, 56, 28 + i * 26, widths[i], 8, value);
    }
    bar(p, 22, 160, 40, 8, label);
    bar(p, 72, 158, 150, 12, value);
    // The portrait.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE4, 0xEC, 0xF4));
    p.drawRoundedRect(QRectF(212, 22, 88, 112), 6, 6);
    p.setBrush(QColor(0x9F, 0xB6, 0xCC));
    p.drawEllipse(QPointF(256, 62), 20, 23);
    QPainterPath shoulders;
    shoulders.moveTo(218, 134);
    shoulders.cubicTo(220, 98, 292, 98, 294, 134);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    return img;
}

QImage cardEmblem() {
    QImage img = cardBase();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    emblem(p, QPointF(62, 58), 34);
    const QColor title(0x3F, 0x4A, 0x56), label(0x7D, 0x93, 0xAA), value(0x4A, 0x55, 0x60);
    bar(p, 118, 36, 170, 16, title);
    bar(p, 140, 66, 126, 12, title);
    bar(p, 70, 150, 44, 8, label);
    bar(p, 122, 150, 120, 8, value);
    bar(p, 70, 172, 44, 8, label);
    bar(p, 122, 172, 150, 8, value);
    return img;
}

// ---- flags, 3 : 2, simplified to what reads at 24 px ----

constexpr int kFlagW = 72, kFlagH = 48;

QImage flagCanvas(QColor fill) {
    QImage img(kFlagW, kFlagH, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void stripes(QImage &img, const QList<std::pair<QColor, int>> &bands, bool vertical) {
    QPainter p(&img);
    int total = 0;
    for (const auto &b : bands)
        total += b.second;
    double at = 0;
    const double span = vertical ? kFlagW : kFlagH;
    for (const auto &[colour, share] : bands) {
        const double size = span * share / total;
        p.fillRect(vertical ? QRectF(at, 0, size, kFlagH) : QRectF(0, at, kFlagW, size), colour);
        at += size;
    }
}

const QColor kFlagRed(0xDA, 0x25, 0x1D), kFlagYellow(0xFF, 0xDE, 0x00), kFlagBlue(0x01, 0x21, 0x69);

QImage flagCn() {
    QImage img = flagCanvas(kFlagRed);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kFlagYellow);
    const double u = kFlagH / 20.0;
    p.drawPath(star(QPointF(5 * u, 5 * u), 3 * u));
    for (QPointF c : {QPointF(10, 2), QPointF(12, 4), QPointF(12, 7), QPointF(10, 9)})
        p.drawPath(star(c * u, 1 * u));
    return img;
}

QImage flagEn() {
    QImage img = flagCanvas(kFlagBlue);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QLineF d1(0, 0, kFlagW, kFlagH), d2(0, kFlagH, kFlagW, 0);
    p.setPen(QPen(Qt::white, kFlagH / 5.0));
    p.drawLine(d1);
    p.drawLine(d2);
    p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), kFlagH / 15.0));
    p.drawLine(d1);
    p.drawLine(d2);
    p.fillRect(QRectF(0, kFlagH * 0.36, kFlagW, kFlagH * 0.28), Qt::white);
    p.fillRect(QRectF(kFlagW / 2.0 - kFlagH * 0.14, 0, kFlagH * 0.28, kFlagH), Qt::white);
    p.fillRect(QRectF(0, kFlagH * 0.42, kFlagW, kFlagH * 0.16), QColor(0xC8, 0x10, 0x2E));
    p.fillRect(QRectF(kFlagW / 2.0 - kFlagH * 0.08, 0, kFlagH * 0.16, kFlagH), QColor(0xC8, 0x10, 0x2E));
    return img;
}

QImage flagEs() {
    QImage img = flagCanvas(Qt::white);
    stripes(img, {{QColor(0xAA, 0x15, 0x1B), 1}, {QColor(0xF1, 0xBF, 0x00), 2}, {QColor(0xAA, 0x15, 0x1B), 1}}, false);
    return img;
}

QImage flagPt() {
    QImage img = flagCanvas(Qt::white);
    stripes(img, {{QColor(0x04, 0x6A, 0x38), 2}, {QColor(0xDA, 0x29, 0x1C), 3}}, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(kFlagW * 0.4, kFlagH / 2.0);
    p.setPen(QPen(kFlagYellow, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, kFlagH * 0.22, kFlagH * 0.22);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(c.x() - 5, c.y() - 6, 10, 12), 3, 3);
    p.setBrush(QColor(0xDA, 0x29, 0x1C));
    p.drawRoundedRect(QRectF(c.x() - 3, c.y() - 4, 6, 8), 2, 2);
    return img;
}

QImage flagJa() {
    QImage img = flagCanvas(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1)); // the white field's edge on white lists
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kFlagW - 1, kFlagH - 1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xBC, 0x00, 0x2D));
    p.drawEllipse(QPointF(kFlagW / 2.0, kFlagH / 2.0), kFlagH * 0.3, kFlagH * 0.3);
    return img;
}

QImage flagId() {
    QImage img = flagCanvas(Qt::white);
    stripes(img, {{QColor(0xCE, 0x11, 0x26), 1}, {Qt::white, 1}}, false);
    QPainter p(&img);
    p.setPen(QPen(QColor(0xDD, 0xDD, 0xDD), 1));
    p.drawLine(QPointF(0.5, kFlagH / 2.0), QPointF(0.5, kFlagH - 0.5));
    p.drawLine(QPointF(0.5, kFlagH - 0.5), QPointF(kFlagW - 0.5, kFlagH - 0.5));
    p.drawLine(QPointF(kFlagW - 0.5, kFlagH - 0.5), QPointF(kFlagW - 0.5, kFlagH / 2.0));
    return img;
}

QImage flagVi() {
    QImage img = flagCanvas(kFlagRed);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kFlagYellow);
    p.drawPath(star(QPointF(kFlagW / 2.0, kFlagH / 2.0 + 1), kFlagH * 0.32));
    return img;
}

QImage flagTh() {
    QImage img = flagCanvas(Qt::white);
    const QColor red(0xA5, 0x19, 0x31), blue(0x2D, 0x2A, 0x4A);
    stripes(img, {{red, 1}, {Qt::white, 1}, {blue, 2}, {Qt::white, 1}, {red, 1}}, false);
    return img;
}


// The logo: a rounded square in the primary blue with a ring and its tail.
QImage logo() {
    QImage img(136, 136, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 136, 136);
    g.setColorAt(0, QColor(0x3A, 0x8E, 0xF6));
    g.setColorAt(1, QColor(0x1F, 0x5F, 0xD1));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, 136, 136), 30, 30);
    p.setPen(QPen(Qt::white, 14, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(34, 30, 68, 68));
    p.drawLine(QPointF(82, 82), QPointF(104, 106));
    return img;
}

// A phone with a few bars on its screen.
QImage mobile() {
    QImage img(190, 260, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x2F, 0x3A));
    p.drawRoundedRect(QRectF(35, 5, 120, 250), 18, 18);
    p.setBrush(QColor(0xEE, 0xF4, 0xFF));
    p.drawRoundedRect(QRectF(43, 22, 104, 210), 6, 6);
    bar(p, 55, 40, 80, 10, QColor(0x3A, 0x8E, 0xF6));
    for (int i = 0; i < 5; ++i)
        bar(p, 55, 64 + i * 26.0, 40 + (i % 3) * 18.0, 8, QColor(0xB8, 0xC6, 0xDB));
    p.setBrush(QColor(0xEE, 0xA3, 0x00));
    p.drawEllipse(QRectF(86, 238, 18, 12));
    return img;
}

// A desktop screen on its stand with a grid on it.
QImage desktop() {
    QImage img(280, 200, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x2F, 0x3A));
    p.drawRoundedRect(QRectF(10, 5, 260, 150), 10, 10);
    p.drawRect(QRectF(125, 155, 30, 25));
    p.drawRoundedRect(QRectF(85, 178, 110, 12), 6, 6);
    p.setBrush(QColor(0xEE, 0xF4, 0xFF));
    p.drawRect(QRectF(20, 15, 240, 130));
    p.setBrush(QColor(0x3A, 0x8E, 0xF6));
    p.drawRect(QRectF(20, 15, 240, 18));
    p.setPen(QPen(QColor(0xB8, 0xC6, 0xDB), 1.5));
    for (int r = 0; r < 5; ++r)
        p.drawLine(QPointF(30, 50 + r * 20.0), QPointF(250, 50 + r * 20.0));
    for (int c = 0; c < 4; ++c)
        p.drawLine(QPointF(30 + c * 73.0, 42), QPointF(30 + c * 73.0, 138));
    return img;
}

// The guide's picture: a flag on a hill.
QImage howStart() {
    QImage img(140, 140, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x79, 0xB4, 0x77));
    p.drawEllipse(QRectF(5, 90, 130, 90));
    p.setBrush(QColor(0x4A, 0x4A, 0x4A));
    p.drawRect(QRectF(66, 20, 6, 80));
    p.setBrush(QColor(0xEE, 0xA3, 0x00));
    QPainterPath flag;
    flag.moveTo(72, 22);
    flag.lineTo(122, 38);
    flag.lineTo(72, 56);
    flag.closeSubpath();
    p.drawPath(flag);
    return img;
}

// The feature picture, 16 : 9: a window with a chart, a ring and rows of figures.
QImage feature(bool dark) {
    QImage img(960, 540, QImage::Format_ARGB32);
    img.fill(dark ? QColor(0x1E, 0x22, 0x2B) : QColor(0xF2, 0xF6, 0xFC));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor panel = dark ? QColor(0x2B, 0x31, 0x3D) : QColor(Qt::white);
    const QColor line = dark ? QColor(0x4A, 0x52, 0x60) : QColor(0xD5, 0xDE, 0xEA);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x8E, 0xF6));
    p.drawRect(QRectF(0, 0, 960, 60));
    p.setBrush(panel);
    p.drawRoundedRect(QRectF(40, 90, 560, 410), 16, 16);
    p.drawRoundedRect(QRectF(630, 90, 290, 410), 16, 16);
    p.setPen(QPen(QColor(0x3A, 0x8E, 0xF6), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath curve;
    curve.moveTo(80, 420);
    curve.cubicTo(200, 250, 300, 380, 400, 230);
    curve.cubicTo(460, 150, 520, 260, 560, 180);
    p.drawPath(curve);
    p.setPen(QPen(line, 2));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(80, 160 + i * 80.0), QPointF(560, 160 + i * 80.0));
    p.setPen(Qt::NoPen);
    const QColor slices[4] = {QColor(0x71, 0x6D, 0xA3), QColor(0xEE, 0xA3, 0x00), QColor(0x79, 0xB4, 0x77),
                              QColor(0x4A, 0x8B, 0xC6)};
    int start = 90 * 16;
    const int spans[4] = {140, 90, 80, 50};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(slices[i]);
        p.drawPie(QRectF(685, 130, 180, 180), start, spans[i] * 16);
        start += spans[i] * 16;
    }
    p.setBrush(panel);
    p.drawEllipse(QRectF(735, 180, 80, 80));
    for (int i = 0; i < 4; ++i)
        bar(p, 670, 350 + i * 34.0, 120 + (i % 2) * 60.0, 14, line);
    return img;
}

// ---- the shop dashboard's pictures, drawn at twice the size they are shown ----

QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// A round badge in a soft tint of the colour, the picture's own mark drawn over it.
void roundBadge(QPainter &p, double size, QColor colour) {
    QColor tint = colour;
    tint.setAlpha(40);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(QRectF(0, 0, size, size));
}

// A sheet with a turned corner and lines of text, as the order buttons' base.
void sheet(QPainter &p, QRectF r, QColor colour) {
    QPainterPath path;
    const double fold = r.width() * 0.3;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(r.left() + 6, r.top() + 12 + i * 8), QPointF(r.right() - (i == 2 ? 14 : 7), r.top() + 12 + i * 8));
}

// "需审核": a sheet with a magnifier.
QImage orderAudit() {
    QImage img = canvas(56, 56);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c(0xFB, 0x71, 0x35);
    roundBadge(p, 56, c);
    sheet(p, QRectF(13, 10, 26, 34), c);
    p.setPen(QPen(c, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(35, 36), 7, 7);
    p.drawLine(QPointF(40, 41), QPointF(46, 47));
    return img;
}

// "待付款": a wallet with its clasp.
QImage orderPay() {
    QImage img = canvas(56, 56);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c(0xF4, 0x43, 0x36);
    roundBadge(p, 56, c);
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(11, 17, 34, 26), 5, 5);
    p.drawLine(QPointF(14, 17), QPointF(36, 11));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(33, 25, 12, 10), 3, 3);
    return img;
}

// "待发货": a delivery van.
QImage orderSend() {
    QImage img = canvas(56, 56);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c(0x3A, 0x8E, 0xF6);
    roundBadge(p, 56, c);
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 17, 24, 19));
    QPainterPath cab;
    cab.moveTo(33, 22);
    cab.lineTo(41, 22);
    cab.lineTo(47, 29);
    cab.lineTo(47, 36);
    cab.lineTo(33, 36);
    cab.closeSubpath();
    p.drawPath(cab);
    p.drawEllipse(QPointF(18, 39), 4, 4);
    p.drawEllipse(QPointF(40, 39), 4, 4);
    return img;
}

// "全部": a stack of sheets.
QImage orderAll() {
    QImage img = canvas(56, 56);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c(0x4C, 0xAF, 0x50);
    roundBadge(p, 56, c);
    p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(19, 9, 24, 30), 3, 3);
    sheet(p, QRectF(13, 15, 26, 32), c);
    return img;
}

// The title bar's share mark: three joined dots.
QImage shareMark() {
    QImage img = canvas(52, 52);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c(0x3A, 0x8E, 0xF6);
    const QPointF a(14, 26), b(37, 13), d(37, 39);
    p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
    p.drawLine(a, d);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (QPointF at : {a, b, d})
        p.drawEllipse(at, 7, 7);
    return img;
}

// "今日客户": two people.
QImage customers() {
    QImage img = canvas(60, 60);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor back(0x71, 0x6D, 0xA3), front(0x3A, 0x8E, 0xF6);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawEllipse(QPointF(38, 19), 8, 8);
    QPainterPath b;
    b.moveTo(25, 46);
    b.cubicTo(26, 28, 50, 28, 51, 46);
    b.closeSubpath();
    p.drawPath(b);
    p.setBrush(front);
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QPointF(23, 24), 9, 9);
    QPainterPath f;
    f.moveTo(8, 54);
    f.cubicTo(9, 34, 37, 34, 38, 54);
    f.closeSubpath();
    p.drawPath(f);
    return img;
}

// "新品上架": a shopping bag with a star, 4 : 3.
QImage newGoods() {
    QImage img = canvas(120, 90);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c(0xFB, 0x71, 0x35);
    p.setPen(QPen(c, 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(46, 8, 28, 30), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, 22, 0, 86);
    g.setColorAt(0, QColor(0xFF, 0xA4, 0x6B));
    g.setColorAt(1, c);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(32, 22, 56, 64), 8, 8);
    p.setBrush(Qt::white);
    p.drawPath(star(QPointF(60, 54), 16));
    p.setBrush(QColor(0xFF, 0xDE, 0x00));
    p.drawPath(star(QPointF(100, 20), 10));
    p.drawPath(star(QPointF(18, 40), 7));
    return img;
}

// The orders card's corner decoration: soft overlapping rounds.
QImage ordersCorner() {
    QImage img = canvas(200, 140);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const struct {
        QPointF at;
        double r;
        QColor c;
    } rounds[] = {{{160, 30}, 70, QColor(0x3A, 0x8E, 0xF6, 36)},
                  {{110, 10}, 46, QColor(0xFB, 0x71, 0x35, 30)},
                  {{180, 100}, 36, QColor(0x3A, 0x8E, 0xF6, 28)}};
    for (const auto &r : rounds) {
        p.setBrush(r.c);
        p.drawEllipse(r.at, r.r, r.r);
    }
    p.setBrush(QColor(0x3A, 0x8E, 0xF6, 70));
    p.drawRoundedRect(QRectF(120, 44, 46, 34), 6, 6);
    p.setBrush(QColor(255, 255, 255, 200));
    bar(p, 128, 54, 30, 5, QColor(255, 255, 255, 200));
    bar(p, 128, 64, 20, 5, QColor(255, 255, 255, 200));
    return img;
}

// The shop's empty picture place: a framed landscape in grey.
QImage emptyPicture() {
    QImage img = canvas(160, 160);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c(0xC4, 0xC9, 0xD1);
    p.setPen(QPen(c, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(16, 28, 128, 104), 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(106, 62), 12, 12);
    QPainterPath hills;
    hills.moveTo(24, 124);
    hills.lineTo(62, 72);
    hills.lineTo(90, 106);
    hills.lineTo(104, 90);
    hills.lineTo(136, 124);
    hills.closeSubpath();
    p.drawPath(hills);
    return img;
}

// A carousel's page dots, the first one current.
QImage pagination() {
    QImage img = canvas(160, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    bar(p, 20, 6, 40, 12, QColor(0x3A, 0x8E, 0xF6));
    for (int i = 0; i < 4; ++i)
        bar(p, 70 + i * 20, 6, 12, 12, QColor(0xC4, 0xC9, 0xD1));
    return img;
}

// ---- the shop settings' order-style previews: a phone screen of each way to order ----

void phone(QPainter &p, QImage &img) {
    img.fill(QColor(0xF2, 0xF4, 0xF7));
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x2F, 0x3A));
    p.drawRoundedRect(QRectF(70, 6, 220, 388), 24, 24);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(80, 24, 200, 352), 8, 8);
    // The goods: picture, name and price.
    p.setBrush(QColor(0xD9, 0xE6, 0xF5));
    p.drawRoundedRect(QRectF(90, 36, 56, 56), 6, 6);
    bar(p, 154, 42, 100, 9, QColor(0x4A, 0x55, 0x60));
    bar(p, 154, 58, 70, 7, QColor(0xB8, 0xC6, 0xDB));
    bar(p, 154, 76, 48, 10, QColor(0xF4, 0x43, 0x36));
    // The order button along the bottom.
    bar(p, 92, 340, 176, 24, QColor(0x3A, 0x8E, 0xF6));
}

// A quantity box with its minus and plus.
void stepper(QPainter &p, double x, double y) {
    p.setPen(QPen(QColor(0xB8, 0xC6, 0xDB), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(x, y, 54, 16), 4, 4);
    p.drawLine(QPointF(x + 16, y), QPointF(x + 16, y + 16));
    p.drawLine(QPointF(x + 38, y), QPointF(x + 38, y + 16));
    p.setPen(QPen(QColor(0x4A, 0x55, 0x60), 1.5));
    p.drawLine(QPointF(x + 5, y + 8), QPointF(x + 11, y + 8));
    p.drawLine(QPointF(x + 43, y + 8), QPointF(x + 49, y + 8));
    p.drawLine(QPointF(x + 46, y + 5), QPointF(x + 46, y + 11));
}

// "批量下单": every colour against every size, a quantity in each cell.
QImage styleBatch() {
    QImage img(360, 400, QImage::Format_RGB32);
    QPainter p;
    phone(p, img);
    const QColor head(0x7D, 0x93, 0xAA), line(0xE1, 0xE7, 0xEF);
    for (int c = 0; c < 4; ++c)
        bar(p, 132 + c * 36, 110, 24, 7, head);
    for (int r = 0; r < 5; ++r) {
        const double y = 130 + r * 38;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv(r * 60, 110, 230));
        p.drawEllipse(QRectF(92, y + 2, 14, 14));
        bar(p, 110, y + 5, 14, 7, head);
        p.setPen(QPen(line, 1.2));
        p.setBrush(QColor(0xF7, 0xF9, 0xFC));
        for (int c = 0; c < 4; ++c)
            p.drawRoundedRect(QRectF(130 + c * 36, y, 30, 18), 3, 3);
        p.setPen(QPen(line, 1));
        p.drawLine(QPointF(90, y + 28), QPointF(270, y + 28));
    }
    p.end();
    return img;
}

// "零售下单": one colour and one size picked from chips, one quantity.
QImage styleRetail() {
    QImage img(360, 400, QImage::Format_RGB32);
    QPainter p;
    phone(p, img);
    const QColor label(0x7D, 0x93, 0xAA), chip(0xE9, 0xEE, 0xF5), picked(0x3A, 0x8E, 0xF6);
    for (int block = 0; block < 2; ++block) {
        const double y = 112 + block * 92;
        bar(p, 92, y, 36, 8, label);
        for (int i = 0; i < 6; ++i) {
            const double x = 92 + (i % 3) * 60, cy = y + 18 + (i / 3) * 30;
            p.setPen(i == 1 ? QPen(picked, 1.5) : Qt::NoPen);
            p.setBrush(i == 1 ? QColor(0xE3, 0xEF, 0xFE) : chip);
            p.drawRoundedRect(QRectF(x, cy, 52, 22), 11, 11);
        }
    }
    bar(p, 92, 300, 36, 8, label);
    stepper(p, 210, 296);
    p.end();
    return img;
}

// "Quenlo码下单": a code field over the lines picked by their codes, each with its quantity.
QImage styleCode() {
    QImage img(360, 400, QImage::Format_RGB32);
    QPainter p;
    phone(p, img);
    p.setPen(QPen(QColor(0x3A, 0x8E, 0xF6), 1.5));
    p.setBrush(QColor(0xF7, 0xF9, 0xFC));
    p.drawRoundedRect(QRectF(90, 104, 180, 26), 13, 13);
    p.setPen(QPen(QColor(0x4A, 0x55, 0x60), 1.4));
    for (int i = 0; i < 9; ++i)
        p.drawLine(QPointF(104 + i * 3.2 + (i % 3), 110), QPointF(104 + i * 3.2 + (i % 3), 124));
    for (int r = 0; r < 5; ++r) {
        const double y = 146 + r * 38;
        bar(p, 92, y + 2, 60 + (r % 2) * 16, 8, QColor(0x4A, 0x55, 0x60));
        bar(p, 92, y + 16, 40, 6, QColor(0xB8, 0xC6, 0xDB));
        stepper(p, 214, y + 4);
        p.setPen(QPen(QColor(0xE1, 0xE7, 0xEF), 1));
        p.drawLine(QPointF(90, y + 30), QPointF(270, y + 30));
    }
    p.end();
    return img;
}

bool save(const QImage &img, const QString &path, const char *format) {
    QImageWriter w(path, format);
    if (qstrcmp(format, "webp") == 0)
        w.setQuality(100); // lossless
    else if (qstrcmp(format, "jpg") == 0)
        w.setQuality(90);
    if (w.write(img))
        return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(w.errorString()));
    return false;
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_images <assets/images>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bool ok = save(licence(), dir + QStringLiteral("/other/yyzz.webp"), "webp") &&
              save(cardPortrait(), dir + QStringLiteral("/other/sfz1.png"), "png") &&
              save(cardEmblem(), dir + QStringLiteral("/other/sfz2.png"), "png") &&
              save(logo(), dir + QStringLiteral("/other/icon.png"), "png") &&
              save(mobile(), dir + QStringLiteral("/other/mobile.webp"), "webp") &&
              save(desktop(), dir + QStringLiteral("/other/desktop.png"), "png") &&
              save(howStart(), dir + QStringLiteral("/other/how_start.webp"), "webp") &&
              save(feature(false), dir + QStringLiteral("/qnjxc.webp"), "webp") &&
              save(feature(true), dir + QStringLiteral("/qnjxc_dark.webp"), "webp") &&
              save(orderAudit(), dir + QStringLiteral("/home/dsh.png"), "png") &&
              save(orderPay(), dir + QStringLiteral("/home/dfk.png"), "png") &&
              save(orderSend(), dir + QStringLiteral("/home/dfh.png"), "png") &&
              save(orderAll(), dir + QStringLiteral("/home/all_bill.png"), "png") &&
              save(customers(), dir + QStringLiteral("/home/fkgl.png"), "png") &&
              save(newGoods(), dir + QStringLiteral("/home/xpss.png"), "png") &&
              save(shareMark(), dir + QStringLiteral("/other/share.png"), "png") &&
              save(ordersCorner(), dir + QStringLiteral("/mall/mall_back2.webp"), "webp") &&
              save(emptyPicture(), dir + QStringLiteral("/mall/empty.png"), "png") &&
              save(pagination(), dir + QStringLiteral("/mall/pagination.png"), "png") &&
              save(styleBatch(), dir + QStringLiteral("/mall/select_sku_style2.jpg"), "jpg") &&
              save(styleRetail(), dir + QStringLiteral("/mall/select_sku_style1.jpg"), "jpg") &&
              save(styleCode(), dir + QStringLiteral("/mall/select_sku_style3.jpg"), "jpg");
    const QList<std::pair<const char *, QImage (*)()>> flags = {{"cn", flagCn}, {"en", flagEn}, {"es", flagEs},
                                                                 {"pt", flagPt}, {"ja", flagJa}, {"id", flagId},
                                                                 {"vi", flagVi}, {"th", flagTh}};
    for (const auto &[stem, draw] : flags)
        ok = ok && save(draw(), dir + QStringLiteral("/flag/") + QString::fromLatin1(stem) + QStringLiteral(".png"), "png");
    return ok ? 0 : 1;
}
