// labels: gui
// Goods label drawing into images: the symbology map, barcodes (width 0, refused values, no
// value), text boxes and their measured width, QR codes, and whole cards at printer size,
// clipped at the label's edge.
#include "model/print/label_painter.h"
#include "model/print/print_label_model.h"
#include "test_env.h"
#include "util/widgets_to_image.h"
#include "widget_test_main.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>

namespace tst_label_painter {

namespace {
LabelTemplateDataFields element(const QString &type) {
    LabelTemplateDataFields f;
    f.type = type;
    f.width = 1;
    f.height = 1;
    return f;
}

// Columns of the image holding a dark pixel.
int inkWidth(const QImage &img) {
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    return right < 0 ? 0 : right - left + 1;
}

QImage paintOne(const LabelTemplateDataFields &f, const QString &value, double scale, QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    labelpaint::Element e;
    e.field = &f;
    e.scale = scale;
    e.boxWidth = size.width();
    e.value = value;
    labelpaint::paintElement(p, e);
    return img;
}
} // namespace

class TstLabelPainter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void symbologies_data() {
        QTest::addColumn<QString>("exValue");
        QTest::addColumn<QString>("want");
        QTest::newRow("128") << "CODE128" << "CODE128";
        QTest::newRow("ean") << "EAN13" << "EAN13";
        QTest::newRow("39") << "39" << "39";
        QTest::newRow("93") << "93" << "93";
        QTest::newRow("upc") << "UPCA" << "UPCA";
        QTest::newRow("itf") << "ITF" << "ITF";
        QTest::newRow("other") << "QR" << "CODE128";
        QTest::newRow("none") << "" << "CODE128";
    }
    void symbologies() {
        QFETCH(QString, exValue);
        QFETCH(QString, want);
        const auto ex = exValue.isEmpty() ? std::nullopt : std::optional<QString>(exValue);
        QCOMPARE(labelpaint::symbology(ex), want);
        const QString value = want == QLatin1String("UPCA") ? QStringLiteral("03600029145") : QStringLiteral("690123456789");
        const labelpaint::Bars bars = labelpaint::encodeBarcode(want, value);
        QVERIFY2(bars.error.isEmpty(), qPrintable(bars.error));
        QVERIFY(bars.image.width() > 20);
    }

    void barcodeDrawing() {
        LabelTemplateDataFields f = element(QStringLiteral("barcode"));
        f.width = 0;
        f.height = 10;
        const double scale = 3.6;
        // Width 0 is drawn 28 mm wide.
        QImage img = paintOne(f, QStringLiteral("690123456787"), scale, QSize(200, 60));
        QVERIFY(qAbs(inkWidth(img) - 28 * scale) <= 2);
        // A value EAN-13 refuses shows the encoder's message instead of bars.
        f.exValue = QStringLiteral("EAN13");
        QVERIFY(!labelpaint::encodeBarcode(QStringLiteral("EAN13"), QStringLiteral("6901234567891")).error.isEmpty());
        QVERIFY(!labelpaint::encodeBarcode(QStringLiteral("EAN13"), QStringLiteral("ABC")).error.isEmpty());
        img = paintOne(f, QStringLiteral("ABC"), scale, QSize(200, 60));
        QVERIFY(inkWidth(img) < 28 * scale - 10); // no bars across
        // An empty value: the faint "货品无条码" in a box of the bar height.
        labelpaint::Element e;
        e.field = &f;
        e.scale = scale;
        QCOMPARE(labelpaint::elementSize(e), QSizeF(28 * scale, 36));
        img = paintOne(f, QString(), scale, QSize(200, 60));
        QCOMPARE(inkWidth(img), 0);
        bool faint = false;
        for (int y = 0; y < 36 && !faint; ++y)
            for (int x = 0; x < 200 && !faint; ++x)
                faint = img.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(faint);
    }

    void textAndQrSizes() {
        LabelTemplateDataFields text = element(QStringLiteral("text"));
        text.wrap = 1;
        text.x = 5;
        labelpaint::Element e;
        e.field = &text;
        e.scale = 3.6;
        e.boxWidth = 40 * 3.6;
        e.value = QStringLiteral("一段很长很长的文字内容，会折成好几行显示在标签上面");
        QCOMPARE(labelpaint::elementSize(e).width(), 126.0);
        const double lineH = labelpaint::elementSize(e).height();
        text.wrap = 0;
        text.spaceBetween = 1;
        QVERIFY(labelpaint::elementSize(e).height() <= lineH);
        QVERIFY(labelpaint::elementSize(e).height() <= 2 * std::lround(2.74 * 3.6)); // two lines at most
        text.spaceBetween = 0;
        e.value = QStringLiteral("短");
        const double one = labelpaint::textWidth(e);
        text.width = 2;
        QCOMPARE(labelpaint::textWidth(e), 2 * one); // stretched by "width"
        LabelTemplateDataFields qr = element(QStringLiteral("qrcode"));
        qr.width = 20;
        e.field = &qr;
        e.value = QStringLiteral("CS01 衬衫 ");
        QCOMPARE(labelpaint::elementSize(e), QSizeF(72, 72));
        const QImage img = paintOne(qr, e.value, 3.6, QSize(100, 100));
        QVERIFY(qAbs(inkWidth(img) - 72) <= 4);
    }

    void cardsArePaintedAtPrinterSize_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("203") << 203;
        QTest::newRow("300") << 300;
    }
    void cardsArePaintedAtPrinterSize() {
        QFETCH(int, dpi);
        const double d = dpi / 25.4;
        LabelTemplateData tmpl;
        tmpl.width = 40;
        tmpl.height = 30;
        LabelTemplateDataFields qr = element(QStringLiteral("qrcode"));
        qr.width = 20;
        qr.x = 35; // runs past the right edge
        qr.value = QStringLiteral("X");
        tmpl.fields = {qr};
        QList<LabelGoods> list(1);
        list[0].qty = 1;
        testenv::wait(PrintLabelModel::buildPrintData(&list, tmpl));
        const LabelPreview preview = PrintLabelModel::buildLabelPreviewList(tmpl, list, true, d);
        const QImage img = preview.keys[0].controller->captureImage(1);
        QCOMPARE(img.size(), QSize(int(std::lround(40 * d)), int(std::lround(30 * d))));
        // The code is cut at the label's edge: dark pixels reach the last column.
        bool edge = false;
        for (int y = 0; y < img.height(); ++y)
            edge = edge || qGray(img.pixel(img.width() - 1, y)) < 100;
        QVERIFY(edge);
    }
};

ERP_WIDGET_TEST_MAIN(TstLabelPainter)

#include "tst_label_painter.moc"

} // namespace tst_label_painter
