// Pictures for thermal printers (resize, height cut, threshold), joined share pictures and
// captures of a drawn region.
#include "model/core_wiring.h"
#include "util/image_utils.h"
#include "util/widgets_to_image.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace tst_receipt_images {

namespace {
QByteArray pngOf(const QImage &img) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}
QByteArray filled(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return pngOf(img);
}
} // namespace

class TstReceiptImages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { wireCore(); }

    void resizedToTheDots_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("result");
        QTest::newRow("1000 x 500") << QSize(1000, 500) << QSize(576, 288);
        QTest::newRow("1000 x 333: 191.8 cut") << QSize(1000, 333) << QSize(576, 191);
        QTest::newRow("enlarged") << QSize(100, 50) << QSize(384, 192);
    }
    void resizedToTheDots() {
        QFETCH(QSize, source);
        QFETCH(QSize, result);
        const QImage out = ImageUtils::optimizeForReceiptPrint(filled(source.width(), source.height(), QColor(10, 200, 30)),
                                                               result.width(), std::nullopt);
        QCOMPARE(out.size(), result);
        // No threshold: the colours stay.
        QCOMPARE(QColor(out.pixel(result.width() / 2, result.height() / 2)), QColor(10, 200, 30));
    }

    void threshold_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<bool>("black");
        QTest::newRow("grey 128 sums just below 128") << QColor(128, 128, 128) << 128 << true;
        QTest::newRow("grey 129") << QColor(129, 129, 129) << 128 << false;
        QTest::newRow("transparent black") << QColor(0, 0, 0, 0) << 0 << true;
        QTest::newRow("white at 254") << QColor(255, 255, 255) << 254 << false;
        QTest::newRow("white at 255") << QColor(255, 255, 255) << 255 << true;
    }
    void threshold() {
        QFETCH(QColor, colour);
        QFETCH(int, threshold);
        QFETCH(bool, black);
        const QImage out = ImageUtils::optimizeForReceiptPrint(filled(20, 10, colour), 20, threshold);
        const QRgb want = black ? qRgba(0, 0, 0, 255) : qRgba(255, 255, 255, 255);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                QCOMPARE(out.pixel(x, y), want);
    }

    void bilinearBetweenNeighbours() {
        // Two columns, black and white, stretched to four: the inner dots mix both.
        QImage src(2, 1, QImage::Format_ARGB32);
        src.setPixel(0, 0, qRgb(0, 0, 0));
        src.setPixel(1, 0, qRgb(255, 255, 255));
        const QImage out = ImageUtils::optimizeForReceiptPrint(pngOf(src), 4, std::nullopt);
        QCOMPARE(out.size(), QSize(4, 2));
        QCOMPARE(qRed(out.pixel(0, 0)), 0);
        QCOMPARE(qRed(out.pixel(3, 0)), 255);
        QVERIFY(qRed(out.pixel(1, 0)) > 0 && qRed(out.pixel(1, 0)) < 128);
        QVERIFY(qRed(out.pixel(2, 0)) > 128 && qRed(out.pixel(2, 0)) < 255);
    }

    void undecodableBytesRaise() {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ImageUtils::optimizeForReceiptPrint(QByteArray("no picture"), 576, 128));
    }

    void merge() {
        const QByteArray out = ImageUtils::mergeImagesVertically({filled(300, 100, Qt::red), filled(200, 50, Qt::blue)});
        const QImage img = QImage::fromData(out, "PNG");
        QCOMPARE(img.size(), QSize(340, 230));
        QCOMPARE(QColor(img.pixel(0, 0)), QColor(Qt::white));
        QCOMPARE(QColor(img.pixel(20, 20)), QColor(Qt::red));
        QCOMPARE(QColor(img.pixel(319, 119)), QColor(Qt::red));
        QCOMPARE(QColor(img.pixel(20, 160)), QColor(Qt::blue));
        QCOMPARE(QColor(img.pixel(19, 160)), QColor(Qt::white));
        QCOMPARE(QColor(img.pixel(20, 159)), QColor(Qt::white));
        QCOMPARE(QColor(img.pixel(220, 160)), QColor(Qt::white)); // narrower ones stay left
        const QImage one = QImage::fromData(ImageUtils::mergeImagesVertically({filled(100, 100, Qt::red)}));
        QCOMPARE(one.size(), QSize(140, 140));
    }

    void mergeOfNothingFails() {
        bool raised = false;
        try {
            ImageUtils::mergeImagesVertically({});
        } catch (const std::invalid_argument &e) {
            raised = true;
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Image bytes list cannot be empty"));
        }
        QVERIFY(raised);
    }

    // Regions painted straight into the shared picture, framed as merged pictures are; a
    // picture that would pass the pixel bound is made at a lower ratio, never refused.
    void paintedJoin() {
        const auto region = [](QSizeF size, QColor c) {
            auto r = std::make_shared<WidgetsToImageController>();
            r->attach(size, [size, c](QPainter &p) { p.fillRect(QRectF(QPointF(0, 0), size), c); });
            return r;
        };
        const auto gone = std::make_shared<WidgetsToImageController>(); // never drawn: left out
        const auto out = QCoro::waitFor(ImageUtils::paintRegionsVertically(
            {region(QSizeF(150, 50), Qt::red), gone, region(QSizeF(100, 25), Qt::blue)}, 2));
        QVERIFY(out.png && out.error.isEmpty());
        const QImage img = QImage::fromData(*out.png, "PNG");
        QCOMPARE(img.size(), QSize(340, 230));
        QCOMPARE(QColor(img.pixel(0, 0)), QColor(Qt::white));
        QCOMPARE(QColor(img.pixel(20, 20)), QColor(Qt::red));
        QCOMPARE(QColor(img.pixel(319, 119)), QColor(Qt::red));
        QCOMPARE(QColor(img.pixel(320, 119)), QColor(Qt::white));
        QCOMPARE(QColor(img.pixel(20, 160)), QColor(Qt::blue));
        QCOMPARE(QColor(img.pixel(20, 159)), QColor(Qt::white));
        QCOMPARE(QColor(img.pixel(220, 160)), QColor(Qt::white));
        // Edge to edge: the region alone.
        const auto bare = QCoro::waitFor(ImageUtils::paintRegionsVertically({region(QSizeF(30, 20), Qt::red)}, 3, false));
        QVERIFY(bare.png);
        QCOMPARE(QImage::fromData(*bare.png, "PNG").size(), QSize(90, 60));
        // Nothing attached: no picture and no failure.
        const auto none = QCoro::waitFor(ImageUtils::paintRegionsVertically({gone}, 6));
        QVERIFY(!none.png && none.error.isEmpty());
        // A 2-page A4 bill at ratio 6 is 3,572 pixels wide and over 10,000 high: 145 MB as one
        // capture, which the image reader refuses. Painted, it is lowered within the bound,
        // keeps its proportions and reads back.
        const auto tall = QCoro::waitFor(ImageUtils::paintRegionsVertically(
            {region(QSizeF(595.28, 841.89 * 2 + 10), Qt::black), region(QSizeF(595.28, 841.89), Qt::black)}, 6));
        QVERIFY2(tall.png, qPrintable(tall.error));
        const QImage big = QImage::fromData(*tall.png, "PNG");
        QVERIFY(!big.isNull());
        QVERIFY(qint64(big.width()) * big.height() <= ImageUtils::kSharePixels);
        QVERIFY(qint64(big.width()) * big.height() > ImageUtils::kSharePixels * 9 / 10);
        const double ratio = (big.width() - 40) / 595.28;
        QVERIFY(qAbs(big.height() - (ratio * 841.89 * 3 + 10 * ratio + 80)) < 8);
        QCOMPARE(QColor(big.pixel(big.width() / 2, big.height() - 25)), QColor(Qt::black));
    }

    void captureAtPixelRatio() {
        WidgetsToImageController c;
        QVERIFY(!QCoro::waitFor(c.capture(2)));
        c.attach(QSizeF(30, 20), [](QPainter &p) {
            p.fillRect(QRectF(0, 0, 30, 20), Qt::white);
            p.fillRect(QRectF(10, 5, 10, 10), Qt::black);
        });
        const auto png = QCoro::waitFor(c.capture(3));
        QVERIFY(png);
        const QImage img = QImage::fromData(*png, "PNG");
        QCOMPARE(img.size(), QSize(90, 60));
        QCOMPARE(QColor(img.pixel(45, 30)), QColor(Qt::black));
        QCOMPARE(QColor(img.pixel(5, 5)), QColor(Qt::white));
        c.detach();
        QVERIFY(!QCoro::waitFor(c.capture(3)));
    }
};

QTEST_GUILESS_MAIN(TstReceiptImages)

#include "tst_receipt_images.moc"

} // namespace tst_receipt_images
