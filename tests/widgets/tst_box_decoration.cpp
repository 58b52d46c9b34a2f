// labels: gui
// Box shadows: the kept shadow picture paints what blurring the painted shape gives, repaints
// from the cache with the same pixels, and follows the colour and size it was made for.
#include "widget_test_main.h"
#include "widgets/common_widget/box_decoration.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>
#include <cstdlib>

namespace tst_box_decoration {

QImage canvas() {
    QImage img(160, 120, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QImage painted(const BoxDecoration &d, QRectF rect) {
    QImage img = canvas();
    QPainter p(&img);
    paintDecoration(p, rect, d);
    return img;
}

// The shadow as the plain blur of the whole coloured shape gives it.
QImage reference(const BoxShadow &s, QRectF rect, const BorderRadius &radius) {
    const QRectF box = rect.translated(s.offset);
    const double sigma = blurSigma(s.blurRadius);
    const int pad = int(std::ceil(sigma * 3));
    const QRectF area = box.adjusted(-pad, -pad, pad, pad);
    QImage shape(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter ip(&shape);
        ip.setRenderHint(QPainter::Antialiasing);
        ip.fillPath(roundedRectPath(box.translated(-area.topLeft()), radius), s.color);
    }
    blurImage(shape, sigma);
    QImage img = canvas();
    QPainter p(&img);
    p.drawImage(area.topLeft(), shape);
    return img;
}

int maxDifference(const QImage &a, const QImage &b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (int ch = 0; ch < 4; ++ch)
                most = std::max(most, std::abs(int((la[x] >> (ch * 8)) & 0xFF) - int((lb[x] >> (ch * 8)) & 0xFF)));
    }
    return most;
}

class TstBoxDecoration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shadowMatchesTheBlurredShape_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("blur");
        QTest::addColumn<double>("corner");
        QTest::newRow("grey, soft, round") << QColor(0, 0, 0, 0x42) << 12.0 << 8.0;
        QTest::newRow("red, tight, square") << QColor(200, 30, 30, 200) << 3.0 << 0.0;
        QTest::newRow("opaque blue, wide") << QColor(20, 60, 220) << 20.0 << 16.0;
    }
    void shadowMatchesTheBlurredShape() {
        QFETCH(QColor, color);
        QFETCH(double, blur);
        QFETCH(double, corner);
        const BorderRadius radius{corner, corner, corner, corner};
        const BoxShadow shadow{.color = color, .offset = QPointF(2, 3), .blurRadius = blur};
        const BoxDecoration d{.borderRadius = radius, .boxShadow = {shadow}};
        const QRectF rect(40, 30, 80, 60);
        const QImage first = painted(d, rect);
        QVERIFY(maxDifference(first, reference(shadow, rect, radius)) <= 2);
        // Painted again (from the kept picture): the same pixels.
        QCOMPARE(painted(d, rect), first);
        // Under the box the shadow has its colour; far outside it nothing is drawn.
        const QColor centre = first.pixelColor(80, 60);
        QVERIFY(std::abs(centre.red() - color.red()) <= 2 && std::abs(centre.blue() - color.blue()) <= 2);
        QCOMPARE(first.pixelColor(2, 2).alpha(), 0);
    }

    // A picture kept for one colour or size is never painted for another.
    void keptPictureFollowsColourAndSize() {
        const BoxShadow grey{.color = QColor(0, 0, 0, 0x42), .blurRadius = 10};
        BoxShadow red = grey;
        red.color = QColor(255, 0, 0, 0x42);
        const QRectF rect(40, 30, 80, 60);
        const QImage g = painted(BoxDecoration{.boxShadow = {grey}}, rect);
        const QImage r = painted(BoxDecoration{.boxShadow = {red}}, rect);
        QCOMPARE(g.pixelColor(80, 60).red(), 0);
        QVERIFY(r.pixelColor(80, 60).red() > 200);
        const QRectF wider(20, 30, 120, 60);
        const QImage w = painted(BoxDecoration{.boxShadow = {grey}}, wider);
        QCOMPARE(g.pixelColor(25, 60).alpha() < w.pixelColor(25, 60).alpha(), true);
        QVERIFY(maxDifference(w, reference(grey, wider, BorderRadius{})) <= 2);
    }
};

ERP_WIDGET_TEST_MAIN(TstBoxDecoration)

#include "tst_box_decoration.moc"

} // namespace tst_box_decoration
