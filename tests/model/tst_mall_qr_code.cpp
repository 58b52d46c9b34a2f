// labels: unit
// The shop codes: the mini-program page path with and without a salesperson, the web shop
// code's PNG read back with the barcode reader, and the shared picture's name.
#include "model/mall/mall_qr_code.h"
#include "util/qr_renderer.h"

#include <QImage>
#include <QRegularExpression>
#include <QtTest>
#include <ZXing/ReadBarcode.h>

namespace tst_mall_qr_code {

QString readCode(const QImage &image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    const ZXing::ByteArray &bytes = r.bytes();
    return r.isValid() ? QString::fromUtf8(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))
                       : QString();
}

class TstMallQrCode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pagePath_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<qint64>("owner");
        QTest::addColumn<QString>("path");
        QTest::newRow("default choice") << "china" << qint64(-1) << "pages/home/index?firmId=1001&server=china";
        QTest::newRow("member 12") << "china" << qint64(12) << "pages/home/index?firmId=1001&server=china&ownerId=12";
        QTest::newRow("asia region") << "sgp" << qint64(-1) << "pages/home/index?firmId=1001&server=sgp";
    }
    void pagePath() {
        QFETCH(QString, server);
        QFETCH(qint64, owner);
        QFETCH(QString, path);
        QCOMPARE(MallQrCode::pagePath(1001, server, owner < 0 ? std::nullopt : std::optional<qint64>(owner)), path);
    }

    // The web code is a 512 × 512 PNG that reads back as the link, with or without a logo.
    void webCode() {
        const QString link = QStringLiteral("https://shop.example.test/web?s=QUJDRA%3D%3D&o=7");
        QImage logo(64, 64, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        for (const QImage &l : {QImage(), logo}) {
            QImage png;
            QVERIFY(png.loadFromData(MallQrCode::webCodePng(link, l), "PNG"));
            QCOMPARE(png.size(), QSize(512, 512));
            QCOMPARE(readCode(png), link);
        }
    }

    // The web code's logo spans a quarter of the symbol; the renderer's own default stays 0.3
    // for its other pictures.
    void logoSide() {
        const QString link = QStringLiteral("https://shop.example.test/web?s=QUJDRA%3D%3D&o=7");
        QImage logo(64, 64, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        const int modules = QrRenderer::symbolWidth(link);
        QVERIFY(modules > 0);
        const double symbol = 512.0 * modules / (modules + 2);
        // The red run across the middle row is the logo's side.
        const auto redSide = [](const QImage &image) {
            int n = 0;
            const int y = image.height() / 2;
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
            return n;
        };
        QImage web;
        QVERIFY(web.loadFromData(MallQrCode::webCodePng(link, logo), "PNG"));
        QVERIFY(std::abs(redSide(web) - symbol * 0.25) <= 2);
        QVERIFY(std::abs(redSide(QrRenderer::render(link, 512, logo)) - symbol * 0.3) <= 2);
    }

    void shareName() {
        QVERIFY(QRegularExpression(QStringLiteral("^share_[0-9]{6}$")).match(MallQrCode::shareName()).hasMatch());
    }
};

QTEST_GUILESS_MAIN(TstMallQrCode)

#include "tst_mall_qr_code.moc"

} // namespace tst_mall_qr_code
