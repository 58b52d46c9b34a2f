// labels: gui
// The frame reader on pictures made here with the barcode writer (straight, turned, blank and
// noise), and the desktop camera scanner fed still frames: paused frames give no code, a
// burst of frames never queues decodes, a scanner closed mid-decode waits for nothing.
#include "widget_test_main.h"
#include "ui/platform/camera_barcode_scanner.h"
#include "util/barcode_frame_reader.h"
#include "util/worker.h"

#include <QImage>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTransform>
#include <QtTest>
#include <cstring>
#include <memory>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace tst_camera_barcode_scanner {

namespace {
// The code drawn as a camera would see it: black on white with a quiet border, scaled up.
QImage scannerPicture(ZXing::BarcodeFormat format, const QString &text, int width, int height)
{
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(10);
    const ZXing::BitMatrix m = writer.encode(text.toStdWString(), width, height);
    QImage img(m.width() + 40, m.height() + 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.get(x, y))
                img.setPixel(x + 20, y + 20, qRgb(0, 0, 0));
    return img;
}
QImage scannerNoise()
{
    QImage img(320, 240, QImage::Format_RGB32);
    QRandomGenerator random(129);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int v = int(random.bounded(256));
            img.setPixel(x, y, qRgb(v, v, v));
        }
    return img;
}
} // namespace

class TstCameraBarcodeScanner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEachFormat_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QStringList>("texts");
        const QImage ean = scannerPicture(ZXing::BarcodeFormat::EAN13, QStringLiteral("6901234567892"), 400, 120);
        QTest::newRow("EAN-13") << ean << QStringList{"6901234567892"};
        QTest::newRow("Code 128") << scannerPicture(ZXing::BarcodeFormat::Code128, QStringLiteral("G630-A"), 400, 120)
                                  << QStringList{"G630-A"};
        QTest::newRow("QR") << scannerPicture(ZXing::BarcodeFormat::QRCode, QStringLiteral("B630"), 200, 200)
                            << QStringList{"B630"};
        QTest::newRow("EAN-13 turned") << ean.transformed(QTransform().rotate(90)) << QStringList{"6901234567892"};
        QImage blank(320, 240, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QTest::newRow("blank") << blank << QStringList{};
        QTest::newRow("noise") << scannerNoise() << QStringList{};
        QTest::newRow("no picture") << QImage() << QStringList{};
    }
    void readsEachFormat() {
        QFETCH(QImage, picture);
        QFETCH(QStringList, texts);
        QCOMPARE(BarcodeFrameReader::read(picture), texts);
    }

    // A code read once; held back while paused; read again after resume.
    void pausedFramesGiveNoCode() {
        CameraBarcodeScanner scanner;
        QSignalSpy codes(&scanner, &BarcodeScannerService::codeRead);
        const QImage frame = scannerPicture(ZXing::BarcodeFormat::EAN13, QStringLiteral("6901234567892"), 400, 120);
        scanner.takeFrame(frame);
        QTRY_COMPARE(codes.size(), 1);
        QCOMPARE(codes.first().first().toString(), QStringLiteral("6901234567892"));
        scanner.pause();
        scanner.pause(); // twice is safe
        scanner.takeFrame(frame);
        QTest::qWait(200); // what must not come has had its time
        QVERIFY(!scanner.decoding());
        QCOMPARE(codes.size(), 1);
        scanner.resume();
        scanner.resume();
        scanner.takeFrame(frame);
        QTRY_COMPARE(codes.size(), 2);
        // A pause that comes while a frame is decoded holds its code back.
        scanner.takeFrame(frame);
        scanner.pause();
        QTRY_VERIFY(!scanner.decoding());
        QTest::qWait(50); // a code that must be held back: a fixed wait is the check
        QCOMPARE(codes.size(), 2);
    }

    // A burst of frames: one decode at a time, the others dropped, nothing left behind.
    void burstIsDroppedNotQueued() {
        CameraBarcodeScanner scanner;
        QSignalSpy codes(&scanner, &BarcodeScannerService::codeRead);
        const QImage frame = scannerPicture(ZXing::BarcodeFormat::Code128, QStringLiteral("G630-A"), 400, 120);
        for (int i = 0; i < 50; ++i)
            scanner.takeFrame(frame);
        QCOMPARE(scanner.decodesStarted(), 1);
        QTRY_VERIFY(!scanner.decoding());
        QTest::qWait(100); // a decode that must not start: a fixed wait is the check
        QCOMPARE(scanner.decodesStarted(), 1);
        QCOMPARE(codes.size(), 1);
    }

    // Closed while a large frame is read: the window goes on at once, the read ends on its own
    // worker later and its answer goes nowhere.
    void closedMidDecodeWaitsForNothing() {
        QImage frame(4000, 3000, QImage::Format_RGB32);
        const QImage tile = scannerNoise();
        for (int y = 0; y < frame.height(); y += tile.height())
            for (int x = 0; x < frame.width(); x += tile.width())
                for (int ty = 0; ty < tile.height() && y + ty < frame.height(); ++ty)
                    std::memcpy(frame.scanLine(y + ty) + x * 4, tile.constScanLine(ty),
                                size_t(qMin(tile.width(), frame.width() - x)) * 4);
        auto scanner = std::make_unique<CameraBarcodeScanner>();
        scanner->takeFrame(frame);
        QVERIFY(scanner->decoding());
        scanner.reset();
        QVERIFY2(workPool()->activeThreadCount() > 0, "the closing waited for the read");
        QTRY_COMPARE_WITH_TIMEOUT(workPool()->activeThreadCount(), 0, 60000);
        QTest::qWait(20); // its end comes to the window and touches nothing
    }

    // Without a camera on this machine start and stop do nothing, twice over.
    void noCameraStartsNothing() {
        CameraBarcodeScanner scanner;
        if (scanner.available())
            QSKIP("this machine has a camera");
        scanner.start();
        scanner.start();
        QVERIFY(!scanner.running());
        scanner.stop();
        scanner.stop();
        QVERIFY(!scanner.running());
    }
};

ERP_WIDGET_TEST_MAIN(TstCameraBarcodeScanner)

#include "tst_camera_barcode_scanner.moc"

} // namespace tst_camera_barcode_scanner
