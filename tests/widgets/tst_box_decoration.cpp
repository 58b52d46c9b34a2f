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

} // namespace tst_box_decoration
Q_DECLARE_METATYPE(BorderRadius)
namespace tst_box_decoration {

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

    // A long card: its shadow along the straight sides is the middle repeated, and must match
    // the blur of the whole shape at every pixel, corners of other sizes and a scaled screen too.
    void longBoxShadowMatchesTheBlur_data() {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("blur");
        QTest::addColumn<BorderRadius>("radius");
        QTest::addColumn<double>("dpr");
        QTest::newRow("wide card") << QRectF(30, 20, 340, 90) << 12.0 << BorderRadius{8, 8, 8, 8} << 1.0;
        QTest::newRow("tall, uneven corners")
            << QRectF(40.5, 15.25, 120, 330) << 9.0 << BorderRadius{20, 4, 0, 12} << 1.0;
        QTest::newRow("scaled screen") << QRectF(25, 30, 300, 260) << 10.0 << BorderRadius{6, 6, 6, 6} << 1.25;
        QTest::newRow("double screen, square") << QRectF(20, 20, 200, 150) << 4.0 << BorderRadius{} << 2.0;
        QTest::newRow("too small to cut") << QRectF(60, 60, 30, 24) << 16.0 << BorderRadius{12, 12, 12, 12} << 1.0;
    }
    void longBoxShadowMatchesTheBlur() {
        QFETCH(QRectF, rect);
        QFETCH(double, blur);
        QFETCH(BorderRadius, radius);
        QFETCH(double, dpr);
        const BoxShadow shadow{.color = QColor(0, 0, 0, 0x42), .offset = QPointF(0, 2), .blurRadius = blur};
        const QSize logical(400, 400);
        const auto paintOn = [&](auto paint) {
            QImage img((QSizeF(logical) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(dpr);
            img.fill(Qt::transparent);
            QPainter p(&img);
            paint(p);
            return img;
        };
        const QImage got = paintOn([&](QPainter &p) {
            paintDecoration(p, rect, BoxDecoration{.borderRadius = radius, .boxShadow = {shadow}});
        });
        // The whole shape blurred at the screen's pixels, as a shadow was made before.
        const QImage want = paintOn([&](QPainter &p) {
            const QRectF box = rect.translated(shadow.offset);
            const double sigma = blurSigma(shadow.blurRadius);
            const int pad = int(std::ceil(sigma * 3));
            const QRectF area = box.adjusted(-pad, -pad, pad, pad);
            QImage shape((area.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            shape.setDevicePixelRatio(dpr);
            shape.fill(Qt::transparent);
            {
                QPainter ip(&shape);
                ip.setRenderHint(QPainter::Antialiasing);
                ip.fillPath(roundedRectPath(box.translated(-area.topLeft()), radius), shadow.color);
            }
            blurImage(shape, sigma * dpr);
            p.setRenderHint(QPainter::Antialiasing);
            p.drawImage(area.topLeft(), shape);
        });
        QVERIFY2(maxDifference(got, want) <= 2, qPrintable(QString::number(maxDifference(got, want))));
        // The shadow shows around the card, not only at its corners.
        QVERIFY(got.pixelColor(QPoint(int((rect.center().x()) * dpr), int((rect.bottom() + 4) * dpr))).alpha() > 0);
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
